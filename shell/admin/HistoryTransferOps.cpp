/*
 * Moves one kind of the shop's documents from the current tables to the archive tables in a single
 * transaction. The group picks a set of table names and SQL fragments, and two helpers turn these,
 * the kind and the dates into a condition for the chosen documents and one for those that must
 * stay. The transfer evaluates both once, fixes the resulting ids in a temp table, and from then
 * on works only from that table in ranges of ids. Row counts are compared along the way, and a
 * mismatch throws before the commit.
 */
#include "shell/admin/HistoryTransferOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/DocumentLock.h"
#include "core/data/Sql.h"
#include "core/data/Transaction.h"

#include <QStringList>

namespace HistoryTransfer {
namespace {

// These strings go straight into the SQL text and are not bound as values, so they must stay fixed
// text from tablesOf() and never carry input.
struct GroupTables {
    QString head;
    QString headArchive;
    QList<QPair<QString, QString>> lines; // current, archive
    QString dateColumn;
    QString settledStates; // fixed text for IN (...)
    QString owedCondition; // fixed text on alias h
    bool hasApproval;
};

GroupTables tablesOf(Group g)
{
    switch (g) {
    case Group::Sales:
        return {QStringLiteral("XSGL001"), QStringLiteral("XSGL006"),
                {{QStringLiteral("XSGL002"), QStringLiteral("XSGL007")}},
                QStringLiteral("ywrq"), QStringLiteral("'2', '4'"),
                QStringLiteral("(h.rk_bs IN ('2', '4') AND COALESCE(h.sqje, 0) <> 0)"), true};
    case Group::Purchase:
        return {QStringLiteral("JHGL001"), QStringLiteral("JHGL004"),
                {{QStringLiteral("JHGL002"), QStringLiteral("JHGL005")}},
                QStringLiteral("ywrq"), QStringLiteral("'2', '4'"),
                QStringLiteral("(h.rk_bs IN ('2', '4') AND COALESCE(h.sqje, 0) <> 0)"), true};
    case Group::Repair:
        break;
    }
    // Repair leaves the switch and lands here. It has four pairs of line tables where the other
    // groups have one, and hasApproval is false, so state '3' does not hold a repair order back.
    return {QStringLiteral("WXGL001"), QStringLiteral("WXGL021"),
            {{QStringLiteral("WXGL002"), QStringLiteral("WXGL022")},
             {QStringLiteral("WXGL003"), QStringLiteral("WXGL023")},
             {QStringLiteral("WXGL004"), QStringLiteral("WXGL024")},
             {QStringLiteral("WXGL005"), QStringLiteral("WXGL025")}},
            QStringLiteral("jsrq"), QStringLiteral("'5', '6'"),
            QStringLiteral("(h.rk_bs IN ('5', '6') AND COALESCE(h.wx_sqje, 0) <> 0)"), false};
}

QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Shop, kind and dates: the documents the person asked to move.
QString chosenCondition(Group g, const GroupTables &t, const QString &kind, const DateFilter &dates, QVariantList &values)
{
    // Each placeholder added to the text needs its value appended at the same point, because
    // binding goes by position. A sales transfer of "XS" with both dates binds shop, "%XS%", first
    // day, last day.
    QString c = QStringLiteral("h.SOFT_ZFDMC = ?");
    values << LoginContext().ShopCode;
    // The kind has no column of its own in this test: it is looked for anywhere inside the
    // document number. Repair orders are not divided by kind, so the test is left out for them.
    if (g != Group::Repair) {
        c += QStringLiteral(" AND h.ywdh LIKE ? ESCAPE '\\'");
        values << QStringLiteral("%") + Sql::likeEscape(kind) + QStringLiteral("%");
    }
    if (dates.any()) {
        const QString col = QStringLiteral("h.") + t.dateColumn;
        // The dates are compared as yyyy-MM-dd text, where the order of the characters is the
        // order of the days. An empty string sorts before any date and would pass the "<=" tests,
        // hence the explicit exclusion.
        c += QStringLiteral(" AND h.rk_bs IN (%1) AND %2 <> ''").arg(t.settledStates, col);
        if (dates.first && dates.second) {
            c += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(col);
            values << day(*dates.first) << day(*dates.second);
        } else if (dates.first) {
            // The first date alone means exactly that day, not everything from that day on.
            c += QStringLiteral(" AND %1 = ?").arg(col);
            values << day(*dates.first);
        } else {
            c += QStringLiteral(" AND %1 <= ?").arg(col);
            values << day(*dates.second);
        }
    }
    return c;
}

QString heldCondition(const GroupTables &t, const QString &kind, QVariantList &values)
{
    // Builds the reasons for staying, of which one is enough. Only the session test takes a bound
    // value, the cutoff; the other parts are plain text. An open amount that is NULL counts as 0
    // and so does not hold a document.
    QStringList parts{HeldByLivingSessionSql(QStringLiteral("h"))};
    values << LivingSessionCutoff();
    if (t.hasApproval)
        parts << QStringLiteral("h.rk_bs = '3'");
    // Quotations and purchase orders carry no money.
    if (kind != QStringLiteral("BJ") && kind != QStringLiteral("DH"))
        parts << t.owedCondition;
    // The brackets matter: transferKind() puts NOT in front of this text, and without them it
    // would negate the first reason only.
    return QStringLiteral("(") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

} // namespace

QStringList kinds(Group group)
{
    switch (group) {
    case Group::Sales:
        return {QStringLiteral("XS"), QStringLiteral("DB"), QStringLiteral("BJ"), QStringLiteral("TH")};
    case Group::Purchase:
        return {QStringLiteral("RK"), QStringLiteral("RD"), QStringLiteral("DH"), QStringLiteral("RT")};
    case Group::Repair:
        break;
    }
    // One empty kind rather than an empty list, so a loop over the kinds still runs once for
    // repair.
    return {QString()};
}

QString logText(Group group, const QString &kind)
{
    if (group == Group::Repair)
        return QStringLiteral("转移维修历史记录");
    static const QHash<QString, QString> texts{
        {QStringLiteral("XS"), QStringLiteral("转移销售历史记录")},
        {QStringLiteral("DB"), QStringLiteral("转移销售调拨历史记录")},
        {QStringLiteral("BJ"), QStringLiteral("转移报价历史记录")},
        {QStringLiteral("TH"), QStringLiteral("转移销售退货历史记录")},
        {QStringLiteral("RK"), QStringLiteral("转移入库历史记录")},
        {QStringLiteral("RD"), QStringLiteral("转移入库调拨历史记录")},
        {QStringLiteral("DH"), QStringLiteral("转移订货历史记录")},
        {QStringLiteral("RT"), QStringLiteral("转移入库退货历史记录")},
    };
    // A kind outside the table gives an empty text; transferKind() rejects such a kind before it
    // gets here.
    return texts.value(kind);
}

QString progressText(Group group, const QString &kind, const TransferStep &step)
{
    QString text = logText(group, kind) + QStringLiteral(": ") + step.step;
    // While documents are being chosen the total is 0 and the counts are left out, giving
    // "转移销售历史记录: 选择单据".
    if (step.total > 0)
        text += QStringLiteral(" %1/%2").arg(step.done).arg(step.total);
    return text;
}

KindResult transferKind(Group group, const QString &kind, const DateFilter &dates, const TransferProgress &progress)
{
    if (group != Group::Repair && !kinds(group).contains(kind))
        throw DbError(QStringLiteral("未知的单据类型[%1]").arg(kind));
    const GroupTables t = tablesOf(group);
    const QString shop = LoginContext().ShopCode;
    KindResult r;
    auto tell = [&](const QString &step, int done, int total) {
        // The callback is optional, and calling an empty std::function would throw and abort the
        // transfer.
        if (progress)
            progress(TransferStep{step, done, total});
    };
    const QString choosing = QStringLiteral("选择单据"), moving = QStringLiteral("转移单据");

    Transaction tx;
    tell(choosing, 0, 0);
    // The documents are chosen once, into a list of this connection, so that
    // every copy and delete works on exactly the same documents even when a
    // lock is taken or a document settled meanwhile.
    Sql::exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tarn_moving (id BIGINT PRIMARY KEY, ywdh TEXT NOT NULL)"));
    // The temp table belongs to the connection and may still exist from an earlier kind, so
    // leftover ids must go before the new choice is stored.
    Sql::exec(QStringLiteral("DELETE FROM tarn_moving"));

    QVariantList chosenValues;
    const QString chosen = chosenCondition(group, t, kind, dates, chosenValues);
    QVariantList heldValues;
    const QString held = heldCondition(t, kind, heldValues);

    // The chosen condition stands before the held one in the text, so the values are joined in
    // that order, here and in the count below.
    r.moved = Sql::exec(QStringLiteral("INSERT INTO tarn_moving (id, ywdh) SELECT h.id, h.ywdh FROM %1 h WHERE %2 AND NOT %3")
                            .arg(t.head, chosen, held),
                        chosenValues + heldValues);
    r.held = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 h WHERE %2 AND %3").arg(t.head, chosen, held),
                         chosenValues + heldValues)
                 .toInt();

    // A thousand documents at a time, by ranges of their ids: each range a
    // few set-based statements, so the window is told between them.
    constexpr int kPerStep = 1000;
    // A range closes at each thousandth id and at the last one. With 2500 documents that is n =
    // 999, 1999 and 2499, giving ranges of 1000, 1000 and 500. With none chosen the list stays
    // empty, the loop below is skipped and only the log entry is written.
    QList<QPair<qint64, qint64>> ranges;
    {
        SqlQuery q;
        q.run(QStringLiteral("SELECT id FROM tarn_moving ORDER BY id"));
        qint64 first = 0;
        for (int n = 0; q.next(); ++n) {
            const qint64 id = q.integer(0);
            if (n % kPerStep == 0)
                first = id;
            if (n % kPerStep == kPerStep - 1 || n == r.moved - 1)
                ranges << qMakePair(first, id);
        }
    }
    tell(moving, 0, r.moved);
    int done = 0;
    // Reads ids from the temp table, so an unchosen document whose id falls between the two bounds
    // is not touched.
    const QString inRange = QStringLiteral("(SELECT %1 FROM tarn_moving WHERE id >= ? AND id <= ?)");
    for (const auto &[from, to] : ranges) {
        const QVariantList range{from, to};
        // SELECT * pairs columns by position: an archive table must have the columns of its
        // current table in the same order, so a change to one has to be made to both. The same
        // holds for the lines.
        const int heads = Sql::exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE id IN ").arg(t.headArchive, t.head)
                                        + inRange.arg(QStringLiteral("id")),
                                    range);
        for (const auto &[current, archive] : t.lines) {
            // Lines belong to a head by shop and document number, not by its id. Without the shop,
            // lines of another shop under the same number would move too.
            const QString lines = QStringLiteral("SOFT_ZFDMC = ? AND ywdh IN ") + inRange.arg(QStringLiteral("ywdh"));
            const int copied = Sql::exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE %3").arg(archive, current, lines),
                                         QVariantList{shop} + range);
            const int deleted = Sql::exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(current, lines), QVariantList{shop} + range);
            // Catches lines that appeared or vanished between the copy and the delete; a line
            // deleted without having been copied would otherwise be lost.
            if (copied != deleted)
                throw DbError(QStringLiteral("转移记录时明细数目不符,未转移任何记录!"));
        }
        if (Sql::exec(QStringLiteral("DELETE FROM %1 WHERE id IN ").arg(t.head) + inRange.arg(QStringLiteral("id")), range) != heads)
            throw DbError(QStringLiteral("转移记录时单据数目不符,未转移任何记录!"));
        done += heads;
        tell(moving, done, r.moved);
    }
    // A chosen head that disappeared before its range ran is missing from both the copy and the
    // delete, so the check inside the loop still balances. Only the total shows it, for example
    // 2499 done against 2500 chosen.
    if (done != r.moved)
        throw DbError(QStringLiteral("转移记录时单据数目不符,未转移任何记录!"));
    Sql::exec(QStringLiteral("DELETE FROM tarn_moving"));
    // Written before the commit, so the entry and the move are stored together or not at all.
    WriteSystemLog(logText(group, kind), QStringLiteral("转移记录"));
    tx.commit();
    return r;
}

} // namespace HistoryTransfer

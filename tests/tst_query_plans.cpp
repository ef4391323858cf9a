// The statements the lists, search boxes, the part-name picker and the
// numbering send are served by their indexes on this run's engine: the
// plan the database makes for them names the index and reads no whole
// table (EXPLAIN QUERY PLAN on SQLite, EXPLAIN EXECUTE of the prepared
// statement on PostgreSQL, where a plan that needs a whole-table read is
// the only one left when such reads are switched off).
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/Dialect.h"
#include "core/data/DocumentNumbers.h"
#include "masterdata/PartNameOps.h"
#include "masterdata/VehicleOps.h"
#include "repair/DebtChaseOps.h"
#include "repair/RepairReceivablesOps.h"
#include "repair/WorkshopQueryOps.h"
#include "stock/StockFilter.h"
#include "stock/StockLists.h"
#include "toolkit/ListSource.h"
#include "toolkit/SearchClause.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace TestSupport;

namespace {

// A literal for EXPLAIN EXECUTE (test values only).
QString literal(const QVariant &v)
{
    // A missing value goes out as the bare word NULL, because in quotes it would be the text
    // 'NULL' and no null at all.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    QString t = v.toString();
    // A quote inside the text is doubled so it does not end the literal: it's becomes 'it''s'.
    // Numbers are quoted too, so 2000 goes out as '2000'; PostgreSQL reads such a literal as the
    // type of the parameter it fills.
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// QFAIL marks the running test as failed but returns from this helper only, so the caller goes on
// with its next line. planOf therefore has to cope with a PREPARE that did not work.
void execRaw(const QString &sql)
{
    QSqlQuery q(Db::database());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
}

// The plan of a statement with its bound values, one line per step.
QString planOf(const QString &sql, const QVariantList &values)
{
    QStringList lines;
    if (!onPostgres()) {
        SqlQuery q;
        // SQLite takes the values as ordinary bound values here. Each row of its answer holds id,
        // parent, an unused number and the readable step, which is why column 3 is collected.
        q.run(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
        while (q.next())
            lines << q.text(3);
        return lines.join(QLatin1Char('\n'));
    }
    // PREPARE knows parameters as $1, $2 and so on, not as question marks, so the marks are turned
    // first. The arguments below must stay in the order of the marks.
    const QString numbered = Sql::numberedMarks(sql);
    QStringList args;
    for (const QVariant &v : values)
        args << literal(v);
    // A prepared name can exist once per session, so each call has to drop tst_plan again before
    // the next one can prepare its own statement.
    execRaw(QStringLiteral("PREPARE tst_plan AS ") + numbered);
    QSqlQuery q(Db::database());
    // The brackets are left out when there are no values, since empty ones are a syntax error. Two
    // values give EXPLAIN EXECUTE tst_plan('MORVIX','2000').
    const bool ok = q.exec(QStringLiteral("EXPLAIN EXECUTE tst_plan") + (args.isEmpty() ? QString() : QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')')));
    const QString error = q.lastError().text();
    while (ok && q.next())
        lines << q.value(0).toString();
    // The result is released and the name dropped before the error is looked at, so a failed
    // EXPLAIN does not leave tst_plan behind for the next data row.
    q.finish();
    execRaw(QStringLiteral("DEALLOCATE tst_plan"));
    // The error text comes back in place of a plan. readsWholeTable and sorts may find nothing to
    // object to in it, so a caller must also look for an index name; that check fails and prints
    // the message.
    if (!ok)
        return QStringLiteral("error: ") + error;
    return lines.join(QLatin1Char('\n'));
}

// Whether a plan reads a whole table (or sorts) instead of using an index.
bool readsWholeTable(const QString &plan)
{
    // PostgreSQL's wording, which also covers "Parallel Seq Scan". The loop below looks for
    // SQLite's wording.
    if (plan.contains(QStringLiteral("Seq Scan")))
        return true;
    // One bad step is enough, even if other steps use an index. "SCAN t" counts as a whole read,
    // while "SCAN t USING INDEX x" passes: walking an index from end to end is what the ordered
    // lists are meant to do. SEARCH steps pass as well.
    for (const QString &line : plan.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        // A search mirror looked up by MATCH ("VIRTUAL TABLE INDEX 0:M1") is
        // no whole-table read; one without a constraint ("INDEX 0:") is.
        if (t.startsWith(QStringLiteral("SCAN ")) && !t.contains(QStringLiteral("USING"))
            && !(t.contains(QStringLiteral("VIRTUAL TABLE INDEX")) && t.contains(QStringLiteral(":M"))))
            return true;
    }
    return false;
}

// SQLite reports a sort as "USE TEMP B-TREE FOR ORDER BY", PostgreSQL as a Sort step. The words
// "TEMP B-TREE" also appear for DISTINCT and GROUP BY, so those count here too. readsWholeTable
// does not look for sorting, so a test that forbids it asks both.
bool sorts(const QString &plan)
{
    return plan.contains(QStringLiteral("TEMP B-TREE")) || plan.contains(QStringLiteral("Sort"));
}

// A statement with question marks and the values for them, in the order the marks stand in the
// text.
struct Stmt {
    QString sql;
    QVariantList values;
};

// Builds the statement a list would send for a condition. With shop set it comes from
// ListSource::shopTable, newest id first; without it the source holds just the table and the
// condition, so the plan is that of the condition alone. The values are read from s.where and not
// from c, so they fit the condition the source ends up with.
Stmt listStatement(const QString &table, const SqlCondition &c, bool shop = true)
{
    ListSource s = shop ? ListSource::shopTable(table, c, QStringLiteral("id DESC")) : ListSource{};
    if (!shop) {
        s.from = table;
        s.where = c;
    }
    return {s.sql(), s.where.values()};
}

} // namespace

// One database is filled before the first test and shared by all of them. The tests only read it,
// so they can run in any order or alone. Each _data slot supplies the rows for the slot of the
// same name: most tests compare plans, and some also count the rows found.
class TestQueryPlans : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        // This must be the code that fill writes into SOFT_ZFDMC, or the lists of the logged-in
        // shop would match none of the rows.
        LoginContext().ShopCode = QStringLiteral("MORVIX");
        // A one-shop database with enough rows that reading them all would
        // show, and the statistics each engine keeps of it (PostgreSQL by
        // itself, SQLite by the optimisation run when a connection closes).
        fill(QStringLiteral("JCDA003"), {"pjmc", "pjmc_jm", "pjmc_wbjm"}, {"'名称'", "'MC'", "'QT'"});
        // The prefixes carry their own SQL quotes because fill pastes them into an expression.
        // '京A' gives the plates 京A1 to 京A3000, and 'JA' the initials JA1 to JA3000 in the same
        // rows.
        fill(QStringLiteral("KHGL003"), {"khbm", "cphm", "cphm_jm", "khmc", "khmc_jm", "jsy", "dh", "cx"},
             {"'K'", "'京A'", "'JA'", "'车主'", "'CZ'", "'司机'", "'139'", "'车型'"});
        // The counts expected further down follow from these prefixes and from the 3,000 rows, so
        // a change to either means working those counts out again.
        fill(QStringLiteral("KCGL001"), {"pjbm", "hhm", "pjmc", "pjmc_jm", "pjmc_wbjm"}, {"'P'", "'H-'", "'配件'", "'PJ'", "'SW'"});
        fill(QStringLiteral("JCDA001"), {"pjbm", "hhm", "pjmc", "pjmc_jm", "pjmc_wbjm"}, {"'P'", "'H-'", "'配件'", "'PJ'", "'SW'"});
        fill(QStringLiteral("WXGL011"), {"xmbh", "xmmc", "xmmc_jm"}, {"'X'", "'项目'", "'XM'"});
        fill(QStringLiteral("SJWH005"), {"yh", "ms"}, {"'用户'", "'说明'"});
        fill(QStringLiteral("XSGL003"), {"ywdh", "pjbm", "pjmc", "gysmc"}, {"'XS-'", "'P'", "'配件'", "'供应商'"});
        fill(QStringLiteral("WXGL001"), {"ywdh", "cphm", "cphm_jm", "khmc", "khmc_jm", "khbh", "sgdh"},
             {"'WX'", "'京A'", "'JA'", "'车主'", "'CZ'", "'K'", "'S'"});
        // Set by a separate UPDATE because fill puts the row number behind every value and cannot
        // write the same one to all rows.
        execRaw(QStringLiteral("UPDATE WXGL001 SET rk_bs = '5'"));
        fill(QStringLiteral("WXGL010"), {"ywdh", "sgdh", "cphm", "cphm_jm", "khmc", "khmc_jm", "skr"},
             {"'WX'", "'S'", "'京A'", "'JA'", "'车主'", "'CZ'", "'出纳'"});
        // Comes after the last insert and update, so that the statistics describe the filled
        // tables and not empty ones.
        execRaw(QStringLiteral("ANALYZE"));
        // A session setting, so it has to be made on the connection planOf uses. It makes
        // whole-table reads very costly to the planner rather than impossible: one that still
        // shows up means no index could serve.
        if (onPostgres())
            execRaw(QStringLiteral("SET enable_seqscan = off"));
    }
    void cleanupTestCase()
    {
        // Must run before m_db is released, while there is still a database to send it to.
        if (onPostgres())
            execRaw(QStringLiteral("RESET enable_seqscan"));
        m_db.reset();
    }

    void filtersUseTheirIndexes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("indexes"); // each must serve the statement
        // The S settings give searches from the beginning of the text; the mirror test further
        // down passes M for its contains search.
        const SearchSettings starts{QStringLiteral("MORVIX"), QStringLiteral("S"), QStringLiteral("S")};
        auto add = [](const char *name, const Stmt &s, const QStringList &indexes) {
            QTest::newRow(name) << s.sql << s.values << indexes;
        };
        // A search over name, pinyin and wubi is free of a whole-table read only if each of the
        // three columns has an index of its own, so all three names are asked for.
        const ListSource picker = PartNameOps::pickerSource(QStringLiteral("jy"));
        add("part-name picker, by name or initials", {picker.sql(), picker.where.values()},
            {"ix_jcda003_pjmc_ci", "ix_jcda003_pjmc_jm_ci", "ix_jcda003_pjmc_wbjm_ci"});
        // The statement built for "jy" is paired with the values for "5%_x". The row thus also
        // relies on the typed text changing only the values, never the number or order of the
        // marks.
        add("picker text with wildcards typed",
            {picker.sql(), PartNameOps::pickerSource(QStringLiteral("5%_x")).where.values()},
            {"ix_jcda003_pjmc_ci", "ix_jcda003_pjmc_jm_ci", "ix_jcda003_pjmc_wbjm_ci"});
        // The plate is typed as 京a123 but stored as 京A123, so the index has to serve a comparison
        // that ignores case.
        add("vehicle list, exact plate or its initials",
            listStatement(QStringLiteral("KHGL003"), TextFilter(QStringLiteral("cphm"), QStringLiteral("京a123"), true, Initials::Pinyin)),
            {"ix_khgl003_cphm_ci", "ix_khgl003_cphm_jm_ci"});
        // One, two and three characters are tried because even the shortest entry has to be served
        // by the same index.
        for (const char *typed : {"j", "a1", "a12"}) {
            const ListSource plates = VehicleOps::plateSource(QString::fromUtf8(typed), QStringLiteral("cphm, khmc"));
            QTest::newRow(qPrintable(QStringLiteral("plate drop-down, %1 typed").arg(QLatin1String(typed))))
                << plates.sql() << plates.where.values() << QStringList{"ix_khgl003_plate_gram"};
        }
        add("vehicle list, exact owner code",
            listStatement(QStringLiteral("KHGL003"), TextFilter(QStringLiteral("khbm"), QStringLiteral("k01"), true)),
            {"ix_khgl003_khbm_ci"});
        add("stock, part code from its beginning",
            listStatement(QStringLiteral("KCGL001"), BuildSearchClause(SearchKind::PartCode, QStringLiteral("ab"), starts), false),
            {"ix_kcgl001_pjbm_ci"});
        add("stock, part number from its beginning",
            listStatement(QStringLiteral("KCGL001"), BuildSearchClause(SearchKind::PartNumber, QStringLiteral("h-7"), starts), false),
            {"ix_kcgl001_hhm_ci"});
        add("part archive, name or initials from the beginning",
            listStatement(QStringLiteral("JCDA001"), BuildSearchClause(SearchKind::PartName, QStringLiteral("scp"), starts), false),
            {"ix_jcda001_pjmc_ci", "ix_jcda001_pjmc_jm_ci", "ix_jcda001_pjmc_wbjm_ci"});
        add("repair items, code from its beginning",
            listStatement(QStringLiteral("WXGL011"), BuildSearchClause(SearchKind::ItemCode, QStringLiteral("x0"), starts), false),
            {"ix_wxgl011_xmbh_ci"});
        add("repair items, name or initials from the beginning",
            listStatement(QStringLiteral("WXGL011"), BuildSearchClause(SearchKind::ItemName, QStringLiteral("hjy"), starts), false),
            {"ix_wxgl011_xmmc_ci", "ix_wxgl011_xmmc_jm_ci"});
        add("urgent register, exact document number",
            listStatement(QStringLiteral("XSGL003"), TextFilter(QStringLiteral("ywdh"), QStringLiteral("xs-77"), true)),
            {"ix_xsgl003_ywdh_ci"});
        // A filter left at its defaults lists the customer shares. The next one differs only in
        // its share and must be served by another index.
        ReceivableFilter customers;
        add("repair receivables, open customer shares",
            {RepairReceivablesOps::listSource(customers).sql(), RepairReceivablesOps::listSource(customers).where.values()},
            {"ix_wxgl001_khjs_open"});
        ReceivableFilter insurers;
        insurers.share = ReceivableShare::Insurer;
        add("repair receivables, open insurer shares",
            {RepairReceivablesOps::listSource(insurers).sql(), RepairReceivablesOps::listSource(insurers).where.values()},
            {"ix_wxgl001_bxjs_open"});
        add("debt chase, orders that owe",
            {DebtChaseOps::listSource({}).sql(), DebtChaseOps::listSource({}).where.values()}, {"ix_wxgl001_owing"});
        ReceiptHistoryFilter plate;
        plate.cphm = QStringLiteral("京a1");
        add("repair receipts, exact plate or its initials",
            {RepairReceivablesOps::receiptSource(plate).sql(), RepairReceivablesOps::receiptSource(plate).where.values()},
            {"ix_wxgl010_cphm_ci", "ix_wxgl010_cphm_jm_ci"});
        add("settled orders, exact plate or its initials",
            listStatement(QStringLiteral("WXGL001"), TextFilter(QStringLiteral("cphm"), QStringLiteral("京a12"), true, Initials::Pinyin)),
            {"ix_wxgl001_cphm_icase", "ix_wxgl001_cphm_jm_icase"});
        add("settled orders, exact customer name or its initials",
            listStatement(QStringLiteral("WXGL001"), TextFilter(QStringLiteral("khmc"), QStringLiteral("车主12"), true, Initials::Pinyin)),
            {"ix_wxgl001_khmc_icase", "ix_wxgl001_khmc_jm_icase"});
        add("settled orders, exact manual number",
            listStatement(QStringLiteral("WXGL001"), TextFilter(QStringLiteral("sgdh"), QStringLiteral("s12"), true)),
            {"ix_wxgl001_sgdh_icase"});
        // The two engines serve this comparison with differently named indexes. No filled row has
        // the user admin, which does not matter because only the plan is checked.
        add("system log, exact user",
            listStatement(QStringLiteral("SJWH005"), SqlCondition::equalsText(QStringLiteral("yh"), QStringLiteral("admin")), false),
            {onPostgres() ? "ix_sjwh005_user_upper" : "ix_sjwh005_yh_ci"});
    }
    void filtersUseTheirIndexes()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, indexes);
        const QString plan = planOf(sql, values);
        // Each index is checked by itself: a plan that names one of two columns' indexes has not
        // shown how the other column is found.
        for (const QString &index : indexes)
            QVERIFY2(plan.contains(index), qPrintable(sql + QStringLiteral("\n") + plan));
        // Needed besides the names, since a plan can use the right index in one step and still
        // read a whole table in another.
        QVERIFY2(!readsWholeTable(plan), qPrintable(sql + QStringLiteral("\n") + plan));
    }

    // On PostgreSQL a "contains" filter of three characters or more over a
    // large table is served by the trigram indexes, and finds the same rows.
    void containsUsesTrigramsOnPostgres()
    {
        if (!onPostgres())
            QSKIP("SQLite reads the table for a contains filter");
        const SqlCondition c = TextFilter(QStringLiteral("pjmc"), QStringLiteral("c299"), false, Initials::PinyinAndWubi);
        const Stmt s = listStatement(QStringLiteral("JCDA003"), c, false);
        const QString plan = planOf(s.sql, s.values);
        for (const char *index : {"ix_jcda003_pjmc_trgm", "ix_jcda003_pjmc_jm_trgm", "ix_jcda003_pjmc_wbjm_trgm"})
            QVERIFY2(plan.contains(QLatin1String(index)), qPrintable(plan));
        QVERIFY2(!readsWholeTable(plan), qPrintable(plan));
        SqlQuery q;
        // The plan shows only how the rows are looked up, so the same condition is also run to see
        // that the lookup misses none and adds none.
        q.run(QStringLiteral("SELECT COUNT(*) FROM JCDA003 WHERE ") + c.text(), c.values());
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), qint64(11)); // MC299, MC2990..MC2999
    }

    // On SQLite a "contains" filter of three characters or more over a
    // mirrored column looks its rows up in the FTS5 trigram mirror (one
    // lookup per column searched) instead of reading the table, and finds
    // the same rows as the plain scan.
    void containsUsesMirrorsOnSqlite_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        // How many mirror lookups the plan must show, one for each column searched.
        QTest::addColumn<int>("lookups");
        QTest::addColumn<int>("found");
        auto add = [](const char *name, const QString &table, const Stmt &s, int lookups, int found) {
            QTest::newRow(name) << table << s.sql << s.values << lookups << found;
        };
        const QString names = QStringLiteral("JCDA003"), stock = QStringLiteral("KCGL001");
        add("part names with initials", names,
            listStatement(names, TextFilter(QStringLiteral("pjmc"), QStringLiteral("c299"), false, Initials::PinyinAndWubi, names), false),
            3, 11);
        // 件123 is found in 配件123 and in 配件1230 to 配件1239, which makes 11. Two lookups: the name
        // and its pinyin initials.
        add("stock query by name", stock,
            listStatement(stock, TextFilter(QStringLiteral("pjmc"), QStringLiteral("件123"), false, Initials::Pinyin, stock)), 2, 11);
        // Only P1234 fits, because a longer number starting with 1234 would lie beyond row 3000.
        add("stock code", stock, listStatement(stock, TextFilter(QStringLiteral("pjbm"), QStringLiteral("p1234"), false, Initials::None, stock)),
            1, 1);
        // h-12 is found in H-12, in H-120 to H-129 and in H-1200 to H-1299: 1 + 10 + 100 = 111.
        add("catalogue part number", QStringLiteral("JCDA001"),
            listStatement(QStringLiteral("JCDA001"), BuildSearchClause(SearchKind::PartNumber, QStringLiteral("h-12"),
                                                                       {QStringLiteral("MORVIX"), QStringLiteral("M"), QStringLiteral("M")},
                                                                       {}, QStringLiteral("JCDA001")), false),
            1, 111);
        // Both the plate 京A2999 and the initials JA2999 contain a2999, but they belong to one row,
        // which must be counted once.
        add("vehicle plate", QStringLiteral("KHGL003"),
            listStatement(QStringLiteral("KHGL003"), TextFilter(QStringLiteral("cphm"), QStringLiteral("a2999"), false, Initials::Pinyin,
                                                                QStringLiteral("KHGL003"))),
            2, 1);
    }
    void containsUsesMirrorsOnSqlite()
    {
        if (onPostgres())
            QSKIP("PostgreSQL serves these searches with the trigram indexes");
        QFETCH(QString, table);
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(int, lookups);
        QFETCH(int, found);
        const QString plan = planOf(sql, values);
        int matched = 0;
        for (const QString &line : plan.split(QLatin1Char('\n'))) {
            // The table name is part of the text looked for, so a lookup in another table's mirror
            // is not counted. Only steps with a MATCH count.
            if (line.contains(QStringLiteral("SCAN ") + table + QStringLiteral("_fts VIRTUAL TABLE INDEX")) && line.contains(QStringLiteral(":M")))
                ++matched;
        }
        // Compared exactly: too few means a column was searched some other way, too many that one
        // was looked up twice.
        QCOMPARE(matched, lookups);
        QVERIFY2(!readsWholeTable(plan), qPrintable(sql + QStringLiteral("\n") + plan));
        SqlQuery q;
        // The whole statement is wrapped, so a shop condition counts along with the filter. The
        // inner query has no alias, which SQLite accepts.
        q.run(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QLatin1Char(')'), values);
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), qint64(found));
    }

    // The picker's statement still finds what it should with the index:
    // beginnings only, any case, typed wildcards as themselves.
    void pickerResultsThroughTheIndex_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("found");
        QTest::newRow("name beginning") << "名称299" << 11;   // 299, 2990..2999
        QTest::newRow("pinyin, lower case") << "mc300" << 2; // 300, 3000
        QTest::newRow("wubi, mixed case") << "qT2999" << 1;
        // C300 stands inside MC300 and MC3000, so a contains search would find 2 rows here.
        QTest::newRow("middle is no beginning") << "C300" << 0;
        // Read as a wildcard this would match all 3,000 initials; taken as typed, no name has a
        // percent sign.
        QTest::newRow("percent typed") << "MC%" << 0;
        // Read as a wildcard, M_1 would match MC1, MC10 to MC19, MC100 to MC199 and MC1000 to
        // MC1999, 1,111 rows in all.
        QTest::newRow("underscore typed") << "M_1" << 0;
    }
    void pickerResultsThroughTheIndex()
    {
        QFETCH(QString, typed);
        QFETCH(int, found);
        const ListSource s = PartNameOps::pickerSource(typed);
        SqlQuery q;
        // Built from the source's table and condition only, so the order of the list plays no part
        // in the count.
        q.run(QStringLiteral("SELECT COUNT(*) FROM ") + s.from + QStringLiteral(" WHERE ") + s.where.text(), s.where.values());
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), qint64(found));
    }

    void numberLookUpUsesItsIndex_data()
    {
        QTest::addColumn<QString>("table");
        // Used on SQLite only; the PostgreSQL name is worked out in the test from the table's
        // name.
        QTest::addColumn<QString>("sqliteIndex");
        QTest::addColumn<bool>("noDatePart");
        const struct {
            const char *table, *index;
        } heads[] = {
            {"XSGL001", "ux_xsgl001_shop_ywdh"}, {"XSGL006", "ix_xsgl006_shop_ywdh"},
            {"JHGL001", "ux_jhgl001_shop_ywdh"}, {"JHGL004", "ux_jhgl004_shop_ywdh"},
            {"WXGL001", "ux_wxgl001_ywdh"},      {"WXGL021", "ux_wxgl021_ywdh"},
            {"KCGL004", "ux_kcgl004_shop_ywdh"}, {"XCMR010", "ix_xcmr010_shop_ywdh"},
        };
        // Each table is tried with and without a date part. Of these tables fill puts rows only
        // into WXGL001, so the test looks at plans and not at numbers found.
        for (const auto &h : heads) {
            QTest::newRow(qPrintable(QStringLiteral("%1 dated").arg(h.table))) << h.table << h.index << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 undated").arg(h.table))) << h.table << h.index << true;
        }
    }
    // The last number of a series is read from the end of a byte-order
    // index: no whole-table read and no sort, however many documents.
    void numberLookUpUsesItsIndex()
    {
        QFETCH(QString, table);
        QFETCH(QString, sqliteIndex);
        QFETCH(bool, noDatePart);
        // The same start serves every table, whatever its own numbers look like, because the plan
        // does not depend on a match.
        const QString start = noDatePart ? QStringLiteral("XS-") : QStringLiteral("XS-2024-");
        const DocumentNumbers::Statement st =
            DocumentNumbers::lastNumberStatement(Dialect::of(Db::database()), table, QStringLiteral("MORVIX"), start, noDatePart);
        const QString plan = planOf(st.sql, st.values);
        // For XSGL001 on PostgreSQL this gives ix_xsgl001_ywdh_bytes.
        const QString index = onPostgres() ? QStringLiteral("ix_%1_ywdh_bytes").arg(table.toLower()) : sqliteIndex;
        QVERIFY2(plan.contains(index), qPrintable(plan));
        QVERIFY2(!readsWholeTable(plan), qPrintable(plan));
        // With a sort, all numbers of the series would be read just to pick the last one.
        QVERIFY2(!sorts(plan), qPrintable(plan));
    }

    // The long lists read by page walk an index in their order, for the
    // first page and for each page after the last row read, and sort
    // nothing (a sort would order every row of the list again for each
    // page): the settled orders with no date, the stock query.
    void longListPagesWalkTheirOrderIndex_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("index"); // or the primary key, walked in its order
        SettledOrderFilter settled;
        settled.columns = {QStringLiteral("ywdh"), QStringLiteral("cphm"), QStringLiteral("jsrq")};
        const ListSource orders = WorkshopQueryOps::settledOrders(settled);
        const ListSource stock = StockLists::stockQuery(StockFilter{}, {QStringLiteral("pjbm"), QStringLiteral("pjmc"), QStringLiteral("sl")});
        // The statements below make sense only for sources read by page. QVERIFY leaves this slot
        // at once if one is not, before a row is added.
        QVERIFY(orders.readsByPage() && stock.readsByPage());
        // Builds the statement for a later page: the source without its own order becomes
        // tarn_page, and the position and order are put around it. The source's marks come first
        // in the text, so the values of the position must be appended after its own. All three
        // texts go into one arg call, so a percent sign in one is not taken for a place marker.
        auto after = [](const ListSource &s, const QString &where, const QString &order) {
            return QStringLiteral("SELECT * FROM (%1) tarn_page WHERE %2 ORDER BY %3 LIMIT 1000").arg(s.sqlOrderedBy(QString()), where, order);
        };
        QTest::newRow("settled orders, first page") << orders.sql() + QStringLiteral(" LIMIT 200") << orders.where.values()
                                                    << "ix_wxgl001_settled_id";
        // The list runs down by id, so after row 2000 the next page starts with the highest id
        // below it.
        QTest::newRow("settled orders, after a row")
            << after(orders, QStringLiteral("tarn_page.id < ?"), QStringLiteral("tarn_page.id DESC"))
            << (orders.where.values() + QVariantList{2000}) << "ix_wxgl001_settled_id";
        QTest::newRow("stock, first page") << stock.sql() + QStringLiteral(" LIMIT 200") << stock.where.values()
                                           << "ix_kcgl001_pjmc_id";
        // Stock is ordered by name and then id, and a name can occur more than once. After the row
        // 配件1500 with id 1500, the rest of that name is read first, by id; the row below then
        // takes the names after it. Each part is one unbroken stretch of the index.
        QTest::newRow("stock, the rest of a name")
            << after(stock, QStringLiteral("tarn_page.pjmc = ? AND tarn_page.id > ?"), QStringLiteral("tarn_page.pjmc ASC, tarn_page.id ASC"))
            << (stock.where.values() + QVariantList{QStringLiteral("配件1500"), 1500}) << "ix_kcgl001_pjmc_id";
        QTest::newRow("stock, the names after")
            << after(stock, QStringLiteral("tarn_page.pjmc > ?"), QStringLiteral("tarn_page.pjmc ASC, tarn_page.id ASC"))
            << (stock.where.values() + QVariantList{QStringLiteral("配件1500")}) << "ix_kcgl001_pjmc_id";
    }
    void longListPagesWalkTheirOrderIndex()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QString, index);
        const QString plan = planOf(sql, values);
        // A shop whose orders are nearly all settled may walk the ids
        // themselves; either way in the list's order.
        const bool primaryKey = plan.contains(QStringLiteral("INTEGER PRIMARY KEY")) || plan.contains(QStringLiteral("_pkey"));
        // The primary key is accepted for the settled orders only, because their order is the id.
        // The stock list runs by name, and walking the ids would not give that order.
        QVERIFY2(plan.contains(index) || (primaryKey && index.startsWith(QStringLiteral("ix_wxgl001"))),
                 qPrintable(sql + QStringLiteral("\n") + plan));
        QVERIFY2(!sorts(plan), qPrintable(sql + QStringLiteral("\n") + plan));
        // A plan that names the primary key passes even where readsWholeTable objects to a step;
        // the ban on sorting above still holds for it.
        QVERIFY2(!readsWholeTable(plan) || primaryKey, qPrintable(sql + QStringLiteral("\n") + plan));
    }

private:
    // 3,000 rows of the shop MORVIX: column i holds its prefix and the row number.
    static void fill(const QString &table, const QStringList &columns, const QStringList &prefixes)
    {
        // Columns and prefixes are paired by position and must be equally many, or the INSERT
        // fails. The prefix 'P' becomes the expression 'P' || i, which gives P1 in the first row
        // and P3000 in the last.
        QStringList values;
        for (const QString &p : prefixes)
            values << p + QStringLiteral(" || i");
        // The recursion adds 1 as long as i is below 3000, so the last row is 3000 itself. The
        // shop code is written ahead of the listed columns and must not be among them.
        Sql::exec(QStringLiteral("INSERT INTO %1 (SOFT_ZFDMC, %2) "
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                 "SELECT 'MORVIX', %3 FROM n")
                      .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    }

    // Made in initTestCase and released in cleanupTestCase, so it outlives every test that reads
    // it.
    std::unique_ptr<FreshDatabase> m_db;
};

// Supplies main and runs the slots. The class is declared in a .cpp with Q_OBJECT, so its moc file
// has to be included after it.
QTEST_MAIN(TestQueryPlans)
#include "tst_query_plans.moc"

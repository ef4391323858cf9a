/*
 * Checks and writes card types, the points rule, beauty items and card items, and issues cards.
 * The saving functions check their values first and raise DbError, so a refused value never
 * reaches a statement. In saveRule and saveItem an id of 0 inserts; another id must update exactly
 * one row, or the row is reported as deleted. addCardItem and issue look and write inside one
 * Transaction. The remove functions read the names first, because the log text needs them and the
 * row will be gone.
 */
#include "services/MemberCardOps.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "core/data/Transaction.h"
#include "masterdata/VehicleOps.h"
#include "services/RemoveLogged.h"

namespace {

// An absent multiplier is bound as an invalid QVariant, which the database takes as NULL, so the
// table keeps "none" apart from a stored 0.
QVariant optionalDecimal(const std::optional<Decimal> &d) { return d ? d->toVariant() : QVariant(); }

} // namespace

void MemberCardOps::requireNotNegative(const Decimal &value, const QString &caption)
{
    // The size limit is tested before the sign. A value of 0 is not negative and passes the second
    // test; -0.01 with the caption 折扣 raises "折扣不能为负数!".
    EntryChecks::withinLimit(caption, value);
    if (value < Decimal())
        throw DbError(QStringLiteral("%1不能为负数!").arg(caption));
}

qint64 MemberCardOps::addCardType(const QString &klx, const std::optional<Decimal> &zk)
{
    if (zk)
        requireNotNegative(*zk, QStringLiteral("折扣"));
    const LoginContextData &ctx = LoginContext();
    return Sql::insertRow(QStringLiteral("XCMR002"),
                          {QStringLiteral("lb"), QStringLiteral("klx"), QStringLiteral("zk"), QStringLiteral("SOFT_ZFDMC"),
                           QStringLiteral("sys_Code"), QStringLiteral("sys_Name")},
                          {QStringLiteral("卡"), klx, optionalDecimal(zk), ctx.ShopCode, ctx.OperatorCode, ctx.OperatorName});
}

bool MemberCardOps::changeCardType(qint64 id, const QString &klx, const std::optional<Decimal> &zk)
{
    if (zk)
        requireNotNegative(*zk, QStringLiteral("折扣"));
    // The lb condition confines the change to card types: the id of another sort of XCMR002 row
    // matches nothing and gives false.
    return Sql::exec(QStringLiteral("UPDATE XCMR002 SET klx = ?, zk = ? WHERE id = ? AND lb = ?"),
                     {klx, optionalDecimal(zk), id, QStringLiteral("卡")})
        == 1;
}

bool MemberCardOps::removeCardType(qint64 id)
{
    const QString klx = Sql::scalar(QStringLiteral("SELECT klx FROM XCMR002 WHERE id = ?"), {id}).toString();
    return RemoveLogged(QStringLiteral("XCMR002"), id, QStringLiteral("删除卡类型为[%1]的记录").arg(klx));
}

Decimal MemberCardOps::multiplierOf(const QString &klx)
{
    // The same name can occur more than once, so the lowest id decides and repeated calls agree:
    // with row 3 holding 0.8 and row 7 holding 0.9 for one name, the result is 0.8.
    const QVariant zk = Sql::scalar(QStringLiteral("SELECT zk FROM XCMR002 WHERE lb = ? AND klx = ? ORDER BY id LIMIT 1"),
                                    {QStringLiteral("卡"), klx});
    return Decimal::fromVariant(zk);
}

std::optional<PointsRule> MemberCardOps::currentRule()
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT id, je, jf FROM XCMR006 ORDER BY id DESC LIMIT 1"));
    if (!q.next())
        return std::nullopt;
    return PointsRule{q.integer(0), q.dec(1), q.dec(2)};
}

qint64 MemberCardOps::saveRule(const PointsRule &rule)
{
    requireNotNegative(rule.je, QStringLiteral("消费金额"));
    requireNotNegative(rule.jf, QStringLiteral("积分"));
    // An inserted rule takes over through its id: currentRule picks the highest one, so older rows
    // stay in the table but no longer count.
    if (rule.id == 0)
        return Sql::insertRow(QStringLiteral("XCMR006"), {QStringLiteral("je"), QStringLiteral("jf")},
                              {rule.je.toVariant(), rule.jf.toVariant()});
    if (Sql::updateRow(QStringLiteral("XCMR006"), {QStringLiteral("je"), QStringLiteral("jf")},
                       {rule.je.toVariant(), rule.jf.toVariant()}, rule.id)
        != 1)
        throw DbError(QStringLiteral("积分定义已被删除!"));
    return rule.id;
}

qint64 MemberCardOps::saveItem(const BeautyItem &item)
{
    // What the item dialog refuses, with its texts.
    EntryChecks::required(item.xmmc, QStringLiteral("[项目名称]不能为空!"));
    // Each caption is paired with the address of its field, so the check reads the item's own
    // strings without copying them. The first element spells out std::pair and thereby fixes the
    // type for the braces after it.
    for (const auto &[caption, value] : {std::pair{"项目编码", &item.xmbm}, {"项目名称", &item.xmmc}, {"简码", &item.xmmc_jm},
                                          {"车型分类", &item.cxfl}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    requireNotNegative(item.je, QStringLiteral("金额"));
    const QStringList cols{QStringLiteral("xmbm"), QStringLiteral("xmmc"), QStringLiteral("xmmc_jm"), QStringLiteral("xmmc_wbjm"),
                           QStringLiteral("cxfl"), QStringLiteral("je")};
    // Values match cols by position, so change both lists together. The Wubi initials are computed
    // on each save, so a renamed item does not keep those of its old name.
    const QVariantList vals{item.xmbm, item.xmmc, item.xmmc_jm, WubiInitials(item.xmmc), item.cxfl, item.je.toVariant()};
    if (item.id == 0)
        return Sql::insertRow(QStringLiteral("XCMR005"), cols, vals);
    if (Sql::updateRow(QStringLiteral("XCMR005"), cols, vals, item.id) != 1)
        throw DbError(QStringLiteral("此美容项目已被删除!"));
    return item.id;
}

bool MemberCardOps::hasItems()
{
    // An invalid QVariant from scalar stands for "no row", which is all this test needs;
    // cardExists works the same way.
    return Sql::scalar(QStringLiteral("SELECT id FROM XCMR005 ORDER BY id LIMIT 1")).isValid();
}

BeautyItem MemberCardOps::loadItem(qint64 id)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT id, xmbm, xmmc, xmmc_jm, cxfl, je FROM XCMR005 WHERE id = ?"), {id});
    if (!q.next())
        throw DbError(QStringLiteral("此美容项目已被删除!"));
    // The fields are filled by position, so the SELECT list has to keep the order in which
    // BeautyItem declares them.
    return BeautyItem{q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), q.dec(5)};
}

bool MemberCardOps::removeItem(qint64 id)
{
    const QString name = Sql::scalar(QStringLiteral("SELECT xmmc FROM XCMR005 WHERE id = ?"), {id}).toString();
    return RemoveLogged(QStringLiteral("XCMR005"), id, QStringLiteral("删除美容项目中项目名称为[%1]的记录").arg(name));
}

MemberCardOps::AddItemOutcome MemberCardOps::addCardItem(CardItem &item)
{
    requireNotNegative(item.je, QStringLiteral("总金额"));
    requireNotNegative(item.cs, QStringLiteral("总次数"));
    Transaction tx;
    // The look covers kh and glid together: an item is refused a second time on one card but may
    // sit on other cards. This return comes before the insert and leaves item.id unchanged.
    if (Sql::scalar(QStringLiteral("SELECT id FROM XCMR008 WHERE kh = ? AND glid = ?"), {item.kh, item.glid}).isValid())
        return AddItemOutcome::AlreadyOnCard;
    item.id = Sql::insertRow(QStringLiteral("XCMR008"),
                             {QStringLiteral("kh"), QStringLiteral("glid"), QStringLiteral("xmbm"), QStringLiteral("xmmc"),
                              QStringLiteral("xmmc_jm"), QStringLiteral("je"), QStringLiteral("cs")},
                             {item.kh, item.glid, item.xmbm, item.xmmc, item.xmmc_jm, item.je.toVariant(), item.cs.toVariant()});
    tx.commit();
    return AddItemOutcome::Added;
}

void MemberCardOps::changeCardItem(const CardItem &item)
{
    requireNotNegative(item.je, QStringLiteral("总金额"));
    requireNotNegative(item.cs, QStringLiteral("总次数"));
    // kh and glid are not among the updated columns, so an edit cannot move the row to another
    // card or link it to another beauty item.
    if (Sql::updateRow(QStringLiteral("XCMR008"),
                       {QStringLiteral("xmbm"), QStringLiteral("xmmc"), QStringLiteral("xmmc_jm"), QStringLiteral("je"), QStringLiteral("cs")},
                       {item.xmbm, item.xmmc, item.xmmc_jm, item.je.toVariant(), item.cs.toVariant()}, item.id)
        != 1)
        throw DbError(QStringLiteral("此卡中的项目已不存在!"));
}

bool MemberCardOps::removeCardItem(qint64 id)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT kh, xmmc FROM XCMR008 WHERE id = ?"), {id});
    // A missing row ends here with false, before a delete or a log entry is attempted.
    if (!q.next())
        return false;
    return RemoveLogged(QStringLiteral("XCMR008"), id,
                        QStringLiteral("删除卡号为[%1]的次卡项目[%2]").arg(q.text(0), q.text(1)));
}

Decimal MemberCardOps::cardItemsTotal(const QString &kh, int *count)
{
    SqlQuery q;
    // SUM over no rows gives NULL, which COALESCE turns into 0. An aggregate without GROUP BY
    // yields exactly one row, also for an unknown card. Items of 100 and 50 give a count of 2 and
    // a total of 150.
    q.run(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(je), 0) FROM XCMR008 WHERE kh = ?"), {kh});
    q.next();
    if (count)
        *count = int(q.integer(0));
    return q.dec(1);
}

bool MemberCardOps::cardExists(const QString &kh)
{
    return Sql::scalar(QStringLiteral("SELECT id FROM XCMR007 WHERE kh = ?"), {kh}).isValid();
}

MemberCardOps::IssueOutcome MemberCardOps::issue(const CardIssue &card)
{
    // What the issue screen refuses, with its texts.
    EntryChecks::required(card.kh, QStringLiteral("卡号不能为空!"));
    for (const auto &[caption, value] : {std::pair{"卡号", &card.kh}, {"卡类型", &card.klx}, {"车牌号", &card.cph},
                                          {"客户单位", &card.dw}, {"联系人", &card.lxr}, {"联系电话", &card.lxdh},
                                          {"手机", &card.sj}, {"传真", &card.cz}, {"地址", &card.dz}, {"车主爱好", &card.czah}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    EntryChecks::withinLimit(QStringLiteral("金额"), card.je);
    // requireNotNegative lets 0 through, so zero is refused here with its own text. Together the
    // two tests demand an amount above 0: 0 stops here, -5 stops at the next check.
    if (card.je.isZero())
        throw DbError(QStringLiteral("金额不能为零!"));
    requireNotNegative(card.je, QStringLiteral("金额"));
    if (card.zk)
        requireNotNegative(*card.zk, QStringLiteral("折扣"));
    const LoginContextData &ctx = LoginContext();
    try {
        // Declared inside the try block, so it is already destroyed, and its uncommitted work
        // dropped, when the catch block runs its own look at the card number.
        Transaction tx;
        if (cardExists(card.kh))
            return IssueOutcome::NumberTaken;
        // Columns and values match by position across both lists. The issue date is bound as
        // year-month-day text, independent of the workstation's locale.
        Sql::insertRow(QStringLiteral("XCMR007"),
                       {QStringLiteral("fkrq"), QStringLiteral("kh"), QStringLiteral("klx"), QStringLiteral("zk"), QStringLiteral("je"),
                        QStringLiteral("ss"), QStringLiteral("cph"), QStringLiteral("cph_jm"), QStringLiteral("dw"), QStringLiteral("lxr"),
                        QStringLiteral("lxdh"), QStringLiteral("dz"), QStringLiteral("sj"), QStringLiteral("cz"), QStringLiteral("czah"),
                        QStringLiteral("bz"), QStringLiteral("kbs")},
                       {card.fkrq.toString(QStringLiteral("yyyy-MM-dd")), card.kh, card.klx, optionalDecimal(card.zk),
                        card.je.toVariant(), card.je.toVariant(), card.cph, PinyinInitials(card.cph), card.dw, card.lxr, card.lxdh,
                        card.dz, card.sj, card.cz, card.czah, card.bz,
                        card.counted ? QStringLiteral("1") : QStringLiteral("0")});
        // Runs before the commit, so an error in this registration also takes back the card row
        // just inserted.
        PR_KHGL003_CP(card.cph, PinyinInitials(card.cph), WubiInitials(card.cph), QString(), card.dw, PinyinInitials(card.dw),
                      WubiInitials(card.dw), ctx.ShopCode, ctx.OperatorCode, ctx.OperatorName);
        tx.commit();
    } catch (const DbError &) {
        // Another workstation issued the number between the look and the
        // insert: the unique card number refused ours.
        if (!Transaction::active() && cardExists(card.kh))
            return IssueOutcome::NumberTaken;
        throw;
    }
    return IssueOutcome::Issued;
}

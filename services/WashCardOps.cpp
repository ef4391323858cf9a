/*
 * Reads, issues, edits, tops up, charges and deletes the cards of XCMR001, and keeps the gift rows
 * of XCMR002. findWhere turns a row into a WashCard; textColumns and textValues turn it back into
 * columns, leaving out je, zcs and cs, which are written by steps of their own. issue, edit, topUp
 * and wash open a Transaction and reach commit only on success, so an earlier return or exception
 * leaves nothing committed. issue and edit also take a shared lock before they look at card
 * numbers; wash and topUp change the stored amounts relatively instead.
 */
#include "services/WashCardOps.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "core/common/ShortCodes.h"
#include "core/data/Dialect.h"
#include "core/data/RelativeUpdate.h"
#include "core/data/Transaction.h"
#include "masterdata/VehicleOps.h"
#include "services/MemberCardOps.h"
#include "services/RemoveLogged.h"

namespace {

// Makes issues and edits of wash-card numbers of several workstations queue up.
constexpr int kWashCardLock = 727113;
// Dates are stored as text in this form; year first and zero-padded, they sort as text in date
// order, which the expiry test in wash relies on.
const QString kDay = QStringLiteral("yyyy-MM-dd");

// Call it after the Transaction is opened and before the card number is looked up; otherwise two
// callers could both find the same number free.
void takeLock()
{
    // An empty statement means the database in use has no lock to run here, so the step is
    // skipped.
    const QString lock = Dialect::of(Db::database()).transactionLock(kWashCardLock);
    if (!lock.isEmpty())
        SqlQuery().run(lock);
}

// The column name is put into the SQL text itself, so it must be a fixed name from this code; only
// the value is bound. Should several rows match, the one with the lowest id is returned.
std::optional<WashCard> findWhere(const QString &column, const QVariant &value)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT id, kh, cph, klx, je, ck_bs, zcs, cs, fkrq, yxqz_bs, yxqz, xm, xb, csrq, dh, dz, sj, yb, bz "
                         "FROM XCMR001 WHERE %1 = ? ORDER BY id LIMIT 1")
              .arg(column),
          {value});
    if (!q.next())
        return std::nullopt;
    WashCard c;
    // Fields are read by position, so a change to the SELECT list must be carried through all the
    // indexes below.
    c.id = q.integer(0);
    c.kh = q.text(1);
    c.cph = q.text(2);
    c.klx = q.text(3);
    c.je = q.dec(4);
    // Only "1" makes a counted card; an empty or other value gives a card charged by amount.
    c.counted = q.text(5) == QLatin1String("1");
    c.zcs = q.dec(6);
    c.cs = q.dec(7);
    c.fkrq = QDate::fromString(q.text(8), kDay);
    // The date is taken only when its flag is "1"; a date left in the column under another flag is
    // ignored, and the card counts as having no expiry.
    if (q.text(9) == QLatin1String("1"))
        c.yxqz = QDate::fromString(q.text(10), kDay);
    c.xm = q.text(11);
    c.xb = q.text(12);
    c.csrq = q.text(13);
    c.dh = q.text(14);
    c.dz = q.text(15);
    c.sj = q.text(16);
    c.yb = q.text(17);
    c.bz = q.text(18);
    return c;
}

// What the card dialog refuses: no card number, a text longer than its
// box, a negative amount or count.
void checkValues(const WashCard &c)
{
    EntryChecks::required(c.kh, QStringLiteral("[卡号]不能为空!"));
    for (const auto &[caption, value] : {std::pair{"卡号", &c.kh}, {"姓名", &c.xm}, {"性别", &c.xb}, {"出生日期", &c.csrq},
                                          {"车牌号", &c.cph}, {"电话", &c.dh}, {"地址", &c.dz}, {"卡类型", &c.klx},
                                          {"手机", &c.sj}, {"邮编", &c.yb}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    MemberCardOps::requireNotNegative(c.je, QStringLiteral("金额"));
    MemberCardOps::requireNotNegative(c.cs, QStringLiteral("次数"));
}

// The order here must match textValues entry by entry, since the two lists are paired by position
// in both the insert and the update.
QStringList textColumns()
{
    return {QStringLiteral("kh"), QStringLiteral("cph"), QStringLiteral("klx"), QStringLiteral("ck_bs"), QStringLiteral("fkrq"),
            QStringLiteral("yxqz_bs"), QStringLiteral("yxqz"), QStringLiteral("xm"), QStringLiteral("xb"), QStringLiteral("csrq"),
            QStringLiteral("dh"), QStringLiteral("dz"), QStringLiteral("sj"), QStringLiteral("yb"), QStringLiteral("bz")};
}

// A card without expiry is written as flag "0" with an empty date, which findWhere reads back as
// no expiry. An invalid issue date becomes an empty text, as QDate::toString gives for it.
QVariantList textValues(const WashCard &c)
{
    return {c.kh, c.cph, c.klx, c.counted ? QStringLiteral("1") : QStringLiteral("0"), c.fkrq.toString(kDay),
            c.yxqz ? QStringLiteral("1") : QStringLiteral("0"), c.yxqz ? c.yxqz->toString(kDay) : QString(), c.xm, c.xb, c.csrq,
            c.dh, c.dz, c.sj, c.yb, c.bz};
}

// Sets `column` to `now` when it still holds `was`; false otherwise.
bool replaceIfUnchanged(qint64 id, const QString &column, const Decimal &was, const Decimal &now)
{
    return Sql::exec(QStringLiteral("UPDATE XCMR001 SET %1 = ? WHERE id = ? AND ROUND(COALESCE(%1, 0), 4) = CAST(? AS NUMERIC)")
                         .arg(column),
                     {now.toVariant(), id, was.toVariant()})
        == 1;
}

} // namespace

std::optional<WashCard> WashCardOps::find(const QString &kh) { return findWhere(QStringLiteral("kh"), kh); }
std::optional<WashCard> WashCardOps::load(qint64 id) { return findWhere(QStringLiteral("id"), id); }

// The number is tested under the lock, and the plate is registered before the commit, so card and
// registration are stored together or not at all.
WashCardOps::IssueOutcome WashCardOps::issue(const WashCard &card)
{
    checkValues(card);
    const LoginContextData &ctx = LoginContext();
    Transaction tx;
    takeLock();
    if (find(card.kh))
        return IssueOutcome::NumberTaken;
    QStringList cols = textColumns();
    QVariantList vals = textValues(card);
    cols << QStringLiteral("je") << QStringLiteral("zcs") << QStringLiteral("cs") << QStringLiteral("SOFT_ZFDMC")
         << QStringLiteral("sys_Code") << QStringLiteral("sys_Name");
    // zcs and cs both start from card.cs, so a card issued for 10 washes holds 10 in total and 10
    // left; card.zcs is not read here.
    vals << card.je.toVariant() << card.cs.toVariant() << card.cs.toVariant() << ctx.ShopCode << ctx.OperatorCode << ctx.OperatorName;
    Sql::insertRow(QStringLiteral("XCMR001"), cols, vals);
    PR_KHGL003_CP(card.cph, PinyinInitials(card.cph), WubiInitials(card.cph), QString(), card.xm, PinyinInitials(card.xm),
                  WubiInitials(card.xm), ctx.ShopCode, ctx.OperatorCode, ctx.OperatorName);
    tx.commit();
    return IssueOutcome::Issued;
}

// Text columns are written first, then balance and washes left if they were changed.
// ChangedElsewhere can therefore come after the row was already updated, and it is the missing
// commit that drops that update.
WashCardOps::EditOutcome WashCardOps::edit(const WashCard &card, const WashCard &read)
{
    checkValues(card);
    Transaction tx;
    takeLock();
    // The card's own id is excluded, so keeping the number unchanged is not taken for a duplicate.
    if (Sql::scalar(QStringLiteral("SELECT id FROM XCMR001 WHERE kh = ? AND id <> ?"), {card.kh, card.id}).isValid())
        return EditOutcome::NumberTaken;
    // No updated row means the card was deleted after the screen read it.
    if (Sql::updateRow(QStringLiteral("XCMR001"), textColumns(), textValues(card), card.id) != 1)
        return EditOutcome::Gone;
    // An untouched balance is not written at all, so a wash made while the window was open keeps
    // its effect even when the name or address is saved.
    if (card.je != read.je && !replaceIfUnchanged(card.id, QStringLiteral("je"), read.je, card.je))
        return EditOutcome::ChangedElsewhere;
    if (card.cs != read.cs && !replaceIfUnchanged(card.id, QStringLiteral("cs"), read.cs, card.cs))
        return EditOutcome::ChangedElsewhere;
    tx.commit();
    return EditOutcome::Saved;
}

// The amount must be above zero even when washes are added; a count of zero is allowed and leaves
// zcs and cs alone.
void WashCardOps::topUp(qint64 cardId, const Decimal &amount, const Decimal &count)
{
    if (amount <= Decimal())
        throw DbError(QStringLiteral("充值金额应大于零!"));
    if (count < Decimal())
        throw DbError(QStringLiteral("充值次数应大于等于零!"));
    Transaction tx;
    // Loaded for its number and plate, which go into the top-up row, and to refuse a card that is
    // gone.
    const std::optional<WashCard> card = load(cardId);
    if (!card)
        throw DbError(QStringLiteral("此卡已不存在!"));
    RelativeUpdate::apply({QStringLiteral("XCMR001"), QStringLiteral("je"), cardId, amount});
    // Total and remaining washes grow by the same count: 10 added to a card with zcs 20 and cs 3
    // gives 30 and 13.
    if (count > Decimal()) {
        RelativeUpdate::apply({QStringLiteral("XCMR001"), QStringLiteral("zcs"), cardId, count});
        RelativeUpdate::apply({QStringLiteral("XCMR001"), QStringLiteral("cs"), cardId, count});
    }
    Sql::insertRow(QStringLiteral("XCMR004"),
                   {QStringLiteral("kh"), QStringLiteral("cph"), QStringLiteral("czrq"), QStringLiteral("czje"), QStringLiteral("czcs"),
                    QStringLiteral("czy")},
                   {card->kh, card->cph, Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), amount.toVariant(),
                    count.toVariant(), LoginContext().OperatorName});
    tx.commit();
}

// Done has no message and yields an empty string.
QString WashCardOps::refusalText(WashOutcome outcome)
{
    switch (outcome) {
    case WashOutcome::NoBalance: return QStringLiteral("此卡剩余金额为零,不能刷卡消费!");
    case WashOutcome::NoWashesLeft: return QStringLiteral("此卡使用次数己到,不能刷卡消费!");
    case WashOutcome::Expired: return QStringLiteral("此卡有效期己到,不能刷卡消费!");
    case WashOutcome::Short: return QStringLiteral("卡余额不足,请先充值再消费!");
    case WashOutcome::NoCard: return QStringLiteral("此卡已不存在!");
    case WashOutcome::Done: break;
    }
    return QString();
}

WashCardOps::WashOutcome WashCardOps::wash(const Wash &w, const QDate &today)
{
    // The amount is subtracted from the balance, so a negative one would raise it.
    MemberCardOps::requireNotNegative(w.xfje, QStringLiteral("消费金额"));
    const LoginContextData &ctx = LoginContext();
    Transaction tx;
    if (w.cardId != 0) {
        const std::optional<WashCard> card = load(w.cardId);
        if (!card)
            return WashOutcome::NoCard;
        // Balance above 0 and covering the amount, washes left on a counted
        // card, expiry not before today: all tested by the update itself.
        const QString checks = QStringLiteral("COALESCE(je, 0) > 0 AND COALESCE(je, 0) >= CAST(? AS NUMERIC) "
                                              "AND (COALESCE(yxqz_bs, '0') <> '1' OR yxqz >= ?) AND COALESCE(ck_bs, '0') = ?");
        // The values follow the three question marks in order: amount, today, counted flag. The
        // flag repeats what was just loaded, so a card switched between counted and uncounted in
        // the meantime is not charged in the wrong way.
        const QVariantList values{w.xfje.toVariant(), today.toString(kDay), card->counted ? QStringLiteral("1") : QStringLiteral("0")};
        // A counted card loses one wash and keeps its balance, although the balance must still
        // cover the amount: with je 100, cs 3 and an amount of 30 it ends at je 100, cs 2. An
        // uncounted card would end at je 70.
        RelativeChange change = card->counted
                                    ? RelativeChange{QStringLiteral("XCMR001"), QStringLiteral("cs"), w.cardId,
                                                     Decimal::fromUnits(-Decimal::kOne), Decimal()}
                                    : RelativeChange{QStringLiteral("XCMR001"), QStringLiteral("je"), w.cardId, -w.xfje, Decimal()};
        change.extraCondition = checks;
        change.extraValues = values;
        if (!RelativeUpdate::apply(change)) {
            // The refused update does not say which check failed, so the card is read again to
            // name the reason. The order decides when several apply: an expired card with no
            // balance reports NoBalance.
            const std::optional<WashCard> now = load(w.cardId);
            if (!now)
                return WashOutcome::NoCard;
            if (now->je <= Decimal())
                return WashOutcome::NoBalance;
            if (now->counted && now->cs <= Decimal())
                return WashOutcome::NoWashesLeft;
            if (now->yxqz && *now->yxqz < today)
                return WashOutcome::Expired;
            // What is left is mainly a positive balance below the amount, such as 20 for a wash of
            // 30.
            return WashOutcome::Short;
        }
    }
    // Reached with or without a card, but only after a successful charge. The holder's name is
    // passed empty, as a Wash carries none.
    PR_KHGL003_CP(w.cph, PinyinInitials(w.cph), WubiInitials(w.cph), QString(), QString(), QString(), QString(), ctx.ShopCode,
                  ctx.OperatorCode, ctx.OperatorName);
    Sql::insertRow(QStringLiteral("XCMR003"),
                   {QStringLiteral("kh"), QStringLiteral("cph"), QStringLiteral("xcrq"), QStringLiteral("zsxm"), QStringLiteral("xfje"),
                    QStringLiteral("bz")},
                   {w.kh, w.cph, w.xcrq.toString(kDay), w.zsxm, w.xfje.toVariant(), w.bz});
    tx.commit();
    return WashOutcome::Done;
}

// The number is read before the delete because the log text needs it.
bool WashCardOps::removeCard(qint64 id)
{
    const QString kh = Sql::scalar(QStringLiteral("SELECT kh FROM XCMR001 WHERE id = ?"), {id}).toString();
    return RemoveLogged(QStringLiteral("XCMR001"), id, QStringLiteral("删除洗车卡卡号为[%1]的记录").arg(kh));
}

// Returns false without logging when the wash is already gone. The three-value arg fills all
// markers in one pass, so a percent sign in a plate is not taken for a marker.
bool WashCardOps::removeWash(qint64 id)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT kh, cph, xcrq FROM XCMR003 WHERE id = ?"), {id});
    if (!q.next())
        return false;
    return RemoveLogged(QStringLiteral("XCMR003"), id,
                        QStringLiteral("删除洗车历史中卡号为[%1]车牌号为[%2]日期为[%3]的记录").arg(q.text(0), q.text(1), q.text(2)));
}

qint64 WashCardOps::addGift(const QString &name)
{
    const LoginContextData &ctx = LoginContext();
    return Sql::insertRow(QStringLiteral("XCMR002"),
                          {QStringLiteral("lb"), QStringLiteral("klx"), QStringLiteral("SOFT_ZFDMC"), QStringLiteral("sys_Code"),
                           QStringLiteral("sys_Name")},
                          {QStringLiteral("赠送"), name, ctx.ShopCode, ctx.OperatorCode, ctx.OperatorName});
}

// XCMR002 also holds card types, so the test on lb keeps this from renaming one of them; such an
// id gives false.
bool WashCardOps::changeGift(qint64 id, const QString &name)
{
    return Sql::exec(QStringLiteral("UPDATE XCMR002 SET klx = ? WHERE id = ? AND lb = ?"), {name, id, QStringLiteral("赠送")}) == 1;
}

// The name is fetched first, while the row still exists, for the log text.
bool WashCardOps::removeGift(qint64 id)
{
    const QString name = Sql::scalar(QStringLiteral("SELECT klx FROM XCMR002 WHERE id = ?"), {id}).toString();
    return RemoveLogged(QStringLiteral("XCMR002"), id, QStringLiteral("删除赠送项目为[%1]的记录").arg(name));
}

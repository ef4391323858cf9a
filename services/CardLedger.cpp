/*
 * Changes the balance and the uses of cards through conditional RelativeUpdate calls inside a
 * Transaction. Amounts given by the caller of a top-up or a money charge pass positiveCents first,
 * so a zero or negative one raises before anything is written. When an update matches no row, the
 * top-ups raise, while chargeMoney and spendUse read the data again just to name the outcome. A
 * refused operation leaves without reaching commit(), so log rows belong between the update and
 * the commit. recordUses opens no transaction and relies on the one of its caller.
 */
#include "services/CardLedger.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "core/data/RelativeUpdate.h"
#include "core/data/Transaction.h"

namespace {

// readCard takes these columns by position, so the order here and the indexes there must change
// together.
const QString kCardColumns = QStringLiteral("id, kh, kbs, klx, zk, je, ss, cph, dw");

MemberCard readCard(SqlQuery &q)
{
    MemberCard c;
    c.id = q.integer(0);
    c.kh = q.text(1);
    c.counted = q.text(2) == QLatin1String("1");
    c.klx = q.text(3);
    // A NULL multiplier stays nullopt, which keeps it apart from a stored 0.
    if (!q.value(4).isNull())
        c.zk = q.dec(4);
    c.je = q.dec(5);
    c.ss = q.dec(6);
    c.cph = q.text(7);
    c.dw = q.text(8);
    return c;
}

std::optional<MemberCard> findWhere(const QString &cond, const QVariant &value, const QString &connection)
{
    SqlQuery q(connection);
    // The column name goes into the SQL text and must be a fixed name from this code; the value is
    // bound. Only the first row found is used.
    q.run(QStringLiteral("SELECT %1 FROM XCMR007 WHERE %2 = ?").arg(kCardColumns, cond), {value});
    if (!q.next())
        return std::nullopt;
    return readCard(q);
}

Decimal positiveCents(const Decimal &amount, const QString &what)
{
    // Rounding comes before the test, so 0.004 becomes 0.00 and is refused instead of being logged
    // as an empty change.
    const Decimal a = amount.rounded(CardLedger::kMoneyPlaces);
    EntryChecks::withinLimit(what, a);
    if (a <= Decimal())
        throw DbError(QStringLiteral("%1必须大于零!").arg(what));
    return a;
}

QString cardOfItem(qint64 itemId)
{
    // Raises when the item is gone, which ends the caller's open transaction without a commit.
    const QVariant kh = Sql::scalar(QStringLiteral("SELECT kh FROM XCMR008 WHERE id = ?"), {itemId});
    if (!kh.isValid())
        throw DbError(QStringLiteral("此卡中的项目已不存在!"));
    return kh.toString();
}

// One row of the charge log XCMR011.
void writeCharge(const QString &kh, const QString &ywdh, const Decimal &je, const Decimal &cs, const QString &connection)
{
    const LoginContextData &ctx = LoginContext();
    // A money charge passes cs 0 and a counted settlement passes je 0, so reconciledBalance can
    // sum je over all rows of a card without sorting them by kind.
    Sql::insertRow(QStringLiteral("XCMR011"),
                   {QStringLiteral("kh"), QStringLiteral("ywdh"), QStringLiteral("je"), QStringLiteral("cs"), QStringLiteral("rq"),
                    QStringLiteral("SOFT_ZFDMC"), QStringLiteral("sys_Code"), QStringLiteral("sys_Name")},
                   {kh, ywdh, je.toVariant(), cs.toVariant(), CardLedger::logStamp(), ctx.ShopCode, ctx.OperatorCode,
                    ctx.OperatorName},
                   connection);
}

} // namespace

std::optional<MemberCard> CardLedger::find(const QString &kh, const QString &connection)
{
    return findWhere(QStringLiteral("kh"), kh, connection);
}
std::optional<MemberCard> CardLedger::load(qint64 id, const QString &connection)
{
    return findWhere(QStringLiteral("id"), id, connection);
}

// The hour has no leading zero: five past nine gives "9:05:00".
QString CardLedger::logStamp() { return Clock::now().toString(QStringLiteral("yyyy-MM-dd h:mm:ss")); }

void CardLedger::topUpMoney(qint64 cardId, const Decimal &amount, const QString &connection)
{
    const Decimal a = positiveCents(amount, QStringLiteral("充值金额"));
    Transaction tx(connection);
    const std::optional<MemberCard> card = load(cardId, connection);
    // The limit is tested on the resulting balance as well as on the amount. The balance read here
    // serves only this test; the update adds to the value stored at that moment.
    if (card)
        EntryChecks::withinLimit(QStringLiteral("卡余额"), card->je + a);
    RelativeChange change{QStringLiteral("XCMR007"), QStringLiteral("je"), cardId, a};
    change.places = kStoredPlaces;
    // Covers a card missing at the read and one deleted before the update. Raising here keeps the
    // log row from being written.
    if (!card || !RelativeUpdate::apply(change, connection))
        throw DbError(QStringLiteral("此卡已不存在!"));
    Sql::insertRow(QStringLiteral("XCMR009"), {QStringLiteral("kh"), QStringLiteral("je"), QStringLiteral("rq"), QStringLiteral("czy")},
                   {card->kh, a.toVariant(), logStamp(), LoginContext().OperatorName}, connection);
    tx.commit();
}

void CardLedger::topUpUses(qint64 itemId, const Decimal &uses)
{
    const Decimal n = positiveCents(uses, QStringLiteral("充值次数"));
    Transaction tx;
    // The log row needs the card number, while the caller knows only the item. Reading it first
    // also gives a missing item its own message instead of the one about counted cards.
    const QString kh = cardOfItem(itemId);
    RelativeChange change{QStringLiteral("XCMR008"), QStringLiteral("cs"), itemId, n};
    change.places = kStoredPlaces;
    // The kind of card is tested inside the update, so an item of a value card matches no row and
    // gets no uses.
    change.extraCondition = QStringLiteral("kh IN (SELECT kh FROM XCMR007 WHERE kbs = '1')");
    if (!RelativeUpdate::apply(change))
        throw DbError(QStringLiteral("只有次卡才能充值次数!"));
    Sql::insertRow(QStringLiteral("XCMR009"), {QStringLiteral("kh"), QStringLiteral("cs"), QStringLiteral("rq"), QStringLiteral("czy")},
                   {kh, n.toVariant(), logStamp(), LoginContext().OperatorName});
    tx.commit();
}

CardLedger::ChargeOutcome CardLedger::chargeMoney(qint64 cardId, const Decimal &amount, const QString &ywdh,
                                                  const QString &connection)
{
    const Decimal a = positiveCents(amount, QStringLiteral("刷卡金额"));
    Transaction tx(connection);
    // The change is negative, and the last value is the floor for the result. With a balance of
    // 50.00, a charge of 80.00 matches no row and the balance stays 50.00; a charge of 50.00
    // leaves 0.
    RelativeChange change{QStringLiteral("XCMR007"), QStringLiteral("je"), cardId, -a, Decimal()};
    change.places = kStoredPlaces;
    // A NULL kbs counts as a value card, as in readCard. Without COALESCE the comparison with NULL
    // would not be true and the charge would be refused.
    change.extraCondition = QStringLiteral("COALESCE(kbs, '0') <> '1'");
    if (!RelativeUpdate::apply(change, connection)) {
        // The failed update does not say why it failed, so the card is read again; Short is what
        // remains once a missing and a counted card are ruled out.
        const std::optional<MemberCard> card = load(cardId, connection);
        if (!card)
            return ChargeOutcome::Gone;
        return card->counted ? ChargeOutcome::WrongKind : ChargeOutcome::Short;
    }
    writeCharge(Sql::scalar(QStringLiteral("SELECT kh FROM XCMR007 WHERE id = ?"), {cardId}, connection).toString(), ywdh, a,
                Decimal(), connection);
    tx.commit();
    return ChargeOutcome::Charged;
}

CardLedger::SpendOutcome CardLedger::spendUse(qint64 itemId, const QString &connection)
{
    Transaction tx(connection);
    // The change is exactly minus one with a floor of 0: cs 1 becomes 0 and is spent, cs 0.5 is
    // refused.
    RelativeChange change{QStringLiteral("XCMR008"), QStringLiteral("cs"), itemId, Decimal::fromUnits(-Decimal::kOne), Decimal()};
    change.places = kStoredPlaces;
    change.extraCondition = QStringLiteral("kh IN (SELECT kh FROM XCMR007 WHERE kbs = '1')");
    if (RelativeUpdate::apply(change, connection)) {
        tx.commit();
        return SpendOutcome::Spent;
    }
    // The LEFT JOIN keeps an item whose card row is missing. Its kbs is then NULL, so the outcome
    // is WrongKind, and Gone is left for a missing item.
    SqlQuery q(connection);
    q.run(QStringLiteral("SELECT i.cs, c.kbs FROM XCMR008 i LEFT JOIN XCMR007 c ON c.kh = i.kh WHERE i.id = ?"), {itemId});
    if (!q.next())
        return SpendOutcome::Gone;
    if (q.text(1) != QLatin1String("1"))
        return SpendOutcome::WrongKind;
    return SpendOutcome::NoUsesLeft;
}

void CardLedger::recordUses(const QString &kh, const Decimal &uses, const QString &ywdh, const QString &connection)
{
    // Nothing is tested or spent here. Call it in the settlement's transaction once the uses are
    // taken.
    writeCharge(kh, ywdh, Decimal(), uses, connection);
}

Decimal CardLedger::reconciledBalance(const QString &kh)
{
    SqlQuery q;
    // Each log is summed in its own subquery, because joining both to the card would count rows
    // several times. Issued with 100, topped up by 50 and charged 30, a card gives 120. An unknown
    // card gives 0.
    q.run(QStringLiteral("SELECT COALESCE(ss, 0), "
                         "(SELECT COALESCE(SUM(je), 0) FROM XCMR009 WHERE kh = c.kh AND je IS NOT NULL), "
                         "(SELECT COALESCE(SUM(je), 0) FROM XCMR011 WHERE kh = c.kh) "
                         "FROM XCMR007 c WHERE kh = ?"),
          {kh});
    if (!q.next())
        return Decimal();
    return q.dec(0) + q.dec(1) - q.dec(2);
}

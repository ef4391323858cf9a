/*
 * Works on XCMR010, which holds both the reservation row of a number and its consumption lines,
 * told apart by the name. In a normal consumption saveLine writes open lines, linesTotal adds them
 * up, and settle marks them settled, charges the card if one pays and records the amount taken in
 * XCMR012. settleCounted needs no open lines: it spends uses and inserts its lines already
 * settled. Both settlements do their work in one transaction and return without commit() when
 * refused, which undoes the steps before. computePoints later turns the rows of a card into
 * points.
 */
#include "services/ConsumptionOps.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/data/Transaction.h"
#include "services/CardLedger.h"
#include "services/MemberCardOps.h"
#include "services/RemoveLogged.h"

void ConsumptionOps::releaseNumber(const QString &ywdh, const QString &connection)
{
    // Lines saved under the same number have a name and are left alone. Deleting when no
    // reservation exists does no harm, so the settlements can call this without a check.
    Sql::exec(QStringLiteral("DELETE FROM XCMR010 WHERE ywdh = ? AND SOFT_ZFDMC = ? AND xmmc = ''"),
              {ywdh, LoginContext().ShopCode}, connection);
}

ConsumptionOps::LineOutcome ConsumptionOps::saveLine(Line &line)
{
    MemberCardOps::requireNotNegative(line.je, QStringLiteral("金额"));
    // An empty name marks the reservation row of the number, never a line.
    EntryChecks::required(line.xmmc, QStringLiteral("[项目名称]不能为空!"));
    EntryChecks::text(QStringLiteral("项目编码"), line.xmbm);
    EntryChecks::text(QStringLiteral("项目名称"), line.xmmc);
    const LoginContextData &ctx = LoginContext();
    // An existing line keeps its number, card and item link; just code, name and amount change.
    // The rk_bs condition locks a settled line, and any count of changed rows other than 1 raises.
    if (line.id != 0) {
        if (Sql::exec(QStringLiteral("UPDATE XCMR010 SET xmbm = ?, xmmc = ?, je = ? WHERE id = ? AND rk_bs = '0'"),
                      {line.xmbm, line.xmmc, line.je.toVariant(), line.id})
            != 1)
            throw DbError(QStringLiteral("此消费项目已结款或已被删除!"));
        return LineOutcome::Saved;
    }
    // The search for the same item and the insert share one transaction. On ItemTwice nothing is
    // written and line.id stays 0.
    Transaction tx;
    if (Sql::scalar(QStringLiteral("SELECT id FROM XCMR010 WHERE ywdh = ? AND SOFT_ZFDMC = ? AND glid = ? AND xmmc <> ''"),
                    {line.ywdh, ctx.ShopCode, line.glid})
            .isValid())
        return LineOutcome::ItemTwice;
    // The new id goes back into the caller's line, so saving that line again takes the update
    // branch instead of being refused as a duplicate.
    line.id = Sql::insertRow(QStringLiteral("XCMR010"),
                             {QStringLiteral("ywdh"), QStringLiteral("glid"), QStringLiteral("kh"), QStringLiteral("xmbm"),
                              QStringLiteral("xmmc"), QStringLiteral("xmmc_jm"), QStringLiteral("je"), QStringLiteral("SOFT_ZFDMC"),
                              QStringLiteral("sys_Code"), QStringLiteral("sys_Name")},
                             {line.ywdh, line.glid, line.kh, line.xmbm, line.xmmc, line.xmmc_jm, line.je.toVariant(), ctx.ShopCode,
                              ctx.OperatorCode, ctx.OperatorName});
    tx.commit();
    return LineOutcome::Saved;
}

Decimal ConsumptionOps::linesTotal(const QString &ywdh)
{
    // A number without open lines gives 0 rather than NULL.
    return Decimal::fromVariant(Sql::scalar(
        QStringLiteral("SELECT COALESCE(SUM(je), 0) FROM XCMR010 WHERE ywdh = ? AND SOFT_ZFDMC = ? AND xmmc <> '' AND rk_bs = '0'"),
        {ywdh, LoginContext().ShopCode}));
}

Decimal ConsumptionOps::discounted(const Decimal &sum, const std::optional<Decimal> &zk)
{
    // zk is a multiplier, not a percentage taken off: 200 with 0.8 gives 160. A missing zk and a
    // zk of 0 both leave the sum as it is. The product is not rounded here; settle rounds the
    // amount it is given.
    if (!zk || *zk == Decimal())
        return sum;
    return sum * *zk;
}

ConsumptionOps::SettleOutcome ConsumptionOps::settle(const Settlement &s, const QString &connection)
{
    // Rounded to the same places as in chargeMoney, so the card charge and the XCMR012 row carry
    // the same amount.
    const Decimal ss = s.ss.rounded(CardLedger::kMoneyPlaces);
    EntryChecks::withinLimit(QStringLiteral("折后金额"), ss);
    if (ss <= Decimal())
        throw DbError(QStringLiteral("折后金额必须大于零!"));
    const QString shop = LoginContext().ShopCode;
    Transaction tx(connection);
    std::optional<MemberCard> card;
    // The card is looked up and its kind tested before any line is touched. Without byCard the
    // number in s.kh is just stored with the lines and need not exist.
    if (s.byCard) {
        card = CardLedger::find(s.kh, connection);
        if (!card)
            return SettleOutcome::NoCard;
        if (card->counted)
            return SettleOutcome::CountedCard;
    }
    // Only open lines are marked, so settling the same number again changes no row and ends in
    // NoLines before a card could be charged twice.
    const int lines = Sql::exec(QStringLiteral("UPDATE XCMR010 SET rk_bs = '1', wx_bs = ?, ywrq = ?, kh = ?, cph = ?, zk = ? "
                                               "WHERE ywdh = ? AND SOFT_ZFDMC = ? AND xmmc <> '' AND rk_bs = '0'"),
                                {s.byCard ? QStringLiteral("1") : QStringLiteral("0"), s.ywrq.toString(QStringLiteral("yyyy-MM-dd")),
                                 s.kh, s.cph, s.zk ? s.zk->toVariant() : QVariant(), s.ywdh, shop},
                                connection);
    if (lines == 0)
        return SettleOutcome::NoLines;
    if (card) {
        // The lines are already marked at this point. chargeMoney joins this transaction, so a
        // refusal returned here takes the marks back too. The kind and existence of the card are
        // judged again because its own update has the final say.
        switch (CardLedger::chargeMoney(card->id, ss, s.ywdh, connection)) {
        case CardLedger::ChargeOutcome::Charged: break;
        case CardLedger::ChargeOutcome::Short: return SettleOutcome::Short;
        case CardLedger::ChargeOutcome::WrongKind: return SettleOutcome::CountedCard;
        case CardLedger::ChargeOutcome::Gone: return SettleOutcome::NoCard;
        }
    }
    // What the consumption took, with or without a card: the cash journal
    // counts this, not the lines' own amounts.
    const LoginContextData &ctx = LoginContext();
    Sql::insertRow(QStringLiteral("XCMR012"),
                   {QStringLiteral("ywdh"), QStringLiteral("ywrq"), QStringLiteral("kh"), QStringLiteral("cph"),
                    QStringLiteral("wx_bs"), QStringLiteral("je"), QStringLiteral("SOFT_ZFDMC"), QStringLiteral("sys_Code"),
                    QStringLiteral("sys_Name")},
                   {s.ywdh, s.ywrq.toString(QStringLiteral("yyyy-MM-dd")), s.kh, s.cph,
                    card ? QStringLiteral("1") : QStringLiteral("0"), ss.toVariant(), shop, ctx.OperatorCode,
                    ctx.OperatorName},
                   connection);
    // Part of the same transaction, so a refused settlement keeps its number reserved and can be
    // tried again.
    releaseNumber(s.ywdh, connection);
    tx.commit();
    return SettleOutcome::Settled;
}

ConsumptionOps::CountedOutcome ConsumptionOps::settleCounted(const CountedSettlement &s, QString *failedItem,
                                                             const QString &connection)
{
    if (s.items.isEmpty())
        return CountedOutcome::NothingChosen;
    const LoginContextData &ctx = LoginContext();
    Transaction tx(connection);
    const std::optional<MemberCard> card = CardLedger::find(s.kh, connection);
    // A missing card and a value card give the same outcome here.
    if (!card || !card->counted)
        return CountedOutcome::NotCounted;
    const QString ywrq = s.ywrq.toString(QStringLiteral("yyyy-MM-dd"));
    // Uses are spent one item at a time. If the third item fails, the uses and lines of the first
    // two are undone, because the commit comes after the loop.
    for (qint64 itemId : s.items) {
        SqlQuery q(connection);
        // The card number in the condition makes an item id of another card raise instead of
        // spending that card's use.
        q.run(QStringLiteral("SELECT xmbm, xmmc, xmmc_jm, je FROM XCMR008 WHERE id = ? AND kh = ?"), {itemId, s.kh});
        if (!q.next())
            throw DbError(QStringLiteral("此卡中的项目已不存在!"));
        const CardLedger::SpendOutcome spent = CardLedger::spendUse(itemId, connection);
        // q still stands on the item's row, so its name can be reported. An item that has gone
        // since the read is reported as NoUsesLeft.
        if (spent != CardLedger::SpendOutcome::Spent) {
            if (failedItem)
                *failedItem = q.text(1);
            return spent == CardLedger::SpendOutcome::WrongKind ? CountedOutcome::NotCounted : CountedOutcome::NoUsesLeft;
        }
        // The name, codes and amount are copied from the card item, so the line keeps them when
        // the item changes later.
        Sql::insertRow(QStringLiteral("XCMR010"),
                       {QStringLiteral("ywdh"), QStringLiteral("rk_bs"), QStringLiteral("wx_bs"), QStringLiteral("ywrq"),
                        QStringLiteral("glid"), QStringLiteral("kh"), QStringLiteral("cph"), QStringLiteral("xmbm"),
                        QStringLiteral("xmmc"), QStringLiteral("xmmc_jm"), QStringLiteral("je"), QStringLiteral("zk"),
                        QStringLiteral("SOFT_ZFDMC"), QStringLiteral("sys_Code"), QStringLiteral("sys_Name")},
                       {s.ywdh, QStringLiteral("1"), QStringLiteral("1"), ywrq, itemId, s.kh, s.cph, q.text(0), q.text(1), q.text(2),
                        q.value(3), s.zk ? s.zk->toVariant() : QVariant(), ctx.ShopCode, ctx.OperatorCode, ctx.OperatorName},
                       connection);
    }
    // The loop was left early on any failure, so the number of items equals the uses spent: three
    // items log 3 uses.
    CardLedger::recordUses(s.kh, Decimal(int(s.items.size())), s.ywdh, connection);
    releaseNumber(s.ywdh, connection);
    tx.commit();
    return CountedOutcome::Settled;
}

bool ConsumptionOps::removeLine(qint64 id)
{
    // The row is read before the delete because the log text needs its number, card and name.
    SqlQuery q;
    q.run(QStringLiteral("SELECT ywdh, kh, xmmc FROM XCMR010 WHERE id = ?"), {id});
    if (!q.next())
        return false;
    // All three texts go into one arg() call, so a "%2" inside a name is not replaced in turn.
    return RemoveLogged(QStringLiteral("XCMR010"), id,
                        QStringLiteral("删除洗车美容历史中单号为[%1]卡号为[%2]的项目[%3]").arg(q.text(0), q.text(1), q.text(2)));
}

Decimal ConsumptionOps::pointsFor(const Decimal &sum, const Decimal &ruleAmount, const Decimal &rulePoints)
{
    // Also keeps the division below from dividing by zero.
    if (ruleAmount <= Decimal())
        return Decimal();
    // Only full steps earn points. A sum of 250 under a rule of 5 points per 100 gives 2.5 steps,
    // cut to 2, so 10 points.
    const Decimal steps = (sum / ruleAmount).rounded(0, Decimal::Rounding::Down);
    return steps * rulePoints;
}

void ConsumptionOps::computePoints(const QStringList &cardNumbers)
{
    if (cardNumbers.isEmpty())
        return;
    Transaction tx;
    const std::optional<PointsRule> rule = MemberCardOps::currentRule();
    // The sums of every card asked for, read in one statement per chunk.
    QHash<QString, Decimal> sums;
    // Limits the placeholders in one statement: 1200 cards are read as 500, 500 and 200.
    constexpr int kChunk = 500;
    for (int from = 0; from < cardNumbers.size(); from += kChunk) {
        const QStringList part = cardNumbers.mid(from, kChunk);
        QStringList marks;
        QVariantList values;
        for (const QString &kh : part) {
            marks << QStringLiteral("?");
            values << kh;
        }
        SqlQuery q;
        q.run(QStringLiteral("SELECT kh, zhje FROM XCMR010 WHERE kh IN (%1)").arg(marks.join(QLatin1Char(','))), values);
        // Rows are added up here as Decimal instead of with SUM in the database, which could bring
        // in binary rounding on REAL columns.
        while (q.next())
            sums[q.text(0)] += q.dec(1);
    }
    SqlQuery update;
    update.prepare(QStringLiteral("UPDATE XCMR007 SET jf = ? WHERE kh = ?"));
    // Runs over the cards asked for, not over the sums found, so a card without rows has its old
    // points overwritten with 0.
    for (const QString &kh : cardNumbers) {
        const Decimal jf = rule ? pointsFor(sums.value(kh), rule->je, rule->jf) : Decimal();
        update.bind(jf.toVariant()).bind(kh).exec();
    }
    tx.commit();
}

bool ConsumptionOps::changeCardType(qint64 cardId, const QString &klx, const Decimal &zk)
{
    MemberCardOps::requireNotNegative(zk, QStringLiteral("折扣"));
    // A zk of 0 is accepted and means no discount, as discounted() treats it. Lines already
    // settled keep the multiplier stored with them.
    return Sql::exec(QStringLiteral("UPDATE XCMR007 SET klx = ?, zk = ? WHERE id = ?"), {klx, zk.toVariant(), cardId}) == 1;
}

#include "services/TopUpOps.h"

#include "core/common/Messages.h"
#include "core/data/Transaction.h"
#include "services/CardLedger.h"
#include "services/RemoveLogged.h"

TopUpOps::BatchOutcome TopUpOps::topUpAll(const QList<qint64> &cardIds, const Decimal &amount)
{
    if (amount.rounded(CardLedger::kMoneyPlaces) <= Decimal())
        throw DbError(QStringLiteral("充值金额必须大于零!"));
    Transaction tx;
    for (qint64 id : cardIds) {
        const std::optional<MemberCard> card = CardLedger::load(id);
        if (card && card->counted)
            return BatchOutcome::HoldsCountedCard;
    }
    for (qint64 id : cardIds)
        CardLedger::topUpMoney(id, amount);
    tx.commit();
    return BatchOutcome::Done;
}

bool TopUpOps::removeRecord(qint64 id)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT kh, rq FROM XCMR009 WHERE id = ?"), {id});
    if (!q.next())
        return false;
    return RemoveLogged(QStringLiteral("XCMR009"), id, QStringLiteral("删除卡号为[%1]时间为[%2]的充值记录").arg(q.text(0), q.text(1)));
}

bool TopUpOps::removeCard(qint64 cardId)
{
    Transaction tx;
    const std::optional<MemberCard> card = CardLedger::load(cardId);
    if (!card)
        return false;
    if (Sql::exec(QStringLiteral("DELETE FROM XCMR007 WHERE id = ?"), {cardId}) != 1)
        return false;
    // The card's whole history goes with it, so a number issued again
    // starts clean: no old uses to spend, a balance of issue + top-ups -
    // charges, points of its own lines only. The money a consumption paid
    // at the counter (XCMR012 rows without a card) stays in the journal.
    for (const char *sql : {"DELETE FROM XCMR009 WHERE kh = ?", "DELETE FROM XCMR008 WHERE kh = ?",
                            "DELETE FROM XCMR011 WHERE kh = ?", "DELETE FROM XCMR010 WHERE kh = ? AND xmmc <> ''",
                            "DELETE FROM XCMR012 WHERE kh = ? AND wx_bs = '1'"})
        Sql::exec(QString::fromLatin1(sql), {card->kh});
    WriteSystemLog(QStringLiteral("删除会员卡卡号为[%1]的记录").arg(card->kh), QStringLiteral("删除"));
    tx.commit();
    return true;
}

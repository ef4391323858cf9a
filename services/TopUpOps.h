#pragma once
// Top-ups of member cards beyond the single ones of CardLedger: the batch
// top-up of every listed value card, the deletion of a top-up record and of
// a card.

#include "core/common/Decimal.h"

#include <QList>
#include <QString>

namespace TopUpOps {

enum class BatchOutcome { Done, HoldsCountedCard };
// Tops up every card of `cardIds` by `amount` (> 0), each with its log row,
// all in one transaction: a failure on any card changes no card. A list that
// holds a counted card is refused as a whole. Raises DbError.
BatchOutcome topUpAll(const QList<qint64> &cardIds, const Decimal &amount);

// Deletes one top-up record and logs it; the balance and uses stay.
bool removeRecord(qint64 id);

// Deletes the card with its whole history, logged, in one transaction, as
// its question says: the top-up log, the counted items, the charges and the
// consumption lines of its number. Only what a consumption paid at the
// counter (XCMR012 without a card) stays, for the cash journal. A number
// issued again afterwards starts with no uses, charges or points.
bool removeCard(qint64 cardId);

} // namespace TopUpOps

/*
 * Moves a staged order in WXGL001 through its reception stage. Saving and receiving share
 * QuickOrderOps::writeHead and differ in the state they write; receiving also registers the
 * vehicle. Closing picks between saving and deleting, and a sheet found through recallSource has
 * to pass recallSheet before it is shown again. Rows are matched on shop, number and kStaged, so
 * an order past the staged stage is out of reach of the statements here.
 */
#include "repair/ReceptionOps.h"

#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "core/data/Transaction.h"
#include "masterdata/VehicleOps.h"
#include "repair/RepairLineOps.h"
#include "toolkit/SqlCondition.h"

using namespace RepairOrder;

namespace {

// The states a head may still be written from. kReceived is left out, so a late save cannot turn a
// received order back into a temporary sheet.
const QStringList kOpenStates{kReserved, kSaved};

} // namespace

bool ReceptionOps::hasContent(bool hasLines, const RepairHead &h)
{
    return hasLines || (!h.cphm.isEmpty() && !h.khcs.isEmpty());
}

void ReceptionOps::saveSheet(const OrderKey &key, const RepairHead &h)
{
    QuickOrderOps::writeHead(key, kStaged, kOpenStates, kSaved, h);
}

void ReceptionOps::receive(const OrderKey &key, const RepairHead &h)
{
    // Head and vehicle registration commit together: if the registration raises, the order does
    // not stay received.
    Transaction tx;
    QuickOrderOps::writeHead(key, kStaged, kOpenStates, kReceived, h);
    const LoginContextData &c = LoginContext();
    PR_KHGL003_CP(h.cphm, PinyinInitials(h.cphm), WubiInitials(h.cphm), h.khbh, h.khmc, PinyinInitials(h.khmc),
                  WubiInitials(h.khmc), key.shop, c.OperatorCode, c.OperatorName);
    tx.commit();
}

ReceptionOps::CloseOutcome ReceptionOps::closeSheet(const OrderKey &key, bool content, const RepairHead &h)
{
    Transaction tx;
    CloseOutcome outcome = CloseOutcome::Kept;
    // The DELETE names kReserved, so its row count decides the outcome: 1 means the unsaved sheet
    // is gone, 0 means it was saved before and stays Kept.
    if (content) {
        saveSheet(key, h);
        outcome = CloseOutcome::Saved;
    } else if (Sql::exec(QStringLiteral("DELETE FROM WXGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND wx_bs = ? AND rk_bs = ?"),
                         {key.shop, key.ywdh, kStaged, kReserved})
               == 1) {
        // A checklist stored on a sheet that never got content goes with it.
        Sql::exec(QStringLiteral("DELETE FROM WXGL005 WHERE SOFT_ZFDMC = ? AND ywdh = ?"), {key.shop, key.ywdh});
        outcome = CloseOutcome::Deleted;
    }
    tx.commit();
    return outcome;
}

void ReceptionOps::voidSheet(const OrderKey &key, const QString &shownState, bool secondForm)
{
    RepairLineOps::voidOrder(key, shownState,
                             secondForm ? QStringLiteral("作废单号为[") + key.ywdh + QStringLiteral("]的接车单") : QString());
}

ListSource ReceptionOps::recallSource(const ReceptionRecallFilter &f)
{
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                  && SqlCondition::equals(QStringLiteral("wx_bs"), kStaged)
                  && RepairOrderOps::parkedOrLeftCondition(kReceptionLockSuffix);
    // An empty field adds no condition; filled ones narrow the list together.
    if (!f.cphm.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("cphm"), f.cphm) || SqlCondition::contains(QStringLiteral("cphm_jm"), f.cphm);
    if (!f.ywdh.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("ywdh"), f.ywdh);
    if (!f.khbh.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("khbh"), f.khbh);
    if (!f.khmc.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("khmc"), f.khmc) || SqlCondition::contains(QStringLiteral("khmc_jm"), f.khmc);
    ListSource src;
    src.select = QStringLiteral("cphm, ywdh, khbh, khmc, jcrq, jcr, rk_bs");
    src.from = QStringLiteral("WXGL001");
    src.where = c;
    src.orderBy = QStringLiteral("id DESC");
    return src;
}

RepairHead ReceptionOps::recallSheet(const OrderKey &key, const QString &state)
{
    // loadHead takes no state, so the listed state is checked here first.
    if (Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM WXGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND wx_bs = ? AND rk_bs = ?"),
                    {key.shop, key.ywdh, kStaged, state})
            .toInt()
        != 1)
        throw OrderChangedElsewhere(key.ywdh);
    const std::optional<RepairHead> h = QuickOrderOps::loadHead(key);
    // The head can still vanish between the count and this read.
    if (!h)
        throw OrderChangedElsewhere(key.ywdh);
    return *h;
}

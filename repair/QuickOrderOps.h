#pragma once
// The head of a repair order as the order screens type it, the vehicle
// look-ups of the head block, the accessory checklist, the recall of quick
// orders and the quick settlement. The quick order uses all of it; the
// reception, dispatch and completion screens reuse the head, the look-ups
// and the checklist.
//
// Every statement names the shop and the number (OrderKey); every action
// that writes more than one statement runs in one transaction; a state
// change names the state it expects (OrderChangedElsewhere otherwise).

#include "repair/RepairOrderOps.h"
#include "repair/RepairSettlement.h"
#include "toolkit/ListModel.h"
#include "toolkit/ListSource.h"

#include <QList>
#include <QMap>
#include <optional>

// The head fields typed on an order screen.
struct RepairHead {
    QString sgdh, jcrq, zdy;
    QString cphm, cphm_jm, khbh, khmc, khmc_jm;
    QString cx, cxfl, cp, fdjh, vinh, dph, syxz, csyc, dh, lxr, dz, yb;
    QString wxlb, wxfs, jcr, sxr, ylb, lc, xcbylc;
    QString ywgrDate, ywgrTime; // expected completion
    QString khcs, gzzd;
    QString hfrq, hkrq;         // empty when not ticked
    QString bxgs, sbcs;         // kept from the vehicle, not typed
};

// A vehicle row as the look-up lists show it.
struct VehiclePick {
    QString cphm, cphm_jm, khbm, khmc, khmc_jm;
    QString cx, cp, syxz, yc, cxfl, fdjh, vinh, dph, dh, lxr, dz, yb, bxgs, sbcs;
};

// Which box of the head block searches.
enum class VehicleLookup { Plate, CustomerCode, CustomerName };

// The recall list's filter.
struct RecallFilter {
    bool parked = true;   // "己暂存" (state "1")
    bool settled = false; // "己结算" (state "5")
    QString cphm, ywdh, khbh, khmc, sgdh;
    QString from, to;     // "yyyy-MM-dd", empty when not ticked
};

// What the quick settlement writes besides the figures it computes: the
// texts of the dialog, the terms it computed with and the order's sums it
// read (`inputs`), what it showed (`shown`), and the two amounts typed over
// the computed ones.
struct QuickSettlement {
    QString fkfs, fplx, jsrq, skr, bz, spy, bxgs, sbcs, rate;
    SettlementInputs inputs; // the terms (rate, write-off, face discount) and sums
    SettlementAmounts shown; // the figures the dialog showed
    Decimal se, bcsk;        // 税额 and 本次收款 as typed
    // The face settlement (打印大单) issues without a date and registers the
    // vehicle; the plain one issues with the settlement date.
    bool face = false;
};

namespace QuickOrderOps {

// A settlement computed from `in` (RepairSettlement::quick), the typed
// amounts as computed; the texts are left to the caller.
QuickSettlement settlementOf(const SettlementInputs &in);

// The head update the order screens share: writes `h` with `newState` where
// the head is still in one of `expected` (and of kind `kind` unless empty);
// no row matched raises OrderChangedElsewhere.
void writeHead(const OrderKey &key, const QString &kind, const QStringList &expected, const QString &newState,
               const RepairHead &h);
// Head save: rk_bs "5" stays "5", anything else becomes "1"; the head must
// still be in `shownState` (else OrderChangedElsewhere). Returns the new state.
QString saveHead(const OrderKey &key, const QString &shownState, const RepairHead &h);
// What the recall lists show of the typed head (RepairOrderOps::markHead).
HeadMarks marksOf(const RepairHead &h);
std::optional<RepairHead> loadHead(const OrderKey &key);

// Vehicles of the login's shop whose plate (or its initials), customer code
// or name (or its initials) contain `text`, ordered by that column; the
// columns of VehiclePick. An invalid source for a blank text.
ListSource vehicleSource(VehicleLookup by, const QString &text);
// The vehicle of row `row` of a list opened on vehicleSource.
VehiclePick vehicleAt(const ListModel &model, int row);
// What the plate still owes on settled orders of the shop.
Decimal openDebt(const QString &plate);
// "上次修车日期/里程:" + date + "/" + mileage of the newest settled order of
// the plate, four blanks when there is none.
QString lastVisitText(const QString &plate);

// Checklist marks by key ("f1" .. "f34"); unmarked keys are absent.
using Checklist = QMap<QString, QString>;
Checklist loadChecklist(const OrderKey &key);
// Stores the marked boxes; rows stored before are replaced, so storing
// again never leaves a second set.
void saveChecklist(const OrderKey &key, const Checklist &marks);
// Makes the stored checklist equal to the boxes: changed marks are updated,
// new marks inserted, emptied boxes removed, in one transaction.
void changeChecklist(const OrderKey &key, const Checklist &marks);

// The quick orders of the login's shop the filter finds, newest first
// (cphm, khmc, khbh, ywdh, sgdh, jcrq, jsrq, jcr, rk_bs); an invalid source
// when neither kind is chosen.
ListSource recallSource(const RecallFilter &f);
// After the recalled number's lock is taken: the head again, refused
// (OrderChangedElsewhere) when it is no longer the quick order in `state`.
RepairHead recallHead(const OrderKey &key, const QString &state);

// The settlement, in one transaction: the head locked in `shownState` (a
// head settled before on which money has been received since is refused
// with ReceivedSinceSettlement), the order's sums read from its lines and
// the figures computed from them with the settlement's terms; when they
// differ from what the dialog showed (`s.inputs.totals`, `s.shown`: another
// workstation changed a line since) refused with DocumentChangedElsewhere.
// Then the head save, the parts not yet issued, the vehicle registration
// (face settlement) and the head's settlement columns. Refused
// (std::invalid_argument) without a payment method or with an amount
// received above the amount due.
void settle(const OrderKey &key, const QString &shownState, const RepairHead &head, const QuickSettlement &s);

using ReceivedSinceSettlement = ::ReceivedSinceSettlement;

} // namespace QuickOrderOps

#pragma once
// The operations of the vehicle reception sheet (a staged order, wx_bs "0",
// before it is received): save as a temporary sheet, receive, close, void,
// the recall list and the take-over of a temporary sheet. The head fields,
// the look-ups and the checklist are the quick order's (QuickOrderOps).
//
// Save and receive write only a staged head still in state "0" or "1";
// otherwise OrderChangedElsewhere. The sheet's lock key is its number
// followed by "JCD" (kReceptionLockSuffix).

#include "repair/QuickOrderOps.h"

inline const QString kReceptionLockSuffix = QStringLiteral("JCD");

// The recall list's filter (texts are used as typed, not trimmed).
struct ReceptionRecallFilter {
    QString cphm, ywdh, khbh, khmc;
};

namespace ReceptionOps {

// Whether the screen holds content: a labour or fee line, or both a plate
// and a customer statement. A checklist alone is no content.
bool hasContent(bool hasLines, const RepairHead &h);

// "暂存": the head as a temporary sheet (state "1").
void saveSheet(const OrderKey &key, const RepairHead &h);

// "接车": the head as received (state "2") and the vehicle registered
// (PR_KHGL003_CP with the initials of plate and name), in one transaction.
void receive(const OrderKey &key, const RepairHead &h);

enum class CloseOutcome { Saved, Deleted, Kept };
// Closing or leaving the sheet: with content it is saved as a temporary
// sheet; without, a head still in state "0" is deleted with its checklist
// rows (Deleted), a head saved before is left as it is (Kept).
CloseOutcome closeSheet(const OrderKey &key, bool content, const RepairHead &h);

// Voids the sheet (issued parts go back to stock once, head, lines and
// checklist removed, system log). `secondForm` (Shift+D) logs
// "作废单号为[number]的接车单", otherwise "作废单据[number]".
void voidSheet(const OrderKey &key, const QString &shownState, bool secondForm);

// Temporary reception sheets of the login's shop, and new ones a stopped
// program left (RepairOrderOps::parkedOrLeftCondition), newest first
// (cphm, ywdh, khbh, khmc, jcrq, jcr, rk_bs).
ListSource recallSource(const ReceptionRecallFilter &f);

// After the recalled number's lock is taken: the head again, refused
// (OrderChangedElsewhere) when it is no longer the reception sheet in
// `state`, as listed (received, voided, or taken over and received
// elsewhere meanwhile).
RepairHead recallSheet(const OrderKey &key, const QString &state);

} // namespace ReceptionOps

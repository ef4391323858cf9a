#pragma once
// What the purchase settlement dialogs (入库开单, 入库调拨开单, 订货开单)
// share: the parameters that switch their two settlement buttons and ticks,
// and their keys.

#include "core/common/Decimal.h"

class QCheckBox;
class QDialog;
class QEvent;
class QObject;
class QPushButton;

// rksfsh "0" disables the approval button, "1" the direct one (the other
// takes the focus); rk_dydj "1" ticks printing; a tax rate of 17 ticks the
// VAT template.
void ApplySettlementParameters(QPushButton *direct, QPushButton *approval, QCheckBox *print, QCheckBox *vat,
                               const Decimal &taxRate);
// The same with the parameters' values given (the sales dialogs read
// cksfsh and ck_dydj).
void ApplySettlementFlags(QPushButton *direct, QPushButton *approval, QCheckBox *print, QCheckBox *vat,
                          const Decimal &taxRate, const QString &approvalFlag, const QString &printFlag);

// A key pressed in `dialog`: F1 presses the one enabled settlement button
// (with both enabled: `whenBoth`, or nothing when it is null), Esc closes,
// Enter and Left move. True when the key was taken.
bool HandleSettlementKey(QDialog *dialog, QObject *watched, QEvent *event, QPushButton *direct, QPushButton *approval,
                         QPushButton *whenBoth);

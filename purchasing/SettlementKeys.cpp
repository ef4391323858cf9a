/*
 * Presets the buttons and ticks of a settlement dialog from parameter texts and a tax rate, and
 * turns key presses into clicks on those buttons. ApplySettlementParameters only fetches the two
 * parameters and passes them to ApplySettlementFlags. HandleSettlementKey later reads the enabled
 * states the flags left behind, so the flags must be applied before F1 can choose a button.
 */
#include "purchasing/SettlementKeys.h"

#include "core/common/LoginContext.h"
#include "toolkit/KeyNavigator.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

void ApplySettlementParameters(QPushButton *direct, QPushButton *approval, QCheckBox *print, QCheckBox *vat,
                               const Decimal &taxRate)
{
    const SystemParametersData &p = SystemParameters();
    ApplySettlementFlags(direct, approval, print, vat, taxRate, p.rksfsh, p.rk_dydj);
}

void ApplySettlementFlags(QPushButton *direct, QPushButton *approval, QCheckBox *print, QCheckBox *vat,
                          const Decimal &taxRate, const QString &approvalFlag, const QString &printFlag)
{
    // A value other than "0" or "1", an empty one included, leaves both buttons enabled and the
    // focus where it was.
    if (approvalFlag == QLatin1String("0")) {
        approval->setEnabled(false);
        direct->setFocus();
    } else if (approvalFlag == QLatin1String("1")) {
        direct->setEnabled(false);
        approval->setFocus();
    }
    // The ticks are only set here, never cleared.
    if (printFlag == QLatin1String("1"))
        print->setChecked(true);
    if (taxRate == Decimal(17))
        vat->setChecked(true);
}

bool HandleSettlementKey(QDialog *dialog, QObject *watched, QEvent *event, QPushButton *direct, QPushButton *approval,
                         QPushButton *whenBoth)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    QWidget *focus = QApplication::focusWidget();
    auto *w = static_cast<QWidget *>(watched);
    // An application-wide filter sees a press again for each parent it travels up to. Only the
    // delivery to the focus widget counts, or to the dialog when nothing has the focus, and
    // widgets outside the dialog are left alone.
    if ((focus ? w != focus : w != dialog) || (w != dialog && !dialog->isAncestorOf(w)))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_F1) {
        if (!direct->isEnabled() && approval->isEnabled())
            approval->click();
        else if (direct->isEnabled() && !approval->isEnabled())
            direct->click();
        else if (whenBoth && whenBoth->isEnabled())
            whenBoth->click();
        // F1 is consumed even when no button was clicked.
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        dialog->reject();
        return true;
    }
    return HandleNavigationKey(dialog, key);
}

#pragma once
// The base of the two consumption screens: the "MR" number the screen holds
// in its read-only box ywdh, reserved when the screen is made and after each
// settlement, its reservation row removed when the screen closes.
// Consumption numbers are not locked.

#include "services/ServiceDialog.h"

class QLineEdit;

class ConsumptionScreen : public ServiceDialog {
    Q_OBJECT
public:
    ~ConsumptionScreen() override;
    QString number() const { return m_number; }

protected:
    ConsumptionScreen(const QString &objectName, const QString &caption, QWidget *parent);

    // Reserves the next number; false (after telling the user) when none
    // could be had: the screen must not settle then.
    bool renewNumber();
    bool numberHeld() const { return !m_number.isEmpty(); }
    void done(int r) override;

    QLineEdit *ywdh;

private:
    void releaseNumber();
    QString m_number;
};

#pragma once
// The "MR" number a consumption screen holds: reserved when the screen is
// made and after each settlement, its reservation row removed when the
// screen closes. Consumption numbers are not locked.

#include <QString>

class QLineEdit;

class ConsumptionNumber {
public:
    // Shows the number in `box` (read-only).
    explicit ConsumptionNumber(QLineEdit *box);
    ~ConsumptionNumber();

    // Reserves the next number; false (after telling the user) when none
    // could be had: the screen must not settle then.
    bool renew();
    // Removes the reservation row of the held number.
    void release();
    const QString &number() const { return m_number; }
    bool held() const { return !m_number.isEmpty(); }

private:
    QLineEdit *m_box;
    QString m_number;
};

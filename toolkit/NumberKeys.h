#pragma once
// Keys an amount, ratio or rate box takes: digits, Backspace, and "." or
// "-" while the box holds no "."; with digitsOnly, digits and Backspace.
// Keys that type nothing (Enter, arrows, Esc) pass on to the keyboard
// handling of the screen.
//
//   new NumberKeys(ratioBox, false);   // owned by the box

#include <QObject>

class QLineEdit;

class NumberKeys : public QObject {
public:
    NumberKeys(QLineEdit *box, bool digitsOnly);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_digitsOnly;
};

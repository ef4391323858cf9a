#pragma once
// An amount box: accepts a decimal number (or nothing), shows it with a
// fixed number of decimals when the box is left, and reads it back as an
// exact Decimal.

#include "core/common/Decimal.h"

#include <QLineEdit>
#include <optional>

class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget *parent = nullptr);
    CurrencyEdit(const QString &objectName, QWidget *parent);

    void setDecimals(int places);
    int decimals() const { return m_decimals; }
    // The amount, or nullopt for an empty box or a text that is no number.
    // While the box still shows what setValue put there, the value set is
    // returned whole, also its decimals beyond those shown.
    std::optional<Decimal> value() const;
    // The amount, zero when empty.
    Decimal valueOrZero() const { return value().value_or(Decimal()); }
    void setValue(const Decimal &v);

private:
    void reformat();
    int m_decimals = 2;
    std::optional<Decimal> m_set; // the value setValue put in the box
    QString m_setText;            // and the text it showed for it
};

// The amount of a box for a save: an empty box is 0; a text that is no
// number is refused with "[caption]只能输入数字!", the focus goes to the box
// and false comes back (`out` unchanged).
bool ReadAmountOrRefuse(CurrencyEdit *box, const QString &caption, Decimal &out);

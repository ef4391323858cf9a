/*
 * Keeps an exact amount behind a rounded text. setValue stores the Decimal together with the text
 * shown for it; while that text stands, value() hands back the stored Decimal, and once it differs
 * the text is parsed instead. Leaving the box rewrites an edited text with the set number of
 * decimals.
 */
#include "toolkit/CurrencyEdit.h"

#include "core/common/Messages.h"

#include <QRegularExpressionValidator>

CurrencyEdit::CurrencyEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setDecimals(2);
    connect(this, &QLineEdit::editingFinished, this, &CurrencyEdit::reformat);
}

CurrencyEdit::CurrencyEdit(const QString &objectName, QWidget *parent) : CurrencyEdit(parent)
{
    setObjectName(objectName);
}

void CurrencyEdit::setDecimals(int places)
{
    m_decimals = qBound(0, places, Decimal::kScale);
    const QString frac = m_decimals > 0 ? QStringLiteral("(\\.\\d{0,%1})?").arg(m_decimals) : QString();
    // With 2 decimals "-1,234.5" passes and "1.234" does not. A lone "-" passes too, so value()
    // still has to parse.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[\\d,]*") + frac + QLatin1Char('$')), this));
}

std::optional<Decimal> CurrencyEdit::value() const
{
    if (m_set && text() == m_setText)
        return m_set;
    const QString t = text().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return Decimal::parse(t);
}

void CurrencyEdit::setValue(const Decimal &v)
{
    setText(v.toString(m_decimals));
    m_set = v;
    // Read back from the box, as QLineEdit cuts a text at its maximum length and value() compares
    // with what is shown.
    m_setText = text();
}

void CurrencyEdit::reformat()
{
    if (m_set && text() == m_setText)
        return;
    if (const auto v = value())
        setText(v->toString(m_decimals));
}

bool ReadAmountOrRefuse(CurrencyEdit *box, const QString &caption, Decimal &out)
{
    if (box->text().trimmed().isEmpty()) {
        out = Decimal();
        return true;
    }
    const std::optional<Decimal> v = box->value();
    if (!v) {
        Decimal::ParseFailure why = Decimal::ParseFailure::NotANumber;
        // Parsed again just for the reason, which value() drops.
        Decimal::parse(box->text(), &why);
        ShowMessageBox(Decimal::refusalMessage(caption, why));
        box->setFocus();
        return false;
    }
    out = *v;
    return true;
}

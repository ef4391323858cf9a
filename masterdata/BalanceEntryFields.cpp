/*
 * Builds one set of entry controls for either side of the opening balances and carries an
 * OpeningBalance into and out of them. The constructor picks field names and captions by side;
 * show() and read() then find the controls by the same names, so one body of code serves both.
 * Filling the salesmen is a separate step, as it can fail.
 */
#include "masterdata/BalanceEntryFields.h"

#include "masterdata/OpeningBalanceTexts.h"
#include "core/common/Seams.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormFields.h"
#include "toolkit/GridHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

BalanceEntryFields::BalanceEntryFields(QWidget *form, BalanceSide side, int pairsPerRow)
    : m_side(side), m_fields(std::make_unique<FormFields>(form, pairsPerRow))
{
    const BalanceColumns &c = BalanceColumns::of(side);
    const OpeningBalanceTexts &t = OpeningBalanceTexts::of(side);
    // These names differ by side and are kept because the later lookups of the code, name and
    // amount controls depend on them.
    m_code = c.code;
    m_name = c.name;
    m_amount = c.amount;
    m_fields->line(c.code, t.party + QStringLiteral("编码:"));
    m_fields->line(c.name, t.party + QStringLiteral("名称:"));
    m_fields->amount(c.amount, t.amountCaption + QLatin1Char(':'));
    m_date = new QDateEdit(form);
    m_date->setObjectName(QStringLiteral("fsrq"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setDate(Clock::today());
    m_fields->place(m_date, QStringLiteral("发生日期:"));
    m_fields->combo(QStringLiteral("ywy"), QStringLiteral("业务员:"));
    m_fields->line(QStringLiteral("bz"), QStringLiteral("备  注:"));
}

// Defaulted here, where FormFields is complete; the header only declares it, and unique_ptr cannot
// delete an incomplete type.
BalanceEntryFields::~BalanceEntryFields() = default;

QLineEdit *BalanceEntryFields::name() const { return qobject_cast<QLineEdit *>(m_fields->control(m_name)); }
QWidget *BalanceEntryFields::amount() const { return m_fields->control(m_amount); }

void BalanceEntryFields::fillSalesmen()
{
    FillComboFromTable(qobject_cast<QComboBox *>(m_fields->control(QStringLiteral("ywy"))), ComboSource::salesmen());
}

void BalanceEntryFields::show(const OpeningBalance &item)
{
    m_fields->setText(m_code, item.code);
    m_fields->setText(m_name, item.name);
    m_fields->amountBox(m_amount)->setValue(item.amount);
    // An item without a valid date leaves the box as it was, and read() then returns that date.
    if (item.fsrq.isValid())
        m_date->setDate(item.fsrq);
    m_fields->setText(QStringLiteral("ywy"), item.ywy);
    m_fields->setText(QStringLiteral("bz"), item.bz);
}

bool BalanceEntryFields::read(OpeningBalance &item) const
{
    // The amount goes first: when it fails, the item's code, name, date, salesman and remarks are
    // still untouched.
    if (!m_fields->readAmount(m_amount, item.amount))
        return false;
    item.code = m_fields->text(m_code);
    item.name = m_fields->text(m_name);
    item.fsrq = m_date->date();
    item.ywy = m_fields->text(QStringLiteral("ywy"));
    item.bz = m_fields->text(QStringLiteral("bz"));
    return true;
}

// Results other than these two leave the focus where it is.
void BalanceEntryFields::focusFor(OpeningBalanceOps::Result result) const
{
    if (result == OpeningBalanceOps::Result::EmptyName)
        name()->setFocus();
    else if (result == OpeningBalanceOps::Result::ZeroAmount)
        amount()->setFocus();
}

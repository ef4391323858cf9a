/*
 * Keeps one reserved number together with the box that shows it. The destructor gives nothing
 * back, so the owner must call release().
 */
#include "services/ConsumptionNumber.h"

#include "core/common/ErrorBoundary.h"
#include "core/data/DocumentNumbers.h"
#include "services/ConsumptionOps.h"

#include <QLineEdit>

ConsumptionNumber::ConsumptionNumber(QLineEdit *box) : m_box(box) { m_box->setReadOnly(true); }

ConsumptionNumber::~ConsumptionNumber() = default;

bool ConsumptionNumber::renew()
{
    QString next;
    bool ok = false;
    RunAction([&] { ok = ReserveDocumentNumber(DocumentNumbers::HeadTable::XCMR010, QStringLiteral("MR"), QStringLiteral("0"), next); });
    // A failed reservation also drops the previous number: held() turns false and the box is
    // emptied.
    m_number = ok ? next : QString();
    m_box->setText(m_number);
    return ok;
}

void ConsumptionNumber::release()
{
    if (!held())
        return;
    const QString number = m_number;
    // Cleared before the delete runs, so a second call does nothing, even when the delete failed.
    m_number.clear();
    RunAction([&] { ConsumptionOps::releaseNumber(number); });
}

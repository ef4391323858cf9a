/*
 * Holds one reserved document number per screen in m_number, where empty means none is held, and
 * gives it back from both done and the destructor.
 */
#include "services/ConsumptionScreen.h"

#include "core/common/ErrorBoundary.h"
#include "core/data/DocumentNumbers.h"
#include "services/ConsumptionOps.h"
#include "toolkit/FormParts.h"

#include <QLineEdit>

ConsumptionScreen::ConsumptionScreen(const QString &objectName, const QString &caption, QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    ywdh = MakeLineEdit(this, QStringLiteral("ywdh"));
    ywdh->setReadOnly(true);
}

ConsumptionScreen::~ConsumptionScreen() { releaseNumber(); }

bool ConsumptionScreen::renewNumber()
{
    QString next;
    bool ok = false;
    RunAction([&] { ok = ReserveDocumentNumber(DocumentNumbers::HeadTable::XCMR010, QStringLiteral("MR"), QStringLiteral("0"), next); });
    // A failed reservation also drops the old number and blanks the box, so numberHeld turns
    // false.
    m_number = ok ? next : QString();
    ywdh->setText(m_number);
    return ok;
}

void ConsumptionScreen::releaseNumber()
{
    if (!numberHeld())
        return;
    const QString number = m_number;
    // Cleared before the database call, so the destructor running after done finds nothing left to
    // release.
    m_number.clear();
    RunAction([&] { ConsumptionOps::releaseNumber(number); });
}

void ConsumptionScreen::done(int r)
{
    releaseNumber();
    ServiceDialog::done(r);
}

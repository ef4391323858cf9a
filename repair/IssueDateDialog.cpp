/*
 * Asks for an issue date and issues the opening screen's parts with it. setOrder must supply the
 * view first, as the button does nothing without one.
 */
#include "repair/IssueDateDialog.h"

#include "repair/RepairLineOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

IssueDateDialog::IssueDateDialog(const QString &objectName, QWidget *parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("出库时间"));
    m_cksj = new QDateEdit(this);
    m_cksj->setObjectName(QStringLiteral("cksj"));
    m_cksj->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_cksj->setCalendarPopup(true);
    m_issue = MakeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("出库(F1)"));
    auto *l = new QHBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("出库时间:"), this));
    l->addWidget(m_cksj);
    l->addWidget(m_issue);
    connect(m_issue, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    KeyNavigator::install(this, m_issue);
}

void IssueDateDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored; the date already picked is kept then.
    if (!e->spontaneous())
        m_cksj->setDate(Clock::today());
}

void IssueDateDialog::BitBtn1Click()
{
    if (!m_view)
        return;
    RunAction([this] {
        // An exception here skips the two calls below, so the dialog is not accepted and the
        // screen is not told that its parts changed.
        RepairLineOps::issueParts(m_view->repairOrder(), m_view->repairHeadState(), m_cksj->date().toString(QStringLiteral("yyyy-MM-dd")));
        m_view->repairLinesChanged(RepairLineTable::Parts, m_view->repairHeadState());
        accept();
    });
}

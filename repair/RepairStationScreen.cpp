/*
 * Wraps a RepairStation in a dialog configured by a RepairStationFamily: the constructor builds
 * the frame, the first show gates the buttons and starts the station, and the order queries and
 * ways back are passed on to the station. The family is held by reference and must outlive the
 * screen.
 */
#include "repair/RepairStationScreen.h"

#include "toolkit/ButtonRoute.h"
#include "toolkit/KeyNavigator.h"

#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace RepairOrder;

RepairStationScreen::RepairStationScreen(const RepairStationFamily &family, QWidget *parent)
    : QDialog(parent), m_family(family)
{
    setObjectName(QLatin1String(family.objectName));
    setWindowTitle(QString::fromUtf8(family.windowTitle));
    m_root = new QVBoxLayout(this);
    m_station = new RepairStation(family.state, family.fields, this);
    m_root->addWidget(m_station, 1);
    KeyNavigator::install(this);
}

void RepairStationScreen::routeRefreshKey()
{
    RouteToButton(new QShortcut(QKeySequence(Qt::Key_F5), this), m_station->refreshButton());
}

void RepairStationScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A hidden dialog gets this event again when reshown; the flag keeps its list and search as
    // they were.
    if (m_shown)
        return;
    m_shown = true;
    OrderScreenParts::gateButtons(this, m_family.rights);
    // The button is found by object name, so the derived screen must have added its tools before
    // the first show.
    m_station->start(findChild<QPushButton *>(QLatin1String(m_family.historyButton)));
}

OrderKey RepairStationScreen::repairOrder() const { return m_station->order(); }

QString RepairStationScreen::repairPlate() const { return m_station->field(QStringLiteral("cphm")); }

void RepairStationScreen::history() { m_station->showHistory(); }

void RepairStationScreen::backToReception() { m_station->sendBack(kSaved); }

void RepairStationScreen::backToDispatch() { m_station->sendBack(kReceived); }

void RepairStationScreen::backToRequisition() { m_station->sendBack(kInWork); }

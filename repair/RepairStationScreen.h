#pragma once
// The frame of the staged stations (dispatch TForm_wxgl_pgd, requisition
// TForm_wxgl_lld, completion TForm_wxgl_jsd): the RepairStation on top, the
// screen's own lines under it, its button row at the bottom with F5 for
// refresh, the rights of the buttons gated and the list opened when first
// shown, and the ways back. What differs is data (RepairStationFamily). No
// document lock: every state change names the station's state.

#include "repair/OrderScreenParts.h"
#include "repair/RepairOrderView.h"
#include "repair/RepairStation.h"

#include <QDialog>

class QVBoxLayout;

struct RepairStationFamily {
    const char *objectName, *windowTitle;
    QString state; // the head state the station lists
    RepairOpener opener;
    RepairStation::HeadFields fields;
    OrderScreenParts::ButtonRights rights;
    const char *historyButton;
};

class RepairStationScreen : public QDialog, public RepairOrderView {
    Q_OBJECT
public:
    RepairStation *station() const { return m_station; }

    void history();           // 维修历史
    void backToReception();   // 返回接车
    void backToDispatch();    // 返回派工
    void backToRequisition(); // 返回领料

    // RepairOrderView
    RepairOpener repairOpener() const override { return m_family.opener; }
    OrderKey repairOrder() const override;
    QString repairPlate() const override;
    QString repairHeadState() const override { return m_family.state; }

protected:
    RepairStationScreen(const RepairStationFamily &family, QWidget *parent);

    // The screen's lines go into the root layout under the station; the
    // button row follows them.
    QVBoxLayout *root() const { return m_root; }
    template <class Screen>
    void addTools(Screen *screen, std::initializer_list<StationTool<Screen>> tools)
    {
        m_root->addLayout(MakeStationTools<Screen>(screen, tools));
        routeRefreshKey();
    }

    void showEvent(QShowEvent *event) override;

    RepairStation *m_station;

private:
    void routeRefreshKey();

    const RepairStationFamily &m_family;
    QVBoxLayout *m_root;
    bool m_shown = false;
};

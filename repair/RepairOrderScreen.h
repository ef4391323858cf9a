#pragma once
// The frame of the repair order screens that take a vehicle in: the
// reception sheet (TForm_wxgl_jcd) and the quick order (TForm_wxgl_kxkd).
// What differs between them is data of the family (RepairOrderFamily):
// captions, the line pages and their buttons, the rights of the buttons,
// the recall captions, the checklist's keys and place, the refusals. The
// frame builds the screen from it and does what both do the same way: the
// number and its lock (DocumentSession), the head block, the line grids and
// their edit and delete buttons, the checklist, the keys, recall and
// take-over, park, new order, the add-line dialogs, the vehicle and
// appointment hand-overs, the history and closing (save or discard first,
// release the lock last). A screen adds its toolbar and its own actions
// (receive, void, settle, prints) and says how its head is saved.

#include "masterdata/TForm_khgl_clda_add.h"
#include "masterdata/VehicleTarget.h"
#include "repair/AppointmentTarget.h"
#include "repair/OrderScreenParts.h"
#include "repair/QuickOrderOps.h"
#include "repair/RepairChecklistBox.h"
#include "repair/RepairHeadBlock.h"
#include "repair/RepairOrderView.h"
#include "toolkit/DocumentSession.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class ListGrid;
class QLabel;
class QPushButton;
class QTabWidget;

// A button on a line page: object name (nullptr: none), caption and key.
struct RepairPageButton {
    const char *name = nullptr, *caption = nullptr, *key = nullptr;
};

// A line page of an order screen: the grid of one line table, the label
// under it (nullptr: none) and its buttons. The add button runs the
// screen's add action of the table, edit and delete the shared line
// actions; a double click or Enter on a row presses the edit button.
struct RepairLinePage {
    RepairLineTable table;
    const char *caption, *grid;
    QList<GridColumn> columns;
    const char *label;
    RepairPageButton add, edit, remove;
};

struct RepairOrderFamily {
    const char *objectName, *windowTitle, *title;
    QString headFlag;   // RepairOrder::kStaged or kQuick
    QString lockSuffix; // added to the number for the lock key
    RepairOpener opener;
    RepairHeadBlock::Kind headKind;
    RepairHeadBlock::Captions captions;
    // The recall button, its captions with a new order and with a recalled
    // one, and the other buttons the frame knows by name.
    const char *recallButton;
    QString openRecall, leaveRecall;
    const char *defaultButton, *historyButton, *vehicleButton, *appointmentButton;
    TForm_khgl_clda_add::Opener vehicleOpener;
    // The new-vehicle button comes after the pages in the Tab and Enter
    // order, else right after the head block.
    bool vehicleButtonAfterPages;
    OrderScreenParts::ButtonRights rights;
    QList<RepairLinePage> pages;
    RepairChecklistBox::Keys checklistKeys;
    bool checklistBesideFees; // beside the fee grid, else a page of its own
    QString checklistNeedsPlate; // the refusal of a store without a plate; empty: none
    // The refusals of the add actions without a plate.
    QString labourNeedsPlate, partsNeedsPlate, feeNeedsPlate;
    // The refusal of the appointment import on a recalled order, by the
    // button and by Ctrl+R.
    QString appointmentByButton, appointmentByKey;
    bool toolbarStretch;
};

class RepairOrderScreen : public QDialog, public RepairOrderView, public VehicleTarget, public AppointmentTarget {
    Q_OBJECT
public:
    ~RepairOrderScreen() override;

    QString number() const { return m_session.number(); }
    // A recalled order is shown (the recall button reads "leave").
    bool recalled() const;
    RepairHead head() const;
    QString plate() const;
    QString headState() const { return m_state; }

    // Routines the companion dialogs call.
    void wx_code_new();               // a new order under the next number
    virtual void wx_save_code() = 0;  // the head saved as the screen keeps it
    void wx_temptable_del();          // releases the shown number's lock
    void wx_RzEdit();                 // loads the stored checklist
    // Lines in any grid, or a plate and a statement.
    bool hasContent() const;

    // RepairOrderView
    RepairOpener repairOpener() const override { return m_family.opener; }
    OrderKey repairOrder() const override { return OrderKey::ofLogin(m_session.number()); }
    QString repairPlate() const override { return plate(); }
    QString repairHeadState() const override { return m_state; }
    HeadMarks repairNewHead() const override;
    void repairLinesChanged(RepairLineTable table, const QString &headState) override;
    // VehicleTarget
    void receiveVehicle(const VehicleRow &vehicle) override;
    // AppointmentTarget: plate, name, initials, telephone, contact, statement.
    void receiveAppointment(const AppointmentTake &booking) override;

protected:
    RepairOrderScreen(const RepairOrderFamily &family, QWidget *parent);

    // Builds the screen with the toolbar's rows of buttons, then reserves
    // the first number. Called once by the screen's constructor.
    void build(const QList<QList<OrderButton>> &toolbar);

    // How the screen closes its order: saved with content, else discarded.
    virtual void closeOrder(bool content) = 0;
    // The recall dialog of the screen.
    virtual void openRecallDialog() = 0;
    // The sheet was emptied for a new order.
    virtual void sheetCleared() {}
    // Lines were shown or changed (after the grid was reloaded).
    virtual void linesShown() {}

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

    // Takes a listed order over: its lock is taken, the head read by `read`
    // under it (which refuses one changed meanwhile), the shown order closed
    // when it never got content, then the order, its lines and checklist
    // shown in `state`. False (the user told) when held elsewhere or changed.
    bool takeOver(const QString &number, const QString &plate, const QString &state,
                  const std::function<RepairHead()> &read);

    ListGrid *grid(RepairLineTable table) const;
    QLabel *label(RepairLineTable table) const;
    QPushButton *button(const char *name) const;
    RepairHeadBlock *headBlock() const { return m_head; }
    RepairChecklistBox *checklist() const { return m_checklist; }
    QTabWidget *pageControl() const { return RzPageControl1; }
    bool hasLines() const;
    // True with a plate; else `message` and the focus in the plate box.
    bool needPlate(const QString &message);
    // Before a line is added: the plate (else `needsPlate` is shown), then
    // the page of `table` shown.
    bool readyToAdd(RepairLineTable table, const QString &needsPlate);
    void disableAll();

    // The actions both screens have.
    void recall();
    void newOrder();
    void park();
    void addLabour();
    void addParts();
    void addFee();
    void addVehicle();
    void history();
    void importAppointment();
    // The reception form: the labour print ticks stored, then printed.
    void printReceptionForm();

    DocumentSession m_session;
    QString m_state;

private:
    void gate();
    void finish();
    void clearSheet();
    void openGrids();
    void closeGrids();
    void addPage(const RepairLinePage &page);
    void placeChecklistBesideFees();
    void editLine(RepairLineTable table);
    void addLine(RepairLineTable table);
    int pageIndex(RepairLineTable table) const;

    const RepairOrderFamily &m_family;
    bool m_closed = false;
    bool m_firstShow = true;
    bool m_appointmentByKey = false;

    RepairHeadBlock *m_head = nullptr;
    RepairChecklistBox *m_checklist = nullptr;
    QObject *m_ctrlDelete = nullptr; // grid keys: Ctrl+Delete does nothing
    QTabWidget *RzPageControl1 = nullptr;
    QList<std::pair<RepairLineTable, ListGrid *>> m_grids;
    QList<std::pair<RepairLineTable, QLabel *>> m_labels;
    QPushButton *m_recall = nullptr;
};

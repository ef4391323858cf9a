#pragma once
// The quick repair order (快修开单): one screen that takes a vehicle in,
// lists labour, parts and fees, issues the parts, prints the shop forms and
// settles the order. It follows the document pattern: a DocumentSession
// holds the number and its lock, every write is one operation of
// QuickOrderOps or RepairLineOps, closing saves first and releases last.

#include "masterdata/VehicleTarget.h"
#include "repair/AppointmentTarget.h"
#include "repair/QuickOrderOps.h"
#include "repair/RepairOrderView.h"
#include "toolkit/DocumentSession.h"

#include <QDialog>
#include <QHash>

class ListGrid;
class QLabel;
class QPushButton;
class QTabWidget;
class RepairChecklistBox;
class RepairHeadBlock;

class TForm_wxgl_kxkd : public QDialog, public RepairOrderView, public VehicleTarget, public AppointmentTarget {
    Q_OBJECT
public:
    explicit TForm_wxgl_kxkd(QWidget *parent = nullptr);
    ~TForm_wxgl_kxkd() override;

    QString number() const { return m_session.number(); }
    bool recalled() const;
    const RepairOrder::OrderTotals &totals() const { return m_totals; }
    RepairHead head() const;
    QString headState() const { return m_state; }

    // Routines the companion dialogs call.
    void wx_code_new();        // a new order under the next number
    void wx_save_code();       // head save
    void wx_temptable_del();   // releases the shown number's lock
    void wx_save_je();         // totals and grid labels
    void wx_RzEdit();          // loads the checklist
    bool hasContent() const;
    // Loads a recalled order: the lock of `number` is taken and the head
    // re-read in `state`; false (the user told) when it is held or changed.
    bool recallOrder(const QString &number, const QString &plate, const QString &state);
    // Settles through the settlement dialog's values, in one transaction;
    // false when refused or failed (the user told).
    bool settle(const QuickSettlement &s);
    // After settling: the lock released, a new order, the recall button back.
    void afterSettlement();
    QString plate() const;

    // RepairOrderView
    RepairOpener repairOpener() const override { return RepairOpener::QuickOrder; }
    OrderKey repairOrder() const override { return OrderKey::ofLogin(m_session.number()); }
    QString repairPlate() const override { return plate(); }
    QString repairHeadState() const override { return m_state; }
    void repairLinesChanged(RepairLineTable table, const QString &headState) override;
    // VehicleTarget
    void receiveVehicle(const VehicleRow &vehicle) override;
    // AppointmentTarget: plate, name, initials, telephone, contact, statement.
    void receiveAppointment(const AppointmentTake &booking) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void build();
    void finish();
    void gate();
    void clearHead();
    void openGrids();
    void closeGrids();
    bool needPlate(const QString &message);

    void newOrder();
    void park();
    void voidOrder();
    void recall();
    void addLabour();
    void editLabour();
    void deleteLabour();
    void addParts();
    void editPart();
    void deletePart();
    void addUrgent();
    void addFee();
    void editFee();
    void deleteFee();
    void issueParts();
    void openSettlement();
    void addVehicle();
    void importAppointment(bool byKey = false); // byKey: Ctrl+R rather than the button
    void printReception();
    void printDispatch();
    void printRequisition();
    void dispatchLabour();
    void history();

    DocumentSession m_session;
    QString m_state;
    RepairOrder::OrderTotals m_totals;
    bool m_closed = false;
    bool m_firstShow = true;

    RepairHeadBlock *m_head;
    RepairChecklistBox *m_checklist;
    QLabel *L_wxxm, *L_wxll, *L_fjfy;
    QObject *m_ctrlDelete; // grid keys: Ctrl+Delete does nothing
    QTabWidget *RzPageControl1;
    ListGrid *GridEh_wxxm, *GridEh_wxll, *GridEh_fjfy;
    QPushButton *Btn_1, *Btn_js;
};

#pragma once
// The vehicle reception sheet (接车单): the first station of a staged
// repair order. The receiver records the vehicle, the customer's
// statement, labour and fee lines and the accessory checklist, parks the
// sheet as a temporary sheet and finally receives the vehicle, after which
// the order waits for dispatch.
//
// A DocumentSession holds the number and its lock under the number followed
// by "JCD"; every write is one operation of ReceptionOps, RepairLineOps or
// QuickOrderOps; closing saves a sheet with content, removes a reserved head
// without content and releases the lock last. The head block and the
// checklist are the quick order's.

#include "masterdata/VehicleTarget.h"
#include "repair/AppointmentTarget.h"
#include "repair/QuickOrderOps.h"
#include "repair/RepairOrderView.h"
#include "toolkit/DocumentSession.h"

#include <QDialog>

class ListGrid;
class QPushButton;
class QTabWidget;
class RepairChecklistBox;
class RepairHeadBlock;

class TForm_wxgl_jcd : public QDialog, public RepairOrderView, public VehicleTarget, public AppointmentTarget {
    Q_OBJECT
public:
    explicit TForm_wxgl_jcd(QWidget *parent = nullptr);
    ~TForm_wxgl_jcd() override;

    QString number() const { return m_session.number(); }
    // A recalled sheet is shown ("取消旧单").
    bool recalled() const;
    RepairHead head() const;
    QString plate() const;

    // Routines the recall and the line dialogs rely on.
    void wx_code_new();      // a new sheet under the next number (not locked)
    void wx_save_code();     // the head as a temporary sheet
    void wx_temptable_del(); // releases the shown number's lock
    void wx_RzEdit();        // loads the stored checklist
    bool hasContent() const;
    // Takes a temporary sheet over: its lock is taken, the sheet read again
    // under it (refused when received or voided meanwhile), the shown sheet
    // closed, then the sheet, its lines and checklist shown. False (the
    // user told) when held elsewhere or changed.
    bool recallSheet(const QString &number, const QString &plate);

    // RepairOrderView
    RepairOpener repairOpener() const override { return RepairOpener::Reception; }
    OrderKey repairOrder() const override { return OrderKey::ofLogin(m_session.number()); }
    QString repairPlate() const override { return plate(); }
    QString repairHeadState() const override { return m_state; }
    void repairLinesChanged(RepairLineTable table, const QString &headState) override;
    // VehicleTarget
    void receiveVehicle(const VehicleRow &vehicle) override;
    // AppointmentTarget
    void receiveAppointment(const AppointmentTake &booking) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void build();
    void gate();
    void finish();
    void clearSheet();
    void openGrids();
    void closeGrids();
    void disableAll();
    bool hasLines() const;
    bool needPlateAndName();
    bool needPlate();

    void receive();
    void print();
    void recall();
    void newSheet();
    void park();
    void voidSheet(bool secondForm);
    void history();
    void addLabour();
    void addFee();
    void addVehicle();
    void importAppointment();

    DocumentSession m_session;
    QString m_state;
    bool m_closed = false;
    bool m_firstShow = true;

    RepairHeadBlock *m_head;
    RepairChecklistBox *m_checklist;
    QObject *m_ctrlDelete; // grid keys: Ctrl+Delete does nothing
    QTabWidget *RzPageControl1;
    ListGrid *GridEh_wxxm, *GridEh_fjfy;
    QPushButton *Btn_jc, *Btn_1, *Btn_2, *RzBitBtn4;
};

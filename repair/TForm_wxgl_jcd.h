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
// without content and releases the lock last. The frame (RepairOrderScreen)
// is the quick order's; the sheet's family (RepairOrderFamily) holds what
// differs.

#include "repair/RepairOrderScreen.h"

class TForm_wxgl_jcd : public RepairOrderScreen {
    Q_OBJECT
public:
    explicit TForm_wxgl_jcd(QWidget *parent = nullptr);
    ~TForm_wxgl_jcd() override;

    void wx_save_code() override; // the head as a temporary sheet
    // Takes a listed sheet over (a temporary one, or a new one in state "0"
    // that a stopped program left): its lock is taken, the sheet read again
    // under it in `state` (refused when received or voided meanwhile), the
    // shown sheet closed, then the sheet, its lines and checklist shown.
    // False (the user told) when held elsewhere or changed.
    bool recallSheet(const QString &number, const QString &plate, const QString &state = RepairOrder::kSaved);

protected:
    void closeOrder(bool content) override;
    void openRecallDialog() override;

private:
    bool needPlateAndName();
    void receive();
    void print();
    void voidSheet(bool secondForm);
};

#pragma once
// The quick repair order (快修开单): one screen that takes a vehicle in,
// lists labour, parts and fees, issues the parts, prints the shop forms and
// settles the order. It follows the document pattern: a DocumentSession
// holds the number and its lock, every write is one operation of
// QuickOrderOps or RepairLineOps, closing saves first and releases last.
// The frame (RepairOrderScreen) is the reception sheet's; the order's
// family (RepairOrderFamily) holds what differs.

#include "repair/RepairOrderScreen.h"
#include "report/Report.h"

class TForm_wxgl_kxkd : public RepairOrderScreen {
    Q_OBJECT
public:
    explicit TForm_wxgl_kxkd(QWidget *parent = nullptr);
    ~TForm_wxgl_kxkd() override;

    const RepairOrder::OrderTotals &totals() const { return m_totals; }

    // Routines the companion dialogs call.
    void wx_save_code() override; // head save
    void wx_save_je();            // totals and grid labels
    // Loads a recalled order: the lock of `number` is taken and the head
    // re-read in `state`; false (the user told) when it is held or changed.
    bool recallOrder(const QString &number, const QString &plate, const QString &state);
    // Settles through the settlement dialog's values, in one transaction;
    // false when refused or failed (the user told).
    bool settle(const QuickSettlement &s);
    // After settling: the lock released, a new order, the recall button back.
    void afterSettlement();

protected:
    void closeOrder(bool content) override;
    void openRecallDialog() override;
    void sheetCleared() override;
    void linesShown() override { wx_save_je(); }

private:
    void voidOrder();
    void addUrgent();
    void issueParts();
    void openSettlement();
    void printReception();
    void printDispatch();
    void printRequisition();
    // The form of a line grid with rows, its print ticks stored first.
    void printLines(RepairLineTable table, const QString &tableName, Report (*form)(const OrderKey &, const RepairHead &));
    void dispatchLabour();

    RepairOrder::OrderTotals m_totals;
};

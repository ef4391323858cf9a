#pragma once
// The completion screen "完工": the staged orders whose parts were issued
// (state "4"), the current order's head and pages (RepairOrderPages); lines
// added, changed and deleted at the last moment (the hidden keys behind the
// add and edit passwords), parts issued late, the order sent back to an
// earlier station, and the staged settlement (TForm_wxgl_kxkd_js) to "5"
// with the settlement form. No document lock: every state change names "4".

#include "repair/RepairStationScreen.h"
#include "repair/StagedOrderOps.h"

class RepairOrderPages;

class TForm_wxgl_jsd : public RepairStationScreen {
    Q_OBJECT
public:
    explicit TForm_wxgl_jsd(QWidget *parent = nullptr);

    RepairOrderPages *pages() const { return m_pages; }

    void openSettlement();   // 结算[F1]
    void addLabour();        // 添加项目
    void addPart();          // 添加材料
    void addFee();           // 附加费用
    void editLine();         // 修改
    void deleteLine();       // 删除
    void issueLate();        // 材料出库

    // Handed to the settlement dialog: settle (false when refused or failed,
    // the user told), print the settlement form (`face` the 大单 form) with
    // `figures` in place of the stored columns, and leave the settled order.
    bool settle(const StagedSettlement &s);
    void printSettlement(bool face, const StagedSettlement &s);
    void afterSettlement();

    // RepairOrderView
    void repairLinesChanged(RepairLineTable table, const QString &headState) override;

private:
    void showOrder();
    // The hidden keys: true when the parameter does not ask for a password
    // or the typed password matches the stored one.
    bool passwordAccepted(const QString &required, const QString &stored, const QString &prompt) const;

    RepairOrderPages *m_pages;
};

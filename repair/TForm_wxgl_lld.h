#pragma once
// The requisition sheet "领料单": the staged orders in work (state "3"),
// the current order's head and part lines; part lines are added (stock-part
// picker, urgent part), changed and deleted, issued late ("材料出库") or
// issued with the order passed on to completion ("领料", state "4"), the
// requisition printed, and the order sent back to reception ("1") or
// dispatch ("2"). No document lock: every state change names state "3".

#include "repair/RepairStationScreen.h"

class ListGrid;
class QLabel;

class TForm_wxgl_lld : public RepairStationScreen {
    Q_OBJECT
public:
    explicit TForm_wxgl_lld(QWidget *parent = nullptr);

    ListGrid *parts() const { return GridEh_wxll; }

    void issue();          // 领料[F1]
    void addPart();        // 增加配件
    void editPart();       // 修改配件
    void deletePart();     // 删除配件
    void urgentPart();     // 急件
    void printSheet();     // 打印领料单
    void labourView();     // 派工查询
    void issueWithDate();  // 材料出库

    // RepairOrderView
    void repairLinesChanged(RepairLineTable table, const QString &headState) override;

private:
    void showParts();
    void updateCount();
    void print();

    ListGrid *GridEh_wxll;
    QLabel *L_ll;
};

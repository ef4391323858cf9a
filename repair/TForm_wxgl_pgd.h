#pragma once
// The dispatch screen "派工单": the received staged orders (state "2"), the
// current order's head and labour lines; labour lines are added, changed,
// deleted and given mechanics, the dispatch sheet printed, and the order
// started ("施工", to state "3") or sent back to reception (state "1"). No
// document lock: every action names the state the list showed.

#include "repair/RepairStationScreen.h"

class ListGrid;
class QLabel;

class TForm_wxgl_pgd : public RepairStationScreen {
    Q_OBJECT
public:
    explicit TForm_wxgl_pgd(QWidget *parent = nullptr);

    ListGrid *labour() const { return GridEh_wxxm; }

    void startWork();    // 施工[F1]
    void printSheet();   // 打印派工单
    void addLabour();    // 增加项目
    void editLabour();   // 修改项目
    void deleteLabour(); // 删除项目
    void dispatch();     // 派工

    // RepairOrderView
    void repairLinesChanged(RepairLineTable table, const QString &headState) override;

private:
    void showLabour();
    void afterLeave();
    void storeTicks();

    ListGrid *GridEh_wxxm;
    QLabel *L_pg;
};

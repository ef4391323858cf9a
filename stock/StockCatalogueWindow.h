#pragma once
// The parts-catalogue window of the old move and write-off entry points
// ("配件调仓", "配件报损"): 查询[F1] lists every catalogue part (JCDA001)
// by name and id, 清除 empties the boxes, 导出 writes the grid to a
// workbook. Its filter boxes take no part in the query, and its booking,
// history and print buttons have no action: moves and write-offs are booked
// from the stock maintenance screen. No menu item opens these windows; they
// are registered for openers by name only.

#include <QDialog>

class ListGrid;
class QPushButton;

class StockCatalogueWindow : public QDialog {
    Q_OBJECT
public:
    // `bookCaption` / `historyCaption`: "调仓" / "调仓历史" or "报损" / "报损历史".
    StockCatalogueWindow(const QString &objectName, const QString &caption, const QString &bookCaption,
                         const QString &historyCaption, QWidget *parent);
    void search();

private:
    ListGrid *m_grid;
};

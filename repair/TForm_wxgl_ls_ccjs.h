#pragma once
// The settled-order query "出厂结算查询": settled repair orders (state "5",
// quick and staged) of the current tables, the archive or both, filtered by
// sixteen fields and the settlement dates; for the highlighted order its
// pages (RepairOrderPages) and the reprints of its settlement form (real and
// face) and of its financial requisition. Also the vehicle's repair history
// of the order screens (PlateHistoryScreen): the plate put into the plate
// filter and the query run before the screen is shown. Changes no data.

#include "repair/PlateHistory.h"
#include "repair/RepairOrderOps.h"
#include "toolkit/ListSource.h"

#include <QDialog>
#include <QHash>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QRadioButton;
class RepairOrderPages;
class TForm_search_grid;

class TForm_wxgl_ls_ccjs : public QDialog, public PlateHistoryScreen {
    Q_OBJECT
public:
    enum class Source { Current, Archive, Both };

    explicit TForm_wxgl_ls_ccjs(QWidget *parent = nullptr);

    // PlateHistoryScreen: every settled order of the plate in the current
    // tables, matched by containment, with no date limit.
    void queryPlate(const QString &plate) override;

    void runQuery();          // 查询[F1]
    void clearFilters();      // 清除[&C]
    void exportList();        // 导出
    void printFace();         // 打印大单
    void printReal();         // 打印财务单
    void printRequisition();  // 财务领料单

    Source source() const;
    // The list's source for the filters as they stand.
    ListSource listSource() const;
    ListGrid *list() const { return GridEh_jccl; }
    RepairOrderPages *pages() const { return m_pages; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showOrder();
    OrderKey highlighted() const;
    void print(int which);

    QHash<QString, QLineEdit *> m_edits;
    QHash<QString, QComboBox *> m_lists;
    QRadioButton *R_xsd_1, *R_xsd_2, *R_xsd_3;
    MatchModeFilter *m_match;
    DateRangeFilter *m_dates;
    TForm_search_grid *m_pick;
    ListGrid *GridEh_jccl;
    RepairOrderPages *m_pages;
    bool m_shown = false;
    bool m_loadedArchive = false;
};

#pragma once
// The workshop's vehicle lists: one design for the vehicles in repair
// (TForm_wxgl_ls_zxcl) and the vehicles received and waiting for dispatch
// (TForm_wxgl_ls_jccl). Orders of the list's group filtered by plate,
// customer, numbers, receiver and reception date (exact or fuzzy); the
// chosen order's pages below. Reads only.

#include "repair/WorkshopQueryOps.h"

#include <QDialog>

class DateRangeFilter;
class ListGrid;
class MatchModeFilter;
class QComboBox;
class QLineEdit;
class QPushButton;
class RepairOrderPages;
class TForm_search_grid;

class WorkshopVehicleList : public QDialog {
    Q_OBJECT
public:
    WorkshopFilter filter() const;
    void Btn_cxClick(); // 查询[F1]
    void runQuery() { Btn_cxClick(); } // the business guide's link: all orders of the group

protected:
    WorkshopVehicleList(WorkshopGroup group, const QString &objectName, const QString &caption, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    void showOrder();

    WorkshopGroup m_group;
    bool m_shown = false;
    QLineEdit *cphm, *khmc, *khbh, *ywdh, *sgdh;
    QComboBox *jcr;
    DateRangeFilter *m_dates;
    MatchModeFilter *m_mode;
    ListGrid *GridEh_jccl;
    RepairOrderPages *m_pages;
    TForm_search_grid *m_pick;
    QPushButton *Btn_cx;
};

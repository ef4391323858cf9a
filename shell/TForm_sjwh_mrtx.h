#pragma once
// 车辆信息提醒: the shop's vehicles due for a reminder, one tab per kind
// (insurance, compulsory insurance, inspection, licence review, birthday),
// read once when the window is shown (VehicleReminderOps). Opened by the
// business guide's reminder counters, which choose the tab (setPage).

#include <QDialog>
#include <QList>

class ListGrid;
class QTabWidget;

class TForm_sjwh_mrtx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_sjwh_mrtx(QWidget *parent = nullptr);
    // The tab shown: 1 insurance ... 5 birthday.
    void setPage(int page);
    int page() const;
    ListGrid *grid(int page) const { return m_grids.value(page - 1); }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();

    QTabWidget *m_tabs;
    QList<ListGrid *> m_grids;
    bool m_shown = false;
};

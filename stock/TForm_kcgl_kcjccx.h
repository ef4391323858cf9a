#pragma once
// "库存结存查询": the month-end copies of the stock (KCJC001) of a chosen
// year and month, filtered like the stock query; print through "kc.grf"
// and export. Never writes.

#include <QDialog>

class ListGrid;
class QPushButton;
class QSpinBox;
class StockFilterPanel;

class TForm_kcgl_kcjccx : public QDialog {
    Q_OBJECT
public:
    explicit TForm_kcgl_kcjccx(QWidget *parent = nullptr);
    void search();
    // The year and month boxes; 0 empties a box (no condition).
    void setPeriod(int year, int month);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    StockFilterPanel *m_filters;
    QSpinBox *m_year, *m_month;
    ListGrid *m_grid;
    QPushButton *m_print, *m_export;
    bool m_shown = false;
};

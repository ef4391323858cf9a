#pragma once
// The shortage (below the lower limit) and overstock (above the upper
// limit) lists of the shop, loaded when shown; export, grid print and the
// cost columns behind the cost password.

#include <QDialog>

class ListGrid;

class StockLimitList : public QDialog {
    Q_OBJECT
public:
    StockLimitList(const QString &objectName, const QString &caption, const QString &gridName, bool shortage,
                   QWidget *parent);
    void load();
    void toggleCost();
    bool costShown() const { return m_costShown; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_shortage;
    ListGrid *m_grid;
    bool m_costShown = false;
    bool m_loaded = false;
};

#pragma once
// "库存修改": the stock rows filtered like the stock query, corrected by
// hand (six edit modes), deleted, repriced in bulk, moved and written off.

#include "stock/StockFilterPanel.h"

#include <QDialog>

class ListGrid;
class MatchModeFilter;
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TForm_search_grid;

class TForm_kcgl_kcxg : public QDialog {
    Q_OBJECT
public:
    explicit TForm_kcgl_kcxg(QWidget *parent = nullptr);

    void search();
    void toggleCost();
    bool costShown() const { return m_costShown; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edit(int mode, const QString &caption);
    void deleteCurrent();
    void bulkPrice();
    void book(bool move);
    void reloadAtRow();
    bool hasRows() const;

    StockFilterPanel *m_filters;
    ListGrid *m_grid;
    QToolButton *m_edit;
    QList<QAction *> m_editItems;
    QPushButton *m_delete, *m_tj, *m_tc, *m_bs, *m_xls, *m_print;
    bool m_costShown = false;
    bool m_gated = false;
};

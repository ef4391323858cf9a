#pragma once
// The filter boxes of the stock lists: 配件编码, 配件名称 (with its pick
// list), 车型, 产地, 仓库, 配件分类, 库存数量 从/至 and the search mode;
// also the grid columns those lists share.

#include "stock/StockFilter.h"
#include "toolkit/GridColumn.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class MatchModeFilter;
class QComboBox;
class QLineEdit;
class TForm_search_grid;

class StockFilterPanel : public QWidget {
    Q_OBJECT
public:
    // Without `withQuantity` the 库存数量 boxes are left out.
    explicit StockFilterPanel(QWidget *screen, bool withQuantity = true);
    // The filter typed; with a quantity box that is not a number, shows the
    // message, puts the focus there and returns nothing.
    std::optional<StockFilter> filter() const;

private:
    QLineEdit *m_pjbm, *m_pjmc, *m_sl1, *m_sl2;
    QComboBox *m_cx, *m_cd, *m_ck, *m_pjfl;
    MatchModeFilter *m_mode;
    TForm_search_grid *m_pick;
};

// The columns of the stock lists; `commonModel` adds 通用车型, `withFooter`
// the count and sums. The cost columns start hidden.
QList<GridColumn> StockGridColumns(bool commonModel, bool withFooter);
// The stock columns named by `fields`, in that order, all shown.
QList<GridColumn> StockGridColumns(const QStringList &fields, bool withFooter);

class ListGrid;
// Space in a stock list: hides the cost columns when shown, else shows them
// after the cost password. Returns whether they are shown now.
bool ToggleStockCostColumns(ListGrid *grid, bool shown);

class QEvent;
// The keys of a stock list grid: Space runs `toggleCost`, Ctrl+Delete is
// swallowed. True when the event was one of them.
bool StockGridKey(QEvent *event, const std::function<void()> &toggleCost);

// Prints a stock list through "kc.grf" with the list's own statement and
// values (the query as last run, not a title-click sort); a non-empty
// `title` replaces the template's kc_title.
void PrintStockList(const ListGrid *grid, const QString &title);

class QHBoxLayout;
class QPushButton;
// The filter row of the stock lists: the panel with its query and clear
// buttons stacked beside it, so the row fits a 1366-pixel desktop.
QHBoxLayout *StockFilterRow(StockFilterPanel *panel, QPushButton *query, QPushButton *clear);

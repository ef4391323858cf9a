#pragma once
// Small helpers that list and document screens share: row stripes,
// reopening a list at the same row, sorting by a column, clearing a
// screen's inputs, filling drop-down lists, the weekday for the status bar.

#include "toolkit/ListSource.h"

#include <QColor>
#include <QDate>

class ListGrid;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QWidget;
class TXSpaceMutiSelectComboBox;

// "1" white, "2" pale yellow, anything else black.
QColor RowStripeColor(const QString &code);
// The stripe of a row shown at `row` (0-based): odd record numbers "1",
// even ones "2", so rows alternate white and pale yellow starting with white.
QColor RowStripeColorForRow(int row);

// A grid that is closed or shows no rows gets every column of `table` for
// the shop's rows that meet `condition`, in `orderBy`, and is opened. An
// open grid with rows runs its own source again (the arguments are not
// used) and returns to the same row number, or the last row.
void RefreshQuery(ListGrid *grid, const QString &table, const SqlCondition &condition = {},
                  const QString &orderBy = QStringLiteral("id ASC"));
// The same for a list of a module's list sources: a closed or empty grid
// opens `source`, an open grid with rows runs its own source again.
void RefreshQuery(ListGrid *grid, const ListSource &source);
// Sorts the grid by the clicked column: ascending on the first click,
// turning at each further click. The grid does this itself on a title
// click; screens call it for a sort they start themselves.
void SortQueryByColumn(ListGrid *grid, int column);

// Empties the inputs of a screen before a new entry: line edits, drop-down
// boxes and currency edits get an empty text, multi-select shop boxes the
// login's shop code, date edits today. Multi-line text, tick boxes and
// grids keep their contents.
void ClearFormInputs(QWidget *form);

// What a drop-down list is filled with: one column of the rows of a table
// that belong to the login's shop and meet typed filters, in id order.
struct ComboSource {
    QString table;
    QString column;
    struct Filter {
        enum class Op { Equals, Contains } op = Op::Equals;
        QString column;
        QVariant value;
    };
    QList<Filter> filters;

    ComboSource &where(const QString &col, const QVariant &value)
    {
        filters << Filter{Filter::Op::Equals, col, value};
        return *this;
    }
    ComboSource &whereContains(const QString &col, const QString &text)
    {
        filters << Filter{Filter::Op::Contains, col, text};
        return *this;
    }

    // mc of JCDA002 of one value-list kind (lx): "车型", "付款方式", ...
    static ComboSource valueList(const QString &kind);
    // mc of WXGL006 of one repair list (lb): "维修类别", "保险公司", ...
    static ComboSource repairList(const QString &list);
    // xm of WXGL009 whose role text lb contains `role` ("接车员", "业务员", ...).
    static ComboSource staffWithRole(const QString &role);
    // xm of all WXGL009 rows of the shop.
    static ComboSource allStaff();
    // ygxm of JCDA004 marked as salesmen (ywy_bs "1").
    static ComboSource salesmen();
    // yhmc of SJWH004 of users in service (zhty "N") who are not the
    // built-in administrator (nzgly "N").
    static ComboSource activeUsers();
    // yhmc of every SJWH004 row of the shop.
    static ComboSource allUsers();
    // yhmc of the users who are not the built-in administrator (nzgly "N"),
    // those out of service included: the makers a query can look for.
    static ComboSource listedUsers();

    SqlCondition condition() const;
};

// Replaces the box's items with the source's values; an editable box keeps
// the text it had, a list box keeps the chosen entry when it is still there.
// Raises DbError.
void FillComboFromTable(QComboBox *box, const ComboSource &source);

// The drop-downs of the trade document lists (histories and statistics):
// salesmen, every user as clerk, and the value lists 付款方式, 发票类型,
// 车型, 产地, 仓库; each box filled and its text emptied. Raises DbError.
struct TradeFilterBoxes {
    QComboBox *salesman, *clerk, *payMethod, *invoiceType, *model, *origin, *warehouse;
};
void FillTradeFilterBoxes(const TradeFilterBoxes &boxes);
// The box's items: zfdjc of every shop of SJWH001 whose "@name@" token is in
// the login's query scope, in id order. Raises DbError.
void FillShopScopeCombo(TXSpaceMutiSelectComboBox *box);
// Whether a shop's "@name@" token is one of the tokens of a query scope.
bool ShopInQueryScope(const QString &shop, const QString &queryScope);

// "星期" followed by 天, 一 ... 六 for the date (today by default).
QString WeekdayName(const QDate &date = QDate());

// A screen's push button with its object name; Enter on another control never
// presses it by accident (the keys of a screen move the focus instead).
QPushButton *MakeButton(QWidget *parent, const QString &objectName, const QString &caption);
// The row of a dialog's buttons, pushed to the right.
QHBoxLayout *MakeButtonRow(const QList<QPushButton *> &buttons);

// What a button asks of the row the user chose.
enum class RowAction { Edit, Delete };
// True when a row is chosen; otherwise tells the user to choose one first
// ("请先选择您要修改的记录!" / "请先选择您要删除的记录!") and returns false,
// so an edit or a delete never falls on a row nobody chose.
bool RequireChosenRow(bool chosen, RowAction action);

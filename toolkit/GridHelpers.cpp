/*
 * The drop-down fillers share one path: a ComboSource names a table, a column and filters,
 * condition() adds the login's shop, and FillComboFromTable runs the query and swaps the items.
 * The shop scope box has its own query, since it lists shops other than the login's. The remaining
 * functions reopen a grid, reset a form's inputs, or supply colours, buttons and short texts; they
 * keep no state between calls.
 */
#include "toolkit/GridHelpers.h"
#include "toolkit/WhereKept.h"

#include <QPushButton>

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/ListGrid.h"
#include "toolkit/TXSpaceMutiSelectComboBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>

QColor RowStripeColor(const QString &code)
{
    if (code == QLatin1String("1"))
        return QColor(0xFF, 0xFF, 0xFF);
    if (code == QLatin1String("2"))
        return QColor(0xFF, 0xFF, 0xE1);
    return QColor(0, 0, 0);
}

QColor RowStripeColorForRow(int row)
{
    return RowStripeColor((row + 1) % 2 == 1 ? QStringLiteral("1") : QStringLiteral("2"));
}

void RefreshQuery(ListGrid *grid, const QString &table, const SqlCondition &condition, const QString &orderBy)
{
    RefreshQuery(grid, ListSource::shopTable(table, condition, orderBy));
}

void RefreshQuery(ListGrid *grid, const ListSource &source)
{
    // A new source takes effect only on this branch. While the grid lists rows, a changed
    // condition is ignored, so a caller who wants it applied must not rely on this function alone.
    if (!grid->isOpen() || grid->rowCount() == 0)
        grid->open(source);
    else
        grid->reload();
}

void SortQueryByColumn(ListGrid *grid, int column)
{
    grid->clickTitle(column);
}

void ClearFormInputs(QWidget *form)
{
    // The search goes through all levels and also returns the editors that Qt puts inside
    // composite boxes. A widget takes the first branch its type fits, so special boxes are tested
    // before the general ones.
    const QList<QWidget *> all = form->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (auto *shops = qobject_cast<TXSpaceMutiSelectComboBox *>(w)) {
            shops->setText(LoginContext().ShopCode);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->isEditable())
                combo->setEditText(QString());
            else
                combo->setCurrentIndex(-1);
        } else if (auto *money = qobject_cast<CurrencyEdit *>(w)) {
            money->clear();
        } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
            // The editor inside a drop-down, date or currency box belongs to it.
            QWidget *p = line->parentWidget();
            // A parent is visited before its children, so without this skip a date box just set to
            // today would have its text wiped again.
            if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<CurrencyEdit *>(p))
                continue;
            line->clear();
        } else if (auto *dated = qobject_cast<DateCheckEdit *>(w)) {
            dated->setDate(Clock::today());
        } else if (auto *date = qobject_cast<QDateEdit *>(w)) {
            // The date box inside a DateCheckEdit is left alone, as its owner has set the date
            // already.
            if (!qobject_cast<DateCheckEdit *>(date->parentWidget()))
                date->setDate(Clock::today());
        }
    }
}

ComboSource ComboSource::valueList(const QString &kind)
{
    return ComboSource{QStringLiteral("JCDA002"), QStringLiteral("mc"), {}}.where(QStringLiteral("lx"), kind);
}

ComboSource ComboSource::repairList(const QString &list)
{
    return ComboSource{QStringLiteral("WXGL006"), QStringLiteral("mc"), {}}.where(QStringLiteral("lb"), list);
}

ComboSource ComboSource::staffWithRole(const QString &role)
{
    return ComboSource{QStringLiteral("WXGL009"), QStringLiteral("xm"), {}}.whereContains(QStringLiteral("lb"), role);
}

ComboSource ComboSource::allStaff()
{
    return ComboSource{QStringLiteral("WXGL009"), QStringLiteral("xm"), {}};
}

ComboSource ComboSource::salesmen()
{
    return ComboSource{QStringLiteral("JCDA004"), QStringLiteral("ygxm"), {}}.where(QStringLiteral("ywy_bs"), QStringLiteral("1"));
}

ComboSource ComboSource::activeUsers()
{
    return ComboSource{QStringLiteral("SJWH004"), QStringLiteral("yhmc"), {}}
        .where(QStringLiteral("zhty"), QStringLiteral("N"))
        .where(QStringLiteral("nzgly"), QStringLiteral("N"));
}

ComboSource ComboSource::allUsers()
{
    return ComboSource{QStringLiteral("SJWH004"), QStringLiteral("yhmc"), {}};
}

ComboSource ComboSource::listedUsers()
{
    return allUsers().where(QStringLiteral("nzgly"), QStringLiteral("N"));
}

SqlCondition ComboSource::condition() const
{
    // The shop comes first and unconditionally, so even a source without filters, such as
    // allStaff, returns rows of the login's shop only. For valueList("车型") the result asks for
    // that shop and for lx equal to "车型".
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode);
    for (const Filter &f : filters) {
        if (f.op == Filter::Op::Equals) {
            c &= SqlCondition::equals(f.column, f.value);
        } else {
            c &= SqlCondition::contains(f.column, f.value.toString());
        }
    }
    return c;
}

void FillComboFromTable(QComboBox *box, const ComboSource &source)
{
    const SqlCondition where = source.condition();
    SqlQuery q;
    // Column and table names cannot be bound as values, so they pass through checkedColumn, while
    // the filter values travel separately. The three-argument arg() fills all places in one pass,
    // so a "%2" inside an inserted text would not be replaced.
    q.run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY id ASC")
              .arg(SqlCondition::checkedColumn(source.column), SqlCondition::checkedColumn(source.table), where.text()),
          where.values());
    // All rows are read before the box is touched, so a failed query leaves its old items in
    // place.
    QStringList items;
    while (q.next())
        items << q.text(0);

    // The text must be taken before clear() removes it. The blocker keeps handlers connected to
    // the box from seeing the list empty or half filled.
    const QString before = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    // An editable box gets its text back even when no item matches it. In a list box a vanished
    // entry makes findText return -1, which leaves nothing chosen.
    if (box->isEditable())
        box->setEditText(before);
    else
        box->setCurrentIndex(before.isEmpty() ? -1 : box->findText(before));
    WhereKept::mark(box, WhereKept::of(source));
}

bool ShopInQueryScope(const QString &shop, const QString &queryScope)
{
    if (shop.isEmpty())
        return false;
    // Whole tokens are compared, so shop "东" is not found in "@东城@". A scope of "@东城@, @西城@" works
    // with the blank after the comma, because each token is trimmed.
    const QString token = QLatin1Char('@') + shop + QLatin1Char('@');
    const QStringList tokens = queryScope.split(QLatin1Char(','));
    for (const QString &t : tokens) {
        if (t.trimmed() == token)
            return true;
    }
    return false;
}

void FillShopScopeCombo(TXSpaceMutiSelectComboBox *box)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT zfdjc FROM SJWH001 ORDER BY id ASC"));
    QStringList items;
    const QString scope = LoginContext().QueryScope;
    while (q.next()) {
        const QString shop = q.text(0);
        if (ShopInQueryScope(shop, scope))
            items << shop;
    }
    box->setItems(items);
}

QString WeekdayName(const QDate &date)
{
    static const char *const names[] = {"一", "二", "三", "四", "五", "六", "天"};
    // An invalid date has day number 0 and would index before the table, so today stands in for
    // it. Sunday is 7 in Qt and reads names[6], giving "星期天".
    const QDate d = date.isValid() ? date : Clock::today();
    return QStringLiteral("星期") + QString::fromUtf8(names[d.dayOfWeek() - 1]);
}

QPushButton *MakeButton(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Inside a dialog Qt makes push buttons auto-default, and Enter in a line edit would then
    // click one of them.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *MakeButtonRow(const QList<QPushButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

bool RequireChosenRow(bool chosen, RowAction action)
{
    if (chosen)
        return true;
    ShowMessageBox(action == RowAction::Edit ? QStringLiteral("请先选择您要修改的记录!") : QStringLiteral("请先选择您要删除的记录!"));
    return false;
}

void FillTradeFilterBoxes(const TradeFilterBoxes &b)
{
    // Each fill is a query of its own; if one raises, the later boxes stay unfilled and no text is
    // emptied.
    FillComboFromTable(b.salesman, ComboSource::salesmen());
    FillComboFromTable(b.clerk, ComboSource::allUsers());
    FillComboFromTable(b.payMethod, ComboSource::valueList(QStringLiteral("付款方式")));
    FillComboFromTable(b.invoiceType, ComboSource::valueList(QStringLiteral("发票类型")));
    FillComboFromTable(b.model, ComboSource::valueList(QStringLiteral("车型")));
    FillComboFromTable(b.origin, ComboSource::valueList(QStringLiteral("产地")));
    FillComboFromTable(b.warehouse, ComboSource::valueList(QStringLiteral("仓库")));
    // FillComboFromTable restores the earlier text, so emptying needs this separate pass. It works
    // through the edit text and therefore expects editable boxes; signals are not blocked here, so
    // handlers do hear of the change.
    for (QComboBox *box : {b.salesman, b.clerk, b.payMethod, b.invoiceType, b.model, b.origin, b.warehouse})
        box->setEditText(QString());
}

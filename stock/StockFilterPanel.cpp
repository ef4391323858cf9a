/*
 * Builds the filter boxes of the stock lists, reads them into a StockFilter, and supplies the
 * columns, keys, printing and row layout those lists share. A screen calls filter() before a query
 * and stops when it returns nothing, as the user has then been told what to correct. StockGridKey
 * passes Space to the list's callback, which can call ToggleStockCostColumns and keep the returned
 * state for the next press. That state is not held here, so each list carries its own flag.
 */
#include "stock/StockFilterPanel.h"

#include "core/common/Messages.h"
#include "toolkit/ListPrint.h"
#include "stock/CostPassword.h"
#include "toolkit/ListGrid.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
QComboBox *filterCombo(QWidget *parent, const QString &name, const QString &list)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    FillComboFromTable(c, ComboSource::valueList(list));
    // Starts blank, since text left by the filling would narrow the first query.
    c->setCurrentText(QString());
    return c;
}

QLineEdit *filterEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}
} // namespace

StockFilterPanel::StockFilterPanel(QWidget *screen, bool withQuantity) : QWidget(screen)
{
    m_pjbm = filterEdit(this, QStringLiteral("pjbm"));
    m_pjmc = filterEdit(this, QStringLiteral("pjmc"));
    m_sl1 = filterEdit(this, QStringLiteral("sl_1"));
    m_sl2 = filterEdit(this, QStringLiteral("sl_2"));
    m_cx = filterCombo(this, QStringLiteral("cx"), QStringLiteral("车型"));
    m_cd = filterCombo(this, QStringLiteral("cd"), QStringLiteral("产地"));
    m_ck = filterCombo(this, QStringLiteral("ck"), QStringLiteral("仓库"));
    m_pjfl = filterCombo(this, QStringLiteral("pjfl"), QStringLiteral("配件分类"));
    m_mode = new MatchModeFilter(this);
    m_pick = new TForm_search_grid(screen);
    m_pick->attach(m_pjmc, PickSource{QStringLiteral("KCGL001"), QStringLiteral("pjmc")});

    auto *g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    // Each logical column takes two grid columns, caption then box: column 3 uses 6 and 7, which
    // leaves 8 free for the search mode.
    auto put = [&](int row, int col, const QString &caption, QWidget *w) {
        g->addWidget(new QLabel(caption, this), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("配件编码:"), m_pjbm);
    put(0, 1, QStringLiteral("配件名称:"), m_pjmc);
    put(0, 2, QStringLiteral("车型:"), m_cx);
    put(0, 3, QStringLiteral("产地:"), m_cd);
    put(1, 0, QStringLiteral("仓库:"), m_ck);
    put(1, 1, QStringLiteral("配件分类:"), m_pjfl);
    if (withQuantity) {
        put(1, 2, QStringLiteral("库存数量 从:"), m_sl1);
        put(1, 3, QStringLiteral("至:"), m_sl2);
    } else {
        // The boxes exist even when left out, because filter() reads them regardless; hidden and
        // empty, they add no quantity condition.
        m_sl1->hide();
        m_sl2->hide();
    }
    g->addWidget(m_mode, 0, 8, 2, 1);
}

std::optional<StockFilter> StockFilterPanel::filter() const
{
    StockFilter f;
    f.pjbm = m_pjbm->text();
    f.pjmc = m_pjmc->text();
    f.cx = m_cx->currentText();
    f.cd = m_cd->currentText();
    f.ck = m_ck->currentText();
    f.pjfl = m_pjfl->currentText();
    f.slFrom = m_sl1->text();
    f.slTo = m_sl2->text();
    f.exact = m_mode->isExact();
    const QString bad = f.badQuantityBox();
    // Only one box is reported at a time: with both wrong, sl_1 is named first and gets the focus.
    if (!bad.isEmpty()) {
        ShowMessageBox(StockQuantityFilterMessage(), QStringLiteral("1"), QStringLiteral("1"));
        (bad == QLatin1String("sl_1") ? m_sl1 : m_sl2)->setFocus();
        return std::nullopt;
    }
    return f;
}

// Other code finds these columns by field name: jhdj and jhje start hidden and are switched in
// ToggleStockCostColumns, and StockLimitList rearranges pjmc_jm, ck, hw and gg. A renamed field
// has to be changed there too.
QList<GridColumn> StockGridColumns(bool commonModel, bool withFooter)
{
    const QString money = QStringLiteral("0.00");
    const QString sum = QStringLiteral("￥,0.00;-￥,0.00");
    // Adds the footer only on request, so one column list serves grids with and without totals.
    auto foot = [&](GridColumn c, const GridFooter &f) { return withFooter ? c.footer(f) : c; };
    QList<GridColumn> c{
        foot(GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100), GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
        GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
        GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
        foot(GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#.##")).colored(Qt::red, true),
             GridFooter::sum(QStringLiteral("#.##"))),
        GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价"), money).hidden(),
        foot(GridColumn::number(QStringLiteral("jhje"), QStringLiteral("进货金额"), money).hidden(), GridFooter::sum(sum)),
        GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")),
        GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位")),
        GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价"), money).colored(Qt::blue, true),
        foot(GridColumn::number(QStringLiteral("xsje"), QStringLiteral("销售金额"), money).colored(Qt::blue, true), GridFooter::sum(sum)),
        GridColumn::number(QStringLiteral("ycdj"), QStringLiteral("原厂单价"), money),
        GridColumn::number(QStringLiteral("ycje"), QStringLiteral("原厂金额"), money),
        GridColumn::number(QStringLiteral("pfdj"), QStringLiteral("批发单价"), money),
        GridColumn::number(QStringLiteral("pfje"), QStringLiteral("批发金额"), money),
        GridColumn::number(QStringLiteral("dbdj"), QStringLiteral("调拨单价"), money),
        GridColumn::number(QStringLiteral("dbje"), QStringLiteral("调拨金额"), money),
        GridColumn::number(QStringLiteral("wbdj"), QStringLiteral("外币单价"), money),
        GridColumn::number(QStringLiteral("wbje"), QStringLiteral("外币金额"), money),
        foot(GridColumn::number(QStringLiteral("qcsl"), QStringLiteral("期初库存"), QStringLiteral("#.##")).colored(Qt::darkGreen, true),
             GridFooter::sum(QStringLiteral("#.##"))),
        GridColumn::text(QStringLiteral("ycbm"), QStringLiteral("原厂编码")),
        GridColumn::text(QStringLiteral("hhm"), QStringLiteral("互换码")),
        GridColumn::text(QStringLiteral("pjfl"), QStringLiteral("配件分类")),
        GridColumn::text(QStringLiteral("gg"), QStringLiteral("规格")),
    };
    if (commonModel)
        c << GridColumn::text(QStringLiteral("tycx"), QStringLiteral("通用车型"));
    c << GridColumn::number(QStringLiteral("kcsx"), QStringLiteral("库存上限"), QStringLiteral("#.##"))
      << GridColumn::number(QStringLiteral("kcxx"), QStringLiteral("库存下限"), QStringLiteral("#.##"))
      << GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160)
      << GridColumn::text(QStringLiteral("pjmc_jm"), QStringLiteral("配件简码"));
    return c;
}

// Picks by name from the full list, tycx included, so the order follows `fields`: "ck", "pjbm"
// puts the warehouse first. An unknown name adds nothing, and a name given twice gives its column
// twice.
QList<GridColumn> StockGridColumns(const QStringList &fields, bool withFooter)
{
    QList<GridColumn> all = StockGridColumns(true, withFooter);
    QList<GridColumn> picked;
    for (const QString &f : fields)
        for (const GridColumn &c : all)
            if (c.field == f) {
                GridColumn shown = c;
                // jhdj and jhje start hidden in the full list, so the flag has to be set for them
                // to appear when named.
                shown.visible = true;
                picked << shown;
            }
    return picked;
}

// `shown` is the state before the key press. From false, a refused password returns false and
// leaves the grid untouched; from true, no password is asked and the columns are hidden. The
// caller has to store the result, since it is the `shown` of the next call.
bool ToggleStockCostColumns(ListGrid *grid, bool shown)
{
    if (!shown && !CostPassword::askToShow())
        return false;
    shown = !shown;
    grid->setColumnVisible(QStringLiteral("jhdj"), shown);
    grid->setColumnVisible(QStringLiteral("jhje"), shown);
    return shown;
}

// Meant for a list's event filter, where returning true stops the event. Space runs the callback
// first; Ctrl+Delete is only reported as handled, so the grid does not get it. Other events return
// false and pass on.
bool StockGridKey(QEvent *event, const std::function<void()> &toggleCost)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The cast holds because the check above lets only KeyPress through, which Qt delivers as a
    // QKeyEvent.
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Space) {
        toggleCost();
        return true;
    }
    return k->key() == Qt::Key_Delete && k->modifiers().testFlag(Qt::ControlModifier);
}

void PrintStockList(const ListGrid *grid, const QString &title)
{
    PrintShownList(grid, QStringLiteral("kc.grf"), title, QStringLiteral("kc_title"));
}

// The stretch of 1 gives the panel the spare width. The returned layout has no parent yet, so the
// caller has to add it to a widget's layout, which then takes it over.
QHBoxLayout *StockFilterRow(StockFilterPanel *panel, QPushButton *query, QPushButton *clear)
{
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(query);
    buttons->addWidget(clear);
    auto *row = new QHBoxLayout;
    row->addWidget(panel, 1);
    row->addLayout(buttons);
    return row;
}

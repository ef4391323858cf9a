/*
 * Builds one dialog with two independent query pages and turns each page's inputs into a filter
 * that its list is opened with. The spec passed in supplies names, captions, columns and print
 * templates, so the same code serves either side without a subclass. A query runs from input
 * widgets to a filter struct, then through StatisticsOps to a list source opened in that page's
 * grid; printing, exporting and the detail window work on what the grid holds. The first show
 * resets the inputs and fills the choice boxes but runs no query, so the lists wait for the user.
 */
#include "accounts/TradeStatisticsScreen.h"

#include "accounts/StatisticsScreen.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/ScreenOpener.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/ListPrint.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>


// The spec is copied into m_spec, but its side member is a plain pointer that later queries
// dereference, so the TradeSide object has to outlive this dialog.
TradeStatisticsScreen::TradeStatisticsScreen(const TradeScreenSpec &spec, QWidget *parent) : QDialog(parent), m_spec(spec)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("RzPageControl1"));

    // 业务单号
    auto *heads = new QWidget;
    m_party = MakeLineEdit(heads, spec.party);
    ywdh = MakeLineEdit(heads, QStringLiteral("ywdh"));
    fkfs = MakeEditableCombo(heads, QStringLiteral("fkfs"));
    fplx = MakeEditableCombo(heads, QStringLiteral("fplx"));
    zdy = MakeEditableCombo(heads, QStringLiteral("zdy"));
    ywy = MakeEditableCombo(heads, QStringLiteral("ywy"));
    // The leading empty entry lets the user pick "no state" from the list again; the states
    // themselves come from the side, which is why FormShow does not load this box.
    fkzt = MakeEditableCombo(heads, QStringLiteral("fkzt"), QStringList{QString()} + spec.side->payStates);
    m_dates = new DateRangeFilter(heads, QStringLiteral("业务日期:"), QStringLiteral("至:"));
    m_match = new MatchModeFilter(heads);
    m_mode = new RecordModeBox(heads, spec.modePrefix);
    const QString transferName = QStringLiteral("R_db"), allName = QStringLiteral("R_all");
    // The ticked choice is cast straight to TradeKind in headFilter, so the order of these three
    // entries has to agree with that enum. Reordering them would change what is queried without
    // any compile error.
    m_kind = new RadioRow(heads, {spec.kindMain, transferName, allName},
                          {spec.kindMainCaption, QStringLiteral("调拨"), QStringLiteral("全部")}, 2);
    Btn_search = MakeButton(heads, QStringLiteral("Btn_search"), QStringLiteral("查询[F1]"));
    Btn_1 = MakeButton(heads, QStringLiteral("Btn_1"), QStringLiteral("明细"));
    Btn_2 = MakeButton(heads, QStringLiteral("Btn_2"), QStringLiteral("打印"));
    Btn_3 = MakeButton(heads, QStringLiteral("Btn_3"), QStringLiteral("导出"));
    Btn_clear = MakeButton(heads, QStringLiteral("Btn_clear"), QStringLiteral("清除[&C]"));
    m_grid = new ListGrid(spec.grid, heads);
    // One picker serves both party boxes and the part name box; each attach call gives its box a
    // table and column of its own. The dialog owns it as a child.
    auto *pick = new TForm_search_grid(this);
    pick->attach(m_party, PickSource{spec.partyTable, QStringLiteral("mc")});
    QList<GridColumn> headColumns =
        StatisticsScreen::columns(spec.side->headColumns, spec.headSums, QStringLiteral("ywrq"));
    // The retitling works on the local list, so the column definitions held by the side stay as
    // they are. It has to be done before setColumns hands the list to the grid.
    for (GridColumn &c : headColumns) {
        if (c.field == QLatin1String("jhje"))
            c.title = QStringLiteral("配件成本");
        else if (c.field == QLatin1String("bz"))
            c.title = spec.side == &TradeSide::sales() ? QStringLiteral("单据备注") : QStringLiteral("备注");
    }
    m_grid->setColumns(headColumns);
    {
        auto *g = new QGridLayout;
        AddLabelledField(g, 0, 0, spec.partyLabel, m_party);
        AddLabelledField(g, 0, 1, QStringLiteral("业务单号:"), ywdh);
        AddLabelledField(g, 0, 2, QStringLiteral("付款方式:"), fkfs);
        AddLabelledField(g, 0, 3, QStringLiteral("发票类型:"), fplx);
        AddLabelledField(g, 1, 0, QStringLiteral("制单员:"), zdy);
        AddLabelledField(g, 1, 1, QStringLiteral("业务员:"), ywy);
        AddLabelledField(g, 1, 2, QStringLiteral("付款状态:"), fkzt);
        g->addWidget(m_dates, 1, 6, 1, 2);
        LayOutListPage(heads, g, {m_match, m_mode, m_kind}, {Btn_search, Btn_1, Btn_2, Btn_3, Btn_clear}, m_grid);
    }
    m_tabs->addTab(heads, QStringLiteral("业务单号"));

    // 业务明细
    auto *lines = new QWidget;
    pjbm = MakeLineEdit(lines, QStringLiteral("pjbm"));
    pjmc = MakeLineEdit(lines, QStringLiteral("pjmc"));
    cx = MakeEditableCombo(lines, QStringLiteral("cx"));
    cd = MakeEditableCombo(lines, QStringLiteral("cd"));
    ck = MakeEditableCombo(lines, QStringLiteral("ck"));
    m_partyMx = MakeLineEdit(lines, spec.partyMx);
    pick->attach(m_partyMx, PickSource{spec.partyTable, QStringLiteral("mc")});
    pick->attach(pjmc, PickSource{QStringLiteral("KCGL001"), QStringLiteral("pjmc")});
    // This page's date and match filters are given explicit names, while those of the first page
    // use the defaults; the two sets stay distinguishable inside one dialog.
    m_datesMx = new DateRangeFilter(lines, QStringLiteral("业务日期:"), QStringLiteral("至:"), QStringLiteral("rqmx_1"),
                                    QStringLiteral("rqmx_2"));
    m_matchMx = new MatchModeFilter(lines, QStringLiteral("R_jq_mx"), QStringLiteral("R_mh_mx"));
    m_modeMx = new RecordModeBox(lines, spec.modeMxPrefix);
    // The same order rule as for the first page's radio row applies, since lineFilter casts the
    // ticked choice to TradeKind too.
    m_kindMx = new RadioRow(lines, {spec.kindMainMx, QStringLiteral("R_db_mx"), QStringLiteral("R_all_mx")},
                            {spec.kindMainCaption, QStringLiteral("调拨"), QStringLiteral("全部")}, 2);
    BtnMx_search = MakeButton(lines, QStringLiteral("BtnMx_search"), QStringLiteral("查询[F1]"));
    Btnmx_1 = MakeButton(lines, QStringLiteral("Btnmx_1"), QStringLiteral("明细"));
    Btnmx_1->hide();
    Btnmx_2 = MakeButton(lines, QStringLiteral("Btnmx_2"), QStringLiteral("打印"));
    Btnmx_3 = MakeButton(lines, QStringLiteral("Btnmx_3"), QStringLiteral("导出"));
    m_gridMx = new ListGrid(spec.gridMx, lines);
    m_gridMx->setColumns(StatisticsScreen::columns(spec.side->lineColumns, spec.lineSums, QStringLiteral("ywrq")));
    {
        auto *g = new QGridLayout;
        AddLabelledField(g, 0, 0, QStringLiteral("配件编码:"), pjbm);
        AddLabelledField(g, 0, 1, QStringLiteral("配件名称:"), pjmc);
        AddLabelledField(g, 0, 2, QStringLiteral("车型:"), cx);
        AddLabelledField(g, 0, 3, QStringLiteral("产地:"), cd);
        AddLabelledField(g, 1, 0, QStringLiteral("仓库:"), ck);
        AddLabelledField(g, 1, 1, spec.partyMxLabel, m_partyMx);
        g->addWidget(m_datesMx, 1, 4, 1, 4);
        LayOutListPage(lines, g, {m_matchMx, m_modeMx, m_kindMx}, {BtnMx_search, Btnmx_1, Btnmx_2, Btnmx_3}, m_gridMx);
    }
    m_tabs->addTab(lines, QStringLiteral("业务明细"));

    auto *l = new QVBoxLayout(this);
    l->addWidget(m_tabs);
    resize(1100, 640);

    connect(Btn_search, &QPushButton::clicked, this, [this] { Btn_searchClick(); });
    connect(BtnMx_search, &QPushButton::clicked, this, [this] { BtnMx_searchClick(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { Btn_2Click(); });
    connect(Btnmx_2, &QPushButton::clicked, this, [this] { Btnmx_2Click(); });
    connect(Btn_3, &QPushButton::clicked, this, [this] { Btn_3Click(); });
    connect(Btnmx_3, &QPushButton::clicked, this, [this] { Btnmx_3Click(); });
    connect(Btn_clear, &QPushButton::clicked, this, [this] { Btn_clearClick(); });
    // The key action goes through F11Click, which looks at the current tab when the key is
    // pressed, so one registration covers both pages.
    KeyNavigator::install(this)->setMainAction([this] { F11Click(); });
}

void TradeStatisticsScreen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Together with m_shown this test limits the setup to the first real show, so hiding
    // and showing the dialog again keeps what the user typed.
    if (!e->spontaneous() && !m_shown) {
        // Set before FormShow runs, so that a further show event arriving during the setup cannot
        // start it a second time.
        m_shown = true;
        FormShow();
    }
}

// Brings dates, match modes and the front tab to their starting state. The record mode and kind
// choices are left as they stand, which matters if this is called again later.
void TradeStatisticsScreen::FormShow()
{
    m_dates->reset();
    m_datesMx->reset();
    m_match->reset();
    m_matchMx->reset();
    m_tabs->setCurrentIndex(0);
    RunAction([this] { FillTradeFilterBoxes({ywy, zdy, fkfs, fplx, cx, cd, ck}); });
    // Filling an item list makes a combo box select its first entry; clearing the edit text
    // explicitly leaves the payment state unrestricted whatever entry was current.
    fkzt->setEditText(QString());
}

// Takes a snapshot of the first page only. The boxes are editable, so currentText returns typed
// text even when it matches no entry, and texts are passed on untrimmed.
TradeHeadFilter TradeStatisticsScreen::headFilter() const
{
    TradeHeadFilter f;
    f.mode = m_mode->mode();
    f.kind = static_cast<TradeKind>(m_kind->ticked());
    f.exact = m_match->isExact();
    f.party = m_party->text();
    f.ywdh = ywdh->text();
    f.fkfs = fkfs->currentText();
    f.fplx = fplx->currentText();
    f.zdy = zdy->currentText();
    f.ywy = ywy->currentText();
    f.payState = fkzt->currentText();
    f.dates = {m_dates->first()->limit(), m_dates->second()->limit()};
    return f;
}

// Reads only the second page's widgets: a party or date range entered on one page has no effect on
// the other page's query.
TradeLineFilter TradeStatisticsScreen::lineFilter() const
{
    TradeLineFilter f;
    f.mode = m_modeMx->mode();
    f.kind = static_cast<TradeKind>(m_kindMx->ticked());
    f.exact = m_matchMx->isExact();
    f.pjbm = pjbm->text();
    f.pjmc = pjmc->text();
    f.cx = cx->currentText();
    f.cd = cd->currentText();
    f.ck = ck->currentText();
    f.party = m_partyMx->text();
    f.dates = {m_datesMx->first()->limit(), m_datesMx->second()->limit()};
    return f;
}

void TradeStatisticsScreen::Btn_searchClick()
{
    const TradeHeadFilter f = headFilter();
    // The filter is captured by reference, so the action has to be run before this method returns;
    // a deferred call would need a copy.
    RunAction([&] { m_grid->open(StatisticsOps::tradeHeads(*m_spec.side, f)); });
}

void TradeStatisticsScreen::BtnMx_searchClick()
{
    const TradeLineFilter f = lineFilter();
    RunAction([&] { m_gridMx->open(StatisticsOps::tradeLines(*m_spec.side, f)); });
}

void TradeStatisticsScreen::F11Click()
{
    // Index 0 is the document page because it is added first. FormShow and Btn_clearClick rely on
    // the same position, so a tab inserted before it would affect all three.
    if (m_tabs->currentIndex() == 0)
        Btn_searchClick();
    else
        BtnMx_searchClick();
}

void TradeStatisticsScreen::Btn_1Click()
{
    // Without rows there is no document number to hand over, so the detail window is not opened at
    // all.
    if (!ListHasRows(m_grid))
        return;
    ScreenSettings s;
    s.documentNumber = m_grid->text(QStringLiteral("ywdh"));
    Screens::open(m_spec.linesWindow, s, this);
}

void TradeStatisticsScreen::Btn_2Click() { PrintListThroughTemplate(m_grid, m_spec.headTemplate); }

void TradeStatisticsScreen::Btnmx_2Click()
{
    // The template receives the extra ywdh_mc value only if the spec has a line title; otherwise
    // the list of extras stays empty, as it does for the document print.
    QList<QPair<QString, QString>> extra;
    if (!m_spec.lineTitle.isEmpty())
        extra << qMakePair(QStringLiteral("ywdh_mc"), m_spec.lineTitle);
    PrintListThroughTemplate(m_gridMx, m_spec.lineTemplate, extra);
}

void TradeStatisticsScreen::Btn_3Click() { ExportGridToFile(m_grid); }
void TradeStatisticsScreen::Btnmx_3Click() { ExportGridToFile(m_gridMx); }

void TradeStatisticsScreen::Btn_clearClick()
{
    if (!m_spec.clearResets)
        return;
    // Only the first page is cleared; the line page keeps its inputs. The date reset follows the
    // clearing, so the range ends in its reset state rather than in whatever the clearing left.
    ClearFormInputs(m_tabs->widget(0));
    m_dates->reset();
}

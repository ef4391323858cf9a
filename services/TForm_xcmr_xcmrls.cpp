/*
 * Shows member cards in an upper grid and, in a lower one, the settled lines of whichever card is
 * current. Btn_cxClick opens the cards from the filter boxes and calls showLines, which also runs
 * when the upper grid reports a new current row; the lines therefore follow the cards, never the
 * reverse. The toolbar handlers take their card or line from these grids and do nothing when the
 * row they need is missing. Computing points or changing the type reloads the cards, while
 * deleting a line reloads only the lines.
 */
#include "services/TForm_xcmr_xcmrls.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "services/CardQuery.h"
#include "services/CardWindows.h"
#include "services/ConsumptionOps.h"
#include "services/TForm_xcmr_zk.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListModel.h"
#include "toolkit/ListSource.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"
#include "toolkit/ListPrint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Two-part number format, positive amounts before the semicolon and negative ones after it, so
// that the minus sign stands in front of the currency sign. The sum footers of both grids use it.
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");

// Shared by the lower grid and the temporary grid in BtnPrint1Click, so both printouts draw on the
// same columns. Two columns carry the same caption for the amount: je is present but hidden, and
// zhje is the one shown and summed.
QList<GridColumn> lineColumns()
{
    return {
        GridColumn::text(QStringLiteral("ywrq"), QStringLiteral("日期"), 90).footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text(QStringLiteral("cph"), QStringLiteral("车牌号"), 80).footer(GridFooter::count(QStringLiteral("%1"))),
        GridColumn::text(QStringLiteral("xmbm"), QStringLiteral("项目编码"), 90),
        GridColumn::text(QStringLiteral("xmmc"), QStringLiteral("项目名称"), 160),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("金额"), QStringLiteral("0.00")).hidden(),
        GridColumn::number(QStringLiteral("zhje"), QStringLiteral("金额"), QStringLiteral("0.00"), 90).footer(GridFooter::sum(kMoney)),
    };
}
} // namespace

TForm_xcmr_xcmrls::TForm_xcmr_xcmrls(QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_xcmrls"));
    setWindowTitle(QStringLiteral("洗车美容历史[卡号查询]"));
    kh1 = MakeLineEdit(this, QStringLiteral("kh1"));
    kh2 = MakeLineEdit(this, QStringLiteral("kh2"));
    cph = MakeLineEdit(this, QStringLiteral("cph"));
    m_mode = new MatchModeFilter(this);
    m_mode->setExact(false);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_qc = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除[&C]"));
    BtnNew = MakeButton(this, QStringLiteral("BtnNew"), QStringLiteral("充值历史"));
    BtnCascade = MakeButton(this, QStringLiteral("BtnCascade"), QStringLiteral("卡次数"));
    BtnInsertImage = MakeButton(this, QStringLiteral("BtnInsertImage"), QStringLiteral("积分"));
    BtnViewIcons = MakeButton(this, QStringLiteral("BtnViewIcons"), QStringLiteral("转卡"));
    BtnNote = MakeButton(this, QStringLiteral("BtnNote"), QStringLiteral("删除"));
    BtnXls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    BtnPrint = MakeButton(this, QStringLiteral("BtnPrint"), QStringLiteral("打印(卡号)"));
    BtnPrint1 = MakeButton(this, QStringLiteral("BtnPrint1"), QStringLiteral("打印(车牌)"));
    BtnExit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));
    m_cards = new ListGrid(QStringLiteral("DBGridEh1"), this);
    m_cards->setColumns({
        GridColumn::text(QStringLiteral("kh"), QStringLiteral("卡号"), 90).footer(GridFooter::words(QStringLiteral("合计"))),
        CountedCardColumn().footer(GridFooter::count(QStringLiteral("%1"))),
        GridColumn::text(QStringLiteral("klx"), QStringLiteral("卡类型"), 80),
        GridColumn::text(QStringLiteral("cph"), QStringLiteral("车牌号"), 80),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("金额"), QStringLiteral("0.00"), 90).footer(GridFooter::sum(kMoney)),
        GridColumn::text(QStringLiteral("dw"), QStringLiteral("客户单位"), 120),
        GridColumn::text(QStringLiteral("lxr"), QStringLiteral("联系人"), 70),
        GridColumn::text(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 90),
        GridColumn::number(QStringLiteral("jf"), QStringLiteral("积分"), QStringLiteral("0.##"), 70),
    });
    m_lines = new ListGrid(QStringLiteral("DBGridEh2"), this);
    m_lines->setColumns(lineColumns());
    m_pick = new TForm_search_grid(this);
    m_pick->attach(cph, PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});

    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {BtnNew, BtnCascade, BtnInsertImage, BtnViewIcons, BtnNote, BtnXls, BtnPrint, BtnPrint1, BtnExit})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("卡号从:"), this));
    filters->addWidget(kh1);
    filters->addWidget(new QLabel(QStringLiteral("卡号至:"), this));
    filters->addWidget(kh2);
    filters->addWidget(new QLabel(QStringLiteral("车牌号:"), this));
    filters->addWidget(cph);
    filters->addWidget(m_mode);
    filters->addWidget(Btn_cx);
    filters->addWidget(Btn_qc);
    auto *l = new QVBoxLayout(this);
    l->addLayout(toolbar);
    l->addLayout(filters);
    l->addWidget(m_cards, 3);
    l->addWidget(m_lines, 2);
    resize(960, 620);
    KeyNavigator::install(this, Btn_cx);

    // Export works on the lines, not on the cards. No print button is passed because the two print
    // buttons have handlers of their own, each with its own template.
    wireListButtons(BtnXls, nullptr, m_lines, QString());
    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_qc, &QPushButton::clicked, this, [this] { Btn_qcClick(); });
    connect(BtnNew, &QPushButton::clicked, this, [this] { BtnNewClick(); });
    connect(BtnCascade, &QPushButton::clicked, this, [this] { BtnCascadeClick(); });
    connect(BtnInsertImage, &QPushButton::clicked, this, [this] { BtnInsertImageClick(); });
    connect(BtnViewIcons, &QPushButton::clicked, this, [this] { BtnViewIconsClick(); });
    connect(BtnNote, &QPushButton::clicked, this, [this] { BtnNoteClick(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    connect(BtnPrint1, &QPushButton::clicked, this, [this] { BtnPrint1Click(); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The lines follow the current card when it changes, not on every repaint.
    connect(m_cards, &ListGrid::currentRowChanged, this, [this] { showLines(); });
}

void TForm_xcmr_xcmrls::FormShow()
{
    // One right code per button. The codes do not follow the button order in one run (qx994 to
    // qx996, then qx970 onwards), so a new button's code cannot be derived from its position.
    GateToolButton(BtnNew, QStringLiteral("qx994"));
    GateToolButton(BtnCascade, QStringLiteral("qx995"));
    GateToolButton(BtnInsertImage, QStringLiteral("qx996"));
    GateToolButton(BtnViewIcons, QStringLiteral("qx970"));
    GateToolButton(BtnNote, QStringLiteral("qx971"));
    GateToolButton(BtnXls, QStringLiteral("qx972"));
    GateToolButton(BtnPrint, QStringLiteral("qx973"));
}

bool TForm_xcmr_xcmrls::hasCards() const { return m_cards->hasRows(); }
bool TForm_xcmr_xcmrls::hasLines() const { return m_lines->hasRows(); }

void TForm_xcmr_xcmrls::Btn_cxClick()
{
    // Lower card number, upper card number, plate and exact flag, in that order. The first three
    // are all strings, so the compiler would not notice a swap.
    const ServiceLists::CardFilter f{kh1->text(), kh2->text(), cph->text(), m_mode->isExact()};
    RunAction([&] { m_cards->open(ServiceLists::historyCards(f)); });
    // Called whether or not the search succeeded or found a card, so that the lower grid is
    // reopened or closed instead of keeping lines from the search before. A change of the current
    // row during the search may already have loaded the same lines through the signal.
    showLines();
}

void TForm_xcmr_xcmrls::Btn_qcClick()
{
    // Clears the text boxes only. The match mode stays as chosen, and no search is started from
    // here.
    kh1->clear();
    kh2->clear();
    cph->clear();
}

void TForm_xcmr_xcmrls::showLines()
{
    // Without a current list of cards there is no number to query by; closing the grid keeps lines
    // from standing under a card that is no longer listed.
    if (!hasCards()) {
        m_lines->close();
        return;
    }
    // Lines are found by the card's number, not by its id.
    RunAction([this] { m_lines->open(ServiceLists::settledLinesOfCard(m_cards->text(QStringLiteral("kh")))); });
}

void TForm_xcmr_xcmrls::BtnNewClick()
{
    // A kbs of "1" marks a counted card. Here it is only passed on as a flag, so top-ups can be
    // shown for both sorts of card, whereas BtnCascadeClick turns the others away.
    if (hasCards())
        ShowCardTopUps(this, m_cards->text(QStringLiteral("kh")), m_cards->text(QStringLiteral("kbs")) == QLatin1String("1"));
}

void TForm_xcmr_xcmrls::BtnCascadeClick()
{
    if (!hasCards())
        return;
    if (m_cards->text(QStringLiteral("kbs")) != QLatin1String("1")) {
        ShowMessageBox(QStringLiteral("您所选的不是次卡,不能查看卡次数!"));
        return;
    }
    ShowCardItems(this, m_cards->text(QStringLiteral("kh")));
}

void TForm_xcmr_xcmrls::BtnInsertImageClick()
{
    if (!hasCards())
        return;
    QStringList numbers;
    const ListModel *m = m_cards->listModel();
    // Takes every row of the list, not just the current card: with 40 cards listed, 40 numbers go
    // into the run. Narrowing the search beforehand narrows the computation.
    for (int r = 0; r < m->rowCount(); ++r)
        numbers << m->text(r, QStringLiteral("kh"));
    // One transaction for the whole run; the screen waits for it.
    RunAction([&] {
        ConsumptionOps::computePoints(numbers);
        // Brings the new points into the grid; skipped when the computation throws.
        m_cards->reload();
    });
}

void TForm_xcmr_xcmrls::BtnViewIconsClick()
{
    if (!hasCards())
        return;
    // Zero and negative points are both refused: 0 stops here, 0.5 passes. The test uses the value
    // last loaded into the grid, not a fresh read of the card.
    if (m_cards->dec(QStringLiteral("jf")) <= Decimal()) {
        ShowMessageBox(QStringLiteral("此卡没有积分,不能转卡!"));
        return;
    }
    TForm_xcmr_zk dlg(this);
    // The type dialog works by id when it saves and uses the number only for its label, so both
    // are handed over before it is shown.
    dlg.setCard(m_cards->value(QStringLiteral("id")).toLongLong(), m_cards->text(QStringLiteral("kh")));
    // The connection has to exist before the modal run, because the signal is emitted while the
    // dialog is still open. The reload has an action of its own, as it runs outside any action of
    // this handler.
    connect(&dlg, &TForm_xcmr_zk::changed, this, [this] { RunAction([this] { m_cards->reload(); }); });
    Seams::execModal(&dlg);
}

void TForm_xcmr_xcmrls::BtnNoteClick()
{
    if (!hasLines())
        return;
    // Fixed before the question, so the answer applies to the line that was current when it was
    // asked.
    const qint64 id = m_lines->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("您确认要删除洗车美容历史记录吗?"), QStringLiteral("0"), QStringLiteral("2")))
        return;
    RunAction([&] {
        ConsumptionOps::removeLine(id);
        // Only the lines are read again; the card row above keeps the values it was loaded with
        // until the cards are reloaded.
        m_lines->reload();
    });
}

void TForm_xcmr_xcmrls::BtnPrintClick()
{
    // Prints the lower grid as loaded and hands the card number to the template as a named value,
    // which is why both a card and at least one line are required.
    if (hasCards() && hasLines())
        PrintListThroughTemplate(m_lines, QStringLiteral("xcmr_kh_ls.grf"), {{QStringLiteral("kh"), m_cards->text(QStringLiteral("kh"))}});
}

void TForm_xcmr_xcmrls::BtnPrint1Click()
{
    if (!hasCards() || !hasLines())
        return;
    // Every settled line of the plate, whichever card paid it.
    const QString plate = m_cards->text(QStringLiteral("cph"));
    // A grid without a parent that is never shown; it only holds the data to print. It is
    // destroyed when this function returns, so its address is good only for the duration of the
    // print call.
    ListGrid plateLines(QStringLiteral("plateLines"), nullptr);
    plateLines.setColumns(lineColumns());
    // A failed query prints nothing, rather than an empty sheet.
    if (RunAction([&] { plateLines.open(ServiceLists::settledLinesOfPlate(plate)); }))
        PrintListThroughTemplate(&plateLines, QStringLiteral("xcmr_cph_ls.grf"), {{QStringLiteral("cph"), plate}});
}

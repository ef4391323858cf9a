/*
 * Lists what is still owed on repair orders and starts the actions on it, for customers or for
 * insurers and warranty makers depending on m_kind. The kind decides captions, columns and filters
 * in the constructor; afterwards share() tells the queries which debt is meant. A query turns the
 * filter boxes into a list source for the grid. Payment works on the ticked rows and reads them
 * again through select before openPayment, while chasing, detail and receipts use the current row.
 * Database work runs inside RunAction, whose false result stops a payment from going on.
 */
#include "repair/ReceivablesScreen.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/ScreenOpener.h"
#include "core/common/Seams.h"
#include "toolkit/ListPrint.h"
#include "masterdata/TForm_khgl_clda.h"
#include "repair/TForm_wxgl_wxzkcx_rq.h"
#include "repair/TForm_wxgl_ysklscx.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/SettlementParts.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The part after the semicolon formats negative sums: 1234.5 shows as ￥1,234.50 and -1234.5 as
// -￥1,234.50.
const QString kMoneySum = QStringLiteral("￥,0.00;-￥,0.00");
// The order detail viewer, looked up when the window opens.
const QString kDetailViewer = QStringLiteral("TForm_wxgl_wxls_mx");

// An amount column with its sum in the footer. Titles hold Chinese text and need fromUtf8, while
// field names are plain ASCII.
GridColumn money(const char *field, const char *title)
{
    return GridColumn::number(QLatin1String(field), QString::fromUtf8(title)).footer(GridFooter::sum(kMoneySum));
}

GridColumn text(const char *field, const char *title, int width = 0)
{
    return GridColumn::text(QLatin1String(field), QString::fromUtf8(title), width);
}

// A filter box that also accepts text missing from its list. NoInsert keeps Enter from adding the
// typed text to the list.
QComboBox *filterCombo(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

ReceivablesScreen::ReceivablesScreen(Kind kind, const QString &objectName, QWidget *parent)
    : QDialog(parent), m_kind(kind)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("维修应收款结算"));
    const bool customer = kind == Kind::Customer;
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    ywdh = edit("ywdh");
    khmc = edit("khmc");
    cphm = edit("cphm");
    khbh = edit("khbh");
    sgdh = edit("sgdh");
    // The two boxes have a different meaning for each kind: payment method and invoice type for
    // customers, insurer and warranty maker otherwise. The captions, the lists loaded below and
    // filter() have to follow the same split.
    m_list1 = filterCombo(this, customer ? QStringLiteral("fkfs") : QStringLiteral("bxgs"));
    m_list2 = filterCombo(this, customer ? QStringLiteral("fplx") : QStringLiteral("sbcs"));
    m_dates = new DateRangeFilter(this, QStringLiteral("日期:"), QStringLiteral("至:"));
    m_mode = new MatchModeFilter(this);
    if (!customer) {
        m_mode->exactButton()->setText(QStringLiteral("精确"));
        m_mode->fuzzyButton()->setText(QStringLiteral("模糊"));
    }

    auto *g = new QGridLayout;
    int col = 0;
    // col is captured by reference, so assigning it between calls moves the next caption and box
    // to another pair of columns: with col 4 the caption goes to column 4 and the box to column 5.
    auto add = [&](const QString &caption, QWidget *w, int row) {
        g->addWidget(new QLabel(caption, this), row, col);
        g->addWidget(w, row, col + 1);
    };
    add(QStringLiteral("业务单号:"), ywdh, 0);
    add(QStringLiteral("手工号:"), sgdh, 1);
    col = 2;
    add(QStringLiteral("客户名称:"), khmc, 0);
    add(QStringLiteral("客户代码:"), khbh, 1);
    col = 4;
    add(QStringLiteral("车牌号码:"), cphm, 0);
    add(customer ? QStringLiteral("支付方式:") : QStringLiteral("保险公司:"), m_list1, 1);
    col = 6;
    add(customer ? QStringLiteral("发票类型:") : QStringLiteral("三包厂商:"), m_list2, 1);
    g->addWidget(m_dates, 0, 6, 1, 3);
    g->addWidget(m_mode, 0, 9);

    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("结款[&S]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("追款[&Z]"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("打印[&P]"));
    Btn_4 = MakeButton(this, QStringLiteral("Btn_4"), QStringLiteral("导出[&X]"));
    Btn_5 = MakeButton(this, QStringLiteral("Btn_5"), QStringLiteral("单据明细"));
    Btn_6 = MakeButton(this, QStringLiteral("Btn_6"), QStringLiteral("收款历史"));
    Btn_7 = MakeButton(this, QStringLiteral("Btn_7"), QStringLiteral("车辆档案"));
    auto *bar = new QHBoxLayout;
    // The insurer and warranty buttons exist on this kind alone. Code that also runs for customers
    // has to test the kind or the pointer before using them.
    if (!customer) {
        auto *heading = new QLabel(QStringLiteral("维修应收款(保险三包)结算"), this);
        heading->setObjectName(QStringLiteral("L_title"));
        bar->addWidget(heading);
        R_bx = new QRadioButton(QStringLiteral("保险"), this);
        R_bx->setObjectName(QStringLiteral("R_bx"));
        R_sb = new QRadioButton(QStringLiteral("三包"), this);
        R_sb->setObjectName(QStringLiteral("R_sb"));
        R_bx->setChecked(true);
        bar->addWidget(R_bx);
        bar->addWidget(R_sb);
    }
    for (QPushButton *b : {Btn_cx, Btn_1, Btn_2, Btn_3, Btn_4, Btn_5, Btn_6, Btn_7})
        bar->addWidget(b);
    bar->addStretch();

    GridEh_ysk = new ListGrid(QStringLiteral("GridEh_ysk"), this);
    QList<GridColumn> cols{GridColumn::tick(QStringLiteral("js_bs"), QStringLiteral("选择")),
                           text("jsrq", "日期", 90).footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
                           text("ywdh", "单号", 120), text("sgdh", "手工单号", 90).unsortable(),
                           text("cphm", "车牌号码", 90)};
    if (customer) {
        cols << text("khmc", "客户名称", 140) << money("khjs_je_true", "结算金额") << money("khjs_je_yjk", "己收金额")
             << money("khjs_je_yh", "优惠金额").hidden().unsortable() << money("khjs_je_sq", "尚欠金额")
             << text("fkfs", "支付方式") << text("fplx", "发票类型");
    } else {
        // Both shares' amounts are put in the grid, and showShareColumns hides one group. The
        // repeated titles are therefore not seen side by side.
        cols << text("bxgs", "保险公司", 120) << money("bxjs_je", "保险金额") << money("bxjs_je_yjk", "己收金额")
             << money("bxjs_je_sq", "尚欠金额") << money("sbjs_je", "三包金额") << money("sbjs_je_yjk", "己收金额")
             << money("sbjs_je_sq", "尚欠金额") << text("sbcs", "三包厂商", 120);
    }
    cols << text("jcr", "接车员") << text("zdy", "制单员") << text("hkrq", "还款日期", 90) << text("bz", "备注", 160);
    // This kind switches sorting off for every column, after the list is complete so that the
    // shared columns are included.
    if (!customer) {
        for (GridColumn &c : cols)
            c.sortable = false;
    }
    GridEh_ysk->setColumns(cols);

    auto *root = new QVBoxLayout(this);
    root->addLayout(bar);
    root->addLayout(g);
    root->addWidget(GridEh_ysk, 1);

    m_pick = new TForm_search_grid(this);
    m_pick->attach(khmc, PickSource{QStringLiteral("KHGL003"), QStringLiteral("khmc")});
    m_pick->attach(cphm, PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});

    // If the lists cannot be read the window still opens, and the boxes can be typed into.
    RunAction([&] {
        if (customer) {
            FillComboFromTable(m_list1, ComboSource::valueList(QStringLiteral("付款方式")));
            FillComboFromTable(m_list2, ComboSource::valueList(QStringLiteral("发票类型")));
        } else {
            FillComboFromTable(m_list1, ComboSource::repairList(QStringLiteral("保险公司")));
            FillComboFromTable(m_list2, ComboSource::repairList(QStringLiteral("三包厂商")));
        }
    });
    // Filling a box may leave an entry selected. Clearing both keeps the first query from being
    // narrowed by a value nobody chose.
    m_list1->setCurrentText(QString());
    m_list2->setCurrentText(QString());

    // Payment, chasing, printing and export each depend on a right of their own; querying and the
    // three look-up buttons are not gated by one.
    GateButton(Btn_1, QStringLiteral("qx875"));
    GateButton(Btn_2, QStringLiteral("qx876"));
    GateButton(Btn_3, QStringLiteral("qx877"));
    GateButton(Btn_4, QStringLiteral("qx878"));
    // The viewer is created by name, so the button is disabled when no such screen is available.
    Btn_5->setEnabled(Screens::available(kDetailViewer));

    connect(Btn_cx, &QPushButton::clicked, this, &ReceivablesScreen::Btn_cxClick);
    connect(Btn_1, &QPushButton::clicked, this, &ReceivablesScreen::Btn_1Click);
    connect(Btn_2, &QPushButton::clicked, this, &ReceivablesScreen::chase);
    connect(Btn_3, &QPushButton::clicked, this, &ReceivablesScreen::print);
    connect(Btn_4, &QPushButton::clicked, this, [this] { RunAction([this] { ExportGridToFile(GridEh_ysk); }); });
    connect(Btn_5, &QPushButton::clicked, this, &ReceivablesScreen::showDetail);
    connect(Btn_6, &QPushButton::clicked, this, &ReceivablesScreen::showReceipts);
    connect(Btn_7, &QPushButton::clicked, this, &ReceivablesScreen::showVehicles);
    // clicked comes from the operator and not from setChecked, so the columns have to be set once
    // by hand for the initial choice. The grid must already have its columns at that point.
    if (R_bx) {
        connect(R_bx, &QRadioButton::clicked, this, &ReceivablesScreen::showShareColumns);
        connect(R_sb, &QRadioButton::clicked, this, &ReceivablesScreen::showShareColumns);
        showShareColumns();
    }
    KeyNavigator::install(this, Btn_cx);
    resize(1100, 620);
}

// The kind is tested first because the customer list has no R_sb to ask.
ReceivableShare ReceivablesScreen::share() const
{
    if (m_kind == Kind::Customer)
        return ReceivableShare::Customer;
    return R_sb->isChecked() ? ReceivableShare::Warranty : ReceivableShare::Insurer;
}

// Collects the boxes into a fresh filter with surrounding blanks removed. Only the pair of fields
// belonging to the kind is filled; the other pair stays empty.
ReceivableFilter ReceivablesScreen::filter() const
{
    ReceivableFilter f;
    f.share = share();
    f.exact = m_mode->isExact();
    f.ywdh = ywdh->text().trimmed();
    f.sgdh = sgdh->text().trimmed();
    f.khbh = khbh->text().trimmed();
    f.khmc = khmc->text().trimmed();
    f.cphm = cphm->text().trimmed();
    if (m_kind == Kind::Customer) {
        f.fkfs = m_list1->currentText().trimmed();
        f.fplx = m_list2->currentText().trimmed();
    } else {
        f.bxgs = m_list1->currentText().trimmed();
        f.sbcs = m_list2->currentText().trimmed();
    }
    f.from = m_dates->first()->limit();
    f.to = m_dates->second()->limit();
    return f;
}

QList<qint64> ReceivablesScreen::tickedIds() const { return TickedIds(GridEh_ysk); }

bool ReceivablesScreen::hasRows() const { return GridEh_ysk->hasRows(); }

void ReceivablesScreen::Btn_cxClick()
{
    RunAction([this] { GridEh_ysk->open(RepairReceivablesOps::listSource(filter())); });
}

// Does nothing before the first query, so a reload cannot open a list the operator has not asked
// for.
void ReceivablesScreen::reloadList()
{
    if (GridEh_ysk->isOpen())
        RunAction([this] { GridEh_ysk->reload(); });
}

// Used after a chase date is set, so that rows ticked for a coming payment remain ticked.
void ReceivablesScreen::reloadKeepingTicks()
{
    RunAction([this] { ReloadKeepingTicks(GridEh_ysk); });
}

// Pays for the ticked rows, not the current one; with nothing ticked it returns silently. The ids
// are read again by select for the current share, so the payment starts from that reading and not
// from the amounts displayed in the grid.
void ReceivablesScreen::Btn_1Click()
{
    if (!hasRows())
        return;
    const QList<qint64> ids = tickedIds();
    if (ids.isEmpty())
        return;
    ReceivableSelection selection;
    if (!RunAction([&] { selection = RepairReceivablesOps::select(share(), ids); }))
        return;
    switch (selection.outcome) {
    // A payment carries a single payer, so ticked rows of different payers are refused with a
    // message and the ticks stay for correction.
    case ReceivableSelection::Outcome::SeveralPayers:
        ShowMessageBox(RepairReceivablesOps::severalPayersText(selection.share));
        return;
    case ReceivableSelection::Outcome::Nothing:
        return;
    case ReceivableSelection::Outcome::Ready:
        openPayment(selection);
        return;
    }
}

// With R_sb checked, share() gives Warranty, the three bxjs columns are hidden and the three sbjs
// columns shown. It changes visibility and does not query; the insurer and warranty maker name
// columns stay in view either way.
void ReceivablesScreen::showShareColumns()
{
    const bool insurer = share() == ReceivableShare::Insurer;
    for (const char *f : {"bxjs_je", "bxjs_je_yjk", "bxjs_je_sq"})
        GridEh_ysk->setColumnVisible(QLatin1String(f), insurer);
    for (const char *f : {"sbjs_je", "sbjs_je_yjk", "sbjs_je_sq"})
        GridEh_ysk->setColumnVisible(QLatin1String(f), !insurer);
}

// Works on the current row whatever is ticked. The dialog gets a callback to refresh the list
// behind it.
void ReceivablesScreen::chase()
{
    if (!hasRows())
        return;
    TForm_wxgl_wxzkcx_rq dlg(GridEh_ysk->value(QStringLiteral("id")).toLongLong(), DebtChaseOps::DateSetter::Receivables,
                             [this] { reloadKeepingTicks(); }, this);
    Seams::execModal(&dlg);
}

void ReceivablesScreen::print()
{
    // The insurer and warranty list has no printout.
    if (m_kind == Kind::Customer && hasRows())
        RunAction([this] { PrintShownList(GridEh_ysk, QStringLiteral("wx_ysk_lb.grf")); });
}

void ReceivablesScreen::showDetail()
{
    if (!hasRows())
        return;
    // khcs and gzzd are read from the row although the grid has no columns for them, so the list
    // source has to keep supplying both.
    const QString number = GridEh_ysk->text(QStringLiteral("ywdh"));
    const QString complaint = GridEh_ysk->text(QStringLiteral("khcs"));
    const QString diagnosis = GridEh_ysk->text(QStringLiteral("gzzd"));
    RunAction([&] {
        // The pointer deletes the viewer once the modal call returns or an error leaves the block.
        // The call by name works only if the screen exposes showOrder as a slot or invokable
        // method taking three QStrings; otherwise it returns false and the error is raised, which
        // RunAction handles.
        std::unique_ptr<QWidget> viewer(Screens::create(kDetailViewer));
        if (!viewer)
            return;
        // The viewer takes the order and the two memos through showOrder.
        if (!QMetaObject::invokeMethod(viewer.get(), "showOrder", Q_ARG(QString, number), Q_ARG(QString, complaint),
                                       Q_ARG(QString, diagnosis)))
            throw DbError(QStringLiteral("单据明细窗口不能显示此单据。"));
        Seams::execModal(viewer.get());
    });
}

void ReceivablesScreen::showReceipts()
{
    if (!hasRows())
        return;
    TForm_wxgl_ysklscx history(this);
    // The number is set before the window runs, so it opens for the current order.
    history.setOrderNumber(GridEh_ysk->text(QStringLiteral("ywdh")));
    Seams::execModal(&history);
}

// Needs no row, unlike the other look-ups, because it opens the vehicle records without passing an
// order or a plate.
void ReceivablesScreen::showVehicles()
{
    TForm_khgl_clda vehicles(this);
    Seams::execModal(&vehicles);
}

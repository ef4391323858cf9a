/*
 * Drives the entry of one sales document at a time, for a sales order, quotation, transfer or
 * return, with m_kind deciding which controls and checks apply. A user picks a customer, searches
 * stock rows in GridEh_kc, and adds the current row as a line through a dialog; the stored lines
 * are then read back into GridEh_xsd_mx. SalesDocumentOps and the dialogs do the writing, given
 * the document from ref(), the boxes gathered by head() and the head state last seen, m_state.
 * That state has to be renewed after each operation that changes the head, or the next one is
 * refused as changed elsewhere. Parking, voiding and settling end by giving up the number and
 * starting a new document. Settlement, recall, urgent parts and histories are reached through
 * SalesCompanions and stay disabled where none is installed.
 */
#include "sales/SalesEntryScreen.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "core/common/ShortCodes.h"
#include "masterdata/TForm_jcda_jbxxsz.h"
#include "masterdata/TForm_khgl_khda.h"
#include "masterdata/TForm_khgl_khda_add.h"
#include "masterdata/ValueListOps.h"
#include "sales/SalesCompanions.h"
#include "sales/SalesDialogKind.h"
#include "sales/SalesHistoryOps.h"
#include "sales/SalesLineDialog.h"
#include "sales/SalesLists.h"
#include "sales/SalesPartSearch.h"
#include "sales/SalesScreenKind.h"
#include "sales/TForm_xsgl_xsd_pjcx.h"
#include "stock/CostPassword.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListModel.h"
#include "toolkit/NumberFormat.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The positive form comes first, the negative after the semicolon. addLine() reads a price back
// out of a label written with this format by removing the currency sign and the commas, so a
// change here has to be matched there.
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");

// Takes the time from Clock, like the dates on this screen, in the hh:mm:ss form that the head's
// ywsj is given when a document is parked or closed.
QString nowTime() { return Clock::now().toString(QStringLiteral("hh:mm:ss")); }

} // namespace

// The three extra customer columns named for the base, tzwl_bs, xyed_bs and xyed, are the ones
// pickParty() reads for its stop and credit checks. m_kind is set before build() because the
// layout depends on it.
SalesEntryScreen::SalesEntryScreen(const SalesFamily &family, QWidget *parent)
    : DocumentEntryFrame(family.screen, family.caption, DocumentNumbers::HeadTable::XSGL001, family.prefix,
                         {"khmc", "GridEh_kh", QStringLiteral("客户名称"), QStringLiteral("客户编码"), QStringLiteral("KHGL001"),
                          QStringLiteral("tzwl_bs, xyed_bs, xyed")},
                         parent),
      m_family(family), m_kind(SalesScreenKind::of(family))
{
    build();
    open();
}

// leave() is called here and not left to the base's destructor: by then m_state and the other
// members of this class would be gone, and virtual calls would no longer reach this class.
SalesEntryScreen::~SalesEntryScreen() { leave(); }

// Creates the same widgets for every kind and hides those a kind does not use, so the other
// methods can read and write them without null checks. Signals and keys are connected last, once
// the widgets they name exist.
void SalesEntryScreen::build()
{
    auto *root = new QVBoxLayout(this);
    auto label = [this](const QString &t) { return new QLabel(t, this); };

    ywdh = edit("ywdh");
    ywdh->setReadOnly(true);
    QFont bold = ywdh->font();
    bold.setBold(true);
    ywdh->setFont(bold);
    ywrq = date("ywrq");
    khmc = makePartyBox();
    But_add = MakeButton(this, QStringLiteral("But_add"), QStringLiteral("+"));
    But_add->setToolTip(QStringLiteral("快捷键:Ctrl+A"));
    fkfs = combo("fkfs", false);
    fplx = combo("fplx", false);
    zdy = edit("zdy");
    zdy->setEnabled(false);
    ywy = combo("ywy", true);
    ysfs = combo("ysfs", true);
    bzfs = combo("bzfs", true);
    hkrq = date("hkrq");
    hkrq_bs = new QCheckBox(QStringLiteral("还款日期"), this);
    hkrq_bs->setObjectName(QStringLiteral("hkrq_bs"));
    bz = edit("bz");
    thyy = combo("thyy", true);
    // The box exists on the other kinds too, only hidden, since takeOverDocument() writes to it
    // whatever the kind.
    thyy->setVisible(m_kind.fromSoldLines);
    // The boxes keep the width of what they hold (a long customer name, the
    // whole number) however many boxes share the row.
    KeepWidthFor(khmc, BoxSample::partyName);
    KeepWidthFor(ywdh, BoxSample::documentNumber);
    KeepWidthFor(zdy, BoxSample::person);
    KeepWidthFor(bz, BoxSample::remark);
    auto *headBox = new QGridLayout;
    QList<QPair<QString, QWidget *>> heads = {
        {QStringLiteral("客户名称:"), khmc}, {QString(), But_add},           {QStringLiteral("付款方式:"), fkfs},
        {QStringLiteral("发票类型:"), fplx}, {QStringLiteral("业务单号:"), ywdh}, {QStringLiteral("业务日期:"), ywrq},
        {QStringLiteral("制单员:"), zdy},    {QStringLiteral("业务员:"), ywy},   {QStringLiteral("运输方式:"), ysfs},
        {QStringLiteral("包装方式:"), bzfs}, {QString(), hkrq_bs},              {QString(), hkrq},
        {QStringLiteral("备注:"), bz}};
    if (m_kind.fromSoldLines)
        heads.append({QStringLiteral("退货原因:"), thyy});
    // Six label and box pairs share a row, the label in the even column and the box in the odd
    // one. Entry 7 (ywy) lands in row 1 with its label in column 2 and its box in column 3; an
    // entry without a caption leaves its label column empty.
    for (int i = 0; i < heads.size(); ++i) {
        if (!heads[i].first.isEmpty())
            headBox->addWidget(label(heads[i].first), i / 6, (i % 6) * 2);
        headBox->addWidget(heads[i].second, i / 6, (i % 6) * 2 + 1);
    }
    root->addLayout(headBox);

    GridEh_kh = makePartyList();
    root->addWidget(GridEh_kh);

    pjbm = edit("pjbm");
    pjmc = edit("pjmc");
    cx = combo("cx", true);
    LbB_qc = MakeButton(this, QStringLiteral("LbB_qc"), QStringLiteral("速查"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("查询"));
    auto *searchBox = new QHBoxLayout;
    searchBox->addWidget(label(QStringLiteral("配件编码[&X]")));
    searchBox->addWidget(pjbm);
    searchBox->addWidget(label(QStringLiteral("配件名称[&C]")));
    searchBox->addWidget(pjmc);
    searchBox->addWidget(label(QStringLiteral("车型[&H]")));
    searchBox->addWidget(cx);
    searchBox->addWidget(LbB_qc);
    searchBox->addWidget(Btn_1);
    root->addLayout(searchBox);
    if (m_kind.fromSoldLines) {
        // The return searches sold lines in a dialog: only 查询 stays.
        for (int i = 0; i < searchBox->count(); ++i)
            if (QWidget *w = searchBox->itemAt(i)->widget(); w && w != Btn_1)
                w->hide();
        for (QWidget *w : {static_cast<QWidget *>(hkrq_bs), static_cast<QWidget *>(hkrq)})
            w->hide();
    }

    GridEh_kc = new ListGrid(QStringLiteral("GridEh_kc"), this);
    GridColumn cost = GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价"));
    // The cost column starts hidden and is switched by toggleCost(), which asks for the cost
    // password before showing it.
    cost.visible = false;
    GridEh_kc->setColumns({
        GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
        GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
        GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
        GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
        GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#.##")),
        cost,
        GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价")),
        GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")),
        GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位")),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注")),
        GridColumn::number(QStringLiteral("pfdj"), QStringLiteral("批发单价")),
        GridColumn::number(QStringLiteral("dbdj"), QStringLiteral("调拨单价")),
        GridColumn::number(QStringLiteral("ycdj"), QStringLiteral("原厂单价")),
        GridColumn::number(QStringLiteral("wbdj"), QStringLiteral("外币单价")),
        GridColumn::text(QStringLiteral("tycx"), QStringLiteral("通用车型")),
        GridColumn::text(QStringLiteral("gg"), QStringLiteral("规格")),
        GridColumn::text(QStringLiteral("ycbm"), QStringLiteral("原厂编码")),
        GridColumn::text(QStringLiteral("hhm"), QStringLiteral("互换码")),
    });
    // Limit colours of the kind: below the lower limit, above the upper
    // limit (the upper wins), when ck_jjxsz is "1".
    GridEh_kc->listModel()->setCellStyler([below = m_kind.belowLimit, above = m_kind.aboveLimit, stock = !m_kind.fromSoldLines](
                                              const ListModel &m, int row, int, CellStyle &style) {
        // The parameter is read while a cell is styled, not when the screen is built, so a changed
        // setting needs no new screen. Sold lines have no limits to compare and are left plain.
        if (!stock || SystemParameters().ck_jjxsz != QLatin1String("1"))
            return;
        const Decimal sl = m.dec(row, QStringLiteral("sl"));
        // Both comparisons are strict. With a lower limit of 5 and an upper limit of 20, a
        // quantity of 4 gets the lower colour and 21 the upper one, while 5 and 20 stay plain. The
        // column is ignored, so the whole row is coloured.
        if (sl > m.dec(row, QStringLiteral("kcsx"))) {
            style.background = above;
            style.foreground = Qt::black;
        } else if (m.dec(row, QStringLiteral("kcxx")) > sl) {
            style.background = below;
            style.foreground = Qt::black;
        }
    });
    GridEh_kc->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu_kc = new QMenu(this);
    PopupMenu_kc->setObjectName(QStringLiteral("PopupMenu_kc"));
    // The action is added to the grid as well as to the menu. A shortcut with this context fires
    // only while a widget holding the action, or a child of it, has the focus, so without the grid
    // the keys would not work with the menu closed.
    auto item = [this](const char *name, const QString &caption, const QKeySequence &key) {
        QAction *a = PopupMenu_kc->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        GridEh_kc->addAction(a);
        return a;
    };
    NP_1 = item("NP_1", QStringLiteral("- 配件借入"), QKeySequence(Qt::CTRL | Qt::Key_R));
    NP_2 = item("NP_2", QStringLiteral("- 配件借出"), QKeySequence(Qt::CTRL | Qt::Key_C));
    NP_3 = item("NP_3", QStringLiteral("- 查看各店价格"), QKeySequence(Qt::CTRL | Qt::Key_K));
    NP_4 = item("NP_4", QStringLiteral("- 刷新"), QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(GridEh_kc, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu_kc->popup(GridEh_kc->mapToGlobal(p)); });
    root->addWidget(GridEh_kc, 1);
    addList(GridEh_kc);

    L_qkze = label(QString());
    L_qkze->setObjectName(QStringLiteral("L_qkze"));
    L_scdj = label(QString());
    L_scdj->setObjectName(QStringLiteral("L_scdj"));
    L_cbjs = label(QString());
    L_cbjs->setObjectName(QStringLiteral("L_cbjs"));
    L_cbjs->setLayoutDirection(Qt::RightToLeft);
    L_scdj->setToolTip(m_kind.lastPriceHint);
    QLabel *debtCaption = label(QStringLiteral("欠款总金额:"));
    debtCaption->setObjectName(QStringLiteral("Label_qkze"));
    // The quotation shows no debt.
    debtCaption->setVisible(m_kind.customerChecked);
    L_qkze->setVisible(m_kind.customerChecked);
    auto *labels = new QHBoxLayout;
    labels->addWidget(debtCaption);
    labels->addWidget(L_qkze);
    labels->addWidget(label(m_kind.lastPriceHint + QStringLiteral(":")));
    labels->addWidget(L_scdj);
    labels->addStretch();
    labels->addWidget(L_cbjs);
    root->addLayout(labels);
    // The return shows none of these labels, but they must still exist because stockRowChanged()
    // and clearForNewDocument() write to them.
    if (m_kind.fromSoldLines)
        for (int i = 0; i < labels->count(); ++i)
            if (QWidget *w = labels->itemAt(i)->widget())
                w->hide();

    Btn_kd = MakeButton(this, QStringLiteral("Btn_kd"), QStringLiteral("开单[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("旧单转入"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("急件"));
    Btn_4 = MakeButton(this, QStringLiteral("Btn_4"), QStringLiteral("修改配件"));
    Btn_5 = MakeButton(this, QStringLiteral("Btn_5"), QStringLiteral("删除配件"));
    Btn_6 = MakeButton(this, QStringLiteral("Btn_6"), QStringLiteral("出库历史"));
    Btn_10 = MakeButton(this, QStringLiteral("Btn_10"), QStringLiteral("入库历史"));
    Btn_7 = MakeButton(this, QStringLiteral("Btn_7"), QStringLiteral("导出"));
    Btn_8 = MakeButton(this, QStringLiteral("Btn_8"), QStringLiteral("客户档案"));
    Btn_9 = MakeButton(this, QStringLiteral("Btn_9"), QStringLiteral("数据字典"));
    Btn_11 = MakeButton(this, QStringLiteral("Btn_11"), QStringLiteral("打印"));
    Btn_11->setVisible(false); // never shown; does nothing
    // The return has no urgent parts and no receipt history.
    Btn_3->setVisible(!m_kind.fromSoldLines);
    Btn_10->setVisible(!m_kind.fromSoldLines);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_kd, Btn_2, Btn_3, Btn_4, Btn_5, Btn_6, Btn_10, Btn_7, Btn_8, Btn_9})
        buttons->addWidget(b);
    root->addLayout(buttons);

    GridEh_xsd_mx = new ListGrid(QStringLiteral("GridEh_xsd_mx"), this);
    GridColumn kind = GridColumn::text(QStringLiteral("ck_dd"), QString(), 24);
    // Marks the line kind stored in ck_dd: "1" is a line with printed face values, "2" an urgent
    // part, and anything else an ordinary line. editLine() branches on the same codes.
    kind.display = [](const QVariant &v) {
        const QString s = v.toString();
        return s == QLatin1String("1") ? QStringLiteral("◆") : s == QLatin1String("2") ? QStringLiteral("★") : QStringLiteral("●");
    };
    QList<GridColumn> lineColumns;
    if (m_kind.lineTicks)
        lineColumns << GridColumn::tick(QStringLiteral("check_bs"), QStringLiteral("选择"));
    GridEh_xsd_mx->setColumns(lineColumns + QList<GridColumn>{
        kind,
        GridColumn::rowNumber(),
        GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
        GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
        GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
        GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
        GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#.##")),
        GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价")),
        GridColumn::number(QStringLiteral("xsje"), QStringLiteral("销售金额")).footer(GridFooter::sum()),
        GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")),
        GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位")),
    });
    root->addWidget(GridEh_xsd_mx, 1);
    setLines(GridEh_xsd_mx);
    m_recall = Btn_2;

    // Connects a button to a method without arguments. The work runs inside RunAction because the
    // operations beneath raise DbError, and an exception must not travel out of a slot into Qt's
    // event loop. history() and openValueLists() take an argument and are therefore connected by
    // hand.
    auto act = [this](QPushButton *b, void (SalesEntryScreen::*fn)()) {
        connect(b, &QPushButton::clicked, this, [this, fn] { RunAction([this, fn] { (this->*fn)(); }); });
    };
    act(Btn_kd, &SalesEntryScreen::settle);
    act(Btn_1, &SalesEntryScreen::partSearch);
    act(Btn_2, &SalesEntryScreen::recall);
    act(Btn_3, &SalesEntryScreen::urgent);
    act(Btn_4, &SalesEntryScreen::editLine);
    act(Btn_5, &SalesEntryScreen::deleteLine);
    connect(Btn_6, &QPushButton::clicked, this, [this] { RunAction([this] { history(true); }); });
    connect(Btn_10, &QPushButton::clicked, this, [this] { RunAction([this] { history(false); }); });
    act(Btn_7, &SalesEntryScreen::exportLines);
    act(Btn_8, &SalesEntryScreen::customerArchive);
    connect(Btn_9, &QPushButton::clicked, this, [this] { RunAction([this] { openValueLists(m_kind.valueListCode); }); });
    act(But_add, &SalesEntryScreen::newCustomer);
    act(LbB_qc, &SalesEntryScreen::quickSearch);
    // Takes a pointer to the SalesCompanions member and not the function itself, so the companion
    // is looked up when the action is triggered. An empty companion or a list without rows makes
    // the action do nothing.
    auto popup = [this](QAction *a, std::function<void(QWidget *)> SalesCompanions::*slot) {
        connect(a, &QAction::triggered, this, [this, a, slot] {
            if (a->isEnabled() && stockRowsShown() && SalesCompanions::installed().*slot)
                RunAction([this, slot] { (SalesCompanions::installed().*slot)(this); });
        });
    };
    popup(NP_1, &SalesCompanions::borrowIn);
    popup(NP_2, &SalesCompanions::lendOut);
    popup(NP_3, &SalesCompanions::otherShopPrices);
    connect(NP_4, &QAction::triggered, this, [this] { RunAction([this] { refreshStock(); }); });

    buildKeys();

    // Goes through the button, so activating a line is bound by the same right and the same
    // missing-number rule that gate() applies to Btn_4.
    connect(GridEh_xsd_mx, &ListGrid::rowActivated, this, [this] {
        if (Btn_4->isEnabled())
            Btn_4->click();
    });
    connect(GridEh_kc, &ListGrid::rowActivated, this, [this] { RunAction([this] { addLine(); }); });
    connect(GridEh_kc, &ListGrid::currentRowChanged, this, [this] { RunAction([this] { stockRowChanged(); }); });
    // textEdited fires for the user's typing but not for clear() or setText(), so emptying the
    // boxes in clearStockSearchBoxes() or clearForNewDocument() does not start a filter.
    connect(pjbm, &QLineEdit::textEdited, this, [this] { RunAction([this] { typingFilter(pjbm); }); });
    connect(pjmc, &QLineEdit::textEdited, this, [this] { RunAction([this] { typingFilter(pjmc); }); });
    // Unlike textEdited, editTextChanged also fires when code sets the text, as loadLists() and
    // clearForNewDocument() do. The focus test keeps such changes from running modelFilter() and
    // replacing or closing the list while the user works elsewhere.
    connect(cx, &QComboBox::editTextChanged, this, [this] {
        if (cx->hasFocus())
            RunAction([this] { modelFilter(); });
    });
}

void SalesEntryScreen::buildKeys()
{
    // Keys that run a button run it only while it is enabled and shown.
    const QList<QPair<QKeySequence, QPushButton *>> buttonKeys = {
        {QKeySequence(Qt::Key_F1), Btn_kd},
        {QKeySequence(Qt::Key_Insert), Btn_1},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), Btn_2},
        {QKeySequence(Qt::CTRL | Qt::Key_J), Btn_3},
        {QKeySequence(Qt::CTRL | Qt::Key_E), Btn_4},
        {QKeySequence(Qt::CTRL | Qt::Key_D), Btn_5},
        {QKeySequence(Qt::Key_F5), Btn_6},
        {QKeySequence(Qt::Key_F6), Btn_10},
        {QKeySequence(Qt::CTRL | Qt::Key_X), Btn_7},
        {QKeySequence(Qt::CTRL | Qt::Key_1), Btn_8},
        {QKeySequence(Qt::CTRL | Qt::Key_2), Btn_9},
        {QKeySequence(Qt::CTRL | Qt::Key_A), But_add},
    };
    for (const auto &[key, b] : buttonKeys)
        addKey(key, b);
    // Ctrl+Enter runs 速查 where the kind allows it, else nothing.
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        if (m_kind.quickSearchKey)
            addKey(key, LbB_qc);
        else
            addKey(key, [] {});
    }
    addKey(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { RunAction([this] { park(); }); });
    addKey(QKeySequence(Qt::SHIFT | Qt::Key_D), [this] { RunAction([this] { voidDocument(); }); });
    addKey(QKeySequence(Qt::ALT | Qt::Key_X), [this] { pjbm->setFocus(); });
    addKey(QKeySequence(Qt::ALT | Qt::Key_C), [this] { pjmc->setFocus(); });
    addKey(QKeySequence(Qt::ALT | Qt::Key_H), [this] { cx->setFocus(); });
    setPageUp([this] { return GridEh_kc; });
    // Ins or keypad 0 in the stock list: the part search.
    setKeypadZero(GridEh_kc, Btn_1);
    addListKey({GridEh_kc}, Qt::Key_Space, [this] {
        RunAction([this] { toggleCost(); });
        return true;
    });
    // Down moves from the search boxes into the stock list, except when a search is open and found
    // nothing; the focus then stays in the box so that the user can go on typing.
    addListKey({pjbm, pjmc}, Qt::Key_Down, [this] {
        if (!(GridEh_kc->isOpen() && GridEh_kc->isEmpty()))
            GridEh_kc->setFocus();
        return true;
    });
    addListKey({GridEh_kc}, Qt::Key_Return, [this] {
        RunAction([this] { addLine(); });
        return true;
    });
}

// Rights are applied first, and the checks for companions and for the reserved number that follow
// can only disable. Keep that order: applying a right last could enable a button whose companion
// is absent or which has no document to work on.
void SalesEntryScreen::gate()
{
    const SalesCompanions &c = SalesCompanions::installed();
    GateButton(Btn_kd, m_kind.rightSettle);
    GateButton(Btn_2, m_kind.rightRecall);
    GateButton(Btn_3, m_kind.rightUrgent);
    GateButton(Btn_4, m_kind.rightEdit);
    GateButton(Btn_5, m_kind.rightDelete);
    GateButton(Btn_7, m_kind.rightExport);
    GateButton(Btn_11, m_kind.rightPrint);
    GateButton(Btn_8, QStringLiteral("qx264"));
    GateButton(Btn_9, QStringLiteral("qx29"));
    if (m_kind.stockMenu) {
        GateMenuItem(NP_1, QStringLiteral("qx500"));
        GateMenuItem(NP_2, QStringLiteral("qx501"));
        GateMenuItem(NP_3, QStringLiteral("qx502"));
    } else {
        // Borrowing, lending, other shops' prices and refresh do nothing
        // here; the return's refresh reloads its sold lines.
        for (QAction *a : {NP_1, NP_2, NP_3, NP_4})
            a->setEnabled(a == NP_4 && m_kind.fromSoldLines);
    }
    // Companions not installed leave their controls disabled.
    if (!c.settle)
        Btn_kd->setEnabled(false);
    if (!c.recall)
        Btn_2->setEnabled(false);
    if (!c.urgentAdd)
        Btn_3->setEnabled(false);
    if (!c.salesHistory)
        Btn_6->setEnabled(false);
    if (!c.receiptHistory)
        Btn_10->setEnabled(false);
    if (!c.borrowIn)
        NP_1->setEnabled(false);
    if (!c.lendOut)
        NP_2->setEnabled(false);
    if (!c.otherShopPrices)
        NP_3->setEnabled(false);
    // Without a reserved number there is no document to work on.
    if (!m_session.hasNumber())
        for (QPushButton *b : {Btn_kd, Btn_2, Btn_3, Btn_4, Btn_5})
            b->setEnabled(false);
}

// Proposes a repayment date three days ahead, so the 10th gives the 13th, but leaves the box
// unticked. Until it is ticked head() passes an empty hkrq, whatever date is displayed.
void SalesEntryScreen::prepareFirstShow()
{
    hkrq->setDate(Clock::today().addDays(3));
    hkrq_bs->setChecked(false);
    hkrq_bs->setEnabled(m_kind.chaseDate);
    hkrq->setEnabled(m_kind.chaseDate);
}

// The return hides both part boxes, so the setting for the first box has no meaning there and an
// empty mode is passed.
QString SalesEntryScreen::firstBoxMode() const { return m_kind.fromSoldLines ? QString() : SystemParameters().ckmrjdsz; }

void SalesEntryScreen::refreshValueLists() { RunAction([this] { loadLists(false); }); }

// Refills the lists from the stored values without losing what the boxes hold: the text is kept
// before the fill and put back after it, even when it is not among the new entries. selectDefaults
// concerns the payment lists alone.
void SalesEntryScreen::loadLists(bool selectDefaults)
{
    const QList<QPair<QComboBox *, const char *>> lists = {{cx, "车型"}, {ysfs, "运输方式"}, {bzfs, "包装方式"}};
    for (const auto &l : lists) {
        const QString keep = l.first->currentText();
        // The names are plain char literals decoded as UTF-8, so this source has to stay encoded
        // in UTF-8 or the value lists are looked up under the wrong names.
        FillComboFromTable(l.first, ComboSource::valueList(QString::fromUtf8(l.second)));
        l.first->setEditText(keep);
    }
    if (m_kind.fromSoldLines) {
        const QString keep = thyy->currentText();
        FillComboFromTable(thyy, ComboSource::valueList(QStringLiteral("退货原因")));
        thyy->setEditText(keep);
    }
    fillPaymentLists(selectDefaults);
}

// Built anew on each call from the number the session holds at that moment. Code that must go on
// naming the earlier document across a change of number has to keep a copy, as takeOverDocument()
// does.
SalesDocumentRef SalesEntryScreen::ref() const { return SalesDocumentRef::current(m_session.number()); }

bool SalesEntryScreen::ready() const { return m_session.hasNumber(); }

// Collects the head values to be saved from the boxes. The repayment date is passed only with its
// box ticked, and the return reason only on a return, so a leftover in a hidden or unticked box
// does not reach the head.
SalesHead SalesEntryScreen::head() const
{
    SalesHead h;
    writeHead(h, &SalesHead::khmc, &SalesHead::khmc_jm, &SalesHead::khmc_wbjm, &SalesHead::khdm);
    h.ysfs = ysfs->currentText();
    h.bzfs = bzfs->currentText();
    h.chase = hkrq_bs->isChecked();
    h.hkrq = h.chase ? hkrq->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    if (m_kind.fromSoldLines)
        h.thyy = thyy->currentText();
    return h;
}

// Adds up the rows on display and not the stored lines, so the result is as old as the last
// reloadLines(). SalesDocumentOps::linesTotal() is the counterpart for the stored lines. A list
// without rows gives zero.
Decimal SalesEntryScreen::linesTotal() const
{
    Decimal sum;
    for (int r = 0; r < GridEh_xsd_mx->rowCount(); ++r)
        sum += GridEh_xsd_mx->listModel()->dec(r, QStringLiteral("xsje"));
    return sum;
}

bool SalesEntryScreen::stockRowsShown() const { return GridEh_kc->hasRows(); }

// A list with rows is reloaded with the query it already has; a closed or empty one is opened for
// the session's current number. When the number changes, the list must therefore be closed first,
// or the earlier document's lines would be reloaded.
void SalesEntryScreen::reloadLines()
{
    if (GridEh_xsd_mx->hasRows()) {
        GridEh_xsd_mx->reload();
        return;
    }
    GridEh_xsd_mx->open(SalesHistoryOps::openLines(m_session.number()));
}

// A list that was never opened does go to closeDocument(), which deletes a head that is still in
// state "0" and has no lines. m_state goes along, so a head that moved meanwhile is refused and
// not overwritten.
void SalesEntryScreen::saveShown()
{
    // An open list whose lines were all deleted leaves the head as it is.
    if (!(GridEh_xsd_mx->isOpen() && GridEh_xsd_mx->isEmpty()))
        SalesDocumentOps::closeDocument(ref(), head(), nowTime(), m_state);
}

void SalesEntryScreen::releaseLock() { m_session.release(); }

void SalesEntryScreen::startNewDocument()
{
    startNewHead();
    pjbm->setFocus();
}

// "0" is the state of a fresh head and has to be set here, because the first operation on the new
// document names m_state as the state it expects. L_scdj must be emptied as well, since addLine()
// would otherwise propose a price found for the previous customer.
void SalesEntryScreen::clearForNewDocument()
{
    m_state = QStringLiteral("0");
    for (QLineEdit *e : {pjbm, pjmc})
        e->clear();
    for (QComboBox *c : {ysfs, bzfs, cx})
        c->setEditText(QString());
    for (QLabel *l : {L_qkze, L_scdj, L_cbjs})
        l->clear();
}

// The settlement has already written the head, so the number is released without saving again;
// m_state still holds the state from before it. The release comes before startNewDocument(), which
// works on a different number.
void SalesEntryScreen::afterSettlement()
{
    RunAction([this] {
        GridEh_kc->close();
        m_session.release();
        startNewDocument();
    });
}

// Replaces the shown document by a stored one. The other head is read before anything changes, so
// a number that does not exist raises DbError with the shown document untouched. A false result
// from takeOverNumber() likewise returns before any box is filled.
bool SalesEntryScreen::takeOverDocument(const QString &number)
{
    const SalesDocumentRef doc = SalesDocumentRef::current(number);
    QString state;
    const SalesHead h = SalesDocumentOps::readHead(doc, &state);
    const bool hadNumber = m_session.hasNumber();
    // Copies are taken now because ref(), head() and m_state all describe whatever the screen
    // holds at the time of the call, and the callback below has to save the document that was
    // shown before the takeover.
    const SalesDocumentRef shown = ref();
    const SalesHead shownHead = head();
    const QString shownState = m_state;
    if (!takeOverNumber(number, h.khmc, [&] {
            // The shown document is saved when it has lines, else its
            // empty head goes.
            if (hadNumber)
                SalesDocumentOps::closeDocument(shown, shownHead, nowTime(), shownState);
        }))
        return false;
    // From here on operations name the state read from the taken-over head; keeping the earlier
    // document's state would get them refused.
    m_state = state;
    ywrq->setDate(QDate::fromString(h.ywrq, QStringLiteral("yyyy-MM-dd")));
    showParty(h, &SalesHead::khmc, &SalesHead::khmc_jm, &SalesHead::khmc_wbjm, &SalesHead::khdm);
    selectFlagged(fkfs, h.fkfs, h.fkfs_bs);
    selectFlagged(fplx, h.fplx, h.taxRate.toString());
    // The stored rate and pay-now flag hold, whatever the lists say now.
    m_taxRate = h.taxRate;
    m_paymentFlag = h.fkfs_bs;
    ywy->setEditText(h.ywy);
    bz->setText(h.bz);
    ysfs->setEditText(h.ysfs);
    bzfs->setEditText(h.bzfs);
    thyy->setEditText(h.thyy);
    // Kinds without a dialog kind, or whose dialog kind does not restore repayment, leave both
    // controls as they are. The date is set only when chase is on, since hkrq is empty otherwise
    // and would parse to an invalid date.
    const SalesDialogKind *kind = SalesDialogKind::of(m_family);
    if (kind && kind->restoresRepayment) {
        hkrq_bs->setChecked(h.chase);
        if (h.chase)
            hkrq->setDate(QDate::fromString(h.hkrq, QStringLiteral("yyyy-MM-dd")));
    }
    showTakenOver();
    return true;
}

// Shows the order made from a quotation. m_state takes the state of the order, not that of the
// quotation. In contrast to takeOverDocument(), the pay-now flag and the tax rate are read from
// the entries now selected in the lists, so the selections must be made before these two are set.
void SalesEntryScreen::takeConverted(const QuotationHead &q)
{
    m_state = q.orderState;
    showParty(q, &QuotationHead::khmc, &QuotationHead::khmc_jm, &QuotationHead::khmc_wbjm, &QuotationHead::khdm);
    selectFlagged(fkfs, q.fkfs, q.fkfs_bs);
    selectFlagged(fplx, q.fplx, q.taxRate.toString());
    m_paymentFlag = fkfs->currentData().toString();
    m_taxRate = Decimal::fromString(fplx->currentData().toString());
    ywy->setEditText(q.ywy);
    bz->setText(q.bz);
    ysfs->setEditText(q.ysfs);
    bzfs->setEditText(q.bzfs);
    showTakenOver();
}

// Shared end of both takeovers. Closing the line list first is what makes reloadLines() open it
// for the new number in place of reloading the old query. The new caption also switches recall()
// to its second role, giving the document back.
void SalesEntryScreen::showTakenOver()
{
    GridEh_kc->close();
    GridEh_xsd_mx->close();
    reloadLines();
    GridEh_kh->hide();
    setRecallCaption(QStringLiteral("取消转入"));
}

// Customers ---------------------------------------------------------------

void SalesEntryScreen::pickParty()
{
    if (!GridEh_kh->isOpen() || GridEh_kh->isEmpty())
        return;
    // A refusal wipes both the name and m_pick, so neither the visible text nor the remembered
    // customer can end up in a saved head. The focus returns to khmc for another choice.
    const auto refuse = [this](const QString &text) {
        ShowMessageBox(text);
        khmc->clear();
        m_pick = PartyPick{};
        GridEh_kh->hide();
        khmc->setFocus();
    };
    if (!m_kind.customerChecked) {
        // The quotation takes any customer and shows no debt.
        m_pick = PartyPickFromGrid(GridEh_kh);
        khmc->setText(m_pick.mc);
        GridEh_kh->hide();
        khmc->setFocus();
        return;
    }
    // Compared character by character with the stored flag text, including its first character 己.
    // Writing it differently here would let stopped customers pass.
    if (GridEh_kh->text(QStringLiteral("tzwl_bs")) == QStringLiteral("己停止")) {
        refuse(QStringLiteral("此客户己停止住来,不能销售配件给此客户！"));
        return;
    }
    const QString name = GridEh_kh->text(QStringLiteral("mc"));
    // The debt is looked up by the customer's name, not the code, and is displayed before the
    // limit is tested, so the user sees the amount behind a refusal.
    const Decimal debt = SalesDocumentOps::customerDebt(LoginContext().ShopCode, name);
    L_qkze->setText(FormatNumber(debt, kMoney));
    // Applies only to customers whose limit is switched on, and a debt equal to the limit passes.
    // With a limit of 1000, a debt of 1000 is accepted and 1000.01 is refused.
    if (SalesDocumentOps::creditRefused(debt, GridEh_kh->text(QStringLiteral("xyed_bs")), GridEh_kh->dec(QStringLiteral("xyed")))) {
        refuse(QStringLiteral("此客户欠款金额大于信用额度,不能销售配件给此客户！"));
        return;
    }
    m_pick = PartyPickFromGrid(GridEh_kh);
    khmc->setText(name);
    GridEh_kh->hide();
    khmc->setFocus();
}

void SalesEntryScreen::receiveCustomer(const PartyPick &customer)
{
    // A new customer: no stop or credit check; the code is not taken.
    m_pick = customer;
    m_pick.bm.clear();
    WritePartyIntoScreen(this, QStringLiteral("khmc"), QStringLiteral("GridEh_kh"), customer);
}

// Tells the dialog which kind of document opened it. Modes "2", "3" and "4" have their own opener,
// and any other value counts as a sales order.
void SalesEntryScreen::newCustomer()
{
    TForm_khgl_khda_add dialog(this);
    const QString &mode = m_kind.customerAddMode;
    dialog.setOpener(mode == QLatin1String("3")   ? TForm_khgl_khda_add::Opener::Quotation
                     : mode == QLatin1String("2") ? TForm_khgl_khda_add::Opener::SalesTransfer
                     : mode == QLatin1String("4") ? TForm_khgl_khda_add::Opener::SalesReturn
                                                  : TForm_khgl_khda_add::Opener::SalesOrder,
                     this);
    Seams::execModal(&dialog);
}

void SalesEntryScreen::customerArchive()
{
    TForm_khgl_khda archive(this);
    Seams::execModal(&archive);
}


// Stock list --------------------------------------------------------------

void SalesEntryScreen::showStockRows(const SqlCondition &where, const QString &orderBy)
{
    GridEh_kc->open(SalesLists::stockRows(where, orderBy));
    stockRowChanged();
}

void SalesEntryScreen::clearStockSearchBoxes()
{
    pjbm->clear();
    pjmc->clear();
    cx->setEditText(QString());
    GridEh_kc->setFocus();
}

// Filters by the box being typed in alone, whatever the other boxes hold, and sorts by the column
// searched. An emptied box closes the list, which must not be mistaken for a search matching all
// stock.
void SalesEntryScreen::typingFilter(QLineEdit *from)
{
    const QString typed = from->text().trimmed();
    if (typed.isEmpty()) {
        GridEh_kc->close();
        stockRowChanged();
        return;
    }
    if (from == pjbm)
        showStockRows(SalesPartSearch::byCode(typed), QStringLiteral("pjbm"));
    else
        showStockRows(SalesPartSearch::byName(typed), QStringLiteral("pjmc"));
}

void SalesEntryScreen::modelFilter()
{
    const QString typed = cx->currentText().trimmed();
    if (typed.isEmpty()) {
        GridEh_kc->close();
        stockRowChanged();
        return;
    }
    showStockRows(SalesPartSearch::byModel(typed, LoginContext().ShopCode), QStringLiteral("cx"));
}

// Unlike the filters while typing, this search uses name, code and model together, and then moves
// the focus to the list so that a row can be taken at once.
void SalesEntryScreen::quickSearch()
{
    showStockRows(SalesPartSearch::quick(pjmc->text().trimmed(), pjbm->text().trimmed(), cx->currentText().trimmed(),
                                         LoginContext().ShopCode),
                  QStringLiteral("pjmc"));
    GridEh_kc->setFocus();
}

// Reloads the search on display, or opens the shop's whole stock when no rows are shown.
void SalesEntryScreen::refreshStock()
{
    if (stockRowsShown()) {
        const int row = GridEh_kc->currentRow();
        GridEh_kc->reload();
        // The position is kept, not the part, and is limited to the last row. With row 9 current
        // and 8 rows left, row 7 becomes current; with no rows left the index is -1, meaning none.
        GridEh_kc->setCurrentRow(qMin(row, GridEh_kc->rowCount() - 1));
        return;
    }
    if (m_kind.fromSoldLines)
        return; // sold lines are listed by their search only
    GridEh_kc->open(SalesLists::shopStock());
    stockRowChanged();
}

// Refreshes the cost and last-price labels for the current row. Both are cleared where they do not
// apply, because a leftover last price would be proposed by addLine() for a different part.
void SalesEntryScreen::stockRowChanged()
{
    if (!stockRowsShown()) {
        L_cbjs->clear();
        L_scdj->clear();
        return;
    }
    // The figure is the row's cost plus the parameter cbjjs, so it equals the cost only when that
    // is 0. A cost of 12.50 with cbjjs at 100 shows as 112.50.
    L_cbjs->setText(FormatNumber(GridEh_kc->dec(QStringLiteral("jhdj")) + SystemParameters().cbjjs, kMoney));
    if (khmc->text().isEmpty() || m_family.lastPriceView.isEmpty()) {
        L_scdj->clear();
        return;
    }
    // The view name is the family's fixed text.
    const QVariant last = SalesHistoryOps::lastPrice(m_family.lastPriceView, khmc->text(), GridEh_kc->value(QStringLiteral("id")));
    L_scdj->setText(last.isValid() ? FormatNumber(Decimal::fromVariant(last), kMoney) : QString());
}

// Hiding the cost is immediate, while showing it needs the password. A refused password leaves
// m_costShown false, so the next press asks again.
void SalesEntryScreen::toggleCost()
{
    if (m_kind.fromSoldLines)
        return; // the sold-lines list has no cost column
    if (m_costShown) {
        GridEh_kc->setColumnVisible(QStringLiteral("jhdj"), false);
        m_costShown = false;
        return;
    }
    if (!CostPassword::askToShow())
        return;
    GridEh_kc->setColumnVisible(QStringLiteral("jhdj"), true);
    m_costShown = true;
}

void SalesEntryScreen::partSearch()
{
    TForm_xsgl_xsd_pjcx dialog(this, this);
    dialog.setObjectName(m_family.screen + QStringLiteral("_pjcx"));
    Seams::execModal(&dialog);
}

// Lines -------------------------------------------------------------------

void SalesEntryScreen::addLine()
{
    if (!stockRowsShown() || !ready())
        return;
    SalesLineRequest r;
    r.doc = ref();
    r.head = head();
    r.expectedState = m_state;
    r.stock = LineStockFigures{GridEh_kc->dec(QStringLiteral("sl")), GridEh_kc->dec(QStringLiteral("jhdj")), Decimal()};
    r.line.stockRowId = GridEh_kc->value(QStringLiteral("id")).toLongLong();
    r.line.pjbm = GridEh_kc->text(QStringLiteral("pjbm"));
    r.line.pjmc = GridEh_kc->text(QStringLiteral("pjmc"));
    r.line.cx = GridEh_kc->text(QStringLiteral("cx"));
    r.line.cd = GridEh_kc->text(QStringLiteral("cd"));
    // Recovers the last price from its label: "￥1,234.50" becomes "1234.50". The proposal thus
    // carries the two decimals of kMoney. With the label empty, the price comes from the stock
    // column that the kind names.
    const QString last = L_scdj->text().trimmed().remove(QStringLiteral("￥")).remove(QLatin1Char(','));
    r.line.xsdj = last.isEmpty() ? GridEh_kc->dec(m_kind.priceColumn) : Decimal::fromString(last);
    SalesLineDialog dialog(SalesLineDialog::Mode::Add, r, this);
    if (Seams::execModal(&dialog) != QDialog::Accepted)
        return;
    // Must be taken over before the next operation, since adding a line can change the head state
    // and a stale m_state would be refused. The focus then goes back to the box the search was
    // typed in, ready for the next part.
    m_state = dialog.newState();
    reloadLines();
    if (!pjmc->text().isEmpty())
        pjmc->setFocus();
    else if (!pjbm->text().isEmpty())
        pjbm->setFocus();
    else
        GridEh_kc->setFocus();
}

void SalesEntryScreen::editLine()
{
    if (!hasLines() || !ready())
        return;
    const qint64 id = GridEh_xsd_mx->value(QStringLiteral("id")).toLongLong();
    if (GridEh_xsd_mx->text(QStringLiteral("ck_dd")) == QLatin1String("2")) {
        // Urgent parts are edited in their own dialog, which saves the head.
        if (SalesCompanions::installed().urgentEdit && SalesCompanions::installed().urgentEdit(this, id)) {
            // urgentEdit reports only whether something was saved, not the new state, so the state
            // is read back from the database.
            m_state = SalesDocumentOps::state(ref());
            reloadLines();
            GridEh_kc->setFocus();
        }
        return;
    }
    SalesLineRequest r;
    r.doc = ref();
    r.head = head();
    r.expectedState = m_state;
    r.lineId = id;
    auto &m = *GridEh_xsd_mx;
    // The values are matched to SalesLine by position, so their order must follow the struct's
    // fields; a field inserted in the struct shifts all those after it. glkc_id fills stockRowId
    // and the pjbz column fills bz_dd. r.stock is left at its defaults here, and
    // SalesDocumentOps::lineStock() can supply the figures of an existing line by its id.
    r.line = SalesLine{m.value(QStringLiteral("glkc_id")).toLongLong(), m.text(QStringLiteral("pjbm")),
                       m.text(QStringLiteral("pjmc")), m.text(QStringLiteral("cx")), m.text(QStringLiteral("cd")),
                       m.dec(QStringLiteral("sl")), m.dec(QStringLiteral("xsdj")), m.text(QStringLiteral("ck_dd")) == QLatin1String("1"),
                       m.text(QStringLiteral("pjbm_dd")), m.text(QStringLiteral("pjmc_dd")), m.text(QStringLiteral("cx_dd")),
                       m.text(QStringLiteral("cd_dd")), m.text(QStringLiteral("pjbz")), m.dec(QStringLiteral("sl_dd")),
                       m.dec(QStringLiteral("xsdj_dd"))};
    SalesLineDialog dialog(SalesLineDialog::Mode::Edit, r, this);
    if (Seams::execModal(&dialog) != QDialog::Accepted)
        return;
    m_state = dialog.newState();
    reloadLines();
    GridEh_kc->setFocus();
}

void SalesEntryScreen::deleteLine()
{
    if (!hasLines() || !ready())
        return;
    if (!ShowMessageBox(QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("2")))
        return;
    // A refusal, for instance because returns were posted against the line, raises DbError before
    // the assignment, so m_state and the list remain as they were.
    m_state = SalesDocumentOps::deleteLine(ref(), head(), GridEh_xsd_mx->value(QStringLiteral("id")).toLongLong(), m_state);
    reloadLines();
}

// The head is saved before the number is released. If the save is refused, the exception skips the
// rest and the document stays on screen with its number. The returned state is not needed because
// startNewDocument() follows. The focus is set last, since startNewDocument() puts it in pjbm.
void SalesEntryScreen::park()
{
    if (!hasLines() || !ready() || !confirmPark())
        return;
    SalesDocumentOps::saveHead(ref(), head(), SalesStates::Action::Park, m_state, nowTime());
    GridEh_kc->close();
    m_session.release();
    startNewDocument();
    khmc->setFocus();
}

void SalesEntryScreen::voidDocument()
{
    if (!hasLines() || !ready() || !confirmVoid())
        return;
    // Deletes the head with its lines, so nothing may be saved afterwards and the number is simply
    // released. A refusal leaves the document on screen, because the steps below are then not
    // reached.
    SalesDocumentOps::voidDocument(ref(), m_family, m_state);
    if (m_kind.voidClosesStock)
        GridEh_kc->close();
    m_session.release();
    startNewDocument();
}

// Checks that there are lines, a number and a complete head before handing over to the settlement
// companion. Clearing the screen afterwards is the job of afterSettlement(), not of this method.
void SalesEntryScreen::settle()
{
    if (!hasLines() || !ready() || !headComplete())
        return;
    if (SalesCompanions::installed().settle)
        SalesCompanions::installed().settle(this);
}

// One button with two roles, told apart by its caption: build() gives it 旧单转入 and showTakenOver()
// changes it to 取消转入. The text compared here must therefore stay identical to the one in build().
// In the second role the taken-over document is saved and released, and a new one is started.
void SalesEntryScreen::recall()
{
    if (Btn_2->text() == QStringLiteral("旧单转入")) {
        if (SalesCompanions::installed().recall)
            SalesCompanions::installed().recall(this);
        return;
    }
    saveAndRelease();
    startNewDocument();
}

void SalesEntryScreen::urgent()
{
    if (!ready() || !SalesCompanions::installed().urgentAdd)
        return;
    // The dialog writes the line, the register row and the head together.
    if (SalesCompanions::installed().urgentAdd(this)) {
        // Adding an urgent part also saves the head, which may move its state, and the companion
        // returns only success or failure; hence the fresh read.
        m_state = SalesDocumentOps::state(ref());
        reloadLines();
        GridEh_kc->setFocus();
    }
}

// Opens the sales history (true, Btn_6) or the receipt history (false, Btn_10). With stock rows
// shown the request names the current part; with the list closed the part fields stay empty. An
// open list that found nothing opens no history. The customer is passed for the sales history
// alone.
void SalesEntryScreen::history(bool sales)
{
    const SalesCompanions &c = SalesCompanions::installed();
    const auto &open = sales ? c.salesHistory : c.receiptHistory;
    if (!open || (GridEh_kc->isOpen() && GridEh_kc->isEmpty()))
        return;
    SalesPartRequest r;
    if (stockRowsShown()) {
        r.partCode = GridEh_kc->text(QStringLiteral("pjbm"));
        r.partName = GridEh_kc->text(QStringLiteral("pjmc"));
        r.model = GridEh_kc->text(QStringLiteral("cx"));
        r.origin = GridEh_kc->text(QStringLiteral("cd"));
    }
    if (sales)
        r.customer = khmc->text();
    open(this, r);
}

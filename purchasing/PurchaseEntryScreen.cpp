/*
 * Runs the entry screen of a purchase document, its layout chosen by a PurchaseFamily: lines are
 * either typed into boxes or, on a return, chosen from a list of received goods. Buttons and keys
 * lead through run() to one method per action, which reads the boxes with ref(), head() and
 * line(), hands them to PurchaseDocumentOps, and then reloads the grid from the database. The line
 * grid thus shows stored lines, not unsaved input. The boxes sit in m_boxes under their column
 * names, and most methods look them up there. The number in m_session decides which document is
 * written, so anything meant for the old document must happen before a new number is taken.
 */
#include "purchasing/PurchaseEntryScreen.h"

#include "purchasing/PurchaseHistoryOps.h"
#include "purchasing/PurchaseLists.h"
#include "purchasing/TForm_jhgl_rklscx.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "core/common/ShortCodes.h"
#include "masterdata/TForm_jcda_jbxxsz.h"
#include "masterdata/TForm_jcda_qckcda_edit.h"
#include "masterdata/TForm_jhgl_rkd_pjcx.h"
#include "masterdata/TForm_khgl_gysda.h"
#include "masterdata/TForm_khgl_gysda_add.h"
#include "masterdata/ValueListOps.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Has the hh:mm:ss form that ywsj takes, and reads Clock, so the screen has one source of time.
QString nowTime() { return Clock::now().toString(QStringLiteral("hh:mm:ss")); }

// The line boxes in the order of the form; numbers are CurrencyEdits.
const char *const kTextBoxes[] = {"tycx", "gg", "ycbm", "hhm", "pjmc_jm", "pjmc_wbjm", "pjbz", "kcsx", "kcxx"};
// The array a name stands in decides its widget class: QComboBox here, QLineEdit for kTextBoxes,
// CurrencyEdit for kAmounts. The static_casts further down rely on it, so a name moved to another
// array needs its casts changed too.
const char *const kListBoxes[] = {"cx", "cd", "dw", "pjfl", "hw"};
const char *const kAmounts[] = {"sl", "jhdj", "xsdj", "ycdj", "pfdj", "dbdj", "wbdj"};

} // namespace

namespace {

DocumentEntryFrame::Party supplierOf(const PurchaseFamily &family)
{
    // The return's pick list names the code as the customer archive does.
    return {"gysmc", "GridEh_gys", QStringLiteral("供应商名称"),
            family.fromReceived() ? QStringLiteral("客户编码") : QStringLiteral("供应商编码"), QStringLiteral("KHGL002"),
            QString()};
}

} // namespace

// The base class is constructed before m_family, so its arguments come from the parameter
// `family`; m_family could not be read there yet. build() comes before open() so that the boxes
// exist by the time the document is opened.
PurchaseEntryScreen::PurchaseEntryScreen(const PurchaseFamily &family, QWidget *parent)
    : DocumentEntryFrame(family.screen, family.caption, DocumentNumbers::HeadTable::JHGL001, family.prefix,
                         supplierOf(family), parent),
      m_family(family)
{
    build();
    open();
}

// While this body runs the object is still a PurchaseEntryScreen with its members in place. Left
// to the base destructor, leave() could no longer reach this class's overrides or its m_session
// and m_boxes.
PurchaseEntryScreen::~PurchaseEntryScreen() { leave(); }

// Covers both ways of leaving: a document with lines is saved with the current time in ywsj, while
// a number that was only reserved (state "0", no lines) has its head deleted.
void PurchaseEntryScreen::saveShown() { PurchaseDocumentOps::closeDocument(ref(), head(), nowTime()); }

// Registers the box under its object name, which is also the field name that line(),
// clearLineBoxes() and pickPart() ask for. A box made with plain edit() is not found by them.
QLineEdit *PurchaseEntryScreen::lineEdit(const char *name)
{
    QLineEdit *e = edit(name);
    m_boxes.insert(e->objectName(), e);
    return e;
}

// Used for the return's transport, packing and reason as well as for line fields, because
// loadLists() fills its combos through m_boxes.
QComboBox *PurchaseEntryScreen::lineCombo(const char *name, bool editable)
{
    QComboBox *c = combo(name, editable);
    m_boxes.insert(c->objectName(), c);
    return c;
}

// Kept in the same map as the text boxes. Readers that need the number cast back to CurrencyEdit;
// clearLineBoxes() treats it as a plain QLineEdit.
CurrencyEdit *PurchaseEntryScreen::amount(const char *name)
{
    auto *e = new CurrencyEdit(QString::fromLatin1(name), this);
    m_boxes.insert(e->objectName(), e);
    return e;
}

// The order of the parts matters beyond their looks: buildButtons() needs the head grid for the
// supplier button, and buildKeys() needs both the buttons and the received list.
void PurchaseEntryScreen::build()
{
    auto *root = new QVBoxLayout(this);

    // Head.
    auto *headBox = new QGridLayout;
    gysmc = makePartyBox();
    fkfs = combo("fkfs", false);
    fplx = combo("fplx", false);
    zdy = edit("zdy");
    zdy->setEnabled(false);
    ywy = combo("ywy", true);
    ywdh = edit("ywdh");
    ywdh->setReadOnly(true);
    ywrq = date("ywrq");
    bz = edit("bz");
    // The boxes keep the width of what they hold (a long supplier name, the
    // whole number) however many boxes share the row.
    KeepWidthFor(gysmc, BoxSample::partyName);
    KeepWidthFor(ywdh, BoxSample::documentNumber);
    KeepWidthFor(zdy, BoxSample::person);
    KeepWidthFor(bz, BoxSample::remark);
    auto label = [this](const QString &t) { return new QLabel(t, this); };
    struct Cell {
        QString caption;
        QWidget *box;
        int row, column;
    };
    // Each caption stands in the given column and its box in the next, so 付款方式 at column 3 has its
    // box in column 4. Column 2 of row 0 stays free for the AddSupplier button that buildButtons()
    // puts there.
    QList<Cell> cells = {
        {QStringLiteral("供应商名称:"), gysmc, 0, 0}, {QStringLiteral("付款方式:"), fkfs, 0, 3},
        {QStringLiteral("发票类型:"), fplx, 0, 5},   {QStringLiteral("业务单号:"), ywdh, 0, 7},
        {QStringLiteral("制单员:"), zdy, 1, 0},      {QStringLiteral("业务员:"), ywy, 1, 3},
        {QStringLiteral("业务日期:"), ywrq, 1, 5},
        {typed() ? QStringLiteral("备注:") : QStringLiteral("退货摘要:"), bz, 1, 7},
    };
    // These three combos exist only on a return; head() and loadDocument() test typed() before
    // touching them.
    if (!typed()) {
        ysfs = lineCombo("ysfs", true);
        bzfs = lineCombo("bzfs", true);
        thyy = lineCombo("thyy", true);
        cells += {{QStringLiteral("运输方式:"), ysfs, 2, 0}, {QStringLiteral("包装方式:"), bzfs, 2, 3}, {QStringLiteral("退货原因:"), thyy, 2, 5}};
        ywdh->setStyleSheet(QStringLiteral("color: red;"));
    }
    for (const Cell &c : cells) {
        headBox->addWidget(label(c.caption), c.row, c.column);
        headBox->addWidget(c.box, c.row, c.column + 1);
    }
    root->addLayout(headBox);

    GridEh_gys = makePartyList();
    root->addWidget(GridEh_gys);

    if (typed())
        buildTypedLineBoxes(root);
    else
        buildReceivedList(root);
    buildButtons(headBox, root);

    // On a return the name GridEh_rkd belongs to the list of received goods, so the line grid
    // takes another name there and the two can be told apart.
    m_lines = new ListGrid(typed() ? QStringLiteral("GridEh_rkd") : QStringLiteral("GridEh_rkd_mx"), this);
    // The return marks each line's warehouse kind first and names its prices plainly.
    QList<GridColumn> cols;
    if (!typed())
        cols << GridColumn::text(QStringLiteral("ck_dd"), QString(), 24).shownAs([](const QVariant &v) {
            // "1" shows 残 and "2" shows 保; any other value, an empty one included, shows the dot.
            const QString k = v.toString();
            return k == QLatin1String("1") ? QStringLiteral("残") : k == QLatin1String("2") ? QStringLiteral("保") : QStringLiteral("●");
        });
    cols << GridColumn::rowNumber() << GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100)
         << GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140)
         << GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")) << GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地"))
         << GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位"))
         << GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#.##")).colored(Qt::red, true);
    if (typed())
        cols << GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价"))
             << GridColumn::number(QStringLiteral("jhje"), QStringLiteral("进货金额")).footer(GridFooter::sum())
             << GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价")).colored(Qt::blue)
             << GridColumn::number(QStringLiteral("xsje"), QStringLiteral("销售金额"));
    else
        cols << GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("单价")).colored(Qt::blue, true)
             << GridColumn::number(QStringLiteral("jhje"), QStringLiteral("金额")).colored(Qt::blue, true).footer(GridFooter::sum());
    cols << GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")) << GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位"));
    if (typed())
        cols << GridColumn::text(QStringLiteral("pjbz"), QStringLiteral("备注"));
    m_lines->setColumns(cols);
    root->addWidget(m_lines, 1);
    setLines(m_lines);
    // Comes after the buttons and lists, since it looks up the QueryReceived button and tests
    // m_received.
    buildKeys();

    connect(m_lines, &ListGrid::rowActivated, this, [this] {
        // Goes through the button instead of calling editLine(), so activating a row does nothing
        // when the family has no such button or the user's rights have disabled it.
        QPushButton *edit = button(PurchaseFamily::Action::EditLine);
        if (edit && edit->isEnabled())
            edit->click();
    });
}

// Creates the boxes first and then places them by looking each name up in m_boxes. A field added
// to the layout list must therefore also be created here, or the lookup yields null.
void PurchaseEntryScreen::buildTypedLineBoxes(QVBoxLayout *root)
{
    auto label = [this](const QString &t) { return new QLabel(t, this); };
    auto *lineBox = new QGridLayout;
    pjbm = lineEdit("pjbm");
    pjmc = lineEdit("pjmc");
    ck = lineCombo("ck", true);
    for (const char *n : kListBoxes)
        lineCombo(n, true);
    for (const char *n : kTextBoxes)
        lineEdit(n);
    for (const char *n : kAmounts)
        amount(n);
    // The pattern admits digits only, so a stock limit typed by hand has no sign and no decimals.
    // It also accepts an empty box, which line() replaces with the default. setText() is not
    // checked by a validator, which is why pickPart() cuts its values to whole numbers itself.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    static_cast<QLineEdit *>(m_boxes.value(QStringLiteral("kcsx")))->setValidator(digits);
    static_cast<QLineEdit *>(m_boxes.value(QStringLiteral("kcxx")))->setValidator(digits);
    const QList<QPair<QString, QString>> lineFields = {
        {QStringLiteral("pjbm"), QStringLiteral("配件编码")}, {QStringLiteral("pjmc"), QStringLiteral("配件名称")},
        {QStringLiteral("cx"), QStringLiteral("车型")},       {QStringLiteral("tycx"), QStringLiteral("通用车型")},
        {QStringLiteral("cd"), QStringLiteral("产地")},       {QStringLiteral("dw"), QStringLiteral("单位")},
        {QStringLiteral("pjfl"), QStringLiteral("配件分类")}, {QStringLiteral("gg"), QStringLiteral("规格")},
        {QStringLiteral("ycbm"), QStringLiteral("原厂编码")}, {QStringLiteral("hhm"), QStringLiteral("互换码")},
        {QStringLiteral("ck"), QStringLiteral("仓库")},       {QStringLiteral("hw"), QStringLiteral("货位")},
        {QStringLiteral("kcsx"), QStringLiteral("库存上限")}, {QStringLiteral("kcxx"), QStringLiteral("库存下限")},
        {QStringLiteral("pjmc_jm"), QStringLiteral("拼音码")}, {QStringLiteral("pjmc_wbjm"), QStringLiteral("五笔码")},
        {QStringLiteral("sl"), QStringLiteral("数量")},       {QStringLiteral("jhdj"), QStringLiteral("进货单价")},
        {QStringLiteral("xsdj"), QStringLiteral("销售单价")}, {QStringLiteral("ycdj"), QStringLiteral("原厂单价")},
        {QStringLiteral("pfdj"), QStringLiteral("批发单价")}, {QStringLiteral("dbdj"), QStringLiteral("调拨单价")},
        {QStringLiteral("wbdj"), QStringLiteral("外币单价")}, {QStringLiteral("pjbz"), QStringLiteral("备注")},
    };
    // Each text box keeps the width of what it holds: a part name, a code
    // or an initials string.
    for (const char *n : {"pjbm", "tycx", "gg", "ycbm", "hhm", "pjmc_jm", "pjmc_wbjm", "pjbz"})
        KeepWidthFor(m_boxes.value(QLatin1String(n)), BoxSample::shortCode);
    KeepWidthFor(pjmc, BoxSample::partName);
    // Six fields to a row, two grid columns each. Field 10 (ck), for example, lands in row 1 with
    // its caption in column 8 and its box in column 9; the 24 fields fill four rows.
    for (int i = 0; i < lineFields.size(); ++i) {
        lineBox->addWidget(label(lineFields[i].second + QStringLiteral(":")), i / 6, (i % 6) * 2);
        lineBox->addWidget(m_boxes.value(lineFields[i].first), i / 6, (i % 6) * 2 + 1);
    }
    root->addLayout(lineBox);

    GridEh_cxkc = new ListGrid(QStringLiteral("GridEh_cxkc"), this);
    // pickPart() also reads dw, pjfl, tycx, gg, ycbm, hhm, the limits, the remaining prices and bz
    // from the current row. The query must deliver those although no column shows them.
    GridEh_cxkc->setColumns({
        GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
        GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
        GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
        GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#.##")),
        GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价")),
        GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价")),
        GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位")),
        GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")),
    });
    GridEh_cxkc->setStyleSheet(QStringLiteral("QHeaderView::section { color: white; background-color: #004e98; }"));
    GridEh_cxkc->setFixedHeight(200);
    GridEh_cxkc->hide();
    root->addWidget(GridEh_cxkc);
    // A pick through the popup passes false, an activated row passes true. The difference shows
    // only in which warehouse pickPart() fills in.
    addPopup(GridEh_cxkc, {pjbm, pjmc}, [this] { pickPart(false); }, true);

    // textEdited fires for the user's typing but not for setText() or clear(), so filling the
    // boxes from a picked part or emptying them does not start another search.
    connect(pjbm, &QLineEdit::textEdited, this, [this] { RunAction([this] { searchParts(pjbm); }); });
    connect(pjmc, &QLineEdit::textEdited, this, [this] { RunAction([this] { searchParts(pjmc); }); });
    // textChanged, unlike textEdited, also fires when the program sets the name, so both initials
    // boxes follow a picked part too. Initials corrected by hand are lost as soon as the name
    // changes again.
    connect(pjmc, &QLineEdit::textChanged, this, [this](const QString &t) {
        static_cast<QLineEdit *>(m_boxes.value(QStringLiteral("pjmc_jm")))->setText(PinyinInitials(t));
        static_cast<QLineEdit *>(m_boxes.value(QStringLiteral("pjmc_wbjm")))->setText(WubiInitials(t));
    });
    connect(GridEh_cxkc, &ListGrid::rowActivated, this, [this] { pickPart(true); });
    // Limited to typing for the same reason as the search: a price filled in by pickPart() must
    // not replace the part's own sales prices with calculated ones.
    connect(static_cast<QLineEdit *>(m_boxes.value(QStringLiteral("jhdj"))), &QLineEdit::textEdited, this,
            [this] { priceChanged(); });
}

// Builds the source list of a return and registers it through addList(). It stays without rows
// until showReceived() opens it with a query. m_received being null is how other methods recognise
// a screen without this list.
void PurchaseEntryScreen::buildReceivedList(QVBoxLayout *root)
{
    m_received = new ListGrid(QStringLiteral("GridEh_rkd"), this);
    m_received->setColumns({
        GridColumn::text(QStringLiteral("ywrq"), QStringLiteral("业务日期"), 90),
        GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("业务单号"), 130),
        GridColumn::text(QStringLiteral("gysmc"), QStringLiteral("供应商名称"), 140),
        GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
        GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
        GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
        GridColumn::number(QStringLiteral("sl_yt"), QStringLiteral("己退数"), QStringLiteral("#.##")).colored(QColor(128, 0, 0), true),
        GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("#.##")).colored(Qt::red, true),
        GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价")).colored(Qt::blue, true),
        GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
        GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")),
        GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位")),
        GridColumn::text(QStringLiteral("pjbz"), QStringLiteral("备注")),
    });
    root->addWidget(m_received, 1);
    addList(m_received);
    // Its context menu: refresh reopens the list at the same row; a list
    // not yet queried stays as it is.
    auto *refresh = new QAction(QStringLiteral("- 刷新           Ctrl+F"), m_received);
    refresh->setObjectName(QStringLiteral("N_refresh"));
    refresh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Ctrl+F works only while the list itself has the focus, not from the boxes around it.
    refresh->setShortcutContext(Qt::WidgetShortcut);
    m_received->addAction(refresh);
    m_received->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(refresh, &QAction::triggered, this, [this] {
        if (m_received->hasRows())
            RunAction([this] { m_received->reload(); });
    });
    connect(m_received, &ListGrid::rowActivated, this, [this] { RunAction([this] { chooseReceived(); }); });
}

// Creates a button for every entry of the family, hidden ones included, because a hidden button
// can still be the target of a key and carries the right that gates it. Hidden buttons get no
// place in the button row.
void PurchaseEntryScreen::buildButtons(QGridLayout *head, QVBoxLayout *root)
{
    auto *row = new QHBoxLayout;
    for (const PurchaseFamily::Button &b : m_family.buttons) {
        QPushButton *w = MakeButton(this, b.name, b.caption);
        if (!b.hint.isEmpty())
            w->setToolTip(b.hint);
        w->setVisible(b.shown);
        // Keyed by action, so a family may list an action once; a second button for it would
        // displace the first here, and gate() would no longer reach that one.
        m_buttons.insert(int(b.action), w);
        // Keys: each runs its button, and only while the button is enabled
        // and shown. A key the family gives without a button (voiding on the
        // return) runs its hidden button, still gated by its right.
        if (!b.key.isEmpty() && b.shown)
            addKey(b.key, w);
        else if (!b.key.isEmpty())
            addKey(b.key, [w] {
                if (w->isEnabled())
                    w->click();
            });
        if (b.action == PurchaseFamily::Action::AddSupplier)
            head->addWidget(w, 0, 2);
        else if (b.shown)
            row->addWidget(w);
        const PurchaseFamily::Action a = b.action;
        // Clearing only touches boxes. The other actions can raise DbError, for instance when
        // another workstation has approved the document, and so are run inside RunAction.
        if (a == PurchaseFamily::Action::ClearLine)
            connect(w, &QPushButton::clicked, this, [this] { clearLineBoxes(); });
        else if (a != PurchaseFamily::Action::Print) // the hidden print button does nothing
            connect(w, &QPushButton::clicked, this, [this, a] { RunAction([this, a] { run(a); }); });
    }
    root->addLayout(row);
    // gate() and recall() use the Recall button without a null check, so each family has to list
    // one, whether shown or not.
    m_recall = button(PurchaseFamily::Action::Recall);
}

void PurchaseEntryScreen::buildKeys()
{
    // The family's keys tell the keypad's keys apart.
    setKeypadKeysApart(true);
    // The target is worked out when the key is pressed, not now. The cast is needed because
    // QLineEdit* and ListGrid* have no common type of their own for the conditional.
    setPageUp([this]() -> QWidget * { return typed() ? static_cast<QWidget *>(pjbm) : m_received; });
    if (m_received) {
        // The numeric-pad 0 in the source list queries it; Enter chooses a row.
        setKeypadZero(m_received, button(PurchaseFamily::Action::QueryReceived));
        addListKey({m_received}, Qt::Key_Return, [this] {
            RunAction([this] { chooseReceived(); });
            return true;
        });
    }
    if (typed())
        addListKey({pjmc}, Qt::Key_Return, [this] {
            // Enter opens the part picker only from an empty name box and only when the family
            // names a picker mode. Otherwise false is returned, so the key is not claimed here.
            if (!pjmc->text().isEmpty() || m_family.pickerMode.isEmpty())
                return false;
            TForm_jhgl_rkd_pjcx::openFor(m_family.pickerMode, this, this);
            return true;
        });
}

// Runs inside RunAction, so the methods below may let a DbError escape. There is no default
// branch, which lets the compiler point out an action added to the enum but not handled here.
void PurchaseEntryScreen::run(PurchaseFamily::Action action)
{
    using A = PurchaseFamily::Action;
    switch (action) {
    case A::AddLine: addLine(); break;
    case A::Settle: settle(); break;
    case A::NewDocument: newDocument(); break;
    case A::Park: park(); break;
    case A::Void: voidDocument(); break;
    case A::EditLine: editLine(); break;
    case A::DeleteLine: deleteLine(); break;
    case A::Recall: recall(); break;
    case A::Export: exportLines(); break;
    case A::SupplierArchive: supplierArchive(); break;
    case A::ValueLists: valueLists(); break;
    case A::PartHistory: history(); break;
    case A::ReceiptHistory: receiptHistory(); break;
    case A::QueryReceived: queryReceived(); break;
    case A::AddSupplier: addSupplier(); break;
    case A::ClearLine: clearLineBoxes(); break;
    case A::Print: break;
    }
}

// Rights come first and companions second, so a granted right cannot leave a button enabled whose
// function is not installed. Buttons without a rights code are not gated by right.
void PurchaseEntryScreen::gate()
{
    using A = PurchaseFamily::Action;
    const PurchaseCompanions &c = PurchaseCompanions::installed();
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const QString code = m_family.codeOf(A(it.key()));
        if (!code.isEmpty())
            GateButton(it.value(), code);
    }
    // Companions not installed leave their buttons disabled.
    if (!c.recall)
        button(A::Recall)->setEnabled(false);
    if (QPushButton *b = button(A::PartHistory); b && !c.partHistory)
        b->setEnabled(false);
}

// The empty mode on a return fits its lack of part boxes. On the typed screens, clearLineBoxes()
// reads the same parameter: "B" starts in the code box, anything else in the name box.
QString PurchaseEntryScreen::firstBoxMode() const { return typed() ? SystemParameters().rkmrjdsz : QString(); }

// Passes false so that refilling the lists in the middle of a document does not ask for the
// defaults to be selected again.
void PurchaseEntryScreen::refreshValueLists() { loadLists(false); }

// The first name of each pair must be a combo already registered in m_boxes, the second is the
// kind of value list it is filled from. The kinds are narrow literals decoded as UTF-8, so the
// source file has to stay in that encoding.
void PurchaseEntryScreen::loadLists(bool selectDefaults)
{
    const QList<QPair<const char *, const char *>> lists =
        typed() ? QList<QPair<const char *, const char *>>{{"cx", "车型"}, {"cd", "产地"}, {"dw", "单位"}, {"pjfl", "配件分类"}, {"hw", "货位"}}
                : QList<QPair<const char *, const char *>>{{"ysfs", "运输方式"}, {"bzfs", "包装方式"}, {"thyy", "退货原因"}};
    for (const auto &l : lists)
        FillComboFromTable(static_cast<QComboBox *>(m_boxes.value(QString::fromLatin1(l.first))),
                           ComboSource::valueList(QString::fromUtf8(l.second)));
    fillPaymentLists(selectDefaults);
    // ck is created only with the typed line boxes; a return skips it.
    if (ck)
        fillFlaggedList(ck, QStringLiteral("仓库"), true, selectDefaults);
}

// Each of the five other prices becomes the purchase price times its ratio from the parameters:
// with bl_xsdj at 1.3, a jhdj of 10 gives an xsdj of 13. It runs on every keystroke and overwrites
// prices entered by hand, so those have to be typed after the purchase price.
void PurchaseEntryScreen::priceChanged()
{
    const Decimal price = static_cast<CurrencyEdit *>(m_boxes.value(QStringLiteral("jhdj")))->valueOrZero();
    const SystemParametersData &p = SystemParameters();
    const QList<QPair<const char *, Decimal>> ratios = {
        {"xsdj", p.bl_xsdj}, {"ycdj", p.bl_ycdj}, {"pfdj", p.bl_pfdj}, {"dbdj", p.bl_dbdj}, {"wbdj", p.bl_wbdj}};
    for (const auto &r : ratios)
        static_cast<CurrencyEdit *>(m_boxes.value(QString::fromLatin1(r.first)))->setValue(price * r.second);
}

// Built afresh from the session's number at each call. Code that still needs the old document
// after a number change must keep a copy, as loadDocument() does.
PurchaseDocumentRef PurchaseEntryScreen::ref() const { return PurchaseDocumentRef::current(m_session.number()); }

// A snapshot of the head boxes. The member pointers tell the shared writeHead() which fields of
// this struct take the supplier's name, its two initials and its code.
PurchaseHead PurchaseEntryScreen::head() const
{
    PurchaseHead h;
    writeHead(h, &PurchaseHead::gysmc, &PurchaseHead::gysmc_jm, &PurchaseHead::gysmc_wbjm, &PurchaseHead::gysdm);
    if (!typed()) {
        h.withReturnFields = true;
        h.thyy = thyy->currentText();
        h.ysfs = ysfs->currentText();
        h.bzfs = bzfs->currentText();
    }
    return h;
}

// Valid only on the typed screens, where the boxes exist; a name missing from m_boxes would be
// used as a null pointer. Amounts come through valueOrZero(), so an empty price counts as 0 and
// nothing is reported from here.
PurchaseLine PurchaseEntryScreen::line() const
{
    auto text = [this](const char *n) {
        QWidget *w = m_boxes.value(QString::fromLatin1(n));
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentText().trimmed();
        return static_cast<QLineEdit *>(w)->text().trimmed();
    };
    auto num = [this](const char *n) { return static_cast<CurrencyEdit *>(m_boxes.value(QString::fromLatin1(n)))->valueOrZero(); };
    PurchaseLine l;
    l.pjbm = text("pjbm");
    l.pjmc = text("pjmc");
    l.pjmc_jm = text("pjmc_jm");
    l.pjmc_wbjm = text("pjmc_wbjm");
    l.cx = text("cx");
    // The model's initials have no box of their own and are derived at this point.
    l.cx_jm = PinyinInitials(l.cx);
    l.tycx = text("tycx");
    l.cd = text("cd");
    l.dw = text("dw");
    l.pjfl = text("pjfl");
    l.gg = text("gg");
    l.ycbm = text("ycbm");
    l.hhm = text("hhm");
    l.ck = text("ck");
    l.hw = text("hw");
    l.pjbz = text("pjbz");
    // An empty limit takes the same defaults as PurchaseLine, 50 and 1. A typed 0 is not empty and
    // stays 0.
    l.kcsx = text("kcsx").isEmpty() ? Decimal(50) : Decimal::fromString(text("kcsx"));
    l.kcxx = text("kcxx").isEmpty() ? Decimal(1) : Decimal::fromString(text("kcxx"));
    l.sl = num("sl");
    l.jhdj = num("jhdj");
    l.xsdj = num("xsdj");
    l.ycdj = num("ycdj");
    l.pfdj = num("pfdj");
    l.dbdj = num("dbdj");
    l.wbdj = num("wbdj");
    return l;
}

// Reloads when lines are shown, otherwise opens the query for the session's present number. A
// caller that has changed the document must close the grid first, or the reload would repeat the
// previous number's query.
void PurchaseEntryScreen::reloadLines()
{
    if (hasLines())
        m_lines->reload();
    else
        m_lines->open(PurchaseHistoryOps::documentLines(LoginContext().ShopCode, m_session.number()));
    Decimal sum;
    for (int r = 0; r < m_lines->rowCount(); ++r)
        sum += m_lines->listModel()->dec(r, QStringLiteral("jhje"));
    // Added up from the rows just read and later handed to printRequest(), so each change to the
    // lines has to pass through here to keep the printed total right.
    m_sumJe = sum;
}

// Does nothing on a return, so callers need not ask which kind of screen they are on. ck is left
// out on purpose of the loops: the warehouse stays for the next line.
void PurchaseEntryScreen::clearLineBoxes()
{
    if (!typed())
        return;
    for (const char *n : {"pjbm", "pjmc", "tycx", "gg", "ycbm", "hhm", "pjmc_jm", "pjmc_wbjm", "pjbz", "kcsx", "kcxx"})
        static_cast<QLineEdit *>(m_boxes.value(QString::fromLatin1(n)))->clear();
    // Empties the text only; the entries of the drop-down list remain.
    for (const char *n : kListBoxes)
        static_cast<QComboBox *>(m_boxes.value(QString::fromLatin1(n)))->setEditText(QString());
    for (const char *n : kAmounts)
        static_cast<QLineEdit *>(m_boxes.value(QString::fromLatin1(n)))->clear();
    GridEh_cxkc->hide();
    if (SystemParameters().rkmrjdsz == QLatin1String("B"))
        pjbm->setFocus();
    else
        pjmc->setFocus();
}

// Checks before it writes, and the outcome of a refusal depends on the stage: up to checkLine()
// the user gets a message and keeps the input, while a failure during the write closes the screen.
void PurchaseEntryScreen::addLine()
{
    const QList<QPair<const char *, QString>> amounts = {
        {"sl", QStringLiteral("数量")},         {"jhdj", QStringLiteral("进货单价")}, {"xsdj", QStringLiteral("销售单价")},
        {"ycdj", QStringLiteral("原厂单价")}, {"pfdj", QStringLiteral("批发单价")}, {"dbdj", QStringLiteral("调拨单价")},
        {"wbdj", QStringLiteral("外币单价")}};
    // Only receives the parsed value and is then dropped; line() reads the boxes again. The loop
    // is there because line() would take the amounts without any message, and it ends at the first
    // box refused.
    Decimal typed;
    for (const auto &[name, caption] : amounts)
        if (!ReadAmountOrRefuse(static_cast<CurrencyEdit *>(m_boxes.value(QString::fromLatin1(name))), caption, typed))
            return;
    const PurchaseLine l = line();
    if (l.pjmc.isEmpty()) {
        ShowMessageBox(QStringLiteral("[配件名称]不能为空!"));
        pjmc->setFocus();
        return;
    }
    if (l.ck.isEmpty()) {
        ShowMessageBox(QStringLiteral("[仓库]不能为空!"));
        ck->setFocus();
        return;
    }
    // The write checks the line as well, but a refusal there would end in the catch below that
    // closes the screen. Asking beforehand leaves the boxes filled for correction.
    try {
        PurchaseDocumentOps::checkLine(l);
    } catch (const DbError &e) {
        ShowMessageBox(e.text());
        return;
    }
    // Thrown outside the try blocks, so it reaches RunAction and the screen is not closed.
    if (!m_session.hasNumber())
        throw DbError(QStringLiteral("没有业务单号,不能保存配件!"));
    try {
        PurchaseDocumentOps::addLine(ref(), head(), l, true, PurchasePostingRules::fromParameters().rule);
    } catch (const DbError &e) {
        // The save-failed message, then the screen closes; what was written stays.
        ShowMessageBox(QStringLiteral("0"));
        ShowMessageBox(e.text(), QStringLiteral("3"));
        close();
        return;
    }
    reloadLines();
    clearLineBoxes();
}

// Without lines headComplete() is not even asked, so an empty document cannot bring up its
// complaints about the head.
void PurchaseEntryScreen::settle()
{
    if (hasLines() && headComplete())
        openSettlement();
}

// Saving turns a reserved head into a parked one and leaves one awaiting approval as it is. If the
// save is refused the DbError skips the success message.
void PurchaseEntryScreen::park()
{
    if (!hasLines())
        return;
    PurchaseDocumentOps::saveHead(ref(), head(), nowTime());
    ShowMessageBox(QStringLiteral("业务单据【") + m_session.number() + QStringLiteral("】暂存成功!"));
}

// The save stands before the number change: when it raises, the screen still shows the unsaved
// document under its own number.
void PurchaseEntryScreen::newDocument()
{
    if (!hasLines() || !confirmPark())
        return;
    PurchaseDocumentOps::saveHead(ref(), head(), nowTime());
    startNewDocument();
    clearLineBoxes();
}

void PurchaseEntryScreen::releaseLock() { m_session.release(); }

// On the typed screens the focus set here is provisional, as callers that go on to
// clearLineBoxes() have it moved to the box the parameters prefer.
void PurchaseEntryScreen::startNewDocument()
{
    startNewHead();
    m_sumJe = Decimal();
    if (typed())
        pjbm->setFocus();
    else
        gysmc->setFocus();
}

// Reads the stored head before anything on the screen changes, so an unknown or already settled
// number raises an error and leaves the current document as it was. Returns false, also without
// touching the boxes, when the number could not be taken over.
bool PurchaseEntryScreen::loadDocument(const QString &number)
{
    const QString shop = LoginContext().ShopCode;
    const std::optional<PurchaseHead> stored = PurchaseDocumentOps::openHead(shop, number);
    if (!stored)
        throw DbError(PurchaseDocumentOps::missingText(number));
    const PurchaseHead &h = *stored;
    // Both are copies made before the takeover, because ref() and head() read the live session and
    // boxes. The callback uses them to close the document that was on screen, and skips that when
    // there was no number.
    const PurchaseDocumentRef shown = ref();
    const PurchaseHead shownHead = head();
    if (!takeOverNumber(number, h.gysmc, [&] {
            if (!shown.number.isEmpty())
                PurchaseDocumentOps::closeDocument(shown, shownHead, nowTime());
        }))
        return false;
    showParty(h, &PurchaseHead::gysmc, &PurchaseHead::gysmc_jm, &PurchaseHead::gysmc_wbjm, &PurchaseHead::gysdm);
    // findText() gives -1 for a name that is not in the list, which leaves the box without a
    // selection; takeOrder() handles that case with selectFlagged().
    fkfs->setCurrentIndex(fkfs->findText(h.fkfs));
    fplx->setCurrentIndex(fplx->findText(h.fplx));
    // Called directly because setting a combo to the index it already has emits no change signal,
    // and the fields that depend on the choice would not be brought up to date.
    invoiceTypeChanged();
    paymentMethodChanged();
    ywy->setEditText(h.ywy);
    bz->setText(h.bz);
    ywrq->setDate(QDate::fromString(h.ywrq, QStringLiteral("yyyy-MM-dd")));
    if (!typed()) {
        // The stored names, as they were saved.
        thyy->setEditText(h.thyy);
        ysfs->setEditText(h.ysfs);
        bzfs->setEditText(h.bzfs);
        GridEh_gys->hide();
    }
    // Drops the former document's query so that reloadLines() opens one for the number just taken
    // over.
    m_lines->close();
    reloadLines();
    // The caption doubles as state: recall() compares the button's text to decide whether a click
    // brings in a document or cancels the one brought in.
    setRecallCaption(QStringLiteral("取消转入"));
    return true;
}

// Fills the head boxes of the current document from an order and keeps the document's own number.
// Nothing is saved here, and linesImported() then shows the lines stored under that number.
void PurchaseEntryScreen::takeOrder(const OrderHeadValues &o)
{
    showParty(o, &OrderHeadValues::gysmc, &OrderHeadValues::gysmc_jm, &OrderHeadValues::gysmc_wbjm, &OrderHeadValues::gysdm);
    // An invoice type or payment method no longer in the lists is shown as
    // stored, with the order's flags.
    selectFlagged(fkfs, o.fkfs, o.fkfs_bs);
    selectFlagged(fplx, o.fplx, o.taxRate.toString());
    invoiceTypeChanged();
    paymentMethodChanged();
    ywy->setEditText(o.ywy);
    bz->setText(o.bz);
    linesImported();
}

// Expects the lines to be in the database already; it only closes the old view, reads them again
// and switches the recall button to cancelling.
void PurchaseEntryScreen::linesImported()
{
    m_lines->close();
    reloadLines();
    GridEh_gys->hide();
    setRecallCaption(QStringLiteral("取消转入"));
}

// Takes the settled number before startNewDocument() replaces it in the session.
void PurchaseEntryScreen::afterSettlement()
{
    // The sign that it worked: the caption names the document just settled
    // while the screen shows the next number.
    const QString settled = m_session.number();
    // The plain title is remembered once. Without that, a second settlement would append its
    // notice to the first one's instead of replacing it.
    if (!property("baseTitle").isValid())
        setProperty("baseTitle", windowTitle());
    setWindowTitle(property("baseTitle").toString() + QStringLiteral("  —  上一单【") + settled + QStringLiteral("】开单成功"));
    RunAction([this] {
        startNewDocument();
        clearLineBoxes();
        if (m_received)
            m_received->close();
    });
}

// The focus goes to the list so that Enter can choose a row straight away.
void PurchaseEntryScreen::showReceived(const ListSource &source)
{
    m_received->open(source);
    m_received->setFocus();
}

// Returns the focus to the source list so the next received line can be chosen without the mouse.
void PurchaseEntryScreen::returnLineSaved()
{
    reloadLines();
    if (m_received)
        m_received->setFocus();
}

// A name made up of blanks counts as missing, since the text is trimmed before the test.
void PurchaseEntryScreen::queryReceived()
{
    if (gysmc->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("必须先填写要退货的[供应商名称]才能查询!"));
        gysmc->setFocus();
        return;
    }
    openReceivedQuery();
}

// Shared by row activation and the Enter key; with no list or no rows it does nothing, so neither
// caller has to check.
void PurchaseEntryScreen::chooseReceived()
{
    if (m_received && m_received->hasRows())
        openReturnLine();
}

// Sets the kind to the goods receipt's prefix whatever family the screen itself belongs to.
void PurchaseEntryScreen::receiptHistory()
{
    TForm_jhgl_rklscx history(this);
    history.setDocumentKind(PurchaseFamily::receipt().prefix);
    history.showLinesPage();
    Seams::execModal(&history);
}

// The document is voided before a new number is taken. If the operation is refused, the error
// leaves the old document on the screen.
void PurchaseEntryScreen::voidDocument()
{
    if (!hasLines() || !confirmVoid())
        return;
    PurchaseDocumentOps::voidDocument(ref(), m_family);
    startNewDocument();
    clearLineBoxes();
}

void PurchaseEntryScreen::editLine()
{
    if (hasLines())
        openLineEditor();
}

void PurchaseEntryScreen::openLineEditor()
{
    TForm_jcda_qckcda_edit dialog(this);
    dialog.open(TForm_jcda_qckcda_edit::modeOf(m_family.lineDialogMode), m_lines->value(QStringLiteral("id")).toLongLong(),
                this);
    Seams::execModal(&dialog);
}

// An edited line may change the document's total, so the head is saved again to bring zjje into
// step. No time is passed, which leaves ywsj untouched.
void PurchaseEntryScreen::stockLineSaved(qint64)
{
    RunAction([this] {
        reloadLines();
        PurchaseDocumentOps::saveHead(ref(), head());
    });
}

void PurchaseEntryScreen::deleteLine()
{
    if (!hasLines())
        return;
    if (!ShowMessageBox(QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("2")))
        return;
    PurchaseDocumentOps::deleteLine(ref(), m_lines->value(QStringLiteral("id")).toLongLong(),
                                    m_lines->text(QStringLiteral("pjmc")));
    reloadLines();
}

// Decides by the button's caption, so the text compared here must stay identical to the one the
// button carries before a transfer. After loadDocument() or linesImported() the caption differs,
// and the click starts a new document instead.
void PurchaseEntryScreen::recall()
{
    if (button(PurchaseFamily::Action::Recall)->text() == QStringLiteral("旧单转入")) {
        if (PurchaseCompanions::installed().recall)
            PurchaseCompanions::installed().recall(this, m_family);
        return;
    }
    startNewDocument();
    // The transfer in also empties the part-entry boxes.
    if (m_family.prefix == PurchaseFamily::transferIn().prefix)
        clearLineBoxes();
}

void PurchaseEntryScreen::supplierArchive()
{
    TForm_khgl_gysda archive(this);
    Seams::execModal(&archive);
}

void PurchaseEntryScreen::valueLists()
{
    openValueLists(m_family.valueListKind);
}

// A grid that was never opened still allows the history, asked for with the supplier alone; a grid
// that is open but empty does not. With lines present, the current row supplies code, name, model,
// origin and warehouse.
void PurchaseEntryScreen::history()
{
    if (!PurchaseCompanions::installed().partHistory || (m_lines->isOpen() && m_lines->isEmpty()))
        return;
    PartHistoryRequest r;
    if (hasLines()) {
        r.partCode = m_lines->text(QStringLiteral("pjbm"));
        r.partName = m_lines->text(QStringLiteral("pjmc"));
        r.model = m_lines->text(QStringLiteral("cx"));
        r.origin = m_lines->text(QStringLiteral("cd"));
        r.warehouse = m_lines->text(QStringLiteral("ck"));
    }
    r.supplier = gysmc->text();
    PurchaseCompanions::installed().partHistory(this, r);
}

// "RD" and "DH" have openers of their own; any other supplier kind is treated as a goods receipt.
void PurchaseEntryScreen::addSupplier()
{
    using Opener = TForm_khgl_gysda_add::Opener;
    const Opener opener = m_family.supplierKind == QLatin1String("RD")   ? Opener::TransferIn
                        : m_family.supplierKind == QLatin1String("DH") ? Opener::PurchaseOrder
                                                                       : Opener::GoodsReceipt;
    TForm_khgl_gysda_add dialog(this);
    dialog.setOpener(opener, this); // a saved supplier comes back through receiveSupplier
    Seams::execModal(&dialog);
}

// m_pick keeps the whole pick, because the box on the screen holds only the supplier's name.
void PurchaseEntryScreen::takeSupplier(const PartyPick &s)
{
    m_pick = s;
    WritePartyIntoScreen(this, QStringLiteral("gysmc"), QStringLiteral("GridEh_gys"), s);
    gysmc->setFocus();
}

void PurchaseEntryScreen::pickParty()
{
    if (!GridEh_gys->isOpen() || GridEh_gys->isEmpty())
        return;
    takeSupplier(PartyPickFromGrid(GridEh_gys));
}

// Runs on each keystroke. The box that was typed in decides whether the code or the name is
// searched. The source is read from the parameters each time and kept in m_partsFromCatalogue,
// since pickPart() must know where the shown rows came from.
void PurchaseEntryScreen::searchParts(QLineEdit *from)
{
    const QString typed = from->text().trimmed();
    if (typed.isEmpty()) {
        GridEh_cxkc->hide();
        return;
    }
    m_partsFromCatalogue = SystemParameters().rk_kcsxsz == QLatin1String("SX");
    GridEh_cxkc->open(PurchaseLists::partMatches(typed, from == pjbm, m_partsFromCatalogue));
    GridEh_cxkc->setVisible(!GridEh_cxkc->isEmpty());
}

// Copies the current match row into the line boxes. The quantity is left out, because the grid's
// sl belongs to the matched row and not to this purchase, and the focus ends there for the user to
// enter it.
void PurchaseEntryScreen::pickPart(bool byDoubleClick)
{
    if (!GridEh_cxkc->isOpen() || GridEh_cxkc->isEmpty())
        return;
    for (const char *n : {"cx", "cd", "dw", "pjfl", "hw"})
        static_cast<QComboBox *>(m_boxes.value(QString::fromLatin1(n)))->setEditText(GridEh_cxkc->text(QString::fromLatin1(n)));
    for (const char *n : {"tycx", "gg", "ycbm", "hhm"})
        static_cast<QLineEdit *>(m_boxes.value(QString::fromLatin1(n)))->setText(GridEh_cxkc->text(QString::fromLatin1(n)));
    // A stored limit such as 50.00 is written as 50, in keeping with the digits these boxes
    // accept.
    for (const char *n : {"kcsx", "kcxx"})
        static_cast<QLineEdit *>(m_boxes.value(QString::fromLatin1(n)))
            ->setText(QString::number(GridEh_cxkc->dec(QString::fromLatin1(n)).wholePart()));
    for (const char *n : {"jhdj", "xsdj", "ycdj", "pfdj", "dbdj", "wbdj"})
        static_cast<CurrencyEdit *>(m_boxes.value(QString::fromLatin1(n)))->setValue(GridEh_cxkc->dec(QString::fromLatin1(n)));
    // The remark is the one field whose names differ: column bz of the match goes into box pjbz.
    static_cast<QLineEdit *>(m_boxes.value(QStringLiteral("pjbz")))->setText(GridEh_cxkc->text(QStringLiteral("bz")));
    if (byDoubleClick && m_partsFromCatalogue)
        fillFlaggedList(ck, QStringLiteral("仓库"), true, true); // the default warehouse instead of the catalogue's
    else
        ck->setEditText(GridEh_cxkc->text(QStringLiteral("ck")));
    pjbm->setText(GridEh_cxkc->text(QStringLiteral("pjbm")));
    pjmc->setText(GridEh_cxkc->text(QStringLiteral("pjmc")));
    GridEh_cxkc->hide();
    m_boxes.value(QStringLiteral("sl"))->setFocus();
}

QLineEdit *PurchaseEntryScreen::partNameEdit() { return pjmc; }

// The match grid exists only on the typed screens, hence the test for null.
void PurchaseEntryScreen::hideStockMatchGrid()
{
    if (GridEh_cxkc)
        GridEh_cxkc->hide();
}

// Combines the head boxes as they stand now with the total from the last reloadLines(). Freight
// and write-off come from the caller because the head does not hold them, and the time is that of
// the request, not the stored ywsj.
PurchasePrintRequest PurchaseEntryScreen::printRequest(const Decimal &freight, const Decimal &writeOff, bool vat) const
{
    const PurchaseHead h = head();
    PurchasePrintRequest r;
    r.shop = LoginContext().ShopCode;
    r.number = m_session.number();
    r.date = h.ywrq;
    r.time = Clock::now().toString(QStringLiteral("hh:mm:ss"));
    r.supplier = h.gysmc;
    r.supplierPhone = h.lxdh;
    r.paymentMethod = h.fkfs;
    r.invoiceType = h.fplx;
    r.salesman = h.ywy;
    r.clerk = h.zdy;
    r.remark = h.bz;
    r.linesTotal = m_sumJe;
    r.freight = freight;
    r.writeOff = writeOff;
    r.vat = vat;
    return r;
}

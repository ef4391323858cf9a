/*
 * Maintains short value lists, one tab per kind, with adding, editing and deleting of entries. The
 * constructor copies kKinds into m_tabs and buildTab() gives each entry its grid, edits and
 * buttons; from then on the handlers work on a KindTab and know the kind only through it. A button
 * click goes through RunAction to addEntry(), editEntry() or deleteEntry(), which check the input,
 * call ValueListOps and read the tab's list again. The lists are first read when the dialog is
 * shown, and closing it may tell the opener to refresh its own lists.
 */
#include "masterdata/TForm_jcda_jbxxsz.h"

#include "masterdata/ArchiveLists.h"
#include "masterdata/ChosenRow.h"
#include "masterdata/ValueListConsumer.h"
#include "masterdata/ValueListOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Keys the flag and mark edits accept: digits and Backspace; the rate edit
// also "." and "-" while its text holds no ".". Keys that type nothing
// (arrows, Enter, Tab, Esc) pass.
class KeyFilter : public QObject {
public:
    enum class Mode { Digits, Rate };
    // The filter is a child of the edit it watches, so it is deleted with it and callers need not
    // keep the pointer.
    KeyFilter(QLineEdit *edit, Mode mode) : QObject(edit), m_mode(mode) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QString t = key->text();
        if (t.isEmpty() || key->key() == Qt::Key_Backspace)
            return false;
        // Shortcuts such as Ctrl+V pass, and pasted text never comes through here as single keys.
        // The filter is therefore only a typing aid; checkMarkedInput() decides what may be
        // stored.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (t.size() != 1 || !t.at(0).isPrint())
            return false;
        const QChar c = t.at(0);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return false;
        // The test looks at the text before the key is applied: with "1" in the edit a "." passes
        // and gives "1.", after which a further "." or "-" is swallowed. Position is not looked
        // at, so "1-" can be typed as well.
        if (m_mode == Mode::Rate && (c == QLatin1Char('.') || c == QLatin1Char('-'))) {
            const auto *edit = static_cast<QLineEdit *>(watched);
            if (!edit->text().contains(QLatin1Char('.')))
                return false;
        }
        return true; // swallowed
    }

private:
    Mode m_mode;
};

struct KindDef {
    const char *kind;
    const char *key;
    int page;
};

// The order of the rows is the order of the tabs within a page. The last value indexes
// m_tabWidgets and must be 0, 1 or 2. The key becomes part of object names and the name of the
// name edit, so it must be unique; kind is both the tab caption and the value handed to
// ValueListOps.
const KindDef kKinds[] = {
    {"车型", "cx", 0},     {"产地", "cd", 0},     {"单位", "dw", 0},         {"付款方式", "fkfs", 0},
    {"发票类型", "fplx", 0}, {"配件分类", "pjfl", 0}, {"仓库", "ck", 0},         {"货位", "hw", 0},
    {"运输方式", "ysfs", 0}, {"包装方式", "bzfs", 0}, {"退货原因", "thyy", 0},   {"部门", "bm", 1},
    {"职务", "zw", 1},     {"员工类别", "yglb", 1}, {"用工性质", "ygxz", 1}, {"岗位状态", "gwzt", 1},
    {"学历", "xl", 1},     {"客户类别", "khlb", 2}, {"区域", "qy", 2},
};

const QString kMarkHint = QStringLiteral("1-默认 0-不默认[只能设置一个默认值]");

void tell(const QString &text)
{
    ShowMessageBox(text);
}

// True when the user answers yes.
bool ask(const QString &text)
{
    return ShowMessageBox(text, MsgIcon::Question, MsgButtons::YesNo);
}

QLineEdit *makeEdit(QWidget *parent, const QString &name, const QString &hint = {})
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (!hint.isEmpty())
        e->setToolTip(hint);
    return e;
}


} // namespace

TForm_jcda_jbxxsz::TForm_jcda_jbxxsz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_jcda_jbxxsz"));
    setWindowTitle(QStringLiteral("基本信息设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Page buttons at the left; each page holds one tab per kind.
    auto *pageButtons = new QVBoxLayout;
    const QStringList pageNames = {QStringLiteral("Btn_pjzd"), QStringLiteral("Btn_ygzd"), QStringLiteral("Btn_khzd")};
    const QStringList pageCaptions = {QStringLiteral("配件字典定义"), QStringLiteral("员工字典定义"), QStringLiteral("客户字典定义")};
    const QStringList tabNames = {QStringLiteral("PageControl_pj"), QStringLiteral("PageControl_yg"), QStringLiteral("PageControl_kh")};
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    for (int p = 0; p < 3; ++p) {
        QPushButton *b = MakeButton(this, pageNames.at(p), pageCaptions.at(p));
        b->setMinimumHeight(48);
        // p is captured by value, so each button keeps its own page number after the loop has
        // moved on.
        connect(b, &QPushButton::clicked, this, [this, p] { showPage(p); });
        pageButtons->addWidget(b);
        auto *tabs = new QTabWidget(m_pages);
        tabs->setObjectName(tabNames.at(p));
        m_tabWidgets << tabs;
        m_pages->addWidget(tabs);
    }
    pageButtons->addStretch(1);

    // The list is filled completely before a tab is built, because buildTab() holds a reference
    // into m_tabs while it works, and appending could move the elements.
    for (const KindDef &d : kKinds) {
        KindTab t;
        t.kind = QString::fromUtf8(d.kind);
        t.key = QString::fromLatin1(d.key);
        t.page = d.page;
        m_tabs << t;
    }
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabWidgets.at(m_tabs.at(i).page)->addTab(buildTab(i), m_tabs.at(i).kind);

    auto *note = new QLabel(QStringLiteral("双击网格记录修改内容"), this);
    note->setObjectName(QStringLiteral("Label_note"));

    auto *right = new QVBoxLayout;
    right->addWidget(m_pages, 1);
    right->addWidget(note);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(pageButtons);
    layout->addLayout(right, 1);
    setFixedSize(720, 460);
}

// Creates the widgets of one kind and stores them in its KindTab. Payment and invoice kinds get a
// flag and a mark edit, the warehouse a mark edit only; for the other kinds both pointers stay
// null, which later code tests or rules out by kind. The page has no parent yet: addTab() in the
// constructor takes it over.
QWidget *TForm_jcda_jbxxsz::buildTab(int index)
{
    KindTab &t = m_tabs[index];
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_") + t.key);

    t.grid = new ListGrid(QStringLiteral("GridEh_") + t.key, page);
    QList<GridColumn> cols{GridColumn::text(QStringLiteral("mc"), t.kind, 200)};
    if (t.kind == ValueListOps::kPayment) {
        cols << GridColumn::text(QStringLiteral("bs"), QStringLiteral("标识"), 80)
             << GridColumn::text(QStringLiteral("mc_mr"), QStringLiteral("是否默认"), 80);
    } else if (t.kind == ValueListOps::kInvoice) {
        cols << GridColumn::text(QStringLiteral("bs"), QStringLiteral("税率(%)"), 80)
             << GridColumn::text(QStringLiteral("mc_mr"), QStringLiteral("是否默认"), 80);
    } else if (t.kind == ValueListOps::kWarehouse) {
        cols << GridColumn::text(QStringLiteral("ck_bs"), QStringLiteral("标识(0-配件库 SBK-三包库 CCK-残次库)"), 240)
             << GridColumn::text(QStringLiteral("mc_mr"), QStringLiteral("是否默认"), 80);
    }
    t.grid->setColumns(cols);
    t.chosen = new ChosenRow(t.grid);

    t.name = makeEdit(page, t.key);
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(t.kind + QStringLiteral(":"), page), 0, 0);
    form->addWidget(t.name, 0, 1);
    // Grid row 0 holds the name. The label uses line and the edit beside it line++, so both share
    // a row: for a payment kind the flag lands on row 1 and the mark on row 2.
    int line = 1;
    if (t.kind == ValueListOps::kPayment) {
        t.flag = makeEdit(page, QStringLiteral("fkfs_bs"), QStringLiteral("1-收款 0-未收款"));
        t.mark = makeEdit(page, QStringLiteral("fkfs_mc_mr"), kMarkHint);
        new KeyFilter(t.flag, KeyFilter::Mode::Digits);
        form->addWidget(new QLabel(QStringLiteral("标    识:"), page), line, 0);
        form->addWidget(t.flag, line++, 1);
        form->addWidget(new QLabel(QStringLiteral("是否默认:"), page), line, 0);
        form->addWidget(t.mark, line++, 1);
    } else if (t.kind == ValueListOps::kInvoice) {
        t.flag = makeEdit(page, QStringLiteral("fplx_bs"));
        t.mark = makeEdit(page, QStringLiteral("fplx_mc_mr"), kMarkHint);
        new KeyFilter(t.flag, KeyFilter::Mode::Rate);
        auto *rate = new QHBoxLayout;
        rate->addWidget(t.flag, 1);
        rate->addWidget(new QLabel(QStringLiteral("%"), page));
        form->addWidget(new QLabel(QStringLiteral("税    率:"), page), line, 0);
        form->addLayout(rate, line++, 1);
        form->addWidget(new QLabel(QStringLiteral("是否默认:"), page), line, 0);
        form->addWidget(t.mark, line++, 1);
    } else if (t.kind == ValueListOps::kWarehouse) {
        t.mark = makeEdit(page, QStringLiteral("ck_mc_mr"), kMarkHint);
        form->addWidget(new QLabel(QStringLiteral("默认:"), page), line, 0);
        form->addWidget(t.mark, line++, 1);
    }
    if (t.mark)
        new KeyFilter(t.mark, KeyFilter::Mode::Digits);

    QPushButton *save = MakeButton(page, QStringLiteral("Btn_save_") + t.key, QStringLiteral("保存[&S]"));
    QPushButton *edit = MakeButton(page, QStringLiteral("Btn_edit_") + t.key, QStringLiteral("修改[&X]"));
    QPushButton *del = MakeButton(page, QStringLiteral("Btn_del_") + t.key, QStringLiteral("删除[&D]"));
    // Looks the tab up by index at each click instead of keeping a reference. The explicit return
    // type matters: without it the lambda would return a copy of the KindTab.
    auto tabOf = [this, index]() -> KindTab & { return m_tabs[index]; };
    connect(save, &QPushButton::clicked, this, [this, tabOf] { RunAction([&] { addEntry(tabOf()); }); });
    connect(edit, &QPushButton::clicked, this, [this, tabOf] { RunAction([&] { editEntry(tabOf()); }); });
    connect(del, &QPushButton::clicked, this, [this, tabOf] { RunAction([&] { deleteEntry(tabOf()); }); });
    connect(t.grid, &ListGrid::rowActivated, this, [this, tabOf](int row) { fillFromRow(tabOf(), row); });

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(edit);
    buttons->addWidget(del);
    buttons->addStretch(1);
    auto *side = new QVBoxLayout;
    side->addLayout(form);
    side->addLayout(buttons);
    side->addStretch(1);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(t.grid, 1);
    layout->addLayout(side);
    return page;
}

// The opener is kept as a plain pointer and used in finish(), so it must still exist when the
// dialog closes.
void TForm_jcda_jbxxsz::setOpenMode(const QString &openMode, ValueListConsumer *opener)
{
    m_openMode = openMode;
    m_opener = opener;
}

void TForm_jcda_jbxxsz::showPage(int page)
{
    if (page < 0 || page >= m_tabWidgets.size())
        return;
    m_pages->setCurrentIndex(page);
    m_tabWidgets.at(page)->setCurrentIndex(0);
}

void TForm_jcda_jbxxsz::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_loaded) {
        // Set before reading, so a read that fails is not repeated at the next show; loadLists()
        // can still be called directly.
        m_loaded = true;
        RunAction([this] { loadLists(); });
    }
    // Shown again: the parts page at its first tab.
    showPage(0);
}

void TForm_jcda_jbxxsz::loadLists()
{
    for (KindTab &t : m_tabs)
        reload(t);
}

// The query is handed to t.chosen to run instead of being run here, and the lambda takes copies of
// the grid pointer and the kind, so it does not depend on t.
void TForm_jcda_jbxxsz::reload(KindTab &t)
{
    const QString kind = t.kind;
    ListGrid *grid = t.grid;
    t.chosen->load([grid, kind] { RefreshQuery(grid, ArchiveLists::valueList(kind)); });
}

// Copies a row into the edits for changing. The flag and mark are filled only where the kind has
// such edits; a warehouse row therefore shows its name and mark, while its ck_bs stays visible in
// the grid alone.
void TForm_jcda_jbxxsz::fillFromRow(KindTab &t, int row)
{
    if (row < 0 || row >= t.grid->rowCount())
        return;
    const ListModel *m = t.grid->listModel();
    t.name->setText(m->text(row, QStringLiteral("mc")));
    if (t.flag)
        t.flag->setText(m->text(row, QStringLiteral("bs")));
    if (t.mark)
        t.mark->setText(m->text(row, QStringLiteral("mc_mr")));
}

// Call only for kinds with a default mark: t.mark is used without a null test, and t.flag as well
// for payment and invoice. The kinds ValueListOps::hasDefaultMark() accepts must therefore be
// those for which buildTab() creates a mark edit. Checks run flag first, then mark, and stop at
// the first failure, so the user sees one message at a time.
bool TForm_jcda_jbxxsz::checkMarkedInput(KindTab &t)
{
    if (t.kind == ValueListOps::kPayment && !ValueListOps::isZeroOrOne(t.flag->text())) {
        tell(QStringLiteral("[标识]只能为 1 或 0 "));
        t.flag->setFocus();
        return false;
    }
    // The rate must be a number (or left empty), when adding and editing.
    if (t.kind == ValueListOps::kInvoice && !ValueListOps::isRate(t.flag->text().trimmed())) {
        tell(QStringLiteral("[税率]填写的不正确,请重新输入!"));
        t.flag->setFocus();
        return false;
    }
    if (!ValueListOps::isZeroOrOne(t.mark->text())) {
        tell(t.kind == ValueListOps::kWarehouse ? QStringLiteral("[默认]只能为 1 或 0 ") : QStringLiteral("[是否默认]只能为 1 或 0 "));
        t.mark->setFocus();
        return false;
    }
    return true;
}

// Adds what the edits hold, whether or not a row is chosen in the grid. Kinds without a default
// mark pass on an empty flag and mark.
void TForm_jcda_jbxxsz::addEntry(KindTab &t)
{
    const QString name = t.name->text();
    if (name.isEmpty()) {
        tell(QStringLiteral("请输入您要保存的[") + t.kind + QStringLiteral("]名称!"));
        t.name->setFocus();
        return;
    }
    ValueListOps::Entry e{t.kind, name, {}, {}};
    if (ValueListOps::hasDefaultMark(t.kind)) {
        if (!checkMarkedInput(t))
            return;
        if (t.flag)
            e.flag = t.flag->text();
        e.mark = t.mark->text();
        // The question comes up only when the new entry asks to be the default and the kind
        // already has one. Typing "1" and answering no stores the entry with "0"; answering yes
        // keeps "1".
        if (e.mark == QStringLiteral("1") && ValueListOps::hasDefault(t.kind)) {
            const bool replace = ask(t.kind + QStringLiteral("中己经有一个默认值,你是把新增项设为默认值还是保留还有默认值?\n\n"
                                                             "是-新增项设为默认值  否-保留还有默认值"));
            e.mark = replace ? QStringLiteral("1") : QStringLiteral("0");
        }
    }
    ValueListOps::add(e);
    reload(t);
}

// Changes the chosen row to what the edits hold. Input is checked before the choice of row, so an
// empty name is reported even when no row is chosen.
void TForm_jcda_jbxxsz::editEntry(KindTab &t)
{
    const QString name = t.name->text();
    if (name.isEmpty()) {
        tell(QStringLiteral("[") + t.kind + QStringLiteral("]不能为空!"));
        t.name->setFocus();
        return;
    }
    // An id of 0 stands for no chosen row and is turned away by RequireChosenRow below, before
    // anything is written.
    const qint64 id = t.chosen->id();
    ValueListOps::Entry e{t.kind, name, {}, {}};
    if (ValueListOps::hasDefaultMark(t.kind)) {
        if (!checkMarkedInput(t))
            return;
        if (t.flag)
            e.flag = t.flag->text();
        e.mark = t.mark->text();
    }
    // Only the row the user chose is changed.
    if (!RequireChosenRow(id != 0, RowAction::Edit))
        return;
    // Unlike in addEntry(), the id of the edited row goes along with the kind. Answering no still
    // saves the other changes, with the mark set to "0".
    if (e.mark == QStringLiteral("1") && ValueListOps::hasDefault(t.kind, id)) {
        const bool replace = ask(t.kind + QStringLiteral("中己经有一个默认值,您是否把你正在修改的此项设为默认值?\n\n"
                                                         "是-设为默认值  否-不设为默认值"));
        e.mark = replace ? QStringLiteral("1") : QStringLiteral("0");
    }
    ValueListOps::update(id, e);
    reload(t);
}

// Takes the row from the grid alone; the contents of the edits play no part.
void TForm_jcda_jbxxsz::deleteEntry(KindTab &t)
{
    // A grid that is not open counts as having no chosen row: -1 fails the test below and the
    // model is not touched.
    const int row = t.grid->isOpen() ? t.chosen->row() : -1;
    if (!RequireChosenRow(row >= 0, RowAction::Delete))
        return;
    const ListModel *m = t.grid->listModel();
    const QString builtIn = QStringLiteral("标识为SBK和CCK是系统内置仓库,不能删除!");
    // Judged from the row on screen, so the user is told before being asked to confirm. remove()
    // can report the same refusal, which is handled at the end.
    if (t.kind == ValueListOps::kWarehouse
        && ValueListOps::isBuiltInWarehouse(m->text(row, QStringLiteral("bs")), m->text(row, QStringLiteral("ck_bs")))) {
        tell(builtIn);
        return;
    }
    if (!ShowMessageBox(QStringLiteral("1"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    const auto result = ValueListOps::remove(t.chosen->id());
    // Reads the list again whatever the result, so that it is up to date by the time the refusal
    // is shown.
    reload(t);
    if (result == ValueListOps::RemoveResult::BuiltInWarehouse)
        tell(builtIn);
}

// Closing can reach this twice, through done() and again through closeEvent(); m_finished lets
// only the first call through, so the opener is refreshed once. It is set before the refresh,
// which also stops a nested call. Nothing is refreshed without an opener or when the open mode
// does not ask for it.
void TForm_jcda_jbxxsz::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_opener && ValueListConsumers::refreshesOnClose(m_openMode)) {
        ValueListConsumer *opener = m_opener;
        RunAction([opener] { opener->refreshValueLists(); });
    }
}

// The base class decides first whether the window may close; an ignored event leaves the dialog
// open, and the opener must not be refreshed yet.
void TForm_jcda_jbxxsz::closeEvent(QCloseEvent *e)
{
    QDialog::closeEvent(e);
    if (e->isAccepted())
        finish();
}

// Covers the ways out that send no close event, such as Esc, which reaches done() through
// reject().
void TForm_jcda_jbxxsz::done(int result)
{
    QDialog::done(result);
    finish();
}

/*
 * Builds one tab page per value list and runs adding, changing and deleting of entries through one
 * set of handlers. addTab creates a Tab for the list and wire connects its signals; the clicks
 * then branch on Tab::kind to a routine that checks the boxes, calls RepairDataOps and reads the
 * list again through reload. Tab::chosen carries the user's row from the grid signals to edit and
 * delete, and Tab::loading keeps row signals during a reload from changing it. The models are a
 * second Tab on the class page, read for the class grid's current row, so showClass must run when
 * that row or its name changes.
 */
#include "repair/TForm_wxgl_wxsjdy.h"

#include "repair/RepairDataOps.h"
#include "repair/RepairLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/NumberKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

using namespace RepairDataOps;

namespace {

const QString kDefaultTitle = QStringLiteral("默认(1-默认  0-不默认)");

// Sets a flag for the time of a reload, so the grid's row changes made by
// the program are not taken for the user's choice.
struct Loading {
    explicit Loading(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    // Puts back the former value instead of false, so that a guard nested on the same flag does
    // not end the outer one early.
    ~Loading() { m_flag = m_old; }
    bool &m_flag;
    bool m_old;
};

// Gives the row index of an entry id, or -1 when the id is 0, the grid is closed or the id is not
// listed. With ids 5, 7 and 9 listed, id 7 gives 1 and id 8 gives -1.
int rowOfId(const ListGrid *grid, qint64 id)
{
    if (id == 0 || !grid->isOpen())
        return -1;
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->listModel()->value(r, QStringLiteral("id")).toLongLong() == id)
            return r;
    }
    return -1;
}

bool ask(const QString &text) { return ShowMessageBox(text, QString(), QStringLiteral("2")); }
void tell(const QString &text) { ShowMessageBox(text); }

} // namespace

TForm_wxgl_wxsjdy::TForm_wxgl_wxsjdy(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxsjdy"));
    setWindowTitle(QStringLiteral("维修数据定义"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    addTab(QStringLiteral("fjfy"), kFees, Kind::Fee, QStringLiteral("fymc"), QStringLiteral("名称:"), QStringLiteral("je"),
           QStringLiteral("金额:"));
    addTab(QStringLiteral("sl"), kTaxRates, Kind::Rate, QStringLiteral("sl"), QStringLiteral("税率:"), QStringLiteral("slmr"),
           QStringLiteral("默认:"));
    addTab(QStringLiteral("wxbz"), kTeams, Kind::Team, QStringLiteral("wxbz"), QStringLiteral("班组:"), QStringLiteral("wxbl"),
           QStringLiteral("比率:"));
    addTab(QStringLiteral("wxlb"), QStringLiteral("维修类别"), Kind::Plain, QStringLiteral("wxlb"), QStringLiteral("类别:"));
    addTab(QStringLiteral("wxfs"), QStringLiteral("维修方式"), Kind::Plain, QStringLiteral("wxfs"), QStringLiteral("方式:"));
    addTab(QStringLiteral("wxgz"), QStringLiteral("维修工种"), Kind::Plain, QStringLiteral("wxgz"), QStringLiteral("工种:"));
    // m_classes is set only after addTab has returned, while m_models is set inside it. showClass
    // uses both, so the class grid must not be opened before this point.
    m_classes = &addTab(QStringLiteral("cxfl"), kClasses, Kind::Class, QStringLiteral("cxfl"), QStringLiteral("分类:"));
    addTab(QStringLiteral("clcp"), QStringLiteral("车辆厂牌"), Kind::Plain, QStringLiteral("clcp"), QStringLiteral("厂牌:"));
    addTab(QStringLiteral("syxz"), QStringLiteral("使用性质"), Kind::Plain, QStringLiteral("syxz"), QStringLiteral("性质:"));
    addTab(QStringLiteral("csyc"), QStringLiteral("车身颜色"), Kind::Plain, QStringLiteral("csyc"), QStringLiteral("颜色:"));
    addTab(QStringLiteral("bxgs"), QStringLiteral("保险公司"), Kind::Plain, QStringLiteral("bxgs"), QStringLiteral("公司:"));
    addTab(QStringLiteral("sbcs"), QStringLiteral("三包厂商"), Kind::Plain, QStringLiteral("sbcs"), QStringLiteral("公司:"));
    addTab(QStringLiteral("gsfl"), kLabourRates, Kind::Rate, QStringLiteral("gsfl"), QStringLiteral("费率:"),
           QStringLiteral("gsmr"), QStringLiteral("默认:"));
    addTab(QStringLiteral("glfl"), kManagementRates, Kind::Rate, QStringLiteral("glfl"), QStringLiteral("费率:"),
           QStringLiteral("glmr"), QStringLiteral("默认:"));

    auto *l = new QVBoxLayout(this);
    l->addWidget(m_pages);
    resize(640, 520);
    KeyNavigator::install(this);
}

// The Tab structs have no Qt parent and are freed here. The widgets they point to belong to the
// dialog's widget tree and go with it.
TForm_wxgl_wxsjdy::~TForm_wxgl_wxsjdy() { qDeleteAll(m_tabs); }

// Creates the page, grid, boxes and buttons of one list. The kind decides the second box: a rate
// gets deflt, another kind gets value when valueBox is given, and the rest get neither. Later code
// tests these pointers or relies on the kind, so at most one of them is ever set.
TForm_wxgl_wxsjdy::Tab &TForm_wxgl_wxsjdy::addTab(const QString &key, const QString &list, Kind kind,
                                                  const QString &nameBox, const QString &nameCaption,
                                                  const QString &valueBox, const QString &valueCaption)
{
    auto *t = new Tab;
    m_tabs << t;
    t->list = list;
    t->kind = kind;
    t->page = new QWidget;
    t->page->setObjectName(QStringLiteral("Page_") + key);
    m_pages->addTab(t->page, list);

    auto box = [](const QString &name) {
        auto *e = new QLineEdit;
        e->setObjectName(name);
        return e;
    };
    auto button = [](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption);
        b->setObjectName(name);
        // A push button in a QDialog is auto-default unless told otherwise, and Return in a line
        // edit would then click it.
        b->setAutoDefault(false);
        return b;
    };

    t->grid = new ListGrid(QStringLiteral("GridEh_") + key, t->page);
    t->name = box(nameBox);
    if (kind == Kind::Rate) {
        t->deflt = box(valueBox);
        new NumberKeys(t->name, false);
        new NumberKeys(t->deflt, true);
    } else if (!valueBox.isEmpty()) {
        t->value = box(valueBox);
        new NumberKeys(t->value, false);
    }
    t->save = button(QStringLiteral("保存[&S]"), QStringLiteral("Btn_save"));
    t->edit = button(QStringLiteral("修改[&E]"), QStringLiteral("Btn_edit"));
    t->del = button(QStringLiteral("删除[&D]"), QStringLiteral("Btn_del"));
    t->grid->setColumns({GridColumn::text(QStringLiteral("mc"), gridTitle(*t), 200)});
    // The columns are set anew as a whole: the name column just set is taken back from the grid
    // and the second column is put behind it.
    if (kind == Kind::Fee || kind == Kind::Team)
        t->grid->setColumns({t->grid->columns().first(),
                             GridColumn::text(QStringLiteral("bs"), kind == Kind::Fee ? QStringLiteral("金额") : QStringLiteral("比率"), 100)});
    if (kind == Kind::Rate)
        t->grid->setColumns({t->grid->columns().first(), GridColumn::text(QStringLiteral("mr"), kDefaultTitle, 160)});

    auto *inputs = new QGridLayout;
    inputs->addWidget(new QLabel(nameCaption), 0, 0, Qt::AlignRight);
    inputs->addWidget(t->name, 0, 1);
    if (QLineEdit *second = t->value ? t->value : t->deflt) {
        inputs->addWidget(new QLabel(valueCaption), 0, 2, Qt::AlignRight);
        inputs->addWidget(second, 0, 3);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {t->save, t->edit, t->del})
        buttons->addWidget(b);

    auto *l = new QVBoxLayout(t->page);
    if (kind == Kind::Class) {
        // Classes on top, the models of the chosen class below them.
        auto *m = new Tab;
        m_tabs << m;
        m_models = m;
        m->list = kModels;
        m->kind = Kind::Model;
        // The models get no tab of their own: their Tab shares the page of the classes, and only
        // its grid, name box and buttons are separate. value and deflt stay null.
        m->page = t->page;
        m->grid = new ListGrid(QStringLiteral("GridEh_cx"), t->page);
        m->grid->setColumns({GridColumn::text(QStringLiteral("mc"), QStringLiteral("车型"), 200)});
        m->name = box(QStringLiteral("cx"));
        // Both button rows are on the same page, so the model buttons need other Alt keys than the
        // S, E and D of the class buttons.
        m->save = button(QStringLiteral("保存[&A]"), QStringLiteral("Btn_cx_save"));
        m->edit = button(QStringLiteral("修改[&X]"), QStringLiteral("Btn_cx_edit"));
        m->del = button(QStringLiteral("删除[&C]"), QStringLiteral("Btn_cx_del"));
        m_fl = box(QStringLiteral("fl"));
        m_fl->setReadOnly(true);
        auto *modelInputs = new QGridLayout;
        modelInputs->addWidget(new QLabel(QStringLiteral("分类:")), 0, 0, Qt::AlignRight);
        modelInputs->addWidget(m_fl, 0, 1);
        modelInputs->addWidget(new QLabel(QStringLiteral("车型:")), 0, 2, Qt::AlignRight);
        modelInputs->addWidget(m->name, 0, 3);
        auto *modelButtons = new QHBoxLayout;
        modelButtons->addStretch();
        for (QPushButton *b : {m->save, m->edit, m->del})
            modelButtons->addWidget(b);
        l->addWidget(t->grid, 1);
        l->addLayout(inputs);
        l->addLayout(buttons);
        l->addWidget(m->grid, 1);
        l->addLayout(modelInputs);
        l->addLayout(modelButtons);
        wire(*m);
        // The models follow the class the grid shows as chosen.
        connect(t->grid, &ListGrid::currentRowChanged, this, [this] { RunAction([this] { showClass(); }); });
    } else {
        l->addWidget(t->grid, 1);
        l->addLayout(inputs);
        l->addLayout(buttons);
    }
    wire(*t);
    return *t;
}

QString TForm_wxgl_wxsjdy::gridTitle(const Tab &t) const
{
    switch (t.kind) {
    case Kind::Fee:
        return QStringLiteral("费用名称");
    case Kind::Team:
        return QStringLiteral("班组");
    case Kind::Class:
        return QStringLiteral("分类");
    default:
        return t.list;
    }
}

void TForm_wxgl_wxsjdy::wire(Tab &t)
{
    // The handlers keep this pointer. It stays valid because each Tab is allocated on its own and
    // lives until the dialog's destructor, however m_tabs grows.
    Tab *p = &t;
    // Moving to a row by mouse or keys chooses it, and losing the current row sets chosen to 0.
    // During a reload the signal is ignored, since reload must still know the old id to find its
    // row again.
    connect(t.grid, &ListGrid::currentRowChanged, this, [this, p](int row) {
        if (!p->loading)
            p->chosen = row >= 0 ? p->grid->listModel()->value(row, QStringLiteral("id")).toLongLong() : 0;
    });
    // A click on the row that is already current chooses it as well.
    connect(t.grid, &QAbstractItemView::clicked, this, [p](const QModelIndex &i) {
        if (i.isValid())
            p->chosen = p->grid->listModel()->value(i.row(), QStringLiteral("id")).toLongLong();
    });
    // The model grid has no double click: a new model name is typed.
    if (t.kind != Kind::Model) {
        // copyRowIntoBoxes reads the grid's current row, not the row number given here, so it
        // counts on the activated row being the current one.
        connect(t.grid, &ListGrid::rowActivated, this, [this, p](int row) {
            p->chosen = p->grid->listModel()->value(row, QStringLiteral("id")).toLongLong();
            copyRowIntoBoxes(*p);
        });
    }
    connect(t.save, &QPushButton::clicked, this, [this, p] { saveClick(*p); });
    connect(t.edit, &QPushButton::clicked, this, [this, p] { editClick(*p); });
    connect(t.del, &QPushButton::clicked, this, [this, p] { delClick(*p); });
}

// Finds a Tab by its list name, the models included, and throws std::out_of_range for an unknown
// name, so the reference returned is always to a real Tab.
TForm_wxgl_wxsjdy::Tab &TForm_wxgl_wxsjdy::tab(const QString &list)
{
    for (Tab *t : m_tabs) {
        if (t->list == list)
            return *t;
    }
    throw std::out_of_range("no such repair list");
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. They are passed over, so the lists are read again only when the program shows the
// dialog.
void TForm_wxgl_wxsjdy::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_wxgl_wxsjdy::FormShow()
{
    RunAction([this] {
        // The models are left out because their query needs a class: they are read by showClass
        // once the class grid has its rows.
        for (Tab *t : m_tabs) {
            if (t->kind != Kind::Model)
                reload(*t);
        }
        showClass();
    });
}

// The id of the grid's current row, or 0 without rows. This is not Tab::chosen: a class can be
// current, with its models listed, while the user has chosen none.
qint64 TForm_wxgl_wxsjdy::currentId(const Tab &t) const
{
    return t.grid->hasRows() ? t.grid->value(QStringLiteral("id")).toLongLong() : 0;
}

// Reads a list again and finds the chosen entry by its id, since its row number may have changed.
// If id 7 moves from row 1 to row 3, row 3 becomes current; if it was deleted, chosen becomes 0
// and edit and delete ask for a new choice.
void TForm_wxgl_wxsjdy::reload(Tab &t)
{
    {
        Loading guard(t.loading);
        if (t.kind == Kind::Model) {
            // Without a current class there is nothing to list, so the model grid is closed and
            // does not go on showing the models of an earlier class.
            const qint64 cls = currentId(*m_classes);
            if (cls == 0)
                t.grid->close();
            else
                t.grid->open(RepairLists::modelsOfClass(cls));
        } else {
            RefreshQuery(t.grid, RepairLists::dataEntries(t.list));
        }
        // The chosen row stays chosen; one that is gone is chosen no more
        // and no row shows as chosen (the classes keep their current row,
        // whose models are listed below them).
        const int row = rowOfId(t.grid, t.chosen);
        if (row >= 0) {
            t.grid->setCurrentRow(row);
        } else {
            // Set by hand, because the row signals that would otherwise update chosen are ignored
            // while the guard is in force.
            t.chosen = 0;
            if (t.kind != Kind::Class)
                t.grid->selectionModel()->clear();
        }
    }
    // Called directly because the current row number may be the same as before although its entry
    // is not. After a rename in row 0, for example, the box m_fl still has to take the new name.
    if (t.kind == Kind::Class)
        showClass();
}

// Brings the lower half of the class page in line with the class grid: first the read-only class
// name, which is empty without classes, then the model list.
void TForm_wxgl_wxsjdy::showClass()
{
    const bool any = m_classes->grid->hasRows();
    m_fl->setText(any ? m_classes->grid->text(QStringLiteral("mc")) : QString());
    reload(*m_models);
}

void TForm_wxgl_wxsjdy::copyRowIntoBoxes(Tab &t)
{
    t.name->setText(t.grid->text(QStringLiteral("mc")));
    if (t.value)
        t.value->setText(t.grid->text(QStringLiteral("bs")));
    if (t.deflt)
        t.deflt->setText(t.grid->text(QStringLiteral("mr")));
}

// Chooses the routine by kind inside RunAction. The routines let exceptions pass, and one thrown
// by the database call skips the reload and the clearing of the boxes, so the typed text is still
// there.
void TForm_wxgl_wxsjdy::saveClick(Tab &t)
{
    RunAction([&] {
        switch (t.kind) {
        case Kind::Plain:
        case Kind::Class:
            savePlain(t);
            break;
        case Kind::Fee:
        case Kind::Team:
            saveFeeOrTeam(t);
            break;
        case Kind::Rate:
            saveRate(t);
            break;
        case Kind::Model:
            saveModel();
            break;
        }
    });
}

void TForm_wxgl_wxsjdy::editClick(Tab &t)
{
    RunAction([&] {
        switch (t.kind) {
        case Kind::Plain:
        case Kind::Class:
            editPlain(t);
            break;
        case Kind::Fee:
        case Kind::Team:
            editFeeOrTeam(t);
            break;
        case Kind::Rate:
            editRate(t);
            break;
        case Kind::Model:
            editModel();
            break;
        }
    });
}

void TForm_wxgl_wxsjdy::delClick(Tab &t)
{
    // Only the row the user chose is deleted, never the first one by default.
    const qint64 id = t.chosen;
    // The id was copied before the question is asked, so the row confirmed by the user is the one
    // deleted even if chosen changes meanwhile.
    if (!RequireChosenRow(id != 0, RowAction::Delete))
        return;
    const QString question = t.kind == Kind::Class
        ? QStringLiteral("是否确认删除此[车型分类],同时将删除此分类下属的车型!")
        : StandardMessageText(QStringLiteral("1"), QStringLiteral("2"));
    if (!ask(question))
        return;
    // The reload no longer finds the deleted id and so sets chosen back to 0. For a class it also
    // lists the models of whichever class is current afterwards.
    RunAction([&] {
        if (t.kind == Kind::Class)
            deleteClass(id);
        else
            deleteEntry(id);
        reload(t);
    });
}

// Adds a name to a plain list or to the classes. Trimming serves only the test for an empty box,
// so a name of blanks alone is refused while other text is handed on as typed.
void TForm_wxgl_wxsjdy::savePlain(Tab &t)
{
    if (t.name->text().trimmed().isEmpty()) {
        tell(QStringLiteral("请输入您要保存的[") + t.list + QStringLiteral("]名称!"));
        t.name->setFocus();
        return;
    }
    addEntry(t.list, t.name->text());
    reload(t);
    t.name->clear();
    t.name->setFocus();
}

// Renames the chosen entry. The reload keeps that entry chosen, so typing another name and
// pressing edit again changes the same one.
void TForm_wxgl_wxsjdy::editPlain(Tab &t)
{
    if (t.name->text().trimmed().isEmpty() || t.chosen == 0) {
        tell(QStringLiteral("请双击选择您要修改的[") + t.list + QStringLiteral("]名称!"));
        t.name->setFocus();
        return;
    }
    renameEntry(t.chosen, t.name->text());
    reload(t);
    t.name->clear();
    t.name->setFocus();
}

// Needs t.value, which addTab creates for the fee and team kinds. The number is parsed for both,
// but only the fee uses the parsed value: 12.5 is passed on as 12.50 for a fee and stays 12.5 for
// a team.
void TForm_wxgl_wxsjdy::saveFeeOrTeam(Tab &t)
{
    const bool fee = t.kind == Kind::Fee;
    if (t.name->text().trimmed().isEmpty()) {
        tell(fee ? QStringLiteral("请输入您要保存的[费用名称]!") : QStringLiteral("请输入您要保存的[维修班组]名称!"));
        t.name->setFocus();
        return;
    }
    const std::optional<Decimal> number = NumberEntry(t.value->text());
    if (!number) {
        tell(fee ? QStringLiteral("无效的费用金额,请重新输入!") : QStringLiteral("无效的提成比率,请重新输入!"));
        t.value->setFocus();
        return;
    }
    // A fee's amount is kept with two decimals, a team's ratio as typed.
    addEntry(t.list, t.name->text(), fee ? number->toString(2) : t.value->text());
    reload(t);
    t.name->clear();
    t.value->clear();
    t.name->setFocus();
}

void TForm_wxgl_wxsjdy::editFeeOrTeam(Tab &t)
{
    const bool fee = t.kind == Kind::Fee;
    if (t.name->text().trimmed().isEmpty() || t.chosen == 0) {
        tell(fee ? QStringLiteral("请双击选择您要修改的[费用名称]!") : QStringLiteral("请双击选择您要修改的[维修班组]名称!"));
        t.name->setFocus();
        return;
    }
    const std::optional<Decimal> number = NumberEntry(t.value->text());
    if (!number) {
        tell(fee ? QStringLiteral("无效的费用金额,请重新输入!") : QStringLiteral("无效的提成比率,请重新输入!"));
        t.value->setFocus();
        return;
    }
    // Follows the same rule for the number as saveFeeOrTeam, so an edited entry is written in the
    // same form as a new one.
    updateEntry(t.chosen, t.name->text(), fee ? number->toString(2) : t.value->text());
    reload(t);
    t.name->clear();
    t.value->clear();
}

// Shared check of saveRate and editRate; on failure it has already told the user and moved the
// focus to the box at fault, so the callers just return.
bool TForm_wxgl_wxsjdy::checkRate(Tab &t)
{
    if (t.name->text().trimmed().isEmpty()) {
        tell(QStringLiteral("请输入您要保存的[") + t.list + QStringLiteral("]!"));
        t.name->setFocus();
        return false;
    }
    if (!NumberEntry(t.name->text())) {
        tell(QStringLiteral("无效的") + t.list + QStringLiteral(",请重新输入!"));
        t.name->setFocus();
        return false;
    }
    const QString d = t.deflt->text();
    // Compared as exact text, without trimming: an empty box, "01" or "1 " is refused. The callers
    // can therefore take anything but "1" as 0.
    if (d != QLatin1String("0") && d != QLatin1String("1")) {
        tell(QStringLiteral("[默认]只能为 1 或 0 "));
        t.deflt->setFocus();
        return false;
    }
    return true;
}

void TForm_wxgl_wxsjdy::saveRate(Tab &t)
{
    if (!checkRate(t))
        return;
    // With 0 in the box nothing is asked. With 1 the new rate becomes the default at once if the
    // list has none; otherwise the answer decides, and a no still adds the rate, only without the
    // flag.
    bool makeDefault = t.deflt->text() == QLatin1String("1");
    if (makeDefault && hasDefault(t.list)) {
        makeDefault = ask(t.list + QStringLiteral("中己经有一个默认值,你是把新增项设为默认值还是保留还有默认值?\n\n")
                          + QStringLiteral("是-新增项设为默认值  否-保留还有默认值"));
    }
    addRate(t.list, t.name->text(), makeDefault);
    reload(t);
}

void TForm_wxgl_wxsjdy::editRate(Tab &t)
{
    if (!checkRate(t))
        return;
    // Tested after the boxes, so a wrong rate or flag is reported before a missing choice.
    if (t.chosen == 0) {
        tell(QStringLiteral("请双击选择您要修改的[") + t.list + QStringLiteral("]!"));
        return;
    }
    bool makeDefault = t.deflt->text() == QLatin1String("1");
    // The chosen id goes along here, which saveRate cannot do because its entry does not exist
    // yet. Answering no still saves the rate, with the flag off.
    if (makeDefault && hasDefault(t.list, t.chosen)) {
        makeDefault = ask(t.list + QStringLiteral("中己经有一个默认值,您是否把你正在修改的此项设为默认值?\n\n")
                          + QStringLiteral("是-设为默认值  否-不设为默认值"));
    }
    updateRate(t.chosen, t.list, t.name->text(), makeDefault);
    reload(t);
}

void TForm_wxgl_wxsjdy::saveModel()
{
    Tab &m = *m_models;
    // The new model goes under the class grid's current row, the same one m_fl shows, whether or
    // not the user has chosen that class.
    const qint64 cls = currentId(*m_classes);
    if (cls == 0) {
        tell(QStringLiteral("请先定义[车型分类],然后才能定义车型!"));
        return;
    }
    if (m.name->text().trimmed().isEmpty()) {
        tell(QStringLiteral("请输入您要保存的[车型]名称!"));
        m.name->setFocus();
        return;
    }
    addEntry(kModels, m.name->text(), QString(), cls);
    reload(m);
    m.name->clear();
    m.name->setFocus();
}

// Works on the model's own chosen id, so the class is not needed. The model grid copies nothing
// into the box: the row is chosen by click or keys and the new name typed, and it stays in the box
// after saving.
void TForm_wxgl_wxsjdy::editModel()
{
    Tab &m = *m_models;
    if (m.name->text().trimmed().isEmpty() || m.chosen == 0) {
        tell(QStringLiteral("请双击选择您要修改的[车型]名称!"));
        m.name->setFocus();
        return;
    }
    renameEntry(m.chosen, m.name->text());
    reload(m);
}

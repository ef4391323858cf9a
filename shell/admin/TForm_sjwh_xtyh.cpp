/*
 * Shows the system users on one tab and the rights of one user, as check boxes, on the other. Each
 * showing of the window gates the buttons and calls refresh, which reads the users into m_rows and
 * fills the grid in the same order, so a grid row is also an index into m_rows. Adding and editing
 * go through a modal dialog whose saved signal calls refresh again. showRightsOf loads one user's
 * rights into m_boxes and remembers the id in m_rightsUser; Btn_sdqxClick writes the ticked codes
 * back for that id.
 */
#include "shell/admin/TForm_sjwh_xtyh.h"
#include "shell/TForm_main.h"
#include "shell/admin/RightsCatalogue.h"
#include "shell/admin/TForm_sjwh_xtyh_add.h"
#include "toolkit/ButtonRoute.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/GridHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_sjwh_xtyh::TForm_sjwh_xtyh(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_xtyh"));
    setWindowTitle(QStringLiteral("系统用户"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("RzPageControl1"));
    m_tabs->addTab(buildListTab(), QStringLiteral("用户列表"));
    m_tabs->addTab(buildRightsTab(), QStringLiteral("用户权限"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_tabs);
    resize(900, 600);
}

// Sets up GridEh_yh, its model and the four list buttons. The constructor must run this before
// refresh or currentUserId can be called, since both use the grid.
QWidget *TForm_sjwh_xtyh::buildListTab()
{
    auto *page = new QWidget;
    m_model = new QStandardItemModel(0, 5, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("企业名称"), QStringLiteral("用户代码"), QStringLiteral("用户名称"),
                                        QStringLiteral("查询范围"), QStringLiteral("备注")});
    GridEh_yh = new QTableView;
    GridEh_yh->setObjectName(QStringLiteral("GridEh_yh"));
    GridEh_yh->setModel(m_model);
    GridEh_yh->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridEh_yh->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridEh_yh->setSelectionMode(QAbstractItemView::SingleSelection);
    GridEh_yh->setAlternatingRowColors(true);
    GridEh_yh->verticalHeader()->hide();
    GridEh_yh->horizontalHeader()->setStretchLastSection(true);

    Btn_add = new QPushButton(QStringLiteral("新增(&N)"));
    Btn_add->setObjectName(QStringLiteral("Btn_add"));
    Btn_edit = new QPushButton(QStringLiteral("修改(&M)"));
    Btn_edit->setObjectName(QStringLiteral("Btn_edit"));
    Btn_del = new QPushButton(QStringLiteral("删除(&D)"));
    Btn_del->setObjectName(QStringLiteral("Btn_del"));
    Btn_qx = new QPushButton(QStringLiteral("权限(&Q)"));
    Btn_qx->setObjectName(QStringLiteral("Btn_qx"));
    connect(Btn_add, &QPushButton::clicked, this, [this] { Btn_addClick(); });
    connect(Btn_edit, &QPushButton::clicked, this, [this] { Btn_editClick(); });
    connect(Btn_del, &QPushButton::clicked, this, [this] { Btn_delClick(); });
    connect(Btn_qx, &QPushButton::clicked, this, [this] { Btn_qxClick(); });
    // A double click edits through the edit button, with its right.
    RouteToButton(GridEh_yh, Btn_edit);
    auto *buttons = new QHBoxLayout;
    // Without auto default, Enter in the dialog does not press one of these buttons by accident.
    for (auto *b : {Btn_add, Btn_edit, Btn_del, Btn_qx}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *l = new QVBoxLayout(page);
    l->addLayout(buttons);
    l->addWidget(GridEh_yh);
    return page;
}

// Lays out one check box for each right in RightsCatalogue(), on a scrollable page for each tab
// name. A right without a parent starts a new row, and rights with a parent follow on that same
// row. The catalogue must therefore list a parent right before its children, and each r.tab must
// be one of RightsTabs(), or there is no grid to place the box in.
QWidget *TForm_sjwh_xtyh::buildRightsTab()
{
    auto *page = new QWidget;
    yh_sdqx = new QComboBox;
    yh_sdqx->setObjectName(QStringLiteral("yh_sdqx"));
    yh_sdqx->setEditable(false);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // refresh and showRightsOf can move the drop-down without loading rights again.
    connect(yh_sdqx, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            showRightsOf(yh_sdqx->itemData(i).toLongLong());
    });
    Btn_all = new QPushButton(QStringLiteral("全选[&A]"));
    Btn_all->setObjectName(QStringLiteral("Btn_all"));
    Btn_sdqx = new QPushButton(QStringLiteral("设定权限[&S]"));
    Btn_sdqx->setObjectName(QStringLiteral("Btn_sdqx"));
    Btn_all->setAutoDefault(false);
    Btn_sdqx->setAutoDefault(false);
    connect(Btn_all, &QPushButton::clicked, this, [this] { Btn_allClick(); });
    connect(Btn_sdqx, &QPushButton::clicked, this, [this] { Btn_sdqxClick(); });
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("用户:")));
    top->addWidget(yh_sdqx, 1);
    top->addWidget(Btn_all);
    top->addWidget(Btn_sdqx);

    RzPageControl2 = new QTabWidget;
    RzPageControl2->setObjectName(QStringLiteral("RzPageControl2"));
    QHash<QString, QGridLayout *> grids;
    QHash<QString, int> rowOf;
    for (const QString &tab : RightsTabs()) {
        auto *inner = new QWidget;
        auto *grid = new QGridLayout(inner);
        grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        auto *scroll = new QScrollArea;
        scroll->setWidget(inner);
        scroll->setWidgetResizable(true);
        RzPageControl2->addTab(scroll, tab);
        grids.insert(tab, grid);
        // Starting at -1 makes the first parent right of a tab land on row 0 after the increment.
        rowOf.insert(tab, -1);
    }
    QHash<QString, int> columnOf;
    // A right's note goes after the last box of its row.
    QLabel *note = nullptr;
    QString noteTab;
    // Puts the waiting note in the next free column and forgets it, so a second call does nothing.
    // It has to run before the row counter of that tab moves on, because it reads rowOf and
    // columnOf as they stand.
    auto placeNote = [&] {
        if (note)
            grids.value(noteTab)->addWidget(note, rowOf[noteTab], columnOf[noteTab]);
        note = nullptr;
    };
    // For example, a parent with a note and two children on a fresh tab gives the parent column 0,
    // the children columns 1 and 2, and the note column 3.
    for (const RightBox &r : RightsCatalogue()) {
        auto *box = new QCheckBox(r.caption);
        box->setObjectName(r.code);
        QGridLayout *grid = grids.value(r.tab);
        if (r.parent.isEmpty()) {
            placeNote();
            const int row = ++rowOf[r.tab];
            grid->addWidget(box, row, 0);
            columnOf[r.tab] = 1;
            if (!r.note.isEmpty()) {
                note = new QLabel(r.note);
                note->setObjectName(QStringLiteral("note_") + r.code);
                noteTab = r.tab;
            }
        } else {
            grid->addWidget(box, rowOf[r.tab], columnOf[r.tab]++);
        }
        // The right code is stored beside its box; loading, ticking all and saving walk this list.
        m_boxes.append({r.code, box});
    }
    // The last row has no following parent right to trigger its note, so it is placed here.
    placeNote();
    auto *l = new QVBoxLayout(page);
    l->addLayout(top);
    l->addWidget(RzPageControl2);
    return page;
}

// Spontaneous show events come from the window system, for instance when a minimized window is
// restored; skipping them avoids needless reloads.
void TForm_sjwh_xtyh::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

// Opening the rights tab from the list and storing rights share the code qx7, so both buttons are
// gated alike.
void TForm_sjwh_xtyh::FormShow()
{
    GateButton(Btn_add, QStringLiteral("qx4"));
    GateButton(Btn_edit, QStringLiteral("qx5"));
    GateButton(Btn_del, QStringLiteral("qx6"));
    GateButton(Btn_qx, QStringLiteral("qx7"));
    GateButton(Btn_sdqx, QStringLiteral("qx7"));
    refresh();
}

// Returns 0 when no row is current or the row lies outside m_rows; callers treat 0 as no user
// chosen.
qint64 TForm_sjwh_xtyh::currentUserId() const
{
    const int row = GridEh_yh->currentIndex().row();
    return (row >= 0 && row < m_rows.size()) ? m_rows.at(row).id : 0;
}

void TForm_sjwh_xtyh::refresh()
{
    // Removing the model's rows loses the current index, so the id is read first.
    const qint64 keep = currentUserId();
    RunAction([&] {
        // The users are read before the model is emptied; if the read throws, m_rows and the grid
        // both keep their old, matching content.
        m_rows = UserOps::listUsers();
        m_model->removeRows(0, m_model->rowCount());
        // Row 0 becomes current if the kept user is no longer listed, for example after a
        // deletion.
        int current = 0;
        for (int i = 0; i < m_rows.size(); ++i) {
            const UserRow &u = m_rows.at(i);
            m_model->appendRow({new QStandardItem(u.qymc), new QStandardItem(u.yhdm), new QStandardItem(u.yhmc),
                                new QStandardItem(UserOps::displayScope(u.cxfw)), new QStandardItem(u.bz)});
            if (u.id == keep)
                current = i;
        }
        if (!m_rows.isEmpty())
            GridEh_yh->setCurrentIndex(m_model->index(current, 0));
        // The drop-down's choice is carried over by user id, not by position. If that user is not
        // among the new items, findData gives -1 and the drop-down is left without a choice.
        const qint64 shown = yh_sdqx->currentIndex() >= 0 ? yh_sdqx->currentData().toLongLong() : 0;
        yh_sdqx->clear();
        for (const UserRow &u : UserOps::rightsDropDown())
            yh_sdqx->addItem(u.yhmc, u.id);
        yh_sdqx->setCurrentIndex(yh_sdqx->findData(shown));
    });
}

void TForm_sjwh_xtyh::Btn_addClick()
{
    TForm_sjwh_xtyh_add dlg(this);
    dlg.prepareNew();
    // The add dialog stays open after a save, so the list is refreshed through the signal for each
    // user stored, not once when the dialog closes.
    connect(&dlg, &TForm_sjwh_xtyh_add::saved, this, [this] { refresh(); });
    Seams::execModal(&dlg);
}

void TForm_sjwh_xtyh::Btn_editClick()
{
    const qint64 id = currentUserId();
    if (!RequireChosenRow(id != 0, RowAction::Edit))
        return;
    TForm_sjwh_xtyh_add dlg(this);
    // prepareEdit fails when the user cannot be read or no longer exists; the dialog is then not
    // shown.
    if (!dlg.prepareEdit(id))
        return;
    connect(&dlg, &TForm_sjwh_xtyh_add::saved, this, [this] { refresh(); });
    Seams::execModal(&dlg);
}

void TForm_sjwh_xtyh::Btn_delClick()
{
    // The id is fixed before the question is asked, so the answer applies to the user chosen at
    // that moment.
    const qint64 id = currentUserId();
    if (!RequireChosenRow(id != 0, RowAction::Delete))
        return;
    if (!ShowMessageBox(QStringLiteral("是否确认删除该系统用户?"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    RunAction([&] {
        switch (UserOps::deleteUser(id)) {
        case UserOps::DeleteResult::OwnAccount:
            ShowMessageBox(QStringLiteral("不能删除当前登录的用户!"));
            return;
        // A user who is already gone is handled like a deleted one: the refresh takes the stale
        // row away. The own account returns earlier, as nothing has changed.
        case UserOps::DeleteResult::Missing:
        case UserOps::DeleteResult::Deleted:
            break;
        }
        refresh();
    });
}

void TForm_sjwh_xtyh::Btn_qxClick()
{
    const qint64 id = currentUserId();
    if (id == 0)
        return;
    showRightsOf(id);
}

// Reads the user afresh instead of taking the row from m_rows, switches to the rights tab and
// ticks the boxes from the stored rights.
void TForm_sjwh_xtyh::showRightsOf(qint64 id)
{
    RunAction([&] {
        const auto u = UserOps::user(id);
        if (!u)
            return;
        m_tabs->setCurrentIndex(1);
        // Btn_sdqxClick stores to this id, so it is set together with the boxes that belong to it.
        m_rightsUser = id;
        int idx = yh_sdqx->findData(id);
        // Someone picked in the list may be absent from the drop-down, which is filled by a
        // separate query; an item is then added so that the choice can be shown.
        if (idx < 0) {
            yh_sdqx->addItem(u->yhmc, id);
            idx = yh_sdqx->count() - 1;
        }
        yh_sdqx->setCurrentIndex(idx);
        for (const auto &b : m_boxes)
            b.second->setChecked(HasPermission(u->yhqx, b.first));
    });
}

// The button's caption is the toggle's state: 全选 ticks every box and turns into 全清, which clears
// them on the next click. Nothing is stored until Btn_sdqxClick.
void TForm_sjwh_xtyh::Btn_allClick()
{
    const bool selectAll = Btn_all->text() == QStringLiteral("全选[&A]");
    for (const auto &b : m_boxes)
        b.second->setChecked(selectAll);
    Btn_all->setText(selectAll ? QStringLiteral("全清[&A]") : QStringLiteral("全选[&A]"));
}

void TForm_sjwh_xtyh::Btn_sdqxClick()
{
    // The second test covers a drop-down left without a choice by refresh while m_rightsUser still
    // holds an id.
    if (m_rightsUser == 0 || yh_sdqx->currentIndex() < 0) {
        ShowMessageBox(QStringLiteral("请选择你要设定权限的用户名称!"));
        yh_sdqx->setFocus();
        return;
    }
    QStringList codes;
    for (const auto &b : m_boxes)
        if (b.second->isChecked())
            codes << b.first;
    // The ticked codes are handed over as the whole list, and an empty list is passed on too. If
    // this fails, the ticks stay on screen for another try.
    const bool ok = RunAction([&] { UserOps::setRights(m_rightsUser, codes); });
    if (!ok)
        return;
    refresh();
    // Lets an open main window bring its own rights up to date after the change.
    if (TForm_main *m = TForm_main::current())
        m->SoftQxFresh();
    ShowMessageBox(QStringLiteral("用户权限设置成功!!"));
    Btn_all->setText(QStringLiteral("全选[&A]"));
}

/*
 * Lists the account sets and lets the user create, rename and drop them. reload fills m_sets and
 * the grid in the same order, so a grid row is also an index into m_sets. Renaming and dropping
 * choose their target differently: renaming uses m_selected, which a double click sets, while
 * dropping uses the grid's current row. After a successful create, rename or drop the list is read
 * again before the dialog waits for more input.
 */
#include "shell/admin/TForm_sjwh_xtzt.h"
#include "shell/admin/AccountSetOps.h"
#include "core/common/Messages.h"
#include "core/data/DbError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
void tell(const QString &text)
{
    ShowMessageBox(text);
}
} // namespace

TForm_sjwh_xtzt::TForm_sjwh_xtzt(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_xtzt"));
    setWindowTitle(QStringLiteral("系统帐套"));
    // The size is fixed, so the window flags leave out the minimize and maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    ztm = new QLineEdit(this);
    ztm->setObjectName(QStringLiteral("ztm"));

    Query_xtzt = new QStandardItemModel(0, 3, this);
    Query_xtzt->setObjectName(QStringLiteral("Query_xtzt"));
    Query_xtzt->setHorizontalHeaderLabels({QStringLiteral("帐套名称"), QStringLiteral("帐套数据库"), QStringLiteral("创建时间")});
    GridEh_xtzt = new QTableView(this);
    GridEh_xtzt->setObjectName(QStringLiteral("GridEh_xtzt"));
    GridEh_xtzt->setModel(Query_xtzt);
    GridEh_xtzt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridEh_xtzt->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridEh_xtzt->setSelectionMode(QAbstractItemView::SingleSelection);
    GridEh_xtzt->setAlternatingRowColors(true);
    GridEh_xtzt->verticalHeader()->hide();
    GridEh_xtzt->horizontalHeader()->setStretchLastSection(true);
    GridEh_xtzt->setColumnWidth(0, 160);
    GridEh_xtzt->setColumnWidth(1, 110);
    connect(GridEh_xtzt, &QTableView::doubleClicked, this, [this] { GridEh_xtztDblClick(); });

    Btn_dl = new QPushButton(QStringLiteral("新增[&N]"), this);
    Btn_dl->setObjectName(QStringLiteral("Btn_dl"));
    RzBitBtn1 = new QPushButton(QStringLiteral("修改[&E]"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn2 = new QPushButton(QStringLiteral("删除[&D]"), this);
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    for (QPushButton *b : {Btn_dl, RzBitBtn1, RzBitBtn2})
        b->setAutoDefault(false);
    connect(Btn_dl, &QPushButton::clicked, this, [this] { Btn_dlClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("帐套名称:"), this));
    top->addWidget(ztm, 1);
    top->addWidget(Btn_dl);
    top->addWidget(RzBitBtn1);
    top->addWidget(RzBitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GridEh_xtzt);
    setFixedSize(560, 340);
}

// FormShow sets m_prepared, so the list is loaded at the first showing and not again at later
// ones; a direct call of FormShow beforehand counts as well.
void TForm_sjwh_xtzt::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_prepared)
        FormShow();
}

void TForm_sjwh_xtzt::FormShow()
{
    m_prepared = true;
    reload();
}

// Returns false after a database error, with the grid and m_sets both empty, so that no row can
// point at an outdated set.
bool TForm_sjwh_xtzt::reload()
{
    Query_xtzt->removeRows(0, Query_xtzt->rowCount());
    try {
        m_sets = LoginOps::listAccountSets();
    } catch (const DbError &e) {
        m_sets.clear();
        ShowMessageBox(e.text(), MsgIcon::Error);
        return false;
    }
    for (const AccountSet &s : m_sets)
        Query_xtzt->appendRow({new QStandardItem(s.ztm), new QStandardItem(s.sjk), new QStandardItem(s.sj)});
    // The first row becomes current, so the delete button has a target even before the user clicks
    // in the grid.
    if (!m_sets.isEmpty())
        GridEh_xtzt->selectRow(0);
    return true;
}

// Takes the set of the current row as the one to rename and copies its name into the edit field.
void TForm_sjwh_xtzt::GridEh_xtztDblClick()
{
    const int row = GridEh_xtzt->currentIndex().row();
    if (m_sets.isEmpty() || row < 0 || row >= m_sets.size())
        return;
    // The id is kept instead of the row number, because reload makes row 0 current and may change
    // the order; an empty text means that no set is chosen.
    m_selected = QString::number(m_sets.at(row).id);
    ztm->setText(m_sets.at(row).ztm);
}

void TForm_sjwh_xtzt::Btn_dlClick()
{
    const QString name = ztm->text();
    // The trimmed text serves this test alone; the name is passed on as typed.
    if (name.trimmed().isEmpty()) {
        tell(QStringLiteral("[帐套名称]不能为空!"));
        ztm->setFocus();
        return;
    }
    AccountSetOps::CreateResult result;
    try {
        result = AccountSetOps::create(name);
    } catch (const DbError &e) {
        tell(QStringLiteral("帐套创建失败!\n") + e.text());
        return;
    }
    // The limit on the number of sets comes back as a result, not as a DbError, and the typed name
    // stays in the field.
    if (result.tooMany) {
        tell(QStringLiteral("最多只能新增三个帐套!"));
        return;
    }
    tell(QStringLiteral("帐套创建成功!"));
    ztm->clear();
    // The former choice is dropped along with the name, so the next rename needs a new double
    // click.
    m_selected.clear();
    reload();
}

// Needs a set chosen by double click; moving the current row afterwards does not change which set
// is renamed.
void TForm_sjwh_xtzt::RzBitBtn1Click()
{
    if (m_selected.isEmpty()) {
        tell(QStringLiteral("请双击网格中的数据选择您要修改的帐套!"));
        GridEh_xtzt->setFocus();
        return;
    }
    const QString name = ztm->text();
    if (name.trimmed().isEmpty()) {
        tell(QStringLiteral("[帐套名称]不能为空!"));
        ztm->setFocus();
        return;
    }
    bool renamed = false;
    try {
        // Reports whether a row was changed, so there are two kinds of failure: an exception, and
        // a result of false.
        renamed = AccountSetOps::rename(m_selected.toLongLong(), name);
    } catch (const DbError &e) {
        tell(QStringLiteral("帐套修改失败!\n") + e.text());
        return;
    }
    reload();
    // The row may have been dropped meanwhile: no row changed is no success.
    tell(renamed ? QStringLiteral("[帐套名称]修改成功!") : QStringLiteral("帐套修改失败!"));
}

// Works on the current row and not on the double-clicked set. Does nothing when the list is empty.
void TForm_sjwh_xtzt::RzBitBtn2Click()
{
    const int row = GridEh_xtzt->currentIndex().row();
    if (m_sets.isEmpty() || row < 0 || row >= m_sets.size())
        return;
    // Taken by value, so the set named at the question is the one dropped, even if m_sets is
    // replaced meanwhile.
    const AccountSet set = m_sets.at(row);
    // Tested before the question, so a built-in set is refused without asking.
    if (AccountSetOps::isBuiltIn(set)) {
        tell(QStringLiteral("此帐套为系统内置帐套,不能删除!"));
        return;
    }
    if (!ShowMessageBox(QStringLiteral("删除帐套后,帐套内的数据将不能恢复,您确认要删除此帐套吗?"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    try {
        AccountSetOps::drop(set);
    } catch (const DbError &e) {
        // The list is read again after a failure too, so the grid shows the sets as they are now
        // and not as they were before the attempt.
        reload();
        tell(QStringLiteral("帐套删除失败!\n") + e.text());
        return;
    }
    reload();
    tell(QStringLiteral("帐套删除成功!"));
}

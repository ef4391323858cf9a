/*
 * Shows one PolicyOps name list as a single-column grid with an edit box and three buttons. The
 * NameList value given at construction selects the grid's column and source and goes along with
 * each add, rename and delete. Selecting a row copies its name into the box; the rename then takes
 * the id from the grid and the new name from the box. Each successful write is followed by reload,
 * so the grid shows what the database holds.
 */
#include "services/NameIndexScreen.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NameIndexScreen::NameIndexScreen(PolicyOps::NameList list, const QString &objectName, const QString &caption,
                                 const QString &label, const QString &title, QWidget *parent)
    : QDialog(parent), m_list(list), m_column(PolicyOps::nameColumn(list))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    Edit1 = MakeLineEdit(this, QStringLiteral("Edit1"));
    btnadd = MakeButton(this, QStringLiteral("btnadd"), QStringLiteral("新增"));
    btnmod = MakeButton(this, QStringLiteral("btnmod"), QStringLiteral("修改"));
    btndel = MakeButton(this, QStringLiteral("btndel"), QStringLiteral("删除"));
    DBGridEh1 = new ListGrid(QStringLiteral("DBGridEh1"), this);
    DBGridEh1->setColumns({GridColumn::text(m_column, title, 200)});

    auto *box = new QHBoxLayout;
    box->addWidget(new QLabel(label, this));
    box->addWidget(Edit1, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnadd, btnmod, btndel})
        buttons->addWidget(b);
    auto *l = new QVBoxLayout(this);
    l->addLayout(box);
    l->addLayout(buttons);
    l->addWidget(DBGridEh1, 1);
    resize(300, 400);

    connect(btnadd, &QPushButton::clicked, this, [this] { btnaddClick(); });
    connect(btnmod, &QPushButton::clicked, this, [this] { btnmodClick(); });
    connect(btndel, &QPushButton::clicked, this, [this] { btndelClick(); });
    // The box follows the selected row.
    connect(DBGridEh1, &ListGrid::currentRowChanged, this, [this](int row) {
        // A negative row means that nothing is selected; the box then keeps its text.
        if (row >= 0)
            Edit1->setText(DBGridEh1->listModel()->text(row, m_column));
    });
    KeyNavigator::install(this);
    // Opened last, when the connection above is in place, so a row selected by opening the list
    // can already fill the box.
    RunAction([this] { DBGridEh1->open(PolicyOps::nameSource(m_list)); });
}

void NameIndexScreen::reload() { DBGridEh1->reload(); }

void NameIndexScreen::btnaddClick()
{
    const QString name = Edit1->text();
    RunAction([&] {
        const qint64 id = PolicyOps::addName(m_list, name);
        // The reload has to come before the search, because the new id is not among the rows
        // loaded earlier.
        reload();
        // The new row becomes the selected one.
        for (int r = 0; r < DBGridEh1->rowCount(); ++r) {
            if (DBGridEh1->listModel()->value(r, QStringLiteral("id")).toLongLong() == id)
                DBGridEh1->setCurrentRow(r);
        }
    });
}

void NameIndexScreen::btnmodClick()
{
    if (DBGridEh1->isEmpty() || DBGridEh1->currentRow() < 0)
        return;
    // Id and name are both taken before the write: the reload may move the selection, and the box
    // follows it.
    const qint64 id = DBGridEh1->value(QStringLiteral("id")).toLongLong();
    const QString name = Edit1->text();
    RunAction([&] {
        PolicyOps::renameName(m_list, id, name);
        reload();
    });
}

void NameIndexScreen::btndelClick()
{
    if (DBGridEh1->isEmpty() || DBGridEh1->currentRow() < 0)
        return;
    // Taken before the question is shown, so the answer applies to the row that was selected when
    // the button was pressed.
    const qint64 id = DBGridEh1->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("删除后不能恢复，确定要删除吗？"), MsgIcon::Warning, MsgButtons::YesNo))
        return;
    RunAction([&] {
        PolicyOps::removeName(m_list, id);
        reload();
    });
    // The focus goes to the box after the attempt, whether or not the delete succeeded; answering
    // no leaves it where it was.
    Edit1->setFocus();
}

/*
 * Keeps the list of gift items with one name box above a grid of the stored names. Saving adds the
 * box's text as a new item. Changing needs a row double-clicked first, which copies its name into
 * the box and its id into m_id, while deleting works on the grid's current row. Adding and
 * changing stop when RunAction returns false, so the typed name stays in the box.
 */
#include "services/TForm_xcmr_zsxmdy.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "services/WashCardOps.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_xcmr_zsxmdy::TForm_xcmr_zsxmdy(QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_zsxmdy"));
    setWindowTitle(QStringLiteral("赠送项目定义"));
    klx = MakeLineEdit(this, QStringLiteral("klx"));
    Btn_ok = MakeButton(this, QStringLiteral("Btn_ok"), QStringLiteral("保存"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("修改"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("删除"));
    DBGrid1 = new ListGrid(QStringLiteral("DBGrid1"), this);
    DBGrid1->setColumns({GridColumn::text(QStringLiteral("klx"), QStringLiteral("赠送项目"), 200)});
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("赠送项目:"), klx);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_ok, RzBitBtn1, RzBitBtn2})
        buttons->addWidget(b);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(buttons);
    l->addWidget(DBGrid1, 1);
    resize(320, 400);
    KeyNavigator::install(this);
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(DBGrid1, &ListGrid::rowActivated, this, [this] { DBGrid1DblClick(); });
}

void TForm_xcmr_zsxmdy::FormShow() { refresh(); }

void TForm_xcmr_zsxmdy::refresh()
{
    RunAction([this] {
        RefreshQuery(DBGrid1, ServiceLists::giftItems());
    });
}

void TForm_xcmr_zsxmdy::DBGrid1DblClick()
{
    if (!DBGrid1->isOpen() || DBGrid1->isEmpty())
        return;
    // RzBitBtn1Click changes the row with this id; it takes 0 to mean that no row was chosen and
    // asks for a double click.
    m_id = DBGrid1->value(QStringLiteral("id")).toLongLong();
    klx->setText(DBGrid1->text(QStringLiteral("klx")));
}

bool TForm_xcmr_zsxmdy::readName(QString &name)
{
    // A name of blanks only trims to nothing and is refused like an empty box.
    name = klx->text().trimmed();
    if (!name.isEmpty())
        return true;
    ShowMessageBox(QStringLiteral("[赠送项目]不能为空!"));
    klx->setFocus();
    return false;
}

void TForm_xcmr_zsxmdy::Btn_okClick()
{
    QString name;
    // The name check comes first, so a blank name never reaches the database.
    if (!readName(name) || !RunAction([&] { WashCardOps::addGift(klx->text()); }))
        return;
    klx->clear();
    klx->setFocus();
    refresh();
}

void TForm_xcmr_zsxmdy::RzBitBtn1Click()
{
    QString name;
    if (!readName(name))
        return;
    if (m_id == 0) {
        ShowMessageBox(QStringLiteral("双击网格中要修改的赠送项目!"));
        DBGrid1->setFocus();
        return;
    }
    // When changeGift returns false the row is gone; throwing turns that into a failed action, so
    // the box is not cleared and the list is not reloaded.
    if (!RunAction([&] {
            if (!WashCardOps::changeGift(m_id, klx->text()))
                throw DbError(QStringLiteral("此赠送项目已被删除!"));
        }))
        return;
    klx->clear();
    refresh();
}

void TForm_xcmr_zsxmdy::RzBitBtn2Click()
{
    if (!DBGrid1->isOpen() || DBGrid1->isEmpty())
        return;
    // Read before the question, so the answer applies to the row that was current when the button
    // was pressed.
    const qint64 id = DBGrid1->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    // The reload shares the action with the removal, so it is skipped when removeGift throws.
    RunAction([&] {
        WashCardOps::removeGift(id);
        DBGrid1->reload();
    });
}

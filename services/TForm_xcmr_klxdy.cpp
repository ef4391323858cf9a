/*
 * Maintains a small table of card types, each a name with an optional multiplier. The grid lists
 * the stored types; double-clicking a row copies it into the two boxes and remembers its id in
 * m_id, which a later change uses as its target. Adding and changing share readInputs for the
 * checks and afterWrite for clearing the boxes and reloading the list, while deleting works on the
 * grid's current row and ignores m_id.
 */
#include "services/TForm_xcmr_klxdy.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "services/MemberCardOps.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_xcmr_klxdy::TForm_xcmr_klxdy(QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_klxdy"));
    setWindowTitle(QStringLiteral("卡类型定义"));
    klx = MakeLineEdit(this, QStringLiteral("klx"));
    zk = MakeLineEdit(this, QStringLiteral("zk"));
    zk->setText(QStringLiteral("1"));
    Btn_ok = MakeButton(this, QStringLiteral("Btn_ok"), QStringLiteral("保存"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("修改"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("删除"));
    DBGrid1 = new ListGrid(QStringLiteral("DBGrid1"), this);
    DBGrid1->setColumns({
        GridColumn::text(QStringLiteral("klx"), QStringLiteral("卡类型"), 160),
        GridColumn::number(QStringLiteral("zk"), QStringLiteral("折扣"), QStringLiteral("#.##"), 80),
    });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("卡类型:"), klx);
    form->addRow(QStringLiteral("折  扣:"), zk);
    form->addRow(new QLabel(QStringLiteral("注:8折应输入0.8 ；不打折应输入1"), this));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_ok, RzBitBtn1, RzBitBtn2})
        buttons->addWidget(b);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(buttons);
    l->addWidget(DBGrid1, 1);
    resize(360, 420);
    KeyNavigator::install(this);

    // When editing ends with an empty multiplier box, 1 (no discount) is filled in. Clearing the
    // box from code does not raise this signal, so readInputs still has to cope with an empty box.
    connect(zk, &QLineEdit::editingFinished, this, [this] {
        if (zk->text().trimmed().isEmpty())
            zk->setText(QStringLiteral("1"));
    });
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connect(DBGrid1, &ListGrid::rowActivated, this, [this] { DBGrid1DblClick(); });
}

void TForm_xcmr_klxdy::FormShow() { refresh(); }

void TForm_xcmr_klxdy::refresh()
{
    RunAction([this] {
        RefreshQuery(DBGrid1, ServiceLists::cardKinds());
    });
}

void TForm_xcmr_klxdy::DBGrid1DblClick()
{
    if (!DBGrid1->isOpen() || DBGrid1->isEmpty())
        return;
    m_id = DBGrid1->value(QStringLiteral("id")).toLongLong();
    klx->setText(DBGrid1->text(QStringLiteral("klx")));
    // A null multiplier is shown as an empty box, not as 0, because readInputs takes empty as "no
    // value" and 0 as a real multiplier.
    zk->setText(DBGrid1->value(QStringLiteral("zk")).isNull() ? QString() : DBGrid1->dec(QStringLiteral("zk")).toString(-1));
}

bool TForm_xcmr_klxdy::readInputs(QString &name, std::optional<Decimal> &multiplier)
{
    name = klx->text().trimmed();
    if (name.isEmpty()) {
        ShowMessageBox(QStringLiteral("[卡类型]不能为空!"));
        klx->setFocus();
        return false;
    }
    const QString typed = zk->text().trimmed();
    // The reset comes first so that an empty box returns true with no value, whatever the caller
    // passed in. "0.8" gives 0.8, and "abc" fails to parse and is refused.
    multiplier.reset();
    if (typed.isEmpty())
        return true;
    multiplier = Decimal::parse(typed);
    if (!multiplier) {
        ShowMessageBox(QStringLiteral("[折扣]只能输入数字!"));
        zk->setFocus();
        return false;
    }
    // Only values below zero are refused, so -0.8 is stopped while 0.8 and 1 pass.
    if (*multiplier < Decimal()) {
        ShowMessageBox(QStringLiteral("折扣不能为负数!"));
        zk->setFocus();
        return false;
    }
    return true;
}

void TForm_xcmr_klxdy::afterWrite()
{
    // Called only after a successful write; a failed one leaves the typed text in place for
    // another try.
    klx->clear();
    zk->clear();
    klx->setFocus();
    refresh();
}

void TForm_xcmr_klxdy::Btn_okClick()
{
    QString name;
    std::optional<Decimal> multiplier;
    if (!readInputs(name, multiplier))
        return;
    if (RunAction([&] { MemberCardOps::addCardType(klx->text(), multiplier); }))
        afterWrite();
}

void TForm_xcmr_klxdy::RzBitBtn1Click()
{
    QString name;
    std::optional<Decimal> multiplier;
    if (!readInputs(name, multiplier))
        return;
    // 0 means that no row has been double-clicked yet, so there is nothing to change.
    if (m_id == 0) {
        ShowMessageBox(QStringLiteral("双击网格中要修改的卡类型!"));
        DBGrid1->setFocus();
        return;
    }
    // A false result means the row is gone. Throwing inside the action sends this case down the
    // same path as a failed write, so afterWrite is skipped and the input stays.
    if (RunAction([&] {
            if (!MemberCardOps::changeCardType(m_id, klx->text(), multiplier))
                throw DbError(QStringLiteral("此卡类型已被删除!"));
        }))
        afterWrite();
}

void TForm_xcmr_klxdy::RzBitBtn2Click()
{
    if (!DBGrid1->isOpen() || DBGrid1->isEmpty())
        return;
    // The id is read before the question is asked, so the answer applies to the row that was
    // current when the button was pressed.
    const qint64 id = DBGrid1->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    RunAction([&] {
        // The reload sits in the same action, so it is skipped when the removal throws.
        MemberCardOps::removeCardType(id);
        DBGrid1->reload();
    });
}

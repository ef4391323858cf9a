/*
 * Maintains a list of insurance kinds in a grid with a name box and an amount box below it.
 * Activating a row copies it into the boxes, while m_chosen holds the id that change and delete
 * work on; saving adds a new kind from the boxes and ignores the chosen row. The click handlers
 * check their button first, call InsuranceKindOps inside RunAction, then reload the list, and
 * adding and changing also empty the boxes.
 */
#include "services/TForm_bxgl_bxxzdy.h"

#include "services/ServiceLists.h"
#include "masterdata/ChosenRow.h"
#include "services/InsuranceKindOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
} // namespace

TForm_bxgl_bxxzdy::TForm_bxgl_bxxzdy(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_bxgl_bxxzdy"));
    setWindowTitle(QStringLiteral("保险险种定义"));

    mc = MakeLineEdit(this, QStringLiteral("mc"));
    bxje = new CurrencyEdit(QStringLiteral("bxje"), this);
    bxje->setValue(Decimal());
    GridEh_bxxz = new ListGrid(QStringLiteral("GridEh_bxxz"), this);
    GridEh_bxxz->setColumns({
        GridColumn::text(QStringLiteral("mc"), QStringLiteral("险种名称"), 180),
        GridColumn::number(QStringLiteral("bxje"), QStringLiteral("保险金额"), QStringLiteral("0.00"), 100),
    });
    m_chosen = new ChosenRow(GridEh_bxxz);
    connect(GridEh_bxxz, &ListGrid::rowActivated, this, [this](int row) { fillFromRow(row); });

    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("保存[&S]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("修改[&X]"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("删除[&D]"));
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { Btn_2Click(); });
    connect(Btn_3, &QPushButton::clicked, this, [this] { Btn_3Click(); });

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("险种名称:"), this), 0, 0);
    form->addWidget(mc, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("保险金额:"), this), 1, 0);
    form->addWidget(bxje, 1, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_1, Btn_2, Btn_3})
        buttons->addWidget(b);
    auto *l = new QVBoxLayout(this);
    l->addWidget(GridEh_bxxz, 1);
    l->addLayout(form);
    l->addLayout(buttons);
    resize(360, 420);
    KeyNavigator::install(this);
}

void TForm_bxgl_bxxzdy::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_prepared)
        FormShow();
}

void TForm_bxgl_bxxzdy::FormShow()
{
    m_prepared = true;
    GateButton(Btn_1, QStringLiteral("qx854"));
    GateButton(Btn_2, QStringLiteral("qx855"));
    GateButton(Btn_3, QStringLiteral("qx856"));
    // m_prepared is already set at this point, so a list that fails to load is not tried again by
    // a later show.
    RunAction([this] { reload(); });
}

void TForm_bxgl_bxxzdy::reload()
{
    // The refresh is passed to m_chosen rather than called directly, since the id it gives out
    // belongs to rows that are being replaced.
    m_chosen->load([this] { RefreshQuery(GridEh_bxxz, ServiceLists::insuranceKinds()); });
}

void TForm_bxgl_bxxzdy::emptyBoxes()
{
    mc->clear();
    bxje->setValue(Decimal());
}

void TForm_bxgl_bxxzdy::fillFromRow(int row)
{
    // With three rows, only 0 to 2 are accepted; other numbers leave the boxes as they are.
    if (row < 0 || row >= GridEh_bxxz->rowCount())
        return;
    mc->setText(GridEh_bxxz->listModel()->text(row, QStringLiteral("mc")));
    bxje->setValue(GridEh_bxxz->listModel()->dec(row, QStringLiteral("bxje")));
}

void TForm_bxgl_bxxzdy::Btn_1Click()
{
    if (!Btn_1->isEnabled())
        return;
    Decimal amount;
    if (!ReadAmountOrRefuse(bxje, QStringLiteral("保险金额"), amount))
        return;
    InsuranceKindOps::Result result = InsuranceKindOps::Result::Done;
    // Two kinds of failure are kept apart: RunAction returns false for an error, while result
    // carries a refusal that has its own message.
    if (!RunAction([&] { result = InsuranceKindOps::add(mc->text(), amount); }))
        return;
    if (result != InsuranceKindOps::Result::Done) {
        ShowMessageBox(InsuranceKindOps::addMessage(result));
        mc->setFocus();
        return;
    }
    // The kind is stored by now, so the boxes are emptied even if the reload fails.
    RunAction([this] { reload(); });
    emptyBoxes();
}

void TForm_bxgl_bxxzdy::Btn_2Click()
{
    if (!Btn_2->isEnabled())
        return;
    if (mc->text().trimmed().isEmpty()) {
        ShowMessageBox(InsuranceKindOps::changeMessage(InsuranceKindOps::Result::EmptyName));
        // Back to the grid, where activating a row fills the boxes again.
        GridEh_bxxz->setFocus();
        return;
    }
    // Only the kind the user chose is changed.
    const qint64 id = m_chosen->id();
    // 0 stands for no chosen kind, so a name typed without choosing a row changes nothing.
    if (id == 0)
        return;
    Decimal amount;
    if (!ReadAmountOrRefuse(bxje, QStringLiteral("保险金额"), amount))
        return;
    InsuranceKindOps::Result result = InsuranceKindOps::Result::Done;
    if (!RunAction([&] { result = InsuranceKindOps::change(id, mc->text(), amount); }))
        return;
    if (result != InsuranceKindOps::Result::Done) {
        ShowMessageBox(InsuranceKindOps::changeMessage(result));
        mc->setFocus();
        // Gone goes on to the reload, which drops the missing kind from the list; after another
        // refusal the boxes keep their input for correction.
        if (result != InsuranceKindOps::Result::Gone)
            return;
    }
    RunAction([this] { reload(); });
    emptyBoxes();
}

void TForm_bxgl_bxxzdy::Btn_3Click()
{
    if (!Btn_3->isEnabled() || !GridEh_bxxz->isOpen() || GridEh_bxxz->isEmpty() || m_chosen->id() == 0)
        return;
    const qint64 id = m_chosen->id();
    if (!ShowMessageBox(QStringLiteral("1"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    // The id is copied into the action, so the kind asked about is the one removed.
    RunAction([this, id] {
        InsuranceKindOps::remove(id);
        reload();
    });
}

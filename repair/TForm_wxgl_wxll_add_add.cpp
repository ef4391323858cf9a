/*
 * Turns the stock row handed over by the picker into a part line of the order. setOrder and
 * setStockPick have to be called before the dialog is shown, because saving reads the order
 * through m_view and the part from m_pick. Btn_saveClick validates in stages and leaves the dialog
 * open at the first one that fails; after a successful save it informs the order screen and
 * closes.
 */
#include "repair/TForm_wxgl_wxll_add_add.h"

#include "repair/PartLineFields.h"
#include "repair/RepairLineForms.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_wxgl_wxll_add_add::TForm_wxgl_wxll_add_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxll_add_add"));
    setWindowTitle(QStringLiteral("维修领料[添加]"));
    m_fields = new PartLineFields("pjbm1", "pjmc1", false, this);
    m_xz_bs = new QCheckBox(QStringLiteral("虚增配件"), this);
    m_xz_bs->setObjectName(QStringLiteral("xz_bs"));
    m_fields->form()->addRow(m_xz_bs);
    m_save = MakeButton(this, QStringLiteral("Btn_save"), QStringLiteral("添加[&S]"));
    m_exit = MakeButton(this, QStringLiteral("Btn_exit"), QStringLiteral("关闭[&Q]"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_fields);
    l->addLayout(buttons);
    l->setSizeConstraint(QLayout::SetFixedSize); // the face panel widens the window

    // The two boxes are never both ticked.
    connect(m_fields, &PartLineFields::replacementTicked, m_xz_bs, [this](bool on) {
        if (on)
            m_xz_bs->setChecked(false);
    });
    // clicked is emitted for user action and not by setChecked, so unticking the box from the
    // handler above or from clear does not lead back here.
    connect(m_xz_bs, &QCheckBox::clicked, this, [this] {
        if (m_xz_bs->isChecked() && m_fields->replacementBox()->isChecked())
            m_fields->setReplacement(false);
    });
    connect(m_save, &QPushButton::clicked, this, [this] { Btn_saveClick(); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this);
}

void TForm_wxgl_wxll_add_add::setStockPick(const StockPick &pick, const Decimal &price)
{
    // The row is kept besides being displayed, because the save needs its id and, as a fallback,
    // its quantity and cost.
    m_pick = pick;
    m_fields->showLine(pick.pjbm, pick.pjmc, pick.cx, pick.cd, Decimal(1), price, QString(), QString());
}

void TForm_wxgl_wxll_add_add::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_wxgl_wxll_add_add::FormShow()
{
    RunAction([this] { m_fields->fillLists(); });
    // Name and price are already filled in by setStockPick, so entry starts at the quantity.
    m_fields->quantityBox()->setFocus();
}

void TForm_wxgl_wxll_add_add::clear()
{
    // Dropping the pick along with the fields keeps a used row from being saved again without a
    // new setStockPick.
    m_pick = StockPick{};
    m_fields->clear();
    m_xz_bs->setChecked(false);
}

void TForm_wxgl_wxll_add_add::Btn_saveClick()
{
    if (m_fields->partName().isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入您要保存的[配件名称]!"));
        return;
    }
    if (m_pick.id == 0) {
        ShowMessageBox(QStringLiteral("请选择您要添加的维修材料!"));
        return;
    }
    PartLineValues v;
    if (!m_fields->readQuantityAndPrice(v))
        return;
    v.faceOnly = m_xz_bs->isChecked();
    const OrderKey key = m_view->repairOrder();
    // A return inside the action leaves the lambda only. As accept is its last step, a declined
    // question or a failed check keeps the dialog and its input.
    RunAction([&] {
        // A face-only line is never issued: no duplicate, stock or price check.
        if (!v.faceOnly) {
            // The same part may appear twice on an order, but only after the user confirms it.
            if (RepairLineOps::hasStockLine(key, m_pick.id)
                && !ShowMessageBox(QStringLiteral("您己添加此配件,您确认再次添加此配件吗?"), MsgIcon::Question, MsgButtons::YesNo))
                return;
            // The stock is read again, as it may have changed since the list was loaded. If no
            // level is found, the picker's values serve: a row listed with 4 pieces is then
            // checked against 4.
            const StockLevel stock =
                RepairLineOps::stockLevel(key.shop, m_pick.id).value_or(StockLevel{m_pick.sl, m_pick.jhdj});
            if (!RepairLineForms::confirmStockChecks(v.sl, v.xsdj, stock, m_fields->quantityBox(), m_fields->priceBox()))
                return;
        }
        if (!m_fields->readRest(v))
            return;
        // The line is stored before the order screen is told to refresh, so the screen's new read
        // can include it.
        RepairLineOps::addPartLine(key, m_view->repairHeadState(), m_pick, v, m_view->repairNewHead());
        m_view->repairLinesChanged(RepairLineTable::Parts, m_view->repairHeadState());
        clear();
        accept();
    });
}

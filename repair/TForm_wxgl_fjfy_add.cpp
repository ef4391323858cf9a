/*
 * Lets the user enter or change one additional fee of a repair order. The opener calls setLine for
 * an existing line; otherwise the id stays 0 and the dialog adds new ones. Showing the dialog
 * reloads the fee names while keeping the selected one, and saving hands the values to
 * RepairLineOps::saveFeeLine with the order, state and head taken from m_view. The view is then
 * told the resulting state.
 */
#include "repair/TForm_wxgl_fjfy_add.h"

#include "repair/RepairLineForms.h"
#include "repair/RepairDataOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/WhereKept.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_wxgl_fjfy_add::TForm_wxgl_fjfy_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_fjfy_add"));
    setWindowTitle(QStringLiteral("附加费用"));
    m_fymc = new QComboBox(this);
    m_fymc->setObjectName(QStringLiteral("fymc"));
    RepairLineForms::choiceOnly(m_fymc);
    m_je = new CurrencyEdit(QStringLiteral("je"), this);
    m_splb = RepairLineForms::claimBox(this, "splb", true);
    m_splb->hide(); // every fee is "客付" unless the opener hands another class
    m_save = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("保存[&S]"));
    m_close = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("关闭[&E]"));
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("费用名称:"), m_fymc);
    f->addRow(QStringLiteral("金    额:"), m_je);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addLayout(buttons);
    // Choosing a fee brings its default amount, which may be typed over.
    connect(m_fymc, &QComboBox::activated, this, [this](int index) {
        // activated fires only for a choice made by the user, so selecting a name in setLine or
        // FormShow leaves the amount alone.
        m_je->setValue(Decimal::fromVariant(m_fymc->itemData(index)));
    });
    connect(m_save, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this);
}

void TForm_wxgl_fjfy_add::setLine(qint64 id, const FeeLineValues &v)
{
    m_id = id;
    // A stored name that is no longer among the defined fees is added, since a box limited to its
    // items could not show it otherwise.
    if (m_fymc->findText(v.fymc) < 0)
        m_fymc->addItem(v.fymc);
    m_fymc->setCurrentText(v.fymc);
    m_je->setValue(v.je);
    m_splb->setCurrentText(v.splb);
}

void TForm_wxgl_fjfy_add::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and must not reload the list.
    if (!e->spontaneous())
        FormShow();
}

void TForm_wxgl_fjfy_add::FormShow()
{
    RunAction([this] {
        // Remembered because clear drops the selection, including a name put there by setLine.
        const QString shown = m_fymc->currentText();
        m_fymc->clear();
        for (const RepairDataOps::ListEntry &e : RepairDataOps::entries(RepairDataOps::kFees))
            m_fymc->addItem(e.mc, Decimal::fromString(e.bs).toVariant());
        if (!shown.isEmpty() && m_fymc->findText(shown) < 0)
            m_fymc->addItem(shown);
        // When nothing was selected, the empty text normally finds no item and the index becomes
        // -1, so no fee is preselected.
        m_fymc->setCurrentIndex(m_fymc->findText(shown));
    });
    WhereKept::mark(m_fymc, WhereKept::repairData());
}

void TForm_wxgl_fjfy_add::RzBitBtn1Click()
{
    FeeLineValues v;
    v.fymc = m_fymc->currentText().trimmed();
    if (v.fymc.isEmpty()) {
        // No fee kept yet: say where the fee names are defined.
        WhereKept::refuseEmpty(m_fymc, QStringLiteral("附加费用"), QStringLiteral("请输入您要保存的[费用名称]!"));
        return;
    }
    v.splb = m_splb->currentText().trimmed();
    if (v.splb.isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择您要保存的[索赔类别]名称!"));
        return;
    }
    // Fills v.je on success, so it has to come before the save.
    if (!RepairLineForms::readAmount(m_je, QStringLiteral("金额"), v.je))
        return;
    // If the save raises an error, the steps after it are skipped: the dialog stays open with its
    // entries intact.
    RunAction([&] {
        const QString state =
            RepairLineOps::saveFeeLine(m_view->repairOrder(), m_view->repairOpener(), m_view->repairHeadState(), m_id, v,
                                       m_view->repairNewHead());
        m_view->repairLinesChanged(RepairLineTable::Fees, state);
        // An existing line closes the dialog. With id 0 it stays open, emptied and with the focus
        // on the name, ready for the next fee.
        if (m_id != 0) {
            accept();
            return;
        }
        m_splb->setCurrentIndex(0);
        m_fymc->setCurrentIndex(-1);
        m_je->clear();
        m_fymc->setFocus();
    });
}

/*
 * Offers the warehouses and books one register row, fixed at construction, into the one chosen.
 * The list is filled at the first show, and Btn_1Click() checks the choice, asks, and calls
 * stockIn. The dialog is accepted only after that call returns, which is the caller's sign to
 * refresh its list.
 */
#include "sales/TForm_xsgl_jjcl_rk.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "stock/UrgentRegisterOps.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_xsgl_jjcl_rk::TForm_xsgl_jjcl_rk(qint64 registerRow, QWidget *parent) : QDialog(parent), m_row(registerRow)
{
    setObjectName(QStringLiteral("TForm_xsgl_jjcl_rk"));
    setWindowTitle(QStringLiteral("急件入库"));
    ck = new QComboBox(this);
    ck->setObjectName(QStringLiteral("ck"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("入库[&R]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("选择仓库:"), ck);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_1);
    buttons->addWidget(Btn_2);
    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(buttons);
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_2, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this);
}

void TForm_xsgl_jjcl_rk::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    // Set before the list is loaded, so a load that fails is not repeated at a later show.
    m_shown = true;
    RunAction([this] {
        FillComboFromTable(ck, ComboSource::valueList(QStringLiteral("仓库")));
        // Clears the selection, so that the current text is empty and Btn_1Click() insists on a
        // deliberate choice of warehouse.
        ck->setCurrentIndex(-1);
    });
}

void TForm_xsgl_jjcl_rk::Btn_1Click()
{
    const QString warehouse = ck->currentText().trimmed();
    if (warehouse.isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择急件要入到的[仓库]!"));
        ck->setFocus();
        return;
    }
    if (!ShowMessageBox(QStringLiteral("您确定要将此急件入到库存中吗?"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    RunAction([&] {
        // An exception here skips accept(), so the dialog stays open and the caller sees no
        // success.
        UrgentRegisterOps::stockIn(m_row, LoginContext().ShopCode, warehouse);
        accept();
    });
}

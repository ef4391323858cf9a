/*
 * Lets the user choose which of several identical stock rows survives and whether their quantities
 * add up, then, once confirmed, passes both answers with the current shop code to
 * StockMaintenanceOps.
 */
#include "stock/TForm_kcgl_kccx_hbpj.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "stock/StockMaintenanceOps.h"
#include "toolkit/GridHelpers.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Radio buttons with the same parent exclude each other, so the parent must be the group box;
// under the dialog itself the two questions would share a single choice.
QRadioButton *radio(QWidget *parent, const QString &name, const QString &text, QLayout *layout)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(name);
    layout->addWidget(r);
    return r;
}
} // namespace

TForm_kcgl_kccx_hbpj::TForm_kcgl_kccx_hbpj(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_kcgl_kccx_hbpj"));
    setWindowTitle(QStringLiteral("合并相同配件"));
    auto *keep = new QGroupBox(QStringLiteral("选择保留配件"), this);
    auto *keepLayout = new QVBoxLayout(keep);
    m_newest = radio(keep, QStringLiteral("R_xz_1"), QStringLiteral("保留最新配件"), keepLayout);
    m_oldest = radio(keep, QStringLiteral("R_xz_2"), QStringLiteral("保留最旧配件"), keepLayout);
    m_newest->setChecked(true);
    auto *qty = new QGroupBox(QStringLiteral("设置配件数量"), this);
    auto *qtyLayout = new QVBoxLayout(qty);
    m_add = radio(qty, QStringLiteral("R_sz_1"), QStringLiteral("配件数量叠加"), qtyLayout);
    m_keep = radio(qty, QStringLiteral("R_sz_2"), QStringLiteral("配件数量不叠加"), qtyLayout);
    m_add->setChecked(true);
    auto *go = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("合并[&S]"));
    auto *close = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(keep);
    layout->addWidget(qty);
    layout->addLayout(MakeButtonRow({go, close}));
    connect(go, &QPushButton::clicked, this, [this] { RunAction([this] { merge(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns false and leaves the dialog open when the user declines. An exception from the merge
// skips the success message and accept(), so the dialog also stays open then.
bool TForm_kcgl_kccx_hbpj::merge()
{
    if (!ShowMessageBox(QStringLiteral("您确定要合并相同的配件吗?"), MsgIcon::Question, MsgButtons::YesNo))
        return false;
    // One button of each pair is enough, as the other is its opposite: "保留最旧配件" with "配件数量不叠加"
    // passes false, false.
    StockMaintenanceOps::mergeSameParts(LoginContext().ShopCode, m_newest->isChecked(), m_add->isChecked());
    ShowMessageBox(QStringLiteral("合并相同配件成功，请重新查询注意库存变化！"));
    accept();
    return true;
}

/*
 * Asks for a repayment date and sets it on one order. The order id, the kind of caller and the
 * reload callback are fixed at construction; the button stores the date, then lets the opener
 * reload, then closes.
 */
#include "repair/TForm_wxgl_wxzkcx_rq.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TForm_wxgl_wxzkcx_rq::TForm_wxgl_wxzkcx_rq(qint64 orderId, DebtChaseOps::DateSetter setter,
                                           std::function<void()> reload, QWidget *parent)
    : QDialog(parent), m_orderId(orderId), m_setter(setter), m_reload(std::move(reload))
{
    setObjectName(QStringLiteral("TForm_wxgl_wxzkcx_rq"));
    setWindowTitle(QStringLiteral("选择日期"));
    rq = MakeDateEdit(this, QStringLiteral("rq"), Clock::today());
    Btn_zk = MakeButton(this, QStringLiteral("Btn_zk"), QStringLiteral("设置追款[F1]"));
    auto *root = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("选择还款日期:"), rq);
    root->addLayout(form);
    root->addLayout(MakeButtonRow({Btn_zk}));
    connect(Btn_zk, &QPushButton::clicked, this, &TForm_wxgl_wxzkcx_rq::Btn_zkClick);
    KeyNavigator::install(this, Btn_zk);
}

void TForm_wxgl_wxzkcx_rq::Btn_zkClick()
{
    bool done = false;
    // A failed action returns here, while done staying false means the order was changed
    // elsewhere. Both leave the dialog open and skip the reload.
    if (!RunAction([&] { done = DebtChaseOps::setChaseDate(m_orderId, rq->date(), m_setter); }))
        return;
    if (!done) {
        ShowMessageBox(QStringLiteral("此单据己被其他用户修改，请重新查询！"), MsgIcon::Warning);
        return;
    }
    // The callback may be empty, and calling an empty std::function would throw. It runs before
    // accept(), so the opener's list is reloaded before the dialog closes.
    if (m_reload)
        m_reload();
    accept();
}

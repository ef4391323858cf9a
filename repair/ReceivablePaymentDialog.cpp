/*
 * Takes one payment for the orders chosen on a receivables list. The constructor proposes the full
 * amount due, a typed discount recalculates the net and the payment, and Btn_1Click checks the
 * entries, asks for confirmation and hands them to RepairReceivablesOps::pay. The selection is
 * copied when the dialog is built, so ids and due amount stay those the operator was shown. The
 * list is reloaded before the dialog closes, except after an error or a refusal, which leave it
 * open.
 */
#include "repair/ReceivablePaymentDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/ReceivablesAllocation.h"
#include "core/common/Seams.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/NumberKeys.h"
#include "toolkit/SettlementParts.h"
#include "toolkit/WhereKept.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>


ReceivablePaymentDialog::ReceivablePaymentDialog(const QString &objectName, const QString &caption,
                                                 const ReceivableSelection &selection, std::function<void()> reload,
                                                 QWidget *parent)
    : QDialog(parent), m_selection(selection), m_reload(std::move(reload))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // Fields not meant for typing are read-only and get no NumberKeys; their values are set by
    // code alone.
    auto amount = [this](const char *name, bool typed) {
        auto *e = new CurrencyEdit(QLatin1String(name), this);
        e->setReadOnly(!typed);
        if (typed)
            new NumberKeys(e, false);
        return e;
    };
    C_sqje_hj = amount("C_sqje_hj", false);
    C_yh_je = amount("C_yh_je", true);
    C_ysje_hj = amount("C_ysje_hj", false);
    C_bcjk_hj = amount("C_bcjk_hj", true);
    // Method and payee are chosen from their lists only.
    jsfs = new QComboBox(this);
    jsfs->setObjectName(QStringLiteral("jsfs"));
    skr = new QComboBox(this);
    skr->setObjectName(QStringLiteral("skr"));
    jkrq = MakeDateEdit(this, QStringLiteral("jkrq"), Clock::today());
    jkbz = new QPlainTextEdit(this);
    jkbz->setObjectName(QStringLiteral("jkbz"));
    jkbz->setMaximumHeight(60);
    // Insurers and warranty makers share one caption and object name; only the customer differs.
    const bool customer = selection.share == ReceivableShare::Customer;
    m_payer = new QLabel(selection.payer, this);
    m_payer->setObjectName(customer ? QStringLiteral("L_cphm") : QStringLiteral("L_bxsb"));
    m_payer->setStyleSheet(QStringLiteral("color: red;"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("结款[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));

    auto *form = new QFormLayout;
    form->addRow(customer ? QStringLiteral("客户名称:") : QStringLiteral("索赔单位:"), m_payer);
    form->addRow(QStringLiteral("应收金额"), C_sqje_hj);
    form->addRow(QStringLiteral("优惠金额"), C_yh_je);
    form->addRow(QStringLiteral("实收金额"), C_ysje_hj);
    form->addRow(QStringLiteral("本次收款"), C_bcjk_hj);
    form->addRow(QStringLiteral("结算方式"), jsfs);
    form->addRow(QStringLiteral("收 款 人"), skr);
    form->addRow(QStringLiteral("结款日期"), jkrq);
    form->addRow(QStringLiteral("结款备注"), jkbz);
    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(MakeButtonRow({Btn_1, Btn_2}));

    // If the lists cannot be read the dialog still opens, and Btn_1Click then refuses the empty
    // method or payee.
    RunAction([this] {
        FillComboFromTable(skr, ComboSource::staffWithRole(QStringLiteral("结算/出纳")));
        FillPaymentMethods(jsfs);
    });
    // No payee is preselected, so the operator has to choose one deliberately before paying.
    skr->setCurrentIndex(-1);
    C_sqje_hj->setValue(selection.due);
    C_yh_je->setValue(Decimal());
    C_ysje_hj->setValue(selection.due);
    C_bcjk_hj->setValue(selection.due);
    C_bcjk_hj->setFocus();

    // textEdited reports the operator's typing and not text set by code, so filling the fields
    // does not trigger a recalculation.
    connect(C_yh_je, &QLineEdit::textEdited, this, &ReceivablePaymentDialog::discountChanged);
    connect(Btn_1, &QPushButton::clicked, this, &ReceivablePaymentDialog::Btn_1Click);
    connect(Btn_2, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, Btn_1);
}

// Puts the net into both the net field and the payment: 1000 due with a discount of 50 gives 950
// in each. A payment typed earlier is overwritten, so a part payment has to be entered after the
// discount.
void ReceivablePaymentDialog::discountChanged()
{
    const Decimal net = NetDue(m_selection.due, C_yh_je->valueOrZero());
    C_ysje_hj->setValue(net);
    C_bcjk_hj->setValue(net);
}

void ReceivablePaymentDialog::Btn_1Click()
{
    if (jsfs->currentText().isEmpty()) {
        WhereKept::refuseEmpty(jsfs, QStringLiteral("付款方式"), QStringLiteral("[结算方式]不能为空！"));
        return;
    }
    if (skr->currentText().isEmpty()) {
        WhereKept::refuseEmpty(skr, QStringLiteral("收款人(类别为[结算/出纳]的员工)"), QStringLiteral("[收款人]不能为空！"));
        return;
    }
    Decimal discount, payment;
    if (!ReadAmountOrRefuse(C_yh_je, QStringLiteral("优惠金额"), discount)
        || !ReadAmountOrRefuse(C_bcjk_hj, QStringLiteral("本次收款"), payment))
        return;
    // The rule of signs, told before the question.
    const ReceivableAllocation check = AllocateReceivable({m_selection.due}, discount, payment);
    // The due amount is passed as a single item because only the refusal matters here. The result
    // is not used for spreading the payment over the orders; pay receives the order ids for that.
    if (check.refused()) {
        ShowMessageBox(check.refusalText(), MsgIcon::Warning);
        return;
    }
    // The question shows the amount without its sign, so a payment of -200 is asked about as
    // 200.00. The signed value is what goes to pay.
    if (!ShowMessageBox(QStringLiteral("本次结款【￥") + Magnitude(payment).toString(2) + QStringLiteral("】您确定要结款吗？"),
                        MsgIcon::Question, MsgButtons::YesNo))
        return;

    ReceivablePayment p;
    p.share = m_selection.share;
    p.orderIds = m_selection.orderIds;
    p.due = m_selection.due;
    p.payer = m_selection.payer;
    p.discount = discount;
    p.payment = payment;
    p.method = jsfs->currentText();
    p.payee = skr->currentText();
    p.date = jkrq->date();
    p.remark = jkbz->toPlainText();
    ReceivablePaymentResult result;
    // A failed action leaves the dialog open with its entries and does not reload the list.
    if (!RunAction([&] { result = RepairReceivablesOps::pay(p); }))
        return;
    // A refusal returns to the dialog so the entries can be corrected. Any other outcome that is
    // not Paid shows its message and then goes on to reload and close, as a payment does.
    if (result.outcome != ReceivablePaymentResult::Outcome::Paid) {
        ShowMessageBox(result.message(), MsgIcon::Warning);
        if (result.outcome == ReceivablePaymentResult::Outcome::Refused)
            return;
    }
    if (m_reload)
        m_reload();
    accept();
}

/*
 * Collects one payment over the chosen documents and hands it to SettlementOps::pay. The same
 * dialog serves both sides: sales() picks the texts and object names, and the prepayment widgets
 * exist for sales only, so later code tests their pointers. The due amount is fixed by the
 * selection; typing a discount recomputes the net amount and usually the payment. The button reads
 * the amounts again, checks them, asks its questions and only then pays. A recorded payment
 * reloads the list and closes the dialog.
 */
#include "accounts/SettlementDialog.h"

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

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

SettlementDialog::SettlementDialog(const SettlementSelection &selection, std::function<void()> reload, QWidget *parent)
    : QDialog(parent), m_selection(selection), m_reload(std::move(reload))
{
    const bool s = sales();
    setObjectName(s ? QStringLiteral("TForm_zwgl_yskjs_js") : QStringLiteral("TForm_zwgl_yfkjs_js"));
    setWindowTitle(s ? QStringLiteral("应收款结算") : QStringLiteral("应付款结算"));
    // The typed flag decides both whether the box can be edited and whether it gets NumberKeys.
    // Only the discount and this payment are typed; the other amounts are set by code.
    auto amount = [this](const char *name, bool typed) {
        auto *e = new CurrencyEdit(QLatin1String(name), this);
        e->setReadOnly(!typed);
        if (typed)
            new NumberKeys(e, false);
        return e;
    };
    if (s) {
        C_zyle_hj = amount("C_zyle_hj", false);
        C_syylk = new QCheckBox(QStringLiteral("使用预存款"), this);
        C_syylk->setObjectName(QStringLiteral("C_syylk"));
    }
    C_sqje_hj = amount("C_sqje_hj", false);
    C_yh_je = amount("C_yh_je", true);
    C_ysje_hj = amount("C_ysje_hj", false);
    C_bcjk_hj = amount("C_bcjk_hj", true);
    // Method and person are chosen from their lists only.
    jsfs = new QComboBox(this);
    jsfs->setObjectName(QStringLiteral("jsfs"));
    person = new QComboBox(this);
    person->setObjectName(s ? QStringLiteral("skr") : QStringLiteral("fkr"));
    date = MakeDateEdit(this, s ? QStringLiteral("jkrq") : QStringLiteral("fkrq"), Clock::today());
    // Only one of memo and line is created. The other stays null, and Btn_1Click uses that to find
    // the remark.
    if (s) {
        memo = new QPlainTextEdit(this);
        memo->setObjectName(QStringLiteral("jkbz"));
        memo->setMaximumHeight(60);
    } else {
        line = new QLineEdit(this);
        line->setObjectName(QStringLiteral("fkbz"));
    }
    L_khmc = new QLabel(selection.party, this);
    L_khmc->setObjectName(QStringLiteral("L_khmc"));
    L_khmc->setStyleSheet(QStringLiteral("color: red;"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), s ? QStringLiteral("结款[F1]") : QStringLiteral("付款[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));

    auto *form = new QFormLayout;
    form->addRow(s ? QStringLiteral("结款单位") : QStringLiteral("供应商名"), L_khmc);
    if (s) {
        form->addRow(QStringLiteral("总预存款"), C_zyle_hj);
        form->addRow(QString(), C_syylk);
    }
    form->addRow(s ? QStringLiteral("应收金额") : QStringLiteral("应付金额"), C_sqje_hj);
    form->addRow(QStringLiteral("优惠金额"), C_yh_je);
    form->addRow(s ? QStringLiteral("实收金额") : QStringLiteral("实付金额"), C_ysje_hj);
    form->addRow(s ? QStringLiteral("本次收款") : QStringLiteral("本次付款"), C_bcjk_hj);
    form->addRow(QStringLiteral("结算方式"), jsfs);
    form->addRow(s ? QStringLiteral("收 款 人") : QStringLiteral("付 款 人"), person);
    form->addRow(s ? QStringLiteral("结款日期") : QStringLiteral("付款日期"), date);
    form->addRow(s ? QStringLiteral("结款备注") : QStringLiteral("付款备注"), s ? static_cast<QWidget *>(memo) : line);
    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(MakeButtonRow({Btn_1, Btn_2}));

    // The prepayment is read once, here. Btn_1Click compares against this amount, so it can be out
    // of date by then; pay has its own outcome for a prepayment that falls short.
    RunAction([this, s] {
        FillComboFromTable(person, ComboSource::activeUsers());
        FillPaymentMethods(jsfs);
        if (s)
            m_prepayment = SettlementOps::prepayment(m_selection.party);
    });
    // findText returns -1 when the operator is not among the active users. The box is then blank,
    // and Btn_1Click refuses until a person is chosen.
    person->setCurrentIndex(person->findText(LoginContext().OperatorName));
    if (C_zyle_hj)
        C_zyle_hj->setValue(m_prepayment.amount);
    // The dialog starts with no discount and the whole due amount as payment.
    C_sqje_hj->setValue(selection.due);
    C_yh_je->setValue(Decimal());
    C_ysje_hj->setValue(selection.due);
    C_bcjk_hj->setValue(selection.due);
    C_bcjk_hj->setFocus();

    // QLineEdit sends textEdited for the user's typing and not for setText, so amounts set by code
    // do not start a recalculation.
    connect(C_yh_je, &QLineEdit::textEdited, this, &SettlementDialog::discountChanged);
    if (C_syylk)
        connect(C_syylk, &QCheckBox::clicked, this, &SettlementDialog::C_syylkClick);
    connect(Btn_1, &QPushButton::clicked, this, &SettlementDialog::Btn_1Click);
    connect(Btn_2, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, Btn_1);
}

void SettlementDialog::discountChanged()
{
    const Decimal discount = C_yh_je->valueOrZero();
    const Decimal net = NetDue(m_selection.due, discount);
    C_ysje_hj->setValue(net);
    // When the prepayment is used, the payment does not follow the net amount. A discount other
    // than zero empties it, so that it has to be typed again; a zero discount leaves it alone.
    if (C_syylk && C_syylk->isChecked()) {
        if (!discount.isZero())
            C_bcjk_hj->clear();
        return;
    }
    // Overwrites a payment typed earlier, so the discount is best entered first.
    C_bcjk_hj->setValue(net);
}

void SettlementDialog::C_syylkClick()
{
    // Refuses the tick when there is nothing to draw on. Unticking by code does not send clicked,
    // so this slot is not entered again.
    if (C_syylk->isChecked() && m_prepayment.amount.isZero()) {
        C_syylk->setChecked(false);
        ShowMessageBox(QStringLiteral("此客户预留款为零不能使用！"));
    }
    // Reached on ticking, unticking and refusal alike: the payment goes back to the full net
    // amount.
    C_bcjk_hj->setValue(C_ysje_hj->valueOrZero());
}

void SettlementDialog::Btn_1Click()
{
    const bool s = sales();
    if (jsfs->currentText().isEmpty()) {
        WhereKept::refuseEmpty(jsfs, QStringLiteral("付款方式"), QStringLiteral("[结算方式]不能为空！"));
        return;
    }
    if (person->currentText().isEmpty()) {
        ShowMessageBox(s ? QStringLiteral("[收款人]不能为空！") : QStringLiteral("[付款人]不能为空！"));
        person->setFocus();
        return;
    }
    Decimal discount, payment;
    // The discount is read first, and when it is refused the payment is not looked at, so the user
    // gets one message at a time.
    if (!ReadAmountOrRefuse(C_yh_je, QStringLiteral("优惠金额"), discount)
        || !ReadAmountOrRefuse(C_bcjk_hj, s ? QStringLiteral("本次收款") : QStringLiteral("本次付款"), payment))
        return;
    // The rule of signs, told before the question.
    const ReceivableAllocation check = AllocateReceivable({m_selection.due}, discount, payment);
    // The trial run treats the total due as a single document and only its refusal is used here;
    // the real payment is left to SettlementOps::pay.
    if (check.refused()) {
        ShowMessageBox(check.refusalText(), MsgIcon::Warning);
        return;
    }
    const bool fromPrepayment = C_syylk && C_syylk->isChecked();
    // A payment equal to the prepayment passes: with 300 on account, 300 goes on and 300.01 is
    // refused.
    if (fromPrepayment && payment > m_prepayment.amount) {
        ShowMessageBox(QStringLiteral("此客户的预存款不足，不能结款！"), MsgIcon::Warning);
        return;
    }
    // A negative payment keeps its sign in the sales question but is shown without it for
    // purchases: -200 is asked as -200 there and as 200 here.
    const QString question = s ? QStringLiteral("本次结款【￥") + payment.toString(2) + QStringLiteral("】您确定要结款吗？")
                               : QStringLiteral("本次付款【￥") + Magnitude(payment).toString(2)
                                     + QStringLiteral("】您确定要付款吗？");
    if (!ShowMessageBox(question, MsgIcon::Question, MsgButtons::YesNo))
        return;

    SettlementPayment p;
    p.side = m_selection.side;
    p.ids = m_selection.ids;
    p.due = m_selection.due;
    p.party = m_selection.party;
    p.discount = discount;
    p.payment = payment;
    p.fromPrepayment = fromPrepayment;
    // For purchases no prepayment is read, so this is the default id.
    p.customerId = m_prepayment.id;
    p.method = jsfs->currentText();
    p.person = person->currentText();
    p.date = date->date();
    p.remark = memo ? memo->toPlainText() : line->text();
    const Decimal net = NetDue(m_selection.due, discount);
    // Asked only for a sales receipt not taken from the prepayment and with a net amount of zero
    // or more. With net 480 a payment of 500 asks and 480 does not; with net -480 nothing is
    // asked. If the question is skipped, overpayment keeps its default.
    if (s && !fromPrepayment && !net.isNegative() && Magnitude(payment) > Magnitude(net)) {
        const bool change = ShowMessageBox(QStringLiteral("[本次结款]大于[实收金额],选择找钱方式?\r\r是—找零     否—保存为预存款"),
                                           MsgIcon::Question, MsgButtons::YesNo);
        p.overpayment = change ? Overpayment::GiveChange : Overpayment::Prepay;
    }
    SettlementResult result;
    // On failure the dialog stays open with its entries, and the list is not reloaded.
    if (!RunAction([&] { result = SettlementOps::pay(p); }))
        return;
    if (result.outcome != SettlementResult::Outcome::Paid) {
        ShowMessageBox(result.message(), MsgIcon::Warning);
        // After these two outcomes the user can correct the entries and try again. Any other
        // outcome is reported, then the list is reloaded and the dialog closes as after a payment.
        if (result.outcome == SettlementResult::Outcome::Refused
            || result.outcome == SettlementResult::Outcome::PrepaymentShort)
            return;
    }
    // Calling an empty std::function would throw, so a caller may pass none.
    if (m_reload)
        m_reload();
    accept();
}

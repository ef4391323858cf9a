/*
 * Turns an order's sums and the typed discounts, rates and payment terms into settlement figures,
 * and passes them to actions supplied by the opener. setOrder has to come before the first show,
 * which fills the lists and computes the figures once. After that, edits to the terms rerun
 * compute, which keeps its result in m_amounts, and applyPaymentRule derives the amount received
 * now from it. Both buttons recompute and stop on an unreadable discount before calling the settle
 * or print action. The dialog itself writes no order.
 */
#include "repair/TForm_wxgl_kxkd_js.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "repair/SettlementFormParts.h"
#include "repair/SettlementLists.h"
#include "repair/StagedOrderOps.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

using namespace RepairOrder;

namespace {

// Digits, a point while the text has none, a minus sign while it has no point.
QValidator *discountValidator(QObject *parent)
{
    // This limits typing but does not prove a number: "8.5", "-", "5-3" and the empty text all
    // match, while "8.-" does not. Whether the text reads as a number is decided in compute,
    // through the `ok` of the staged result.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9-]*(\\.[0-9]*)?$")), parent);
}

// An empty string stands for no rate selected, so the calculation receives text from an actual
// list entry or nothing.
QString shownRate(const QComboBox *box) { return box->currentIndex() >= 0 ? box->currentText() : QString(); }

} // namespace

TForm_wxgl_kxkd_js::TForm_wxgl_kxkd_js(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_kxkd_js"));
    setWindowTitle(QStringLiteral("结算"));
    build();
}

void TForm_wxgl_kxkd_js::build()
{
    // Three columns, so the dialog fits a 1366x768 desktop with every
    // button in reach: the order's amounts (faces, labour, parts), the fees
    // and totals with the insurer's and the warranty maker's shares, and
    // the customer's settlement.
    const SettlementFormParts::Columns columns = SettlementFormParts::addColumns(this, 3);
    QVBoxLayout *root = columns.root, *middle = columns.column[1], *right = columns.column[2];
    QFormLayout *form = columns.form[0], *totals = columns.form[1];
    auto amount = [&](const char *name, const char *caption, bool editable, QFormLayout *f) {
        CurrencyEdit *e = SettlementFormParts::addAmount(this, f, name, caption, editable);
        // The name is both the box's caption key and its lookup key. A name passed later to
        // `m_amount.value` must have been registered here or inserted below, because a missing key
        // gives a null pointer that the callers dereference.
        m_amount.insert(QLatin1String(name), e);
        return e;
    };
    auto discount = [&](const char *name, QFormLayout *f) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setValidator(discountValidator(e));
        f->addRow(QStringLiteral("折扣:"), e);
        // Each change of the text recomputes, so a half-typed discount passes through compute's
        // failure branch while the user is still typing.
        connect(e, &QLineEdit::textChanged, this, [this] { compute(); });
        return e;
    };
    auto list = [&](const char *name, const char *caption, QFormLayout *f) {
        return SettlementFormParts::addList(this, f, name, caption, false);
    };
    amount("wx_je_dd", "总金额:", false, form);
    amount("wxxm_bzje_dd", "工时总额:", false, form);
    amount("wxll_xsje_dd", "材料总额:", false, form);
    amount("fjfy_jsje_dd", "附加总额:", false, form);
    amount("wxxm_bzje", "工时费:", false, form);
    wxxm_zk = discount("wxxm_zk", form);
    wxxm_sl = list("wxxm_sl", "工时费率:", form);
    amount("wxxm_jsje", "应收工时费:", false, form);
    amount("wxll_xsje", "材料费:", false, form);
    wxll_zk = discount("wxll_zk", form);
    wxll_sl = list("wxll_sl", "管理费率:", form);
    amount("wxll_jsje", "应收材料费:", false, form);
    amount("fjfy_je", "附加费:", false, totals);
    fjfy_zk = discount("fjfy_zk", totals);
    amount("fjfy_jsje", "应收附加费:", false, totals);
    amount("wx_je", "应收合计:", false, totals);
    wx_zk = discount("wx_zk", totals);
    wx_sl = list("wx_sl", "整单税率:", totals);
    amount("wx_jsje", "应收总金额:", false, totals);

    auto *customer = new QGroupBox(QStringLiteral("客户结算"), this);
    auto *cf = new QFormLayout(customer);
    right->addWidget(customer);
    // Of the amounts made by this helper only the write-off and the amount received now accept
    // typing; the others are filled by setOrder and compute.
    amount("khjs_je_ys", "应收金额:", false, cf);
    amount("khjs_je_yh", "核销金额:", true, cf);
    amount("khjs_je", "结算金额:", false, cf);
    amount("khjs_je_bc", "本次收款:", true, cf);
    fkfs = list("fkfs", "付款方式:", cf);
    fplx = list("fplx", "发票类型:", cf);
    zph = new QLineEdit(this);
    zph->setObjectName(QStringLiteral("zph"));
    cf->addRow(QStringLiteral("支 票 号:"), zph);
    jsrq = SettlementFormParts::addDate(this, cf, "结算日期:");
    skr = list("skr", "收款人:", cf);
    bz = SettlementFormParts::addNote(this, cf, "备  注:");

    m_claims = SettlementFormParts::addClaimGroups(this, middle);
    middle->addStretch();
    // These two boxes come from addClaimGroups instead of the helper above, so they are registered
    // by hand for setOrder to find them.
    m_amount.insert(QStringLiteral("bxjs_je"), m_claims.bxjs_je);
    m_amount.insert(QStringLiteral("sbjs_je"), m_claims.sbjs_je);

    C_jsd_print = new QCheckBox(QStringLiteral("打印结算单"), this);
    C_jsd_print->setObjectName(QStringLiteral("C_jsd_print"));
    C_jsd_print_dd = new QCheckBox(QStringLiteral("打印虚拟单"), this);
    C_jsd_print_dd->setObjectName(QStringLiteral("C_jsd_print_dd"));
    auto *ticks = new QHBoxLayout;
    ticks->addWidget(C_jsd_print);
    ticks->addWidget(C_jsd_print_dd);
    right->addLayout(ticks);
    right->addStretch();
    QPushButton *settle = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("出厂结算[F1]"));
    QPushButton *print = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("打印结算单"));
    QPushButton *cancel = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("取消结算[Esc]"));
    root->addLayout(MakeButtonRow({settle, print, cancel}));
    connect(settle, &QPushButton::clicked, this, &TForm_wxgl_kxkd_js::Btn_1Click);
    connect(print, &QPushButton::clicked, this, &TForm_wxgl_kxkd_js::RzBitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, settle);

    for (QComboBox *c : {wxxm_sl, wxll_sl, wx_sl})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { compute(); });
    // compute runs first because applyPaymentRule reads the total it leaves in m_amounts. The rule
    // is then applied outright, even when a bad discount made compute stop early; it works from
    // the last good total in that case.
    connect(m_amount.value(QStringLiteral("khjs_je_yh")), &CurrencyEdit::textEdited, this, [this] {
        compute();
        applyPaymentRule();
    });
    connect(fkfs, &QComboBox::currentIndexChanged, this, [this] {
        // The flag is cached before the rule is applied, since applyPaymentRule looks at
        // m_paymentFlag and not at the list.
        m_paymentFlag = SettlementFormParts::paymentFlag(fkfs);
        applyPaymentRule();
    });
    // Ticking one print box unticks the other.
    connect(C_jsd_print, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking the other box fires its own handler with `on` false, which does nothing, so
        // the two cannot call each other endlessly. Both boxes may be off at once.
        if (on)
            C_jsd_print_dd->setChecked(false);
    });
    connect(C_jsd_print_dd, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            C_jsd_print->setChecked(false);
    });
}

// Takes over the actions and fills the amounts that come straight from the order. It does not call
// compute, so the derived figures, such as the total due, appear with the first show; sums handed
// over later would leave them stale until the next edit.
void TForm_wxgl_kxkd_js::setOrder(StagedSettlementActions actions, const OrderTotals &t, const QString &insurer,
                                  const QString &maker)
{
    m_actions = std::move(actions);
    m_totals = t;
    // The boxes ending in _dd take the order's sums directly, while the rest take the shares split
    // out of them. The value put in wx_je is provisional: compute replaces it with the sum after
    // discounts and rates.
    const SettlementShares shares = RepairSettlement::sharesOf(t);
    auto set = [this](const char *n, const Decimal &d) { m_amount.value(QLatin1String(n))->setValue(d); };
    set("wx_je_dd", t.faceTotal());
    set("wxxm_bzje_dd", t.LF);
    set("wxll_xsje_dd", t.PF);
    set("fjfy_jsje_dd", t.FT);
    set("wxxm_bzje", shares.labour);
    set("wxll_xsje", shares.parts);
    set("fjfy_je", shares.fees);
    set("wx_je", shares.customer());
    set("bxjs_je", shares.insurer);
    set("sbjs_je", shares.warranty);
    m_claims.bxgs->setEditText(insurer);
    m_claims.sbcs->setEditText(maker);
}

void TForm_wxgl_kxkd_js::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filling and defaults belong to the first show only; a later show event would otherwise reset
    // the date, the lists and the amount received that the user has entered.
    if (m_shown)
        return;
    m_shown = true;
    RunAction([this] {
        FillRateList(wxxm_sl, QStringLiteral("工时费率"));
        FillRateList(wxll_sl, QStringLiteral("管理费率"));
        FillRateList(wx_sl, QStringLiteral("税率"));
        FillFlaggedList(fkfs, QStringLiteral("付款方式"));
        // Read explicitly as well, because the index handler runs only when filling actually
        // changes the selected index.
        m_paymentFlag = SettlementFormParts::paymentFlag(fkfs);
        FillComboFromTable(fplx, ComboSource::valueList(QStringLiteral("发票类型")));
        // Starts with no invoice type selected, so the first entry is not taken for a choice the
        // user made.
        fplx->setCurrentIndex(-1);
        SettlementFormParts::fillClaimLists(m_claims, skr);
    });
    jsrq->setDate(Clock::today());
    C_jsd_print->setChecked(SystemParameters().wxjsdprint == QLatin1String("1"));
    // Filling the lists may already have triggered compute with some rates still missing; this run
    // sees all of them. The payment rule follows because it needs the resulting total.
    compute();
    applyPaymentRule();
    m_amount.value(QStringLiteral("khjs_je_bc"))->setFocus();
}

// Collects the terms as the boxes stand now. Discounts and rates go in as raw text, leaving the
// parsing and the naming of a bad field to RepairSettlement::staged. The tax base is a system
// parameter, not something chosen in the dialog.
StagedInputs TForm_wxgl_kxkd_js::inputs() const
{
    StagedInputs in;
    in.totals = m_totals;
    in.labourDiscount = wxxm_zk->text(), in.partsDiscount = wxll_zk->text(), in.feesDiscount = fjfy_zk->text();
    in.overallDiscount = wx_zk->text();
    in.labourRate = shownRate(wxxm_sl), in.partsRate = shownRate(wxll_sl), in.taxRate = shownRate(wx_sl);
    in.taxBase = SystemParameters().wxslxmsz;
    in.writtenOff = m_amount.value(QStringLiteral("khjs_je_yh"))->valueOrZero();
    return in;
}

void TForm_wxgl_kxkd_js::compute()
{
    const StagedAmounts a = RepairSettlement::staged(inputs());
    if (!a.ok) {
        // The amounts keep their values until the text reads as a number;
        // settling is refused meanwhile.
        m_amounts.ok = false;
        // Only `ok` and the field are changed. The previous `due` stays, so when the text becomes
        // readable again the comparison below is made against the last good figure.
        m_amounts.badField = a.badField;
        return;
    }
    // Has to be taken before m_amounts is overwritten. It protects a typed payment: with 300
    // entered against 500 due, an edit that leaves 500 due keeps the 300, while one that brings it
    // to 450 lets the payment rule replace it.
    const bool dueChanged = a.due != m_amounts.due;
    m_amounts = a;
    auto set = [this](const char *n, const Decimal &d) { m_amount.value(QLatin1String(n))->setValue(d); };
    set("wxxm_jsje", a.labourDue);
    set("wxll_jsje", a.partsDue);
    set("fjfy_jsje", a.feesDue);
    set("wx_je", a.sum);
    set("wx_jsje", a.total);
    set("khjs_je_ys", a.total);
    set("khjs_je", a.due);
    if (dueChanged)
        applyPaymentRule();
}

// Overwrites the amount received now, including one typed by hand, with what receivedNow gives for
// the payment flag and the open amount. With a total of 500 and 20 written off, 480 is passed in.
void TForm_wxgl_kxkd_js::applyPaymentRule()
{
    const Decimal due = m_amounts.total - m_amount.value(QStringLiteral("khjs_je_yh"))->valueOrZero();
    m_amount.value(QStringLiteral("khjs_je_bc"))->setValue(RepairSettlement::receivedNow(m_paymentFlag == QLatin1String("1"), due));
}

// Maps a field reported by the calculation to the box to focus. None falls through to a null
// pointer, which the caller tests; a new SettlementField needs its case here or its box will not
// get the focus.
QWidget *TForm_wxgl_kxkd_js::boxOf(SettlementField field) const
{
    switch (field) {
    case SettlementField::LabourDiscount: return wxxm_zk;
    case SettlementField::PartsDiscount: return wxll_zk;
    case SettlementField::FeesDiscount: return fjfy_zk;
    case SettlementField::OverallDiscount: return wx_zk;
    case SettlementField::LabourRate: return wxxm_sl;
    case SettlementField::PartsRate: return wxll_sl;
    case SettlementField::TaxRate: return wx_sl;
    case SettlementField::None: break;
    }
    return nullptr;
}

// `inputs` is read fresh from the boxes, but `shown` is the result of the last good compute. The
// two agree only after a compute that succeeded, which is why both buttons run one and test `ok`
// before calling this.
StagedSettlement TForm_wxgl_kxkd_js::values() const
{
    StagedSettlement s;
    s.fkfs = fkfs->currentText().trimmed(), s.fplx = fplx->currentText(), s.zph = zph->text();
    s.jsrq = jsrq->date().toString(QStringLiteral("yyyy-MM-dd"));
    s.skr = skr->currentText(), s.bz = bz->toPlainText(), s.bxgs = m_claims.bxgs->currentText(),
    s.sbcs = m_claims.sbcs->currentText();
    s.spy = m_claims.spy->currentText();
    s.inputs = inputs();
    s.shown = m_amounts;
    s.receivedNow = m_amount.value(QStringLiteral("khjs_je_bc"))->valueOrZero();
    return s;
}

void TForm_wxgl_kxkd_js::Btn_1Click()
{
    // The payment method and the readability of the amounts are checked before anything is
    // computed; a failed check leaves the dialog open.
    if (!SettlementFormParts::needPayment(fkfs) || !SettlementFormParts::amountsRead(this))
        return;
    compute();
    if (!m_amounts.ok) {
        ShowMessageBox(QStringLiteral("[折扣]不是有效的数字,请更正后再结算!"));
        if (QWidget *box = boxOf(m_amounts.badField))
            box->setFocus();
        return;
    }
    // Taken once, so the settle and print actions receive the same terms and figures.
    const StagedSettlement s = values();
    // An unset action is tested first because calling an empty std::function throws. A refusal
    // keeps the dialog open with everything the user entered.
    if (!m_actions.settle || !m_actions.settle(s))
        return;
    // The form prints the figures stored, which are the dialog's.
    if (C_jsd_print->isChecked() && m_actions.print)
        m_actions.print(false, s);
    // Comes after printing, because this action makes the opener leave the order that the form is
    // printed for.
    if (m_actions.settled)
        m_actions.settled();
    accept();
}

void TForm_wxgl_kxkd_js::RzBitBtn1Click()
{
    if (!m_actions.print)
        return;
    compute();
    if (!m_amounts.ok) {
        ShowMessageBox(QStringLiteral("[折扣]不是有效的数字,请更正后再打印!"));
        return;
    }
    // The face form is chosen whenever C_jsd_print is off, so it is also what prints with neither
    // box ticked. Nothing is settled and the dialog stays open.
    m_actions.print(!C_jsd_print->isChecked(), values());
}

/*
 * Takes the closing amounts of the document on the screen and settles it. A change to a box or to
 * the write-off tick is applied to a copy of the amounts, which works out the dependent figures,
 * and display then stores the copy and writes it back to the boxes. A guard flag keeps those
 * writes from being taken as typing. Settling refuses unreadable boxes and overpayment first, then
 * stores, prints if asked, resets the screen and closes.
 */
#include "sales/SalesSettlementDialog.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "purchasing/SettlementKeys.h"
#include "sales/SalesEntryScreen.h"
#include "sales/SalesPrint.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/NumberFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A family without a dialog kind of its own yields null, and the sales order's kind then stands
// in.
const SalesDialogKind &kindOf(const SalesEntryScreen *screen)
{
    const SalesDialogKind *k = SalesDialogKind::of(screen->family());
    return k ? *k : *SalesDialogKind::of(SalesFamily::order());
}

// When the read fails, the amount keeps its default value and the dialog can still open.
Decimal storedElsewhere(const SalesEntryScreen *screen)
{
    Decimal d;
    RunAction([&] { d = SalesDocumentOps::receivedElsewhere(SalesDocumentRef::current(screen->number())); });
    return d;
}

} // namespace

// For a kind that takes no payment the lookup of amounts received elsewhere is skipped, and the
// payment flag of the screen is ignored.
SalesSettlementDialog::SalesSettlementDialog(SalesEntryScreen *screen, QWidget *parent)
    : QDialog(parent ? parent : screen), m_screen(screen), m_kind(kindOf(screen)),
      m_amounts(screen->linesTotal(), kindOf(screen).takesPayment && screen->paymentFlag() == QLatin1String("1"),
                kindOf(screen).takesPayment ? storedElsewhere(screen) : Decimal())
{
    setObjectName(m_kind.settleDialog);
    setWindowTitle(m_kind.settleCaption);
    auto *root = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    zjje = new CurrencyEdit(QStringLiteral("zjje"), this);
    zjje->setReadOnly(true);
    yhl = new CurrencyEdit(QStringLiteral("yhl"), this);
    yhje = new CurrencyEdit(QStringLiteral("yhje"), this);
    yfyf = new CurrencyEdit(QStringLiteral("yfyf"), this);
    ysje = new CurrencyEdit(QStringLiteral("ysje"), this);
    ysje->setReadOnly(true);
    bcsk = new CurrencyEdit(QStringLiteral("bcsk"), this);
    form->addRow(QStringLiteral("总金额:"), zjje);
    form->addRow(QStringLiteral("优惠率(%):"), yhl);
    form->addRow(QStringLiteral("优惠:"), yhje);
    form->addRow(QStringLiteral("运输费:"), yfyf);
    form->addRow(m_kind.dueCaption, ysje);
    form->addRow(m_kind.receivedCaption, bcsk);
    root->addLayout(form);
    m_amounts.setWriteOffAsDiscount(m_kind.writeOffAsDiscount);
    // The boxes are hidden, not left out, because display, edited and settle use them for every
    // kind.
    if (!m_kind.takesDiscount) {
        for (CurrencyEdit *box : {yhl, yhje}) {
            box->setVisible(false);
            form->labelForField(box)->setVisible(false);
        }
    }
    // A write-off of its own shows its amount while ticked.
    L_hxje = new QLabel(this);
    L_hxje->setObjectName(QStringLiteral("L_hxje"));
    L_hxje->setVisible(false);
    root->addWidget(L_hxje);
    C_sfhx = new QCheckBox(QStringLiteral("是否核销"), this);
    C_sfhx->setObjectName(QStringLiteral("C_sfhx"));
    C_dydj = new QCheckBox(QStringLiteral("打印单据"), this);
    C_dydj->setObjectName(QStringLiteral("C_dydj"));
    C_zzsp = new QCheckBox(QStringLiteral("增值税票"), this);
    C_zzsp->setObjectName(QStringLiteral("C_zzsp"));
    auto *ticks = new QHBoxLayout;
    for (QCheckBox *c : {C_sfhx, C_dydj, C_zzsp})
        ticks->addWidget(c);
    root->addLayout(ticks);
    if (!m_kind.takesPayment) {
        bcsk->setVisible(false);
        form->labelForField(bcsk)->setVisible(false);
        C_sfhx->setVisible(false);
    }
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), m_kind.directButton);
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), m_kind.approvalButton);
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("取消开单[Esc]"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_1, Btn_2, Btn_3})
        buttons->addWidget(b);
    root->addLayout(buttons);

    // The boxes are filled before their signals are connected, so the first values do not pass
    // through edited.
    display(m_amounts);
    for (CurrencyEdit *box : {yhl, yhje, yfyf, bcsk})
        connect(box, &QLineEdit::textChanged, this, [this, box] { edited(box); });
    // The toggled signal also fires when display sets the tick, and the guard ends that call at
    // once.
    connect(C_sfhx, &QCheckBox::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        SalesAmounts a = m_amounts;
        a.setWriteOff(on);
        display(a);
    });
    connect(Btn_1, &QPushButton::clicked, this, [this] { settle(false); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { settle(true); });
    connect(Btn_3, &QPushButton::clicked, this, &QDialog::reject);
    // The filter sits on the application, so the settlement keys are seen whichever widget has the
    // focus. The destructor takes it off again.
    qApp->installEventFilter(this);
}

SalesSettlementDialog::~SalesSettlementDialog() { qApp->removeEventFilter(this); }

void SalesSettlementDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flags are applied at the first show only, so a later show does not set the buttons and
    // ticks again.
    if (m_shown)
        return;
    m_shown = true;
    const SystemParametersData &p = SystemParameters();
    ApplySettlementFlags(Btn_1, Btn_2, C_dydj, C_zzsp, m_screen->taxRate(), p.cksfsh, p.ck_dydj);
}

void SalesSettlementDialog::edited(CurrencyEdit *box)
{
    if (m_updating)
        return;
    // A text that is no amount (yet) keeps the amounts and its own text;
    // settling refuses it.
    if (!box->value() && !box->text().trimmed().isEmpty())
        return;
    SalesAmounts a = m_amounts;
    // An emptied box counts as zero: clearing yfyf works the amounts out again without freight.
    const Decimal v = box->valueOrZero();
    if (box == yhl)
        a.setRate(v);
    else if (box == yhje)
        a.setDiscount(v);
    else if (box == yfyf)
        a.setFreight(v);
    else
        a.setReceived(v);
    display(a);
}

// Shows the amounts; the box being typed in keeps its text.
void SalesSettlementDialog::display(const SalesAmounts &a)
{
    m_amounts = a;
    // Must stay set until the last widget is written. Otherwise the first setValue would call
    // edited while the other boxes still show old figures.
    m_updating = true;
    const auto put = [](CurrencyEdit *box, const Decimal &v) {
        // Amounts are compared, not texts, so a box that already reads as the right amount is left
        // alone while the user types in it. A box without a value differs from every amount and is
        // filled.
        if (box->value() != std::optional<Decimal>(v))
            box->setValue(v);
    };
    put(zjje, a.total());
    put(yhje, a.discount());
    put(yfyf, a.freight());
    put(ysje, a.due());
    put(bcsk, a.received());
    // Unlike the other boxes, the rate is filled in only while its box holds no value, so a rate
    // already there is not rewritten when the discount changes.
    if (!yhl->value())
        yhl->setValue(a.rate());
    // A tick that is set stays enabled even when the amounts no longer offer a write-off, so that
    // the user can still take it back.
    C_sfhx->setEnabled(a.writeOffEnabled() || a.writeOff());
    C_sfhx->setChecked(a.writeOff());
    L_hxje->setVisible(!m_kind.writeOffAsDiscount && a.writeOff());
    L_hxje->setText(QStringLiteral("核销金额为:") + FormatNumber(a.writtenOff(), QStringLiteral("￥,0.00;-￥,0.00")));
    m_updating = false;
}

void SalesSettlementDialog::settle(bool forApproval)
{
    // The amounts follow the boxes while they are typed in; a box whose text
    // is no number left them where they were, so it is refused here.
    const std::pair<CurrencyEdit *, QString> typed[] = {{yhl, QStringLiteral("优惠率")},
                                                        {yhje, QStringLiteral("优惠")},
                                                        {yfyf, QStringLiteral("运输费")},
                                                        {bcsk, QString(m_kind.receivedCaption).remove(QLatin1Char(':'))}};
    // Only the refusal matters here; the value read is dropped because m_amounts already holds it.
    for (const auto &[box, caption] : typed) {
        Decimal ignored;
        if (!ReadAmountOrRefuse(box, caption, ignored))
            return;
    }
    if (m_kind.takesPayment && m_kind.refusesOverpay && m_amounts.receivedTooMuch()) {
        ShowMessageBox(SalesDocumentOps::overpayText());
        bcsk->setFocus();
        return;
    }
    SalesSettlement s;
    s.total = m_amounts.total();
    s.discount = m_amounts.discount();
    s.freight = m_amounts.freight();
    // Without payment, zero is stored for both amounts whatever the hidden box holds.
    s.received = m_kind.takesPayment ? m_amounts.received() : Decimal();
    s.writeOff = m_kind.takesPayment ? m_amounts.writtenOff() : Decimal();
    s.forApproval = forApproval;
    // The time is taken once, so the stored settlement and the printout carry the same one.
    s.time = Clock::now().toString(QStringLiteral("hh:mm:ss"));
    // Number and head are read now because printing needs them after the settlement, and
    // afterSettlement then gives the screen a new number.
    const SalesDocumentRef doc = SalesDocumentRef::current(m_screen->number());
    const SalesHead head = m_screen->head();
    // A failure leaves everything as it was: the dialog stays open and the
    // document stays on the screen.
    if (!RunAction([&] { SalesDocumentOps::settle(doc, m_screen->family(), head, s, m_screen->knownState()); }))
        return;
    // Printing runs in an error boundary of its own and its result is ignored: the document is
    // already settled, so the screen moves on even when the print fails.
    if (C_dydj->isChecked())
        RunAction([&] { SalesPrint::print(SalesPrint::forScreen(doc, head, s.discount, s.freight, C_zzsp->isChecked(), s.time)); });
    m_screen->afterSettlement();
    accept();
}

bool SalesSettlementDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A key handled as a settlement key goes no further; other events take the normal path.
    if (HandleSettlementKey(this, watched, event, Btn_1, Btn_2, nullptr))
        return true;
    return QDialog::eventFilter(watched, event);
}

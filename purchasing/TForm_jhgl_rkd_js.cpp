/*
 * Takes freight and payment for a document, works out the amount due and an optional write-off,
 * and posts the result. The amounts form a chain driven by text changes: freight sets the due
 * amount, which may set the payment, which decides whether a write-off is possible. The caller
 * sets the total before the dialog opens. settle reads the fields afresh, posts, prints if ticked,
 * lets the screen move on and closes.
 */
#include "purchasing/TForm_jhgl_rkd_js.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "purchasing/PurchaseEntryScreen.h"
#include "purchasing/PurchasePrint.h"
#include "purchasing/SettlementKeys.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/NumberFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The values are matched to the members of Face by position, so their order must follow the
// struct. The false makes the due amount read-only.
TForm_jhgl_rkd_js::Face TForm_jhgl_rkd_js::Face::receipt()
{
    return Face{QStringLiteral("TForm_jhgl_rkd_js"), QStringLiteral("入库开单"), QStringLiteral("yfje"), QStringLiteral("应付金额:"),
                false, QStringLiteral("bcfk"), QStringLiteral("本次付款:"), QStringLiteral("配件入库[F1]"),
                QStringLiteral("审核入库[F1]")};
}

TForm_jhgl_rkd_js::TForm_jhgl_rkd_js(PurchaseEntryScreen *screen, QWidget *parent)
    : TForm_jhgl_rkd_js(screen, Face::receipt(), parent)
{
}

TForm_jhgl_rkd_js::TForm_jhgl_rkd_js(PurchaseEntryScreen *screen, const Face &face, QWidget *parent)
    : QDialog(parent ? parent : screen), m_screen(screen)
{
    setObjectName(face.objectName);
    setWindowTitle(face.caption);
    auto *root = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    zjje = new CurrencyEdit(QStringLiteral("zjje"), this);
    zjje->setReadOnly(true);
    yfyf = new CurrencyEdit(QStringLiteral("yfyf"), this);
    m_due = new CurrencyEdit(face.dueName, this);
    m_due->setReadOnly(!face.dueEditable);
    m_pay = new CurrencyEdit(face.payName, this);
    yhje = new CurrencyEdit(QStringLiteral("yhje"), this);
    yhje->setVisible(false);
    yhje->setValue(Decimal());
    form->addRow(QStringLiteral("总金额:"), zjje);
    form->addRow(QStringLiteral("运输费:"), yfyf);
    // settle names the fields in its refusals by these captions, so the colon is dropped: "应付金额:"
    // becomes "应付金额".
    m_dueCaption = QString(face.dueLabel).remove(QLatin1Char(':'));
    m_payCaption = QString(face.payLabel).remove(QLatin1Char(':'));
    form->addRow(face.dueLabel, m_due);
    form->addRow(face.payLabel, m_pay);
    root->addLayout(form);
    C_sfhx = new QCheckBox(QStringLiteral("是否核销"), this);
    C_sfhx->setObjectName(QStringLiteral("C_sfhx"));
    C_sfhx->setEnabled(false);
    L_hxje = new QLabel(this);
    L_hxje->setObjectName(QStringLiteral("L_hxje"));
    L_hxje->setVisible(false);
    C_dydj = new QCheckBox(QStringLiteral("打印单据"), this);
    C_dydj->setObjectName(QStringLiteral("C_dydj"));
    C_zzsp = new QCheckBox(QStringLiteral("增值税票"), this);
    C_zzsp->setObjectName(QStringLiteral("C_zzsp"));
    auto *ticks = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(C_sfhx), static_cast<QWidget *>(L_hxje), static_cast<QWidget *>(C_dydj),
                       static_cast<QWidget *>(C_zzsp)})
        ticks->addWidget(w);
    root->addLayout(ticks);
    auto *buttons = new QHBoxLayout;
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), face.directCaption);
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), face.approvalCaption);
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("取消开单[Esc]"));
    for (QPushButton *b : {Btn_1, Btn_2, Btn_3})
        buttons->addWidget(b);
    root->addLayout(buttons);

    // Connected only now because the handlers use the write-off tick and its label, which must
    // exist before the first text change.
    connect(yfyf, &QLineEdit::textChanged, this, [this] { freightChanged(); });
    connect(m_due, &QLineEdit::textChanged, this, [this] { payableChanged(); });
    connect(m_pay, &QLineEdit::textChanged, this, [this] { paymentChanged(); });
    connect(C_sfhx, &QCheckBox::toggled, this, [this] { writeOffToggled(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { settle(false); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { settle(true); });
    connect(Btn_3, &QPushButton::clicked, this, &QDialog::reject);
    qApp->installEventFilter(this);
}

TForm_jhgl_rkd_js::~TForm_jhgl_rkd_js() { qApp->removeEventFilter(this); }

// Puts the bare total into the due amount, so it belongs before any freight is entered. The
// payment is set explicitly as well, since an unchanged due text would send no signal to do it.
void TForm_jhgl_rkd_js::setTotal(const Decimal &total)
{
    zjje->setValue(total);
    m_due->setValue(total);
    if (m_screen->paymentFlag() == QLatin1String("1"))
        m_pay->setValue(total);
}

Decimal TForm_jhgl_rkd_js::writeOff() const { return C_sfhx->isChecked() ? yhje->valueOrZero() : Decimal(); }

void TForm_jhgl_rkd_js::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show applies the parameters; a later one would tick printing or VAT again
    // after the user had cleared them.
    if (m_shown)
        return;
    m_shown = true;
    ApplySettlementParameters(Btn_1, Btn_2, C_dydj, C_zzsp, m_screen->taxRate());
}

// With a total of 100 and a freight of 10 the due amount becomes 110. Where the face lets the due
// amount be edited, a new freight overwrites what was typed there.
void TForm_jhgl_rkd_js::freightChanged() { m_due->setValue(zjje->valueOrZero() + yfyf->valueOrZero()); }

void TForm_jhgl_rkd_js::payableChanged()
{
    // With the flag "1" the payment follows the due amount, so 110 due also proposes 110 paid;
    // otherwise the payment is left to the user.
    if (m_screen->paymentFlag() == QLatin1String("1"))
        m_pay->setValue(m_due->valueOrZero());
}

void TForm_jhgl_rkd_js::paymentChanged()
{
    const Decimal paid = m_pay->valueOrZero();
    // A write-off needs a payment that is neither 0 nor the full amount. With 110 due, 105 enables
    // the tick, while 0 or 110 clears and disables it.
    if (!paid.isZero() && paid != m_due->valueOrZero()) {
        C_sfhx->setEnabled(true);
    } else {
        C_sfhx->setChecked(false);
        C_sfhx->setEnabled(false);
    }
    // Called directly because toggled fires only when the tick changes: with the tick already on,
    // a payment going from 105 to 100 must still raise the shown rest from 5 to 10.
    writeOffToggled();
}

void TForm_jhgl_rkd_js::writeOffToggled()
{
    if (C_sfhx->isChecked()) {
        // An overpayment gives a negative rest: 110 due and 120 paid is -10, which the second half
        // of the format shows with a minus sign.
        const Decimal rest = m_due->valueOrZero() - m_pay->valueOrZero();
        L_hxje->setText(QStringLiteral("核销金额为:") + FormatNumber(rest, QStringLiteral("￥,0.00;-￥,0.00")));
        L_hxje->setVisible(true);
        yhje->setValue(rest);
    } else {
        L_hxje->setVisible(false);
        yhje->setValue(Decimal());
    }
}

void TForm_jhgl_rkd_js::settle(bool forApproval)
{
    PurchaseSettlement s;
    Decimal due;
    // Unlike the handlers, which count unreadable text as 0 while the user types, this stops at
    // the first field that is refused, before anything is posted.
    if (!ReadAmountOrRefuse(yfyf, QStringLiteral("运输费"), s.freight) || !ReadAmountOrRefuse(m_due, m_dueCaption, due)
        || !ReadAmountOrRefuse(m_pay, m_payCaption, s.payment))
        return;
    // Computed from the amounts just read, not from the hidden yhje: 110 due and 105 paid gives 5
    // with the tick on, 0 without it.
    s.writeOff = C_sfhx->isChecked() ? due - s.payment : Decimal();
    s.forApproval = forApproval;
    s.time = Clock::now().toString(QStringLiteral("hh:mm:ss"));
    s.shownTotal = zjje->valueOrZero();
    // A failure leaves everything as it was: the dialog stays open and the
    // document stays on the screen.
    const bool ok = RunAction([&] {
        PurchaseDocumentOps::settle(PurchaseDocumentRef::current(m_screen->number()), m_screen->family(), m_screen->head(), s,
                                    PurchasePostingRules::fromParameters());
    });
    if (!ok)
        return;
    // The document is already posted, so a print failure is contained and the screen still moves
    // on. Printing comes first because the request is built from the document on the screen.
    if (C_dydj->isChecked())
        RunAction([&] { PurchasePrint::print(m_screen->printRequest(s.freight, s.writeOff, C_zzsp->isChecked())); });
    m_screen->afterSettlement();
    accept();
}

bool TForm_jhgl_rkd_js::eventFilter(QObject *watched, QEvent *event)
{
    // Passing Btn_1 again means that F1 settles directly when both buttons are enabled.
    if (HandleSettlementKey(this, watched, event, Btn_1, Btn_2, Btn_1))
        return true;
    return QDialog::eventFilter(watched, event);
}

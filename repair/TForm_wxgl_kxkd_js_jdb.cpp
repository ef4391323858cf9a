/*
 * Collects the payment, tax and discount of one order, shows the amounts that follow from them,
 * and settles the order through the screen handed over in setQuickOrder. A new rate or discount
 * goes through compute, which gathers inputs(), lets RepairSettlement::quick work out the figures,
 * and writes them to m_amounts and to the boxes; a new payment way or face discount redoes a
 * single figure. Both settle buttons end in settle, which checks, takes a snapshot with values(),
 * stores, prints when asked and closes. setQuickOrder has to be called before the dialog is shown,
 * since the amounts come from that order's totals.
 */
#include "repair/TForm_wxgl_kxkd_js_jdb.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "repair/QuickOrderPrint.h"
#include "repair/SettlementFormParts.h"
#include "repair/SettlementLists.h"
#include "repair/TForm_wxgl_kxkd.h"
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
#include <QShortcut>
#include <QScreen>
#include <QVBoxLayout>

TForm_wxgl_kxkd_js_jdb::TForm_wxgl_kxkd_js_jdb(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_kxkd_js_jdb"));
    setWindowTitle(QStringLiteral("维修结算"));
    build();
}

void TForm_wxgl_kxkd_js_jdb::build()
{
    // Three columns, so the dialog stays low on a 1366x768 desktop: the
    // amounts, the payment, the insurer's and the warranty maker's shares.
    // The face group shows below them and adds only height.
    const SettlementFormParts::Columns columns = SettlementFormParts::addColumns(this, 3);
    QVBoxLayout *root = columns.root, *claims = columns.column[2];
    QFormLayout *form = columns.form[0], *payment = columns.form[1];
    auto amount = [&](const char *name, const char *caption, bool editable, QFormLayout *f) {
        return SettlementFormParts::addAmount(this, f, name, caption, editable);
    };
    auto list = [&](const char *name, const char *caption, bool editable, QFormLayout *f) {
        return SettlementFormParts::addList(this, f, name, caption, editable);
    };
    wx_gsf = amount("wx_gsf", "工 时 费:", false, form);
    wx_clf = amount("wx_clf", "材 料 费:", false, form);
    wx_fjf = amount("wx_fjf", "附 加 费:", false, form);
    wx_ysje = amount("wx_ysje", "应收金额:", false, form);
    wx_sl = list("wx_sl", "税    率:", false, form);
    wx_se = amount("wx_se", "税    额:", true, form);
    wx_hxje = amount("wx_hxje", "优惠金额:", true, form);
    wx_jsje = amount("wx_jsje", "结算金额:", false, form);
    wx_bcsk = amount("wx_bcsk", "本次收款:", true, form);
    fkfs = list("fkfs", "付款方式:", true, payment);
    fplx = list("fplx", "发票类型:", true, payment);
    jsrq = SettlementFormParts::addDate(this, payment, "结算日期:");
    skr = list("skr", "收 款 人:", true, payment);
    bz = SettlementFormParts::addNote(this, payment, "备    注:");
    // Tab moves on to the next control instead of typing a tab into the note, so the keyboard path
    // through the dialog does not end here.
    bz->setTabChangesFocus(true);
    m_claims = SettlementFormParts::addClaimGroups(this, claims);
    claims->addStretch();
    auto *ticks = new QHBoxLayout;
    C_jsd_print = new QCheckBox(QStringLiteral("打印单据"), this);
    C_jsd_print->setObjectName(QStringLiteral("C_jsd_print"));
    C_dd = new QCheckBox(QStringLiteral("大单"), this);
    C_dd->setObjectName(QStringLiteral("C_dd"));
    ticks->addWidget(C_jsd_print);
    ticks->addWidget(C_dd);
    root->addLayout(ticks);
    GroupBox_dd = new QGroupBox(QStringLiteral("大单"), this);
    GroupBox_dd->setObjectName(QStringLiteral("GroupBox_dd"));
    auto *fd = new QFormLayout(GroupBox_dd);
    wx_jsje_dd = amount("wx_jsje_dd", "开单金额:", false, fd);
    wx_yhje_dd = amount("wx_yhje_dd", "开单优惠:", true, fd);
    wx_jsje_dd_true = amount("wx_jsje_dd_true", "开单实收:", false, fd);
    wx_se_dd = amount("wx_se_dd", "开单税额:", false, fd);
    LB_10 = MakeButton(GroupBox_dd, QStringLiteral("LB_10"), QStringLiteral("打印大单[&P]"));
    LB_10->setToolTip(QStringLiteral("快捷键:Alt+P"));
    fd->addRow(LB_10);
    // Hidden before the dialog is first laid out, so it opens at its low height; the C_dd tick
    // brings the group back.
    GroupBox_dd->hide();
    root->addWidget(GroupBox_dd);
    auto *buttons = new QHBoxLayout;
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("结算[F1]"));
    Btn_qx = MakeButton(this, QStringLiteral("Btn_qx"), QStringLiteral("取消[Esc]"));
    buttons->addWidget(Btn_cx);
    buttons->addWidget(Btn_qx);
    root->addLayout(buttons);

    connect(Btn_cx, &QPushButton::clicked, this, &TForm_wxgl_kxkd_js_jdb::Btn_cxClick);
    connect(LB_10, &QPushButton::clicked, this, &TForm_wxgl_kxkd_js_jdb::LB_10Click);
    connect(Btn_qx, &QPushButton::clicked, this, &QDialog::reject);
    // The rate is read again from the list in inputs(), so the new index is dropped. This signal
    // also reports selections made by code, not just the user's.
    connect(wx_sl, &QComboBox::currentIndexChanged, this, [this] { compute(); });
    // textEdited answers typing alone, so values set by code do not come back here. The order
    // counts: compute refreshes the face amount, then the discount is copied into the face
    // discount, and faceTrue works out the face receipt from that copy. Typing 20 here puts 20
    // into wx_yhje_dd and replaces what was typed there before.
    connect(wx_hxje, &QLineEdit::textEdited, this, [this] {
        compute();
        wx_yhje_dd->setValue(wx_hxje->valueOrZero());
        faceTrue();
    });
    // The face discount touches just the face receipt. Running compute instead would also
    // overwrite a tax or a received amount the user has typed.
    connect(wx_yhje_dd, &QLineEdit::textEdited, this, [this] { faceTrue(); });
    // The flag is renewed first because applyPaymentRule decides by it.
    connect(fkfs, &QComboBox::currentTextChanged, this, [this] {
        m_paymentFlag = SettlementFormParts::paymentFlag(fkfs);
        applyPaymentRule();
    });
    connect(C_dd, &QCheckBox::toggled, this, [this](bool on) {
        GroupBox_dd->setVisible(on);
        // Taller or lower by the face group, never wider.
        layout()->activate();
        // The size hints count the face group only after the layout has been activated with the
        // group's new visibility. The larger of the two hints is taken, so the height never drops
        // below the minimum.
        resize(width(), qMax(minimumSizeHint().height(), sizeHint().height()));
        // Grown below the screen's edge: moved up so its buttons stay in reach.
        const QRect area = screen()->availableGeometry();
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: with an area from 0
        // to 767 and a frame 700 high, y becomes 767 + 1 - 700 = 68 and the frame ends at 767. A
        // frame taller than the area is placed at the area's top, so the title bar stays visible.
        if (frameGeometry().bottom() > area.bottom())
            move(x(), qMax(area.top(), area.bottom() + 1 - frameGeometry().height()));
        (on ? static_cast<QWidget *>(wx_yhje_dd) : wx_bcsk)->setFocus();
    });
    KeyNavigator::install(this, Btn_cx);
    auto *alt = new QShortcut(QKeySequence(QStringLiteral("Alt+P")), this);
    connect(alt, &QShortcut::activated, this, [this] {
        if (GroupBox_dd->isVisible())
            LB_10->click();
    });
}

// Keeps the pointer without owning it, so the order screen must outlive the dialog. Nothing is
// calculated here; the first figures come from showEvent.
void TForm_wxgl_kxkd_js_jdb::setQuickOrder(TForm_wxgl_kxkd *order, const QString &insurer, const QString &maker)
{
    m_order = order;
    m_claims.bxgs->setEditText(insurer);
    m_claims.sbcs->setEditText(maker);
}

void TForm_wxgl_kxkd_js_jdb::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The set-up runs on the first show alone, so hiding and showing the dialog again keeps what
    // the user has entered.
    if (m_shown)
        return;
    m_shown = true;
    RunAction([this] {
        FillRateList(wx_sl, QStringLiteral("税率"));
        FillFlaggedList(fkfs, QStringLiteral("付款方式"));
        // Read directly after the fill, so the flag matches the list even if filling it raised no
        // text change.
        m_paymentFlag = SettlementFormParts::paymentFlag(fkfs);
        FillFlaggedList(fplx, QStringLiteral("发票类型"));
        SettlementFormParts::fillClaimLists(m_claims, skr);
    });
    jsrq->setDate(Clock::today());
    C_jsd_print->setChecked(SystemParameters().wxjsdprint == QLatin1String("1"));
    // Has to follow the list fills, because the rate and the payment flag go into the calculation.
    compute();
    wx_bcsk->setFocus();
}

// Gathers what the calculation needs from the order, the shop's parameters and the boxes. It reads
// m_order without testing it; compute makes that test before calling.
SettlementInputs TForm_wxgl_kxkd_js_jdb::inputs() const
{
    SettlementInputs in;
    in.totals = m_order->totals();
    in.taxBase = SystemParameters().wxslxmsz;
    // Whole amounts apply when the parameter is exactly "0"; another text, an empty one included,
    // turns them off. faceTrue uses the same test, so both ways of getting the face receipt round
    // alike.
    in.wholeYuan = SystemParameters().wx_num_bs == QLatin1String("0");
    // With no row selected the text is not a rate, so in.rate keeps its initial value.
    if (wx_sl->currentIndex() >= 0)
        in.rate = Decimal::fromString(wx_sl->currentText());
    in.hxje = wx_hxje->valueOrZero();
    in.yhje_dd = wx_yhje_dd->valueOrZero();
    in.paidNow = m_paymentFlag == QLatin1String("1");
    return in;
}

// Redoes the full set of figures and writes them into the boxes, the editable tax and received
// amount too. What the user typed in those two therefore lasts until the rate or the discount
// changes.
void TForm_wxgl_kxkd_js_jdb::compute()
{
    if (!m_order)
        return;
    m_amounts = RepairSettlement::quick(inputs());
    const SettlementAmounts &a = m_amounts;
    wx_gsf->setValue(a.gsf), wx_clf->setValue(a.clf), wx_fjf->setValue(a.fjf), wx_ysje->setValue(a.ysje);
    m_claims.bxjs_je->setValue(a.bxjs), m_claims.sbjs_je->setValue(a.sbjs);
    wx_se->setValue(a.se), wx_jsje->setValue(a.jsje), wx_bcsk->setValue(a.bcsk);
    wx_jsje_dd->setValue(a.jsje_dd), wx_se_dd->setValue(a.se_dd), wx_jsje_dd_true->setValue(a.jsje_dd_true);
}

// Works from the settlement amount of the last compute and changes nothing but the received
// amount, so a typed tax survives a change of payment way.
void TForm_wxgl_kxkd_js_jdb::applyPaymentRule()
{
    m_amounts.bcsk = RepairSettlement::receivedNow(m_paymentFlag == QLatin1String("1"), m_amounts.jsje);
    wx_bcsk->setValue(m_amounts.bcsk);
}

// Combines the face amount of the last compute with the discount now in its box, and updates
// m_amounts along with the display so that values() passes on the same figure.
void TForm_wxgl_kxkd_js_jdb::faceTrue()
{
    m_amounts.jsje_dd_true = RepairSettlement::faceReceived(m_amounts.jsje_dd, wx_yhje_dd->valueOrZero(),
                                                            SystemParameters().wx_num_bs == QLatin1String("0"));
    wx_jsje_dd_true->setValue(m_amounts.jsje_dd_true);
}

// Takes a snapshot of the dialog for storing and printing; face tells which button asked for it.
QuickSettlement TForm_wxgl_kxkd_js_jdb::values(bool face) const
{
    QuickSettlement s;
    s.fkfs = fkfs->currentText().trimmed(), s.fplx = fplx->currentText(), s.jsrq = jsrq->date().toString(QStringLiteral("yyyy-MM-dd"));
    s.skr = skr->currentText(), s.bz = bz->toPlainText(), s.spy = m_claims.spy->currentText();
    s.bxgs = m_claims.bxgs->currentText(), s.sbcs = m_claims.sbcs->currentText();
    s.rate = wx_sl->currentIndex() >= 0 ? wx_sl->currentText() : QString();
    s.inputs = inputs();
    // The calculated figures travel beside the ones in the boxes, and the two may differ: if 500
    // was calculated as received and the user typed 300, s.shown.bcsk is 500 and s.bcsk is 300.
    s.shown = m_amounts;
    s.se = wx_se->valueOrZero(), s.bcsk = wx_bcsk->valueOrZero();
    s.face = face;
    return s;
}

void TForm_wxgl_kxkd_js_jdb::Btn_cxClick() { settle(false); }
void TForm_wxgl_kxkd_js_jdb::LB_10Click() { settle(true); }

void TForm_wxgl_kxkd_js_jdb::settle(bool face)
{
    // Both checks must pass before an amount is used below; if the payment check fails, the
    // amounts are not looked at.
    if (!SettlementFormParts::needPayment(fkfs) || !SettlementFormParts::amountsRead(this))
        return;
    // Compared with the calculated settlement amount. With 500 due, 300 and 500 pass and 500.01 is
    // refused.
    if (wx_bcsk->valueOrZero() > m_amounts.jsje) {
        ShowMessageBox(QStringLiteral("[本次收款]不能大于[结算金额]!"));
        wx_bcsk->setFocus();
        return;
    }
    // The values, head and key are read before the order screen settles and moves on to a new
    // order, so the print below still describes the order just settled.
    const QuickSettlement s = values(face);
    const RepairHead head = m_order->head();
    const OrderKey key = m_order->repairOrder();
    // A settlement that did not go through leaves the dialog open with its entries.
    if (!m_order->settle(s))
        return;
    // The settlement is stored with the figures it shows; the form prints
    // them, and the lines as stored.
    if (face || C_jsd_print->isChecked()) {
        QuickOrderPrint::SettlementPrint p{key, head, s};
        // The result is not used: the settlement is already stored, so a failed print must not
        // keep the order screen from moving on. Settling by the face button prints even without
        // the print tick.
        RunAction([&] { QuickOrderPrint::output(QuickOrderPrint::settlement(p)); });
    }
    m_order->afterSettlement();
    accept();
}

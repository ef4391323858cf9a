/*
 * Collects the delivery details of an order and closes it, directly or for approval. The caller
 * sets the total first; the first show then fills the two mode lists and applies the parameters to
 * buttons and ticks. Both settlement buttons and F1 end in settle, which saves, prints if ticked,
 * lets the screen move on and closes the dialog, in that order.
 */
#include "purchasing/TForm_jhgl_dhd_js.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "purchasing/PurchaseEntryScreen.h"
#include "purchasing/PurchasePrint.h"
#include "purchasing/SettlementKeys.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_jhgl_dhd_js::TForm_jhgl_dhd_js(PurchaseEntryScreen *screen, QWidget *parent)
    : QDialog(parent ? parent : screen), m_screen(screen)
{
    setObjectName(QStringLiteral("TForm_jhgl_dhd_js"));
    setWindowTitle(QStringLiteral("订货开单"));
    auto *root = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    zjje = new CurrencyEdit(QStringLiteral("zjje"), this);
    zjje->setReadOnly(true);
    ysfs = new QComboBox(this);
    ysfs->setObjectName(QStringLiteral("ysfs"));
    ysfs->setEditable(true);
    bzfs = new QComboBox(this);
    bzfs->setObjectName(QStringLiteral("bzfs"));
    bzfs->setEditable(true);
    yjdhrq = new QDateEdit(this);
    yjdhrq->setObjectName(QStringLiteral("yjdhrq"));
    yjdhrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    yjdhrq->setCalendarPopup(true);
    // The expected arrival starts three days ahead: opened on 30 April, it shows 3 May.
    yjdhrq->setDate(Clock::today().addDays(3));
    dhdd = new QLineEdit(this);
    dhdd->setObjectName(QStringLiteral("dhdd"));
    // Never shown and never set: the order has no discount.
    yhje = new CurrencyEdit(QStringLiteral("yhje"), this);
    yhje->setVisible(false);
    form->addRow(QStringLiteral("总金额:"), zjje);
    form->addRow(QStringLiteral("运输方式:"), ysfs);
    form->addRow(QStringLiteral("包装方式:"), bzfs);
    form->addRow(QStringLiteral("预计到货日期:"), yjdhrq);
    form->addRow(QStringLiteral("到站地点:"), dhdd);
    root->addLayout(form);
    C_dydj = new QCheckBox(QStringLiteral("打印单据"), this);
    C_dydj->setObjectName(QStringLiteral("C_dydj"));
    C_zzsp = new QCheckBox(QStringLiteral("增值税票"), this);
    C_zzsp->setObjectName(QStringLiteral("C_zzsp"));
    auto *ticks = new QHBoxLayout;
    ticks->addWidget(C_dydj);
    ticks->addWidget(C_zzsp);
    root->addLayout(ticks);
    auto *buttons = new QHBoxLayout;
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("配件订货[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("审核订货[F1]"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("取消开单[Esc]"));
    for (QPushButton *b : {Btn_1, Btn_2, Btn_3})
        buttons->addWidget(b);
    root->addLayout(buttons);
    connect(Btn_1, &QPushButton::clicked, this, [this] { settle(false); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { settle(true); });
    connect(Btn_3, &QPushButton::clicked, this, &QDialog::reject);
    // Keys go to the focused child, not to the dialog, so the filter sits on the application;
    // eventFilter has to sort out the events of other windows.
    qApp->installEventFilter(this);
}

// Pairs with the installation in the constructor, so the dialog stops watching the application
// when its modal run is over.
TForm_jhgl_dhd_js::~TForm_jhgl_dhd_js() { qApp->removeEventFilter(this); }

void TForm_jhgl_dhd_js::setTotal(const Decimal &total) { zjje->setValue(total); }

void TForm_jhgl_dhd_js::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; the guard keeps a later show from wiping entered modes
    // and resetting ticks.
    if (m_shown)
        return;
    m_shown = true;
    RunAction([this] {
        FillComboFromTable(ysfs, ComboSource::valueList(QStringLiteral("运输方式")));
        FillComboFromTable(bzfs, ComboSource::valueList(QStringLiteral("包装方式")));
    });
    // Both modes start blank whatever the filling selected, so an entry is used only if the user
    // picks or types it. This also runs when filling the lists failed.
    ysfs->setEditText(QString());
    bzfs->setEditText(QString());
    // Comes last so that the focus ends on the settlement button that stays enabled, if the
    // parameter disables the other.
    ApplySettlementParameters(Btn_1, Btn_2, C_dydj, C_zzsp, m_screen->taxRate());
}

void TForm_jhgl_dhd_js::settle(bool forApproval)
{
    OrderSettlement s;
    s.dhdd = dhdd->text();
    s.ysfs = ysfs->currentText();
    s.bzfs = bzfs->currentText();
    s.yjdhrq = yjdhrq->date().toString(QStringLiteral("yyyy-MM-dd"));
    s.forApproval = forApproval;
    s.time = Clock::now().toString(QStringLiteral("hh:mm:ss"));
    s.shownTotal = zjje->valueOrZero();
    // The head is read from the screen at this moment. If saving fails, the dialog stays open with
    // its entries and nothing is printed.
    const bool ok = RunAction([&] {
        PurchaseDocumentOps::settleOrder(PurchaseDocumentRef::current(m_screen->number()), m_screen->head(), s);
    });
    if (!ok)
        return;
    // Printing has its own RunAction because the order is already closed: a failed print must not
    // keep the screen from moving on. It comes before afterSettlement, while the screen still
    // holds this order.
    if (C_dydj->isChecked())
        RunAction([&] { PurchasePrint::print(m_screen->printRequest(Decimal(), Decimal(), C_zzsp->isChecked())); });
    m_screen->afterSettlement();
    accept();
}

bool TForm_jhgl_dhd_js::eventFilter(QObject *watched, QEvent *event)
{
    // With null for the last button, F1 does nothing while both settlement buttons are enabled;
    // the user must click one.
    if (HandleSettlementKey(this, watched, event, Btn_1, Btn_2, nullptr))
        return true;
    return QDialog::eventFilter(watched, event);
}

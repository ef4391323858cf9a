#include "purchasing/TForm_jhgl_thd_pjcx.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "purchasing/PurchaseEntryScreen.h"
#include "purchasing/ReturnLineOps.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_jhgl_thd_pjcx::TForm_jhgl_thd_pjcx(PurchaseEntryScreen *screen, QWidget *parent)
    : QDialog(parent ? parent : screen), m_screen(screen)
{
    setObjectName(QStringLiteral("TForm_jhgl_thd_pjcx"));
    setWindowTitle(QStringLiteral("入库退货查询"));
    ywdh = MakeLineEdit(this, QStringLiteral("ywdh"));
    pjbm = MakeLineEdit(this, QStringLiteral("pjbm"));
    pjmc = MakeLineEdit(this, QStringLiteral("pjmc"));
    gysmc = MakeLineEdit(this, QStringLiteral("gysmc"));
    gysmc->setReadOnly(true);
    gysmc->setText(screen->head().gysmc);
    cx = new QComboBox(this);
    cx->setObjectName(QStringLiteral("cx"));
    cx->setEditable(true);
    cd = new QComboBox(this);
    cd->setObjectName(QStringLiteral("cd"));
    cd->setEditable(true);
    m_dates = new DateRangeFilter(this, QStringLiteral("业务日期:"), QStringLiteral("至:"));
    C_dbd = new QCheckBox(QStringLiteral("查询调拨单"), this);
    C_dbd->setObjectName(QStringLiteral("C_dbd"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("查询[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("业务单号:"), this), 0, 0);
    form->addWidget(ywdh, 0, 1);
    form->addWidget(m_dates, 0, 2, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("配件编码:"), this), 1, 0);
    form->addWidget(pjbm, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("配件名称:"), this), 1, 2);
    form->addWidget(pjmc, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("车型:"), this), 2, 0);
    form->addWidget(cx, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("产地:"), this), 2, 2);
    form->addWidget(cd, 2, 3);
    form->addWidget(new QLabel(QStringLiteral("供应商名:"), this), 3, 0);
    form->addWidget(gysmc, 3, 1);
    form->addWidget(C_dbd, 3, 2);
    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(MakeButtonRow({Btn_1, Btn_2}));
    KeyNavigator::install(this, Btn_1);
    connect(Btn_1, &QPushButton::clicked, this, [this] { RunAction([this] { query(); }); });
    connect(Btn_2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_jhgl_thd_pjcx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    ywdh->setFocus();
    m_dates->reset();
    RunAction([this] {
        FillComboFromTable(cx, ComboSource::valueList(QStringLiteral("车型")));
        FillComboFromTable(cd, ComboSource::valueList(QStringLiteral("产地")));
    });
}

void TForm_jhgl_thd_pjcx::query()
{
    ReceivedLineFilter f;
    f.supplier = gysmc->text();
    f.number = ywdh->text();
    f.partCode = pjbm->text();
    f.partName = pjmc->text();
    f.model = cx->currentText();
    f.origin = cd->currentText();
    f.withTransfers = C_dbd->isChecked();
    f.from = m_dates->first()->limit();
    f.to = m_dates->second()->limit();
    m_screen->showReceived(ReturnLineOps::receivedLines(LoginContext().ShopCode, f));
    accept();
}

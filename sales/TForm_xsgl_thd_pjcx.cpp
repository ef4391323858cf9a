#include "sales/TForm_xsgl_thd_pjcx.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "sales/SalesReturnOps.h"
#include "sales/StockNameList.h"
#include "toolkit/ListGrid.h"
#include "sales/TForm_xsgl_thd.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_xsgl_thd_pjcx::TForm_xsgl_thd_pjcx(TForm_xsgl_thd *screen, QWidget *parent)
    : QDialog(parent ? parent : screen), m_screen(screen)
{
    setObjectName(QStringLiteral("TForm_xsgl_thd_pjcx"));
    setWindowTitle(QStringLiteral("销售退货查询"));
    khmc = MakeLineEdit(this, QStringLiteral("khmc"));
    khmc->setText(screen->khmc->text());
    ywdh = MakeLineEdit(this, QStringLiteral("ywdh"));
    pjbm = MakeLineEdit(this, QStringLiteral("pjbm"));
    pjmc = MakeLineEdit(this, QStringLiteral("pjmc"));
    m_names = new StockNameList(pjmc, this);
    cx = MakeEditableCombo(this, QStringLiteral("cx"));
    cd = MakeEditableCombo(this, QStringLiteral("cd"));
    m_dates = new DateRangeFilter(this, QStringLiteral("业务日期:"), QStringLiteral("至:"));
    C_xnkd = new QCheckBox(QStringLiteral("查询虚拟开单配件"), this);
    C_xnkd->setObjectName(QStringLiteral("C_xnkd"));
    C_dbd = new QCheckBox(QStringLiteral("查询调拨单"), this);
    C_dbd->setObjectName(QStringLiteral("C_dbd"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("查询[F1]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("关闭[Esc]"));

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("客户名称:"), this), 0, 0);
    form->addWidget(khmc, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("业务单号:"), this), 0, 2);
    form->addWidget(ywdh, 0, 3);
    form->addWidget(m_dates, 1, 0, 1, 4);
    form->addWidget(new QLabel(QStringLiteral("配件编码:"), this), 2, 0);
    form->addWidget(pjbm, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("配件名称:"), this), 2, 2);
    form->addWidget(pjmc, 2, 3);
    form->addWidget(new QLabel(QStringLiteral("车型:"), this), 3, 0);
    form->addWidget(cx, 3, 1);
    form->addWidget(new QLabel(QStringLiteral("产地:"), this), 3, 2);
    form->addWidget(cd, 3, 3);
    form->addWidget(C_xnkd, 4, 1);
    form->addWidget(C_dbd, 4, 3);
    auto *root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addWidget(m_names->grid());
    root->addLayout(MakeButtonRow({Btn_1, Btn_2}));
    // Esc goes on to the name list (hides it) and else to the dialog (closes).
    KeyNavigator::install(this, Btn_1)->setCloseOnEscape(false);
    connect(Btn_1, &QPushButton::clicked, this, [this] { RunAction([this] { query(); }); });
    connect(Btn_2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_xsgl_thd_pjcx::showEvent(QShowEvent *event)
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
        cx->setEditText(QString());
        cd->setEditText(QString());
    });
}

void TForm_xsgl_thd_pjcx::query()
{
    SoldLineFilter f;
    f.customer = khmc->text();
    f.number = ywdh->text();
    f.partCode = pjbm->text();
    f.partName = pjmc->text();
    f.model = cx->currentText();
    f.origin = cd->currentText();
    f.withFaceValues = C_xnkd->isChecked();
    f.withTransfers = C_dbd->isChecked();
    f.from = m_dates->first()->limit();
    f.to = m_dates->second()->limit();
    m_screen->showSoldLines(SalesReturnOps::soldLines(LoginContext().ShopCode, f));
    accept();
}

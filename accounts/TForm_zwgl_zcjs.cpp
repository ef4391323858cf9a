#include "accounts/TForm_zwgl_zcjs.h"

#include "accounts/FixedAssetOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_zwgl_zcjs::TForm_zwgl_zcjs(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_zwgl_zcjs"));
    setWindowTitle(QStringLiteral("资产减少"));
    auto line = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    zcbh = line("zcbh");
    zcmc = line("zcmc");
    ggxh = line("ggxh");
    jsrq = new QDateEdit(Clock::today(), this);
    jsrq->setObjectName(QStringLiteral("jsrq"));
    jsrq->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    jsrq->setCalendarPopup(true);
    jsfs = new QComboBox(this);
    jsfs->setObjectName(QStringLiteral("jsfs"));
    jsfs->setEditable(true);
    jsfs->addItems({QStringLiteral("损坏"), QStringLiteral("丢失"), QStringLiteral("卖出")});
    jsfs->setEditText(QString());
    sdje = new CurrencyEdit(QStringLiteral("sdje"), this);
    bz = new QPlainTextEdit(this);
    bz->setObjectName(QStringLiteral("bz"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("保存[&S]"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("关闭[Esc]"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("资产编号:"), zcbh);
    form->addRow(QStringLiteral("资产名称:"), zcmc);
    form->addRow(QStringLiteral("规格型号:"), ggxh);
    form->addRow(QStringLiteral("减少日期:"), jsrq);
    form->addRow(QStringLiteral("减少方式:"), jsfs);
    form->addRow(QStringLiteral("所得金额:"), sdje);
    form->addRow(QStringLiteral("备    注:"), bz);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(buttons);

    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, RzBitBtn1);
}

void TForm_zwgl_zcjs::setAsset(qint64 id, const QString &number, const QString &name, const QString &model)
{
    m_id = id;
    zcbh->setText(number);
    zcmc->setText(name);
    ggxh->setText(model);
}

void TForm_zwgl_zcjs::RzBitBtn1Click()
{
    AssetDisposal d;
    d.zcbh = zcbh->text();
    d.zcmc = zcmc->text();
    d.ggxh = ggxh->text();
    d.jsrq = jsrq->date();
    d.jsfs = jsfs->currentText();
    d.sdje = sdje->valueOrZero();
    d.bz = bz->toPlainText();
    if (!RunAction([&] { FixedAssetOps::dispose(m_id, d); }))
        return;
    emit saved();
    accept();
}

/*
 * Records how a fixed asset left the books: date, manner, amount received and note. The caller
 * passes the asset's id and describing texts through setAsset before showing the dialog; saving
 * builds an AssetDisposal and hands it to FixedAssetOps with that id.
 */
#include "accounts/TForm_zwgl_zcjs.h"

#include "accounts/FixedAssetOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/FormParts.h"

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
    zcbh = MakeLineEdit(this, QStringLiteral("zcbh"));
    zcmc = MakeLineEdit(this, QStringLiteral("zcmc"));
    ggxh = MakeLineEdit(this, QStringLiteral("ggxh"));
    // Today is set here because setAsset leaves the date alone.
    jsrq = MakeDateEdit(this, QStringLiteral("jsrq"), Clock::today());
    jsfs = MakeEditableCombo(this, QStringLiteral("jsfs"), {QStringLiteral("损坏"), QStringLiteral("丢失"), QStringLiteral("卖出")});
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
    LayOutEntryDialog(this, form, RzBitBtn1, RzBitBtn2);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
}

// Takes the texts from the caller instead of loading the asset, so no database call happens here
// and nothing can fail on a read.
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
    // Checked first, so a refused amount ends the save before the rest is collected.
    if (!ReadAmountOrRefuse(sdje, QStringLiteral("所得金额"), d.sdje))
        return;
    // Number, name and model are read back from the fields, so the record carries what they show
    // at saving; the asset itself is identified by m_id alone.
    d.zcbh = zcbh->text();
    d.zcmc = zcmc->text();
    d.ggxh = ggxh->text();
    d.jsrq = jsrq->date();
    d.jsfs = jsfs->currentText();
    d.bz = bz->toPlainText();
    // On failure the dialog stays open with its input, and saved is not emitted.
    if (!RunAction([&] { FixedAssetOps::dispose(m_id, d); }))
        return;
    emit saved();
    accept();
}

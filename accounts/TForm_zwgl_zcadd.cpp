/*
 * Enters a new fixed asset or changes an existing one, with m_id telling the two apart. The caller
 * runs setAsset first, which fills the department list and the fields; saving collects the fields
 * into an AssetRow, hands it to FixedAssetOps and emits saved.
 */
#include "accounts/TForm_zwgl_zcadd.h"

#include "accounts/FixedAssetOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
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

TForm_zwgl_zcadd::TForm_zwgl_zcadd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_zwgl_zcadd"));
    setWindowTitle(QStringLiteral("资产增加"));
    rzrq = MakeDateEdit(this, QStringLiteral("rzrq"));
    zcbh = MakeLineEdit(this, QStringLiteral("zcbh"));
    zcmc = MakeLineEdit(this, QStringLiteral("zcmc"));
    ggxh = MakeLineEdit(this, QStringLiteral("ggxh"));
    gjje = new CurrencyEdit(QStringLiteral("gjje"), this);
    ssbm = MakeEditableCombo(this, QStringLiteral("ssbm"));
    // The combo is editable, so these four states are suggestions and a stored asset may hold
    // another text.
    dqzk = MakeEditableCombo(this, QStringLiteral("dqzk"),
                             {QStringLiteral("在用"), QStringLiteral("未用"), QStringLiteral("己损"), QStringLiteral("己卖")});
    cfwz = MakeLineEdit(this, QStringLiteral("cfwz"));
    bz = new QPlainTextEdit(this);
    bz->setObjectName(QStringLiteral("bz"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("保存[&S]"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("取消[Esc]"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("入帐日期:"), rzrq);
    form->addRow(QStringLiteral("资产编号:"), zcbh);
    form->addRow(QStringLiteral("资产名称:"), zcmc);
    form->addRow(QStringLiteral("规格型号:"), ggxh);
    form->addRow(QStringLiteral("购进金额:"), gjje);
    form->addRow(QStringLiteral("所属部门:"), ssbm);
    form->addRow(QStringLiteral("当前状况:"), dqzk);
    form->addRow(QStringLiteral("存放位置:"), cfwz);
    form->addRow(QStringLiteral("备    注:"), bz);
    LayOutEntryDialog(this, form, RzBitBtn1, RzBitBtn2);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
}

void TForm_zwgl_zcadd::setAsset(qint64 id)
{
    m_id = id;
    // Filled before the asset's values are set, so that filling the list cannot disturb the
    // department shown.
    FillComboFromTable(ssbm, ComboSource::valueList(QStringLiteral("部门")));
    // A new asset needs no load: only the date is set and the other fields stay as they are.
    if (id == 0) {
        rzrq->setDate(Clock::today());
        return;
    }
    const AssetRow a = FixedAssetOps::load(id);
    // An asset stored without a valid date is shown with today's, and saving then writes that
    // date.
    rzrq->setDate(a.rzrq.isValid() ? a.rzrq : Clock::today());
    zcbh->setText(a.zcbh);
    zcmc->setText(a.zcmc);
    ggxh->setText(a.ggxh);
    gjje->setValue(a.gjje);
    // setEditText shows the stored text even when the list has no such entry; setCurrentText would
    // do the same on an editable combo.
    ssbm->setEditText(a.ssbm);
    dqzk->setEditText(a.dqzk);
    cfwz->setText(a.cfwz);
    bz->setPlainText(a.bz);
}

void TForm_zwgl_zcadd::RzBitBtn1Click()
{
    if (zcmc->text().isEmpty()) {
        ShowMessageBox(QStringLiteral("[资产名称]不能为空!"));
        zcmc->setFocus();
        return;
    }
    AssetRow a;
    // The amount goes straight into the row, and a refusal returns before anything is written.
    if (!ReadAmountOrRefuse(gjje, QStringLiteral("购进金额"), a.gjje))
        return;
    // Zero for a new asset, otherwise the id given to setAsset.
    a.id = m_id;
    a.rzrq = rzrq->date();
    a.zcbh = zcbh->text();
    a.zcmc = zcmc->text();
    a.ggxh = ggxh->text();
    a.ssbm = ssbm->currentText();
    a.dqzk = dqzk->currentText();
    a.cfwz = cfwz->text();
    a.bz = bz->toPlainText();
    if (!RunAction([&] { FixedAssetOps::save(a); }))
        return;
    emit saved();
    // The flag is true when an existing asset was changed and false after a new one, which decides
    // whether the dialog closes or stays open for the next entry.
    FinishEntrySave(this, m_id != 0);
}

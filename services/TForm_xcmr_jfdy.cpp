/*
 * Loads the points rule in force into two amount boxes and writes it back on save. FormShow stores
 * the id of the loaded rule and RzBitBtn1Click sends it along with the typed amounts, so the
 * dialog has to be shown before a save can refer to an existing rule.
 */
#include "services/TForm_xcmr_jfdy.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "services/MemberCardOps.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"

#include <QFormLayout>
#include <QPushButton>

TForm_xcmr_jfdy::TForm_xcmr_jfdy(QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_jfdy"));
    setWindowTitle(QStringLiteral("积分定义"));
    je = new CurrencyEdit(QStringLiteral("je"), this);
    jf = new CurrencyEdit(QStringLiteral("jf"), this);
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("保存[&S]"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("关闭[&E]"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("消费金额:"), je);
    form->addRow(QStringLiteral("积分:"), jf);
    LayOutEntryDialog(this, form, RzBitBtn1, RzBitBtn2);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
}

void TForm_xcmr_jfdy::FormShow()
{
    RunAction([this] {
        const std::optional<PointsRule> rule = MemberCardOps::currentRule();
        // Without a rule the id goes back to 0 and both boxes show zero, so reopening the dialog
        // drops the id of an earlier showing.
        m_id = rule ? rule->id : 0;
        je->setValue(rule ? rule->je : Decimal());
        jf->setValue(rule ? rule->jf : Decimal());
    });
}

void TForm_xcmr_jfdy::RzBitBtn1Click()
{
    PointsRule rule;
    // The test stops at the first refusal, so nothing is saved unless both amounts could be read.
    if (!ReadAmountOrRefuse(je, QStringLiteral("消费金额"), rule.je) || !ReadAmountOrRefuse(jf, QStringLiteral("积分"), rule.jf))
        return;
    rule.id = m_id;
    if (!RunAction([&] { MemberCardOps::saveRule(rule); }))
        return;
    // After an insert no rule is remembered: saving again adds another one.
    ShowMessageBox(QStringLiteral("数据保存成功!"));
}

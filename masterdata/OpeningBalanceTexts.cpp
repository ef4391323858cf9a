/*
 * Keeps two fixed sets of names, captions and rights, and hands out the one for the requested
 * side, so that one dialog class can serve both sides. The sets are built on the first call and
 * last until the program ends, so callers may keep the reference.
 */
#include "masterdata/OpeningBalanceTexts.h"

const OpeningBalanceTexts &OpeningBalanceTexts::of(BalanceSide side)
{
    // Values are matched to the members by position and nearly all are QString, so two swapped
    // entries would still compile. A new member needs its value at the same place in both sets.
    static const OpeningBalanceTexts receivable{
        BalanceSide::Receivable,
        QStringLiteral("TForm_jcda_qcyskdj"), QStringLiteral("期初应收款登记"),
        QStringLiteral("TForm_jcda_qcyskdj_search"), QStringLiteral("TForm_jcda_qcyskdj_edit"),
        QStringLiteral("期初应收款[修改]"), QStringLiteral("TForm_jcda_qcyskdj_jk"), QStringLiteral("期初应收款[结款]"),
        QStringLiteral("客户"), QStringLiteral("应收帐款"), QStringLiteral("实收金额"), QStringLiteral("结款日期"),
        QStringLiteral("收款人"), QStringLiteral("结款"), QStringLiteral("您确定要结款吗?"),
        QStringLiteral("GridEh_qcysk"), QStringLiteral("qc_ysk.grf"),
        QStringLiteral("qx44"), QStringLiteral("qx45"), QStringLiteral("qx46"), QStringLiteral("qx47"),
        QStringLiteral("qx48"), QStringLiteral("qx49"), QStringLiteral("qx998")};
    // The last seven entries are the rights in member order, so here qx51 is search and qx997 is
    // settle.
    static const OpeningBalanceTexts payable{
        BalanceSide::Payable,
        QStringLiteral("TForm_jcda_qcyfkdj"), QStringLiteral("期初应付款登记"),
        QStringLiteral("TForm_jcda_qcyfkdj_search"), QStringLiteral("TForm_jcda_qcyfkdj_edit"),
        QStringLiteral("期初应付款[修改]"), QStringLiteral("TForm_jcda_qcyfkdj_fk"), QStringLiteral("期初应付款[付款]"),
        QStringLiteral("供应商"), QStringLiteral("应付帐款"), QStringLiteral("实付金额"), QStringLiteral("付款日期"),
        QStringLiteral("付款人"), QStringLiteral("付款"), QStringLiteral("您确定要付款吗?"),
        QStringLiteral("GridEh_yfzk"), QStringLiteral("qc_yfk.grf"),
        QStringLiteral("qx51"), QStringLiteral("qx52"), QStringLiteral("qx53"), QStringLiteral("qx54"),
        QStringLiteral("qx55"), QStringLiteral("qx56"), QStringLiteral("qx997")};
    return side == BalanceSide::Receivable ? receivable : payable;
}

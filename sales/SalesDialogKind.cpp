/*
 * Holds the four fixed sets of dialog settings of the sales family and looks one up by the
 * document number prefix. The sets are static locals, built together on the first call and shared
 * by later callers through const pointers. SalesDocumentOps::settle reads the flags to decide
 * about payment, overpayment and cost, so a changed value here changes what is written to the
 * head.
 */
#include "sales/SalesDialogKind.h"

const SalesDialogKind *SalesDialogKind::of(const SalesFamily &family)
{
    // Values are positional and follow the declaration order in the struct: the three flags after
    // the button texts are takesPayment, refusesOverpay and writesCost, the last two
    // restoresRepayment and convertsQuotations. A field inserted in the middle of the struct
    // shifts them.
    static const SalesDialogKind order{QStringLiteral("XS"),
                                       QStringLiteral("TForm_xsgl_xsd_js"),
                                       QStringLiteral("销售开单"),
                                       QStringLiteral("销售出库[F1]"),
                                       QStringLiteral("审核出库[F1]"),
                                       true,
                                       true,
                                       true,
                                       QStringLiteral("TForm_xsgl_xsd_jd"),
                                       QStringLiteral("己销售"),
                                       true,
                                       true};
    // With takesPayment false, settle clears the repayment date and chase mark and leaves the
    // received amounts alone.
    static const SalesDialogKind quotation{QStringLiteral("BJ"),
                                           QStringLiteral("TForm_xsgl_bjd_js"),
                                           QStringLiteral("报价开单"),
                                           QStringLiteral("配件报价[F1]"),
                                           QStringLiteral("审核报价[F1]"),
                                           false,
                                           false,
                                           false,
                                           QStringLiteral("TForm_xsgl_bjd_jd"),
                                           QStringLiteral("己报价"),
                                           false,
                                           false};
    // Takes a payment but skips the overpayment check.
    static const SalesDialogKind transfer{QStringLiteral("DB"),
                                          QStringLiteral("TForm_xsgl_dbd_js"),
                                          QStringLiteral("调拨开单"),
                                          QStringLiteral("销售调拨[F1]"),
                                          QStringLiteral("审核调拨[F1]"),
                                          true,
                                          false,
                                          true,
                                          QStringLiteral("TForm_xsgl_dbd_jd"),
                                          QStringLiteral("己调拨"),
                                          false,
                                          false};
    // The lambda runs once; the fields set by name below replace defaults that the other three
    // kinds keep.
    static const SalesDialogKind returnIn = [] {
        SalesDialogKind k{QStringLiteral("TH"),
                          QStringLiteral("TForm_xsgl_thd_js"),
                          QStringLiteral("销售退货开单"),
                          QStringLiteral("销售退货[F1]"),
                          QStringLiteral("审核退货[F1]"),
                          true,
                          false, // what is paid back has no upper bound
                          true,
                          QStringLiteral("TForm_xsgl_thd_jd"),
                          QString(),
                          false,
                          false};
        k.takesDiscount = false;
        k.writeOffAsDiscount = false;
        k.dueCaption = QStringLiteral("应付金额:");
        k.receivedCaption = QStringLiteral("本次付款:");
        k.recallsDone = false;
        k.parkedChoice = QStringLiteral("暂存");
        return k;
    }();
    // Compares only the prefix. The pointer refers to a static object, so callers never delete it.
    for (const SalesDialogKind *k : {&order, &quotation, &transfer, &returnIn})
        if (k->prefix == family.prefix)
            return k;
    // settle turns this null into a DbError before it opens a transaction.
    return nullptr;
}

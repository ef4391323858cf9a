#pragma once
// Printing a purchase document of any of the four kinds: by the parameter
// dysz either the report template jhd.grf / jhd_zzs.grf ("BG") or the
// plain-text printout on the printer port (any other value). The title
// follows the number's prefix.

#include "core/common/Decimal.h"
#include "report/DocumentTextPrint.h"
#include "report/Report.h"

#include <QString>

struct PurchasePrintRequest {
    QString shop;
    QString number;
    QString date;          // ywrq, yyyy-MM-dd
    QString time;          // hh:mm:ss printed after the date
    QString supplier;      // the supplier box
    QString supplierPhone; // lxdh
    QString paymentMethod, invoiceType, salesman, clerk, remark;
    Decimal linesTotal;    // the lines' total
    Decimal freight;
    Decimal writeOff;      // printed as discount
    bool vat = false;      // "增值税票"
    // A reprint from the purchase history: the lines read from the current
    // and archived lines together, the date printed as stored, and the
    // amounts with four decimals on both templates.
    bool reprint = false;
    // hjje of the settlement's print and of the reprint alike: what is owed
    // after the write-off.
    Decimal total() const { return linesTotal + freight - writeOff; }
};

struct PurchaseReprintHead;

namespace PurchasePrint {
// The reprint of a document listed by the purchase history.
PurchasePrintRequest reprintRequest(const QString &shop, const PurchaseReprintHead &head);
// The filled report (template by the VAT box).
Report report(const PurchasePrintRequest &request);
// The text printout's content.
DocumentText text(const PurchasePrintRequest &request);
// Prints by dysz. A printing failure is shown to the user; returns false then.
bool print(const PurchasePrintRequest &request);
} // namespace PurchasePrint

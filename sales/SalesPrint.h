#pragma once
// Printing a sales document of any kind (xs_print_ywdj and, for the
// histories, xs_print_ywdj_cw): by the parameter dysz either the report
// template xsd.grf / xsd_zzs.grf ("BG") or the plain-text printout on the
// printer port (any other value). Every query is bound.
//
// Lines come in two forms: the face form prints the face values of lines
// of kind "1" (ck_dd) in place of the real ones, the real form prints the
// real values. The document screens print the face form (returns the real
// form) with totals from the printed lines; the histories reprint a stored
// document with its stored totals: the business copy in the face form with
// the printed totals zjje_dd / ysje_dd, the finance copy (and every copy of
// a return) in the real form with zjje / ysje.

#include "core/common/Decimal.h"
#include "report/DocumentTextPrint.h"
#include "report/Report.h"

#include <QString>
#include <optional>

class ListGrid;
struct SalesDocumentRef;
struct SalesHead;

struct SalesPrintRequest {
    QString shop;
    QString number;
    QString customer, phone, paymentMethod, invoiceType, remark, salesman;
    std::optional<QString> clerk; // zdy: set by the document screens of orders, quotations and transfers only
    QString date;                 // yyyy-MM-dd
    QString time;                 // hh:mm:ss
    bool stored = false;          // a reprint of a stored document (the date printed as stored)
    bool face = true;             // face form of the lines
    bool finance = false;         // finance copy titles
    bool vat = false;             // 增值税票: xsd_zzs.grf and the VAT text layout
    Decimal discount, freight;
    Decimal subtotal;             // the printed lines' total (or the stored total)
    Decimal total;                // what the document comes to
};

namespace SalesPrint {

// The print of a document screen after its settlement: the screen's head,
// the settlement dialog's discount, freight and VAT tick; subtotal is the
// printed lines' total, total = subtotal + freight - discount.
SalesPrintRequest forScreen(const SalesDocumentRef &doc, const SalesHead &head, const Decimal &discount,
                            const Decimal &freight, bool vat, const QString &time);
// A reprint of a stored document (history screens): business copy or
// finance copy. Raises DbError when the document is not found.
SalesPrintRequest forStored(const QString &shop, const QString &number, bool finance);

Report report(const SalesPrintRequest &request);
DocumentText text(const SalesPrintRequest &request);
// Prints by dysz. A printing failure is shown to the user; returns false then.
bool print(const SalesPrintRequest &request);

// The list of document lines of a history screen (xsls_mx.grf): the
// grid's own query, bound; titled by the current row's number. Nothing
// when the list is closed or empty.
Report linesListReport(const ListGrid *grid);
bool printLinesList(const ListGrid *grid);

} // namespace SalesPrint

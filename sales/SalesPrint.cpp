/*
 * Gathers a document's head, totals and line form into a SalesPrintRequest, then renders that
 * request as a report or as plain text. forScreen fills it from the values on the screen,
 * forStored from the saved head; print picks the output by dysz. Both outputs fetch the lines
 * through printLines with the request's face flag, so that flag must agree with the totals the
 * request carries. The list of lines takes a separate path, straight from the grid's query.
 */
#include "sales/SalesPrint.h"

#include "core/common/LoginContext.h"
#include "report/ReportFormats.h"
#include "report/ReportPrinter.h"
#include "sales/SalesDocumentOps.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListModel.h"

#include <QLocale>

namespace {

struct Titles {
    const char *prefix;
    const char *report;        // xsdisnot, business copy
    const char *text;          // text printout, business copy
    const char *finance;       // both, finance copy
    const char *lines;         // ywdh_mc of the list of lines
};

constexpr Titles kTitles[] = {
    {"XS", "销 售 单", "销售单", "销售财务单", "销售明细单"},
    {"BJ", "报 价 单", "报价单", "报价财务单", "报价明细单"},
    {"DB", "销售调拨单", "销售调拨单", "销售调拨财务单", "销售调拨明细单"},
    {"TH", "销售退货单", "销售退货单", "销售退货财务单", "销售退货明细单"},
};

// The first two letters of the number choose the row, so a number beginning with "TH" gets the
// return titles. Any other prefix than the four gives null, and the callers then set no title.
const Titles *titlesOf(const QString &number)
{
    for (const Titles &t : kTitles)
        if (number.left(2) == QLatin1String(t.prefix))
            return &t;
    return nullptr;
}


} // namespace

SalesPrintRequest SalesPrint::forScreen(const SalesDocumentRef &doc, const SalesHead &head, const Decimal &discount,
                                        const Decimal &freight, bool vat, const QString &time)
{
    const bool isReturn = doc.number.startsWith(QLatin1String("TH"));
    SalesPrintRequest r;
    r.shop = doc.shop;
    r.number = doc.number;
    r.customer = head.khmc;
    r.phone = head.lxdh;
    r.paymentMethod = head.fkfs;
    r.invoiceType = head.fplx;
    r.remark = head.bz;
    r.salesman = head.ywy;
    // Left unset for a return, so report passes no zdy parameter at all, which is not the same as
    // passing an empty one.
    if (!isReturn)
        r.clerk = head.zdy;
    r.date = head.ywrq;
    r.time = time;
    r.face = !isReturn;
    r.vat = vat;
    r.discount = discount;
    r.freight = freight;
    // Needs r.face set above, so that the sum covers the same form of the lines that gets printed.
    // It is read on doc.conn, the connection the document reference carries. Lines of 150 with
    // freight 10 and discount 5 give a total of 155.
    r.subtotal = SumDocumentLines(SalesDocumentOps::printLines(doc.shop, doc.number, r.face), QStringLiteral("xsje"), doc.conn);
    r.total = r.subtotal + freight - discount;
    return r;
}

SalesPrintRequest SalesPrint::forStored(const QString &shop, const QString &number, bool finance)
{
    const SalesReprintHead h = SalesDocumentOps::reprintHead(shop, number);
    SalesPrintRequest r;
    r.shop = shop;
    r.number = number;
    r.customer = h.khmc;
    r.phone = h.lxdh;
    r.paymentMethod = h.fkfs;
    r.invoiceType = h.fplx;
    r.date = h.ywrq;
    r.time = h.ywsj;
    r.remark = h.bz;
    r.salesman = h.ywy;
    r.stored = true;
    r.finance = finance;
    r.face = !finance && !number.startsWith(QLatin1String("TH"));
    // The stored head has a tax rate where the screen has a tick: a rate of exactly 17 chooses the
    // VAT form, any other rate the plain one.
    r.vat = h.taxRate == Decimal(17);
    r.discount = h.yhje;
    r.freight = h.yfyf;
    // The face form goes with the printed totals, the real form with the real ones.
    r.subtotal = r.face ? h.zjje_dd : h.zjje;
    // Taken as stored, not worked out again from discount and freight as in forScreen.
    r.total = r.face ? h.ysje_dd : h.ysje;
    return r;
}

Report SalesPrint::report(const SalesPrintRequest &r)
{
    Report rep(r.vat ? QStringLiteral("xsd_zzs.grf") : QStringLiteral("xsd.grf"));
    // An amount of 12.5 prints as ￥12.5000 on the VAT form and as ￥12.50 on the plain one.
    const QString money = r.vat ? QStringLiteral("￥0.0000") : QStringLiteral("￥0.00");
    SetCompanyParameters(rep);
    if (const Titles *t = titlesOf(r.number))
        rep.setParameter(QStringLiteral("xsdisnot"), QString::fromUtf8(r.finance ? t->finance : t->report));
    rep.setParameter(QStringLiteral("khmc"), r.customer);
    rep.setParameter(QStringLiteral("lxdh"), r.phone);
    rep.setParameter(QStringLiteral("ywdh"), r.number);
    rep.setParameter(QStringLiteral("fkfs"), r.paymentMethod);
    rep.setParameter(QStringLiteral("fplx"), r.invoiceType);
    QString date = r.date;
    if (!r.stored) {
        // A screen date is turned into the locale's short form; text that does not parse by this
        // pattern is printed unchanged.
        const QDate d = QDate::fromString(r.date, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            date = QLocale().toString(d, QLocale::ShortFormat);
    }
    rep.setParameter(QStringLiteral("ywrq"), date + QStringLiteral(" ") + r.time);
    rep.setParameter(QStringLiteral("bz"), r.remark);
    rep.setParameter(QStringLiteral("ywy"), r.salesman);
    if (r.clerk)
        rep.setParameter(QStringLiteral("zdy"), *r.clerk);
    rep.setParameter(QStringLiteral("yhje"), ReportFormats::formatNumber(r.discount, money));
    rep.setParameter(QStringLiteral("yfyf"), ReportFormats::formatNumber(r.freight, money));
    rep.setParameter(QStringLiteral("hjje"), ReportFormats::formatNumber(r.total, money));
    rep.setParameter(QStringLiteral("hjje_dx"), ReportFormats::amountInWords(r.total));
    // One amount other than zero is enough to show the footer; it is hidden when discount and
    // freight are both zero.
    rep.setReportFooterVisible(1, !r.discount.isZero() || !r.freight.isZero());
    // The same call and flag as for the subtotal in forScreen, so the rows printed are of the form
    // the total was summed from.
    rep.setSection(QStringLiteral("detail"), SalesDocumentOps::printLines(r.shop, r.number, r.face));
    return rep;
}

DocumentText SalesPrint::text(const SalesPrintRequest &r)
{
    DocumentText doc;
    doc.layout = DocumentText::Layout::Sales;
    if (const Titles *t = titlesOf(r.number))
        doc.title = QString::fromUtf8(r.finance ? t->finance : t->text);
    doc.partyName = r.customer;
    doc.partyPhone = r.phone;
    doc.invoiceType = r.invoiceType;
    doc.number = r.number;
    doc.dateTime = r.date + QStringLiteral(" ") + r.time;
    doc.paymentMethod = r.paymentMethod;
    doc.salesman = r.salesman;
    doc.vat = r.vat;
    // The face flag goes along here too; without it real prices could stand above face totals.
    doc.lines = ReadDocumentTextLines(SalesDocumentOps::printLines(r.shop, r.number, r.face), QStringLiteral("xsdj"), QStringLiteral("xsje"));
    doc.discount = r.discount;
    doc.freight = r.freight;
    doc.subtotal = r.subtotal;
    doc.total = r.total;
    return doc;
}

bool SalesPrint::print(const SalesPrintRequest &r)
{
    if (SystemParameters().dysz == QLatin1String("BG"))
        return ReportPrinter::output(report(r));
    return PrintDocumentText(text(r));
}

Report SalesPrint::linesListReport(const ListGrid *grid)
{
    // Takes the source the grid holds now, with its filter and bound values, so the paper follows
    // the list on the screen.
    const ListSource &shown = grid->listModel()->source();
    Report rep(QStringLiteral("xsls_mx.grf"));
    SetCompanyParameters(rep);
    if (const Titles *t = titlesOf(grid->text(QStringLiteral("ywdh"))))
        rep.setParameter(QStringLiteral("ywdh_mc"), QString::fromUtf8(t->lines));
    rep.setSection(QStringLiteral("detail"), ReportQuery{shown.sql(), shown.where.values()});
    return rep;
}

bool SalesPrint::printLinesList(const ListGrid *grid)
{
    // Tested before the report is built, because its title comes from the current row's number.
    // False here means that nothing was sent to the printer.
    if (!grid->isOpen() || grid->isEmpty())
        return false;
    return ReportPrinter::output(linesListReport(grid));
}

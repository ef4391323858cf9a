/*
 * Builds the printout of one purchase document and sends it to the report printer or the text
 * printer. One request struct feeds both paths: report() fills a template's named parameters,
 * text() fills a DocumentText, and print() picks one of them by a system parameter. Both take the
 * document lines from PurchaseDocumentOps::printLines() and the amount owed from the request's
 * total(), so the two outputs agree on content. reprintRequest() builds such a request from a
 * history record.
 */
#include "purchasing/PurchasePrint.h"

#include "core/common/LoginContext.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "purchasing/PurchaseFamily.h"
#include "purchasing/PurchaseHistoryOps.h"
#include "report/ReportFormats.h"
#include "report/ReportPrinter.h"

#include <QLocale>

PurchasePrintRequest PurchasePrint::reprintRequest(const QString &shop, const PurchaseReprintHead &h)
{
    PurchasePrintRequest r;
    r.shop = shop;
    r.number = h.ywdh;
    r.date = h.ywrq;
    r.time = h.ywsj;
    r.supplier = h.gysmc;
    r.supplierPhone = h.lxdh;
    r.paymentMethod = h.fkfs;
    r.invoiceType = h.fplx;
    r.salesman = h.ywy;
    r.clerk = h.zdy;
    r.remark = h.bz;
    // The reprint owes what the settlement's print owed: the lines' total,
    // the freight and the write-off stored at the settlement, summed by
    // PurchasePrintRequest::total() as there (not the payable yfje, which
    // leaves the write-off printed above it in).
    r.linesTotal = h.zjje;
    r.freight = h.yfyf;
    r.writeOff = h.hxje;
    r.vat = h.vat();
    // Set last but far reaching: it selects the line source, the stored date form, the
    // four-decimal amounts and the clerk's appearance on returns.
    r.reprint = true;
    return r;
}

Report PurchasePrint::report(const PurchasePrintRequest &r)
{
    const CompanyInfoData &c = CompanyInfo();
    Report rep(r.vat ? QStringLiteral("jhd_zzs.grf") : QStringLiteral("jhd.grf"));
    // Two decimals are left only for a first print without VAT; either flag alone switches to
    // four.
    const QString money = r.vat || r.reprint ? QStringLiteral("￥0.0000") : QStringLiteral("￥0.00");
    rep.setParameter(QStringLiteral("gsmc"), c.dwmc);
    rep.setParameter(QStringLiteral("gsdz"), c.dwdz);
    rep.setParameter(QStringLiteral("gsdh"), c.dh);
    rep.setParameter(QStringLiteral("gscz"), c.cz);
    rep.setParameter(QStringLiteral("zjxx"), QStringLiteral("***") + c.zjxx + QStringLiteral("***"));
    // The first two characters of the number select the family. With an unknown prefix the title
    // parameter stays unset and the rest of the report is still filled.
    if (const PurchaseFamily *f = PurchaseFamily::ofNumber(r.number.left(2)))
        rep.setParameter(QStringLiteral("xsdisnot"), f->printTitle);
    rep.setParameter(QStringLiteral("khmc"), r.supplier);
    rep.setParameter(QStringLiteral("lxdh"), r.supplierPhone);
    rep.setParameter(QStringLiteral("ywdh"), r.number);
    rep.setParameter(QStringLiteral("fkfs"), r.paymentMethod);
    rep.setParameter(QStringLiteral("fplx"), r.invoiceType);
    const QDate d = QDate::fromString(r.date, QStringLiteral("yyyy-MM-dd"));
    // The locale's short date is used only for a first print whose date parses. Text that does not
    // parse is printed as stored, so a bad date never turns into a blank.
    rep.setParameter(QStringLiteral("ywrq"), (d.isValid() && !r.reprint ? QLocale().toString(d, QLocale::ShortFormat) : r.date)
                                                 + QStringLiteral(" ") + r.time);
    rep.setParameter(QStringLiteral("bz"), r.remark);
    rep.setParameter(QStringLiteral("ywy"), r.salesman);
    // A return printed at its settlement names no clerk.
    if (r.reprint || !r.number.startsWith(PurchaseFamily::returnOut().prefix))
        rep.setParameter(QStringLiteral("zdy"), r.clerk);
    rep.setParameter(QStringLiteral("yhje"), ReportFormats::formatNumber(r.writeOff, money));
    rep.setParameter(QStringLiteral("yfyf"), ReportFormats::formatNumber(r.freight, money));
    // Lines of 1000 with freight 50 and write-off 30 give 1020. The amount in words below uses the
    // same total, so figure and words cannot differ.
    rep.setParameter(QStringLiteral("hjje"), ReportFormats::formatNumber(r.total(), money));
    rep.setParameter(QStringLiteral("hjje_dx"), ReportFormats::amountInWords(r.total()));
    // Either amount alone is enough to show the footer; it is hidden when both are zero.
    rep.setReportFooterVisible(1, !r.writeOff.isZero() || !r.freight.isZero());
    rep.setSection(QStringLiteral("detail"), PurchaseDocumentOps::printLines(r.shop, r.number, r.reprint));
    return rep;
}

DocumentText PurchasePrint::text(const PurchasePrintRequest &r)
{
    DocumentText doc;
    doc.layout = DocumentText::Layout::Purchase;
    if (const PurchaseFamily *f = PurchaseFamily::ofNumber(r.number.left(2)))
        doc.title = f->textTitle;
    doc.partyName = r.supplier;
    doc.partyPhone = r.supplierPhone;
    doc.invoiceType = r.invoiceType;
    doc.number = r.number;
    doc.dateTime = r.date + QStringLiteral(" ") + r.time;
    doc.paymentMethod = r.paymentMethod;
    doc.salesman = r.salesman;
    doc.vat = r.vat;
    // The two names tell the reader which columns hold the price and the line amount.
    doc.lines = ReadDocumentTextLines(PurchaseDocumentOps::printLines(r.shop, r.number, r.reprint), QStringLiteral("jhdj"),
                                      QStringLiteral("jhje"));
    doc.discount = r.writeOff;
    doc.freight = r.freight;
    doc.subtotal = r.linesTotal;
    doc.total = r.total();
    return doc;
}

bool PurchasePrint::print(const PurchasePrintRequest &r)
{
    // Only the chosen form is built, so the lines are fetched once per print.
    if (SystemParameters().dysz == QLatin1String("BG"))
        return ReportPrinter::output(report(r));
    return PrintDocumentText(text(r));
}

#pragma once
// The plain-text printout of a purchase or sales document (when the
// parameter dysz is not "BG"): 106 columns for an ESC/P dot-matrix printer,
// a head with the party, invoice type, number, date and payment method, the
// lines in the VAT or the plain column layout, the freight and discount
// line, the total in words, the company's address line, the footer text and
// the signature line. The purchase and the sales screens fill a
// DocumentText and call PrintDocumentText.

#include "report/Report.h"
#include "core/common/Decimal.h"
#include "core/common/LoginContext.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct DocumentTextLine {
    QString partCode;  // pjbm
    QString partName;  // pjmc
    QString model;     // cx
    QString origin;    // cd
    QString unit;      // dw
    QString bin;       // hw
    Decimal quantity;  // sl
    Decimal price;     // jhdj / xsdj
    Decimal amount;    // jhje / xsje
    Decimal tax;       // se
    Decimal taxRate;   // zzsl_tz, in percent
};

struct DocumentText {
    // The purchase printout cuts fields by characters, labels the party
    // "供应商名：" and pads the footer line to 83 columns; the sales
    // printout cuts by GBK bytes, labels it "客户名称：" and writes the
    // footer line unpadded (an empty line without footer text).
    enum class Layout { Purchase, Sales };
    Layout layout = Layout::Sales;
    QString title;          // title word after the company name; empty: no title line
    QString partyName;
    QString partyPhone;
    QString invoiceType;
    QString number;
    QString dateTime;       // "yyyy-MM-dd hh:mm:ss"
    QString paymentMethod;
    QString salesman;
    bool vat = false;       // VAT column layout
    QList<DocumentTextLine> lines;
    Decimal discount;
    Decimal freight;
    Decimal subtotal;
    Decimal total;
};

// Reads the lines of a detail query with the columns pjbm, pjmc, cx, cd,
// dw, sl, se, zzsl_tz and hw and the price and amount columns named (for
// example "jhdj", "jhje" or "xsdj", "xsje"), in the query's order.
QList<DocumentTextLine> ReadDocumentTextLines(const ReportQuery &query, const QString &priceColumn,
                                              const QString &amountColumn);
// The sum of the amount column over the lines of a detail query (0 for
// none), read on `connection`. Raises DbError.
Decimal SumDocumentLines(const ReportQuery &query, const QString &amountColumn, const QString &connection);

// The printout's bytes for the given printer parameters and company data.
// Raises ReportError when the amount-in-words routine is not registered.
QByteArray DocumentTextBytes(const DocumentText &doc, const SystemParametersData &params, const CompanyInfoData &company);

// Writes the printout to the port named by print_dydk, with the shop's
// parameters and company data. A port that cannot be opened or written is
// reported with "未安装打印机或打印机驱动程序错误？"; returns false then.
bool PrintDocumentText(const DocumentText &doc);

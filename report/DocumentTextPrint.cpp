/*
 * Turns a sales or purchase document into the bytes of a fixed-width text printout and sends them
 * to the printer. ReadDocumentTextLines and SumDocumentLines get the lines and their sum from a
 * report query; the caller puts them into a DocumentText. DocumentTextBytes lays that out from top
 * to bottom, switching printer modes around the title, and PrintDocumentText sends the finished
 * bytes. Widths are counted in print columns, where a Chinese character takes two, so text is
 * padded through the Gbk helpers.
 */
#include "report/DocumentTextPrint.h"
#include "report/ReportError.h"
#include "report/ReportFormats.h"
#include "report/TextPrinter.h"

#include "core/common/Messages.h"
#include "core/data/Sql.h"

namespace {

// The heading widths of either table in columns() add up to this, so the rules are as long as the
// heading: with VAT 5+18+22+14+5+5+10+12+5+10 = 106.
constexpr int kWidth = 106;

struct Column {
    QString title;
    int heading; // width of the title with its dashes
    int row;     // width of the row's content; 0: the last column, not padded
};

// Order and widths here must agree with the row loop in DocumentTextBytes, which writes its cells
// with its own numbers. A changed column has to be changed in both places.
QList<Column> columns(bool vat)
{
    if (vat) {
        return {{QStringLiteral("序号"), 5, 5},     {QStringLiteral("零件编码"), 18, 18}, {QStringLiteral("零件名称"), 22, 22},
                {QStringLiteral("车型"), 14, 14},   {QStringLiteral("单位"), 5, 5},       {QStringLiteral("数量"), 5, 5},
                {QStringLiteral("单价"), 10, 10},   {QStringLiteral("金额"), 12, 12},     {QStringLiteral("税率"), 5, 5},
                {QStringLiteral("税额"), 10, 0}};
    }
    return {{QStringLiteral("序号"), 5, 5},   {QStringLiteral("零件编码"), 18, 18}, {QStringLiteral("零件名称"), 22, 22},
            {QStringLiteral("车型"), 17, 17}, {QStringLiteral("产地"), 8, 8},       {QStringLiteral("单位"), 5, 5},
            {QStringLiteral("数量"), 5, 5},   {QStringLiteral("单价"), 10, 10},     {QStringLiteral("金额"), 10, 11},
            {QStringLiteral("货位"), 6, 0}};
}

// Reads a line count kept as text. Blank, non-numeric, zero and negative values all give 0, so the
// feed loops that use it do nothing: " 3 " gives 3, "-2" and "abc" give 0.
int count(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QString money(const Decimal &d) { return QStringLiteral("￥") + d.toString(2); }

// Keeps a reference to the document, so it must not outlive it. The layout decides how texts are
// cut; the rest is the same for both printouts.
class Writer {
public:
    explicit Writer(const DocumentText &doc) : m_doc(doc) {}

    // The first n columns of a text: characters on the purchase printout,
    // GBK bytes on the sales printout.
    QString cut(const QString &text, int n) const
    {
        return m_doc.layout == DocumentText::Layout::Purchase ? Gbk::leftChars(text, n) : Gbk::leftBytes(text, n);
    }
    // Cut first and padded after, so that long text is shortened and short text still fills its
    // column.
    QString cell(const QString &text, int n) const { return Gbk::padRight(cut(text, n), n); }
    // The first n columns of a number's text read again as a number.
    QString number(const Decimal &value, int n, int places) const
    {
        // Digits beyond column n are dropped before the value is formatted and so have no part in
        // the result. With n = 10 and places = 2, the text 1234567.50001 is cut to 1234567.50 and
        // printed as that.
        return Decimal::fromString(cut(value.toString(), n)).toString(places);
    }

private:
    const DocumentText &m_doc;
};

} // namespace

// The caller names the price and amount columns, so one reader serves queries that call them
// differently. Lines keep the order of the query, and the printout numbers them in that order.
QList<DocumentTextLine> ReadDocumentTextLines(const ReportQuery &query, const QString &priceColumn,
                                              const QString &amountColumn)
{
    QList<DocumentTextLine> lines;
    SqlQuery q(Db::kConn);
    q.run(query.sql, query.values);
    while (q.next()) {
        DocumentTextLine l;
        l.partCode = q.text(QStringLiteral("pjbm"));
        l.partName = q.text(QStringLiteral("pjmc"));
        l.model = q.text(QStringLiteral("cx"));
        l.origin = q.text(QStringLiteral("cd"));
        l.unit = q.text(QStringLiteral("dw"));
        l.bin = q.text(QStringLiteral("hw"));
        l.quantity = q.dec(QStringLiteral("sl"));
        l.price = q.dec(priceColumn);
        l.amount = q.dec(amountColumn);
        l.tax = q.dec(QStringLiteral("se"));
        l.taxRate = q.dec(QStringLiteral("zzsl_tz"));
        lines.append(l);
    }
    return lines;
}

// Sums over the query itself, with the same bound values, so the total covers just the rows it
// returns. COALESCE gives 0 instead of NULL when there are none. The query is nested and the
// column name becomes part of the statement, so the first must be a single SELECT and the second
// one of its result columns.
Decimal SumDocumentLines(const ReportQuery &query, const QString &amountColumn, const QString &connection)
{
    return Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT COALESCE(SUM(") + amountColumn + QStringLiteral("), 0) FROM (")
                                                + query.sql + QStringLiteral(") AS printed"),
                                            query.values, connection));
}

QByteArray DocumentTextBytes(const DocumentText &doc, const SystemParametersData &params, const CompanyInfoData &company)
{
    using namespace Gbk;
    const bool purchase = doc.layout == DocumentText::Layout::Purchase;
    const Writer w(doc);
    TextPrintout out;

    out.codeLine(TextPrintout::kReset);
    // Pulls the paper back before printing, one feed per counted line, if the parameter is
    // switched on.
    if (params.print_tz == QLatin1String("1")) {
        for (int i = count(params.print_tzhs); i > 0; --i)
            out.codeLine(TextPrintout::kReverseFeed);
    }
    out.codeLine(TextPrintout::kChineseMode);
    // A document without a title gets no title line at all. Any size setting other than the medium
    // one prints in the quadruple size.
    if (!doc.title.isEmpty()) {
        const QByteArray size = params.print_btdx == QStringLiteral("中号字体") ? TextPrintout::kDoubleWidth
                                                                              : TextPrintout::kQuadrupleOn;
        // The blanks centre the company name in 48 columns: a name 20 wide gets (48 - 20) / 2 = 14
        // before it. The title follows directly.
        out.codeLine(size, blanks((48 - width(company.dwmc)) / 2) + company.dwmc + doc.title);
    }
    // Sent whichever size was chosen, so the table starts after the large type is switched off.
    out.codeLine(TextPrintout::kQuadrupleOff);
    out.line(QStringLiteral(" "));

    out.line((purchase ? QStringLiteral("供应商名：") : QStringLiteral("客户名称：")) + padRight(doc.partyName, 35)
             + QStringLiteral("发票类型：") + w.cut(doc.invoiceType, 25) + blanks(25 - width(w.cut(doc.invoiceType, 23)))
             + QStringLiteral("业务单号：") + doc.number);
    const QString date = purchase ? padRight(doc.dateTime, 25)
                                  : w.cut(doc.dateTime, 25) + blanks(25 - width(doc.dateTime));
    out.line(QStringLiteral("联系电话：") + padRight(doc.partyPhone, 35) + QStringLiteral("业务日期：") + date
             + QStringLiteral("付款方式：") + doc.paymentMethod);
    const QString rule(kWidth, QLatin1Char('-'));
    out.line(rule);

    const QList<Column> cols = columns(doc.vat);
    QString heading;
    // Dashes fill each title up to its column: 单价 is 4 wide in a column of 10 and gets 6. The max
    // keeps a title wider than its column from asking for a negative count.
    for (const Column &c : cols)
        heading += c.title + QString(std::max(0, c.heading - width(c.title)), QLatin1Char('-'));
    out.line(heading);

    int n = 0;
    for (const DocumentTextLine &l : doc.lines) {
        QString row = padRight(QString::number(++n), 5) + w.cell(l.partCode, 18) + w.cell(l.partName, 22);
        if (doc.vat) {
            // The percent sign is added before the cut, so it counts towards the five columns of
            // the rate. The tax comes last and is cut but not padded.
            row += w.cell(l.model, 14) + w.cell(l.unit, 5) + w.cell(l.quantity.toString(), 5)
                + padRight(w.number(l.price, 10, 4), 10) + padRight(w.number(l.amount, 12, 4), 12)
                + w.cell(l.taxRate.toString() + QLatin1Char('%'), 5) + w.cut(l.tax.toString(4), 10);
        } else {
            row += w.cell(l.model, 17) + w.cell(l.origin, 8) + w.cell(l.unit, 5) + w.cell(l.quantity.toString(), 5)
                + padRight(w.number(l.price, 10, 2), 10) + padRight(w.number(l.amount, 11, 2), 11) + w.cut(l.bin, 6);
        }
        out.line(row);
    }
    out.line(rule);

    // One of the two amounts is enough to print this line, and then both appear with the subtotal.
    // If both are zero, the line is left out and only the total follows.
    if (!doc.discount.isZero() || !doc.freight.isZero()) {
        out.line(blanks(46) + QStringLiteral("运费：") + padRight(money(doc.freight), 12) + QStringLiteral("优惠：")
                 + padRight(money(doc.discount), 13) + QStringLiteral("小  计：") + money(doc.subtotal));
    }
    out.line(QStringLiteral("金额大写：") + padRight(ReportFormats::amountInWords(doc.total), 73) + QStringLiteral("合  计：")
             + money(doc.total));
    out.line(rule);
    out.line(QStringLiteral("地址：") + padRight(company.dwdz, 35) + QStringLiteral("电    话：") + padRight(company.dh, 32)
             + QStringLiteral("传    真：") + company.cz);
    const QString footer = company.zjxx.isEmpty() ? QString() : QStringLiteral("*** ") + company.zjxx + QStringLiteral(" ***");
    out.line(purchase ? padRight(footer, 83) : footer);
    out.line(QStringLiteral("业务员：") + padRight(doc.salesman, 14) + QStringLiteral("发货人：") + blanks(14)
             + QStringLiteral("客户签字：") + blanks(16) + QStringLiteral("收款人：") + blanks(13) + QStringLiteral("打包：")
             + blanks(10));
    // Feeds the paper on after the last line by the configured number of lines, each holding a
    // single blank.
    for (int i = count(params.print_zzhs); i > 0; --i)
        out.line(QStringLiteral(" "));
    return out.bytes();
}

bool PrintDocumentText(const DocumentText &doc)
{
    QByteArray bytes;
    try {
        // All bytes are built before any are sent, so a ReportError raised here leaves nothing
        // half printed; its text is shown and the result is false. Other exceptions pass on to the
        // caller.
        bytes = DocumentTextBytes(doc, SystemParameters(), CompanyInfo());
    } catch (const ReportError &e) {
        ShowMessageBox(e.text(), MsgIcon::Error);
        return false;
    }
    return TextPrinter::send(bytes, SystemParameters().print_dydk);
}

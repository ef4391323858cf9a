// The text printer: GBK widths, the document printout byte for byte, and
// writing to the port that the installation maps.
#include "ExpectedPrintout.h"
#include "TestSupport.h"

#include "report/DocumentTextPrint.h"
#include "report/ReportFormats.h"
#include "report/TextPrinter.h"

#include "core/common/LoginContext.h"
#include "core/data/Settings.h"
#include "core/data/Sql.h"

#include <QFile>
#include <QStringEncoder>
#include <QTest>

using namespace TestSupport;

namespace {

QString sp(int n) { return QString(n, QLatin1Char(' ')); }

QByteArray gbk(const QString &text) { return ExpectedPrintout::gbk(text); }
using Expected = ExpectedPrintout;

QString dashes(int n) { return QString(n, QLatin1Char('-')); }

CompanyInfoData company() { return ExamplePrintCompany(); }

DocumentText salesVat()
{
    DocumentText d;
    d.layout = DocumentText::Layout::Sales;
    d.title = QStringLiteral("销售单");
    d.partyName = QStringLiteral("张三");
    d.partyPhone = QStringLiteral("13800000000");
    d.invoiceType = QStringLiteral("增值税专用发票");
    d.number = QStringLiteral("XS20240305001");
    d.dateTime = QStringLiteral("2024-03-05 14:07:09");
    d.paymentMethod = QStringLiteral("现金");
    d.salesman = QStringLiteral("李四");
    d.vat = true;
    DocumentTextLine a;
    a.partCode = QStringLiteral("A001");
    a.partName = QStringLiteral("机油");
    a.model = QStringLiteral("捷达");
    a.unit = QStringLiteral("桶");
    a.quantity = Decimal(2);
    a.price = *Decimal::parse(QStringLiteral("35.5"));
    a.amount = Decimal(71);
    a.tax = *Decimal::parse(QStringLiteral("12.07"));
    a.taxRate = Decimal(17);
    DocumentTextLine b;
    b.partCode = QStringLiteral("B-12345678901234567890");
    b.partName = QStringLiteral("前制动片总成前制动片总成");
    b.unit = QStringLiteral("套");
    b.quantity = *Decimal::parse(QStringLiteral("1.5"));
    b.price = *Decimal::parse(QStringLiteral("123456789.1234"));
    b.amount = *Decimal::parse(QStringLiteral("0.5"));
    d.lines = {a, b};
    d.freight = Decimal(5);
    d.subtotal = *Decimal::parse(QStringLiteral("71.5"));
    d.total = *Decimal::parse(QStringLiteral("76.5"));
    return d;
}

DocumentText purchasePlain()
{
    DocumentText d;
    d.layout = DocumentText::Layout::Purchase;
    d.partyName = QStringLiteral("配件供应商有限公司");
    d.partyPhone = QStringLiteral("0755-1");
    d.invoiceType = QStringLiteral("普通发票");
    d.number = QStringLiteral("QT0001");
    d.dateTime = QStringLiteral("2024-03-05 08:00:00");
    d.paymentMethod = QStringLiteral("月结");
    d.salesman = QStringLiteral("王五");
    DocumentTextLine a;
    a.partCode = QStringLiteral("C01");
    a.partName = QStringLiteral("前制动片总成前制动片总成");
    a.model = QStringLiteral("桑塔纳");
    a.origin = QStringLiteral("德国");
    a.unit = QStringLiteral("个");
    a.quantity = Decimal(10);
    a.price = *Decimal::parse(QStringLiteral("8.5"));
    a.amount = Decimal(85);
    a.bin = QStringLiteral("A-01-02-03");
    d.lines = {a};
    d.subtotal = Decimal(85);
    d.total = Decimal(85);
    return d;
}

void registerWords()
{
    ReportFormats::setAmountInWords([](const Decimal &d) { return QStringLiteral("W<") + d.toString(2) + QLatin1Char('>'); });
}

} // namespace

class TestTextPrinter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    void init() { registerWords(); }
    void cleanup() { ReportFormats::setAmountInWords({}); }

    void gbkWidths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("leftBytes");
        QTest::addColumn<QString>("padded");
        QTest::newRow("ascii") << "abc" << 3 << 2 << "ab" << "ab" "c" "  ";
        QTest::newRow("chinese") << "零件名称" << 8 << 5 << "零件" << "零件名称";
        QTest::newRow("full-width signs") << "￥：" << 4 << 4 << "￥：" << "￥： ";
        QTest::newRow("mixed, half a character left out") << "ab零件" << 6 << 3 << "ab" << "ab零件";
        QTest::newRow("empty") << "" << 0 << 3 << "" << "     ";
        QTest::newRow("negative count") << "abc" << 3 << -1 << "" << "abc  ";
    }
    void gbkWidths()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, n);
        QFETCH(QString, leftBytes);
        QFETCH(QString, padded);
        QCOMPARE(Gbk::width(text), width);
        QCOMPARE(Gbk::leftBytes(text, n), leftBytes);
        QCOMPARE(Gbk::padRight(text, 5), padded);
        QCOMPARE(Gbk::encode(text).size(), width);
    }

    void salesPrintoutByteForByte()
    {
        SystemParametersData p;
        p.print_tz = QStringLiteral("1");
        p.print_tzhs = QStringLiteral("2");
        p.print_btdx = QStringLiteral("中号字体");
        p.print_zzhs = QStringLiteral("2");
        Expected e;
        e.code("\x1b\x40", 2);
        e.code("\x1b\x6a\x32", 3);
        e.code("\x1b\x6a\x32", 3);
        e.code("\x1c\x26", 2);
        e.code("\x1c\x0e", 2, sp(20) + QStringLiteral("华通汽修销售单"));
        e.code("\x1c\x57\x00", 3);
        e.line(QStringLiteral(" "));
        e.line(QStringLiteral("客户名称：张三") + sp(31) + QStringLiteral("发票类型：增值税专用发票") + sp(11) + QStringLiteral("业务单号：XS20240305001"));
        e.line(QStringLiteral("联系电话：13800000000") + sp(24) + QStringLiteral("业务日期：2024-03-05 14:07:09") + sp(6) + QStringLiteral("付款方式：现金"));
        e.line(dashes(106));
        e.line(QStringLiteral("序号-零件编码----------零件名称--------------车型----------单位-数量-单价------金额--------税率-税额------"));
        e.line(QStringLiteral("1    A001") + sp(14) + QStringLiteral("机油") + sp(18) + QStringLiteral("捷达") + sp(10) + QStringLiteral("桶")
               + sp(3) + QStringLiteral("2") + sp(4) + QStringLiteral("35.5000") + sp(3) + QStringLiteral("71.0000") + sp(5)
               + QStringLiteral("17%") + sp(2) + QStringLiteral("12.0700"));
        // A code, name and price wider than their columns: the code and the
        // name are cut to whole characters, the price read from its first 10
        // bytes overruns and pushes the rest of the line.
        e.line(QStringLiteral("2    B-1234567890123456前制动片总成前制动片总") + sp(14) + QStringLiteral("套") + sp(3) + QStringLiteral("1.5")
               + sp(2) + QStringLiteral("123456789.00000.5000") + sp(6) + QStringLiteral("0%") + sp(3) + QStringLiteral("0.0000"));
        e.line(dashes(106));
        e.line(sp(46) + QStringLiteral("运费：￥5.00") + sp(6) + QStringLiteral("优惠：￥0.00") + sp(7) + QStringLiteral("小  计：￥71.50"));
        e.line(QStringLiteral("金额大写：W<76.50>") + sp(65) + QStringLiteral("合  计：￥76.50"));
        e.line(dashes(106));
        e.line(QStringLiteral("地址：北京路1号") + sp(26) + QStringLiteral("电    话：010-1234") + sp(24) + QStringLiteral("传    真：010-5678"));
        e.line(QStringLiteral("*** 谢谢惠顾 ***"));
        e.line(QStringLiteral("业务员：李四") + sp(10) + QStringLiteral("发货人：") + sp(14) + QStringLiteral("客户签字：") + sp(16)
               + QStringLiteral("收款人：") + sp(13) + QStringLiteral("打包：") + sp(10));
        e.line(QStringLiteral(" "));
        e.line(QStringLiteral(" "));
        QCOMPARE(DocumentTextBytes(salesVat(), p, company()), e.bytes);
    }

    void purchasePrintoutByteForByte()
    {
        SystemParametersData p;
        p.print_tz = QStringLiteral("0"); // reverse feed off: the count is ignored
        p.print_tzhs = QStringLiteral("3");
        p.print_btdx = QStringLiteral("大号字体");
        p.print_zzhs = QStringLiteral("0");
        CompanyInfoData c = company();
        c.zjxx.clear();
        Expected e;
        e.code("\x1b\x40", 2);
        e.code("\x1c\x26", 2);
        e.code("\x1c\x57\x00", 3); // no title word: no title line
        e.line(QStringLiteral(" "));
        e.line(QStringLiteral("供应商名：配件供应商有限公司") + sp(17) + QStringLiteral("发票类型：普通发票") + sp(17) + QStringLiteral("业务单号：QT0001"));
        e.line(QStringLiteral("联系电话：0755-1") + sp(29) + QStringLiteral("业务日期：2024-03-05 08:00:00") + sp(6) + QStringLiteral("付款方式：月结"));
        e.line(dashes(106));
        e.line(QStringLiteral("序号-零件编码----------零件名称--------------车型-------------产地----单位-数量-单价------金额------货位--"));
        // The purchase printout cuts by characters: a name of twelve Chinese
        // characters is printed whole and pushes its line two columns right.
        e.line(QStringLiteral("1    C01") + sp(15) + QStringLiteral("前制动片总成前制动片总成桑塔纳") + sp(11) + QStringLiteral("德国") + sp(4)
               + QStringLiteral("个") + sp(3) + QStringLiteral("10") + sp(3) + QStringLiteral("8.50") + sp(6) + QStringLiteral("85.00") + sp(6)
               + QStringLiteral("A-01-0"));
        e.line(dashes(106));
        e.line(QStringLiteral("金额大写：W<85.00>") + sp(65) + QStringLiteral("合  计：￥85.00"));
        e.line(dashes(106));
        e.line(QStringLiteral("地址：北京路1号") + sp(26) + QStringLiteral("电    话：010-1234") + sp(24) + QStringLiteral("传    真：010-5678"));
        e.line(sp(83)); // no footer text: the footer line is all blanks
        e.line(QStringLiteral("业务员：王五") + sp(10) + QStringLiteral("发货人：") + sp(14) + QStringLiteral("客户签字：") + sp(16)
               + QStringLiteral("收款人：") + sp(13) + QStringLiteral("打包：") + sp(10));
        QCOMPARE(DocumentTextBytes(purchasePlain(), p, c), e.bytes);

        // With a footer text the purchase line is padded to 83 columns.
        c.zjxx = QStringLiteral("谢谢");
        const QByteArray withFooter = DocumentTextBytes(purchasePlain(), p, c);
        QVERIFY(withFooter.contains(gbk(QStringLiteral("*** 谢谢 ***") + sp(71) + QStringLiteral("\r\n"))));
    }

    void titleLine_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("46 bytes: one blank") << QString(23, QChar(0x6C7D)) << "中号字体" << 1 << QByteArray("\x1c\x0e", 2);
        QTest::newRow("47 bytes: none") << QString(23, QChar(0x6C7D)) + QLatin1Char('A') << "大号字体" << 0 << QByteArray("\x1c\x57\x01", 3);
        QTest::newRow("longer: none") << QString(30, QChar(0x6C7D)) << "" << 0 << QByteArray("\x1c\x57\x01", 3);
        QTest::newRow("short") << "AB" << "中号字体" << 23 << QByteArray("\x1c\x0e", 2);
    }
    void titleLine()
    {
        QFETCH(QString, company);
        QFETCH(QString, size);
        QFETCH(int, blanks);
        QFETCH(QByteArray, code);
        SystemParametersData p;
        p.print_btdx = size;
        CompanyInfoData c;
        c.dwmc = company;
        const QByteArray bytes = DocumentTextBytes(salesVat(), p, c);
        const QByteArray title = code + gbk(sp(blanks) + company + QStringLiteral("销售单\r\n"));
        QVERIFY(bytes.startsWith(QByteArray("\x1b\x40\r\n\x1c\x26\r\n", 8) + title));
    }

    void reverseFeedOnlyWhenSwitchedOn_data()
    {
        QTest::addColumn<QString>("tz");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("feeds");
        QTest::newRow("on, two") << "1" << "2" << 2;
        QTest::newRow("on, zero") << "1" << "0" << 0;
        QTest::newRow("on, not a number") << "1" << "x" << 0;
        QTest::newRow("off") << "0" << "5" << 0;
        QTest::newRow("empty") << "" << "5" << 0;
    }
    void reverseFeedOnlyWhenSwitchedOn()
    {
        QFETCH(QString, tz);
        QFETCH(QString, count);
        QFETCH(int, feeds);
        SystemParametersData p;
        p.print_tz = tz;
        p.print_tzhs = count;
        const QByteArray bytes = DocumentTextBytes(salesVat(), p, company());
        QCOMPARE(int(bytes.count(QByteArray("\x1b\x6a\x32\r\n", 5))), feeds);
    }

    void discountOrFreightBringsTheSubtotalLine_data()
    {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("freight");
        QTest::addColumn<bool>("line");
        QTest::newRow("both zero") << "0" << "0" << false;
        QTest::newRow("a cent of discount") << "0.01" << "0" << true;
        QTest::newRow("freight") << "0" << "5" << true;
    }
    void discountOrFreightBringsTheSubtotalLine()
    {
        QFETCH(QString, discount);
        QFETCH(QString, freight);
        QFETCH(bool, line);
        DocumentText d = salesVat();
        d.discount = Decimal::fromString(discount);
        d.freight = Decimal::fromString(freight);
        const QByteArray bytes = DocumentTextBytes(d, SystemParametersData(), company());
        QCOMPARE(bytes.contains(gbk(sp(46) + QStringLiteral("运费："))), line);
    }

    void printsToTheMappedPortAndRewritesIt()
    {
        QTemporaryDir dir;
        const QString port = dir.filePath(QStringLiteral("lp0"));
        InstallSettings::instance().setValue(QStringLiteral("Printer/LPT1"), port);
        SystemParameters() = SystemParametersData();
        SystemParameters().print_dydk = QStringLiteral(" lpt1 ");
        CompanyInfo() = company();
        MessageSpy msgs;
        QVERIFY(PrintDocumentText(salesVat()));
        QVERIFY(PrintDocumentText(salesVat()));
        QFile f(port);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), DocumentTextBytes(salesVat(), SystemParameters(), CompanyInfo()));
        QVERIFY(msgs.shown.isEmpty());
        InstallSettings::instance().setValue(QStringLiteral("Printer/LPT1"), QString());
    }

    void portsTheInstallationDoesNotMapAreRefused_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("mapping");
        QTest::newRow("unmapped port") << "LPT2" << "";
        QTest::newRow("LPT1 without a mapping") << "LPT1" << "";
        QTest::newRow("a path as port name") << "%1/stolen" << "";
        QTest::newRow("mapped into a missing folder") << "LPT3" << "%1/no/such/dir/lp";
        QTest::newRow("empty") << "" << "";
    }
    void portsTheInstallationDoesNotMapAreRefused()
    {
        QFETCH(QString, port);
        QFETCH(QString, mapping);
        QTemporaryDir dir;
        InstallSettings::instance().setValue(QStringLiteral("Printer/LPT3"), QString(mapping).replace(QStringLiteral("%1"), dir.path()));
        SystemParameters().print_dydk = QString(port).replace(QStringLiteral("%1"), dir.path());
        MessageSpy msgs;
        QVERIFY(!PrintDocumentText(salesVat()));
        QCOMPARE(msgs.texts(), QStringList{TextPrinter::kPrinterError});
        QCOMPARE(int(msgs.shown.first().icon), int(Seams::MessageIcon::Information));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("stolen"))));
        InstallSettings::instance().setValue(QStringLiteral("Printer/LPT3"), QString());
    }

    void linesAreReadFromTheDocumentQuery()
    {
        FreshDatabase fdb;
        Sql::exec(QStringLiteral("CREATE TABLE txt_line (id INTEGER, ywdh TEXT, pjbm TEXT, pjmc TEXT, cx TEXT, cd TEXT, dw TEXT, "
                                 "sl NUMERIC(18,4), jhdj NUMERIC(18,4), jhje NUMERIC(18,4), se NUMERIC(18,4), zzsl_tz NUMERIC(18,4), hw TEXT)"));
        Sql::exec(QStringLiteral("INSERT INTO txt_line VALUES (2, 'RK1', 'B2', '刹车片', '捷达', '国产', '套', 1.5, 0.1, 0.15, 0.03, 17, 'B')"));
        Sql::exec(QStringLiteral("INSERT INTO txt_line VALUES (1, 'RK1', 'A1', '机油', '', '', '桶', 2, 35.5, 71, 0, 0, 'A')"));
        Sql::exec(QStringLiteral("INSERT INTO txt_line VALUES (3, 'RK2', 'C3', '灯泡', '', '', '只', 1, 1, 1, 0, 0, '')"));
        const QList<DocumentTextLine> lines = ReadDocumentTextLines(
            ReportQuery{QStringLiteral("SELECT pjbm, pjmc, cx, cd, dw, sl, jhdj, jhje, se, zzsl_tz, hw FROM txt_line WHERE ywdh = ? ORDER BY id"),
                        {QStringLiteral("RK1")}},
            QStringLiteral("jhdj"), QStringLiteral("jhje"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].partName, QStringLiteral("机油"));
        QCOMPARE(lines[0].price.toString(), QStringLiteral("35.5"));
        QCOMPARE(lines[1].quantity.toString(), QStringLiteral("1.5"));
        QCOMPARE(lines[1].amount.toString(4), QStringLiteral("0.1500"));
        QCOMPARE(lines[1].taxRate.toString(), QStringLiteral("17"));
        QCOMPARE(lines[1].bin, QStringLiteral("B"));
    }
};

QTEST_MAIN(TestTextPrinter)
#include "tst_text_printer.moc"

// Recall and quotation conversion of the sales family, and the sales prints:
// a partial then whole conversion (10 quoted, 4 converted, the rest 6), the
// refusal of negative and all-zero conversions, conversion locks (the sales
// order stays locked, the quotation's lock is released, a held quotation is
// refused), a recall of a document held elsewhere that leaves the screen on
// its own locked number, and the printouts byte for byte: the screen print
// with face lines and the finance copy of the stored document, the report
// parameters and the list-of-lines title.
#include "ExpectedPrintout.h"
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/DocumentLock.h"
#include "report/DocumentTextPrint.h"
#include "report/ReportFormats.h"
#include "sales/SalesCompanions.h"
#include "sales/SalesConversionOps.h"
#include "sales/SalesDocumentOps.h"
#include "sales/SalesEntryScreen.h"
#include "sales/SalesHistoryOps.h"
#include "sales/SalesPrint.h"
#include "sales/SalesRecallDialog.h"
#include "sales/TForm_xsgl_xsd.h"
#include "sales/TForm_xsgl_xsd_jd_bj.h"
#include "toolkit/ListGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using namespace TestSupport;

namespace {

// Seeded rows carry this name in SOFT_ZFDMC, and the lock calls and SalesPrint::forStored receive
// the same value, so seeds and lookups have to keep agreeing on it.
const QString kShop = QStringLiteral("MORVIX");

Decimal dec(const QString &t) { return Decimal::parse(t).value(); }
SalesDocumentRef ref(const QString &number) { return SalesDocumentRef::current(number); }
QString today() { return Clock::today().toString(QStringLiteral("yyyy-MM-dd")); }

// The state goes to rk_bs; the customer code WW and phone 139 are fixed, and later checks look for
// both. bj_bs, ywdh_bj and sys_Code are not set here, so a test that needs one must update the row
// itself.
void addHead(const QString &number, const QString &state, const QString &customer = QStringLiteral("王五"))
{
    Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs, khmc, khdm, lxdh, fkfs, fkfs_bs, fplx, sl, ywrq, ywy)"
              " VALUES (?, ?, ?, ?, 'WW', '139', '现金', '1', '普通发票', 0, ?, '李四')",
              {number, kShop, state, customer, today()});
}

// Writes the same quantity to sl, sl_yk and sl_kt and leaves out sl_yr, so a fresh line counts as
// wholly open. The returned id is what convertPart takes to name the line. No head is needed for
// the insert.
qint64 addQuotedLine(const QString &number, const QString &sl)
{
    return Sql::insertReturningId("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjbm, pjmc, sl, sl_yk, sl_kt, jhdj, xsdj, rk_bs)"
                                  " VALUES (?, ?, 7, '0', 'P1', '刹车片', ?, ?, ?, 5, 10, '1') RETURNING id",
                                  {number, kShop, sl, sl, sl});
}

QVariant lineValue(qint64 id, const QString &column)
{
    // A column name cannot be a bound parameter, so it is pasted into the statement while the id
    // is bound. Pass only column names written in the test.
    return Sql::scalar(QStringLiteral("SELECT %1 FROM XSGL002 WHERE id = ?").arg(column), {id});
}
QString headText(const QString &number, const QString &column)
{
    // A NULL column reads as empty text, which is how the tests check that an order was never
    // linked to a quotation.
    return Sql::scalar(QStringLiteral("SELECT %1 FROM XSGL001 WHERE ywdh = ?").arg(column), {number}).toString();
}
Decimal convertedQuantity(const QString &order)
{
    // Counts only lines that came from BJ-1, so a conversion of BJ-2 into the same order does not
    // show here. COALESCE turns the NULL sum of no lines into 0, which lets a refused conversion
    // be compared with Decimal().
    return Decimal::fromVariant(Sql::scalar("SELECT COALESCE(SUM(sl), 0) FROM XSGL002 WHERE ywdh = ? AND ywdh_bj = 'BJ-1'", {order}));
}
bool locked(const QString &number)
{
    // True only for exactly one lock row, so a doubled lock reads as not locked. The holder is not
    // looked at: a lock of another desk counts as well.
    return Sql::scalar("SELECT COUNT(*) FROM TempTable WHERE ywdh = ?", {number}).toInt() == 1;
}

using Expected = ExpectedPrintout;
QString sp(int n) { return QString(n, QLatin1Char(' ')); }
QString dashes(int n) { return QString(n, QLatin1Char('-')); }

CompanyInfoData company() { return ExamplePrintCompany(); }
SystemParametersData printer()
{
    SystemParametersData p;
    p.print_tz = QStringLiteral("0");
    p.print_btdx = QStringLiteral("大号字体");
    p.print_zzhs = QStringLiteral("1");
    return p;
}

// The head part of both printouts down to the first rule.
void expectHead(Expected &e, const QString &title, const QString &invoice, const QString &number, const QString &dateTime)
{
    e.code("\x1b\x40", 2);
    e.code("\x1c\x26", 2);
    e.code("\x1c\x57\x01", 3, sp(20) + "华通汽修" + title);
    // The length is passed explicitly because this sequence ends in a zero byte, which a length
    // taken from the C string would drop.
    e.code("\x1c\x57\x00", 3);
    e.line(" ");
    e.line("客户名称：张三" + sp(31) + "发票类型：" + invoice + sp(17) + "业务单号：" + number);
    e.line("联系电话：13800000000" + sp(24) + "业务日期：" + dateTime + sp(6) + "付款方式：现金");
    e.line(dashes(106));
}
// The two paddings depend on the width of the amounts, so the caller works them out. With a total
// of 135.00 the words need 64 blanks after them; with 85.00 they are one character shorter and
// need 65, which keeps the last column in place.
void expectFoot(Expected &e, const QString &freight, const QString &discount, const QString &subtotal, const QString &total,
                int wordsPad, int discountPad)
{
    e.line(dashes(106));
    e.line(sp(46) + "运费：" + freight + sp(6) + "优惠：" + discount + sp(discountPad) + "小  计：" + subtotal);
    e.line("金额大写：W<" + total.mid(1) + ">" + sp(wordsPad) + "合  计：" + total);
    e.line(dashes(106));
    e.line("地址：北京路1号" + sp(26) + "电    话：010-1234" + sp(24) + "传    真：010-5678");
    e.line("*** 谢谢惠顾 ***");
    e.line("业务员：李四" + sp(10) + "发货人：" + sp(14) + "客户签字：" + sp(16) + "收款人：" + sp(13) + "打包：" + sp(10));
    e.line(" ");
}

// XS-7: an ordinary line and a face line (real 1 x 10, printed as 制动片 3 x 20).
void addPrintedDocument()
{
    // The head holds little more than number and customer, since the printed values come from
    // printedHead(), either directly or through settle(). The lines have a real amount of 2 x 35.5
    // + 1 x 10 = 81 and a face amount of 71 + 60 = 131; the print tests rest on these two sums.
    Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs, khmc) VALUES ('XS-7', ?, '1', '张三')", {kShop});
    Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjbm, pjmc, cx, cd, dw, hw, sl, sl_yk, sl_kt, jhdj, xsdj)"
              " VALUES ('XS-7', ?, 0, '0', 'A001', '机油', '捷达', '德国', '桶', 'A1', 2, 2, 2, 20, 35.5)",
              {kShop});
    // ck_dd '1' marks the line whose _dd columns replace code, name, model, origin, quantity and
    // price on a face print. Unit and shelf have no such column here, so 套 and B2 appear on the
    // face print too.
    Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjbm, pjmc, cx, cd, dw, hw, sl, sl_yk, sl_kt, jhdj, xsdj,"
              " pjbm_dd, pjmc_dd, cx_dd, cd_dd, sl_dd, xsdj_dd)"
              " VALUES ('XS-7', ?, 0, '1', 'B002', '刹车片', '', '', '套', 'B2', 1, 1, 1, 5, 10, 'F-9', '制动片', '通用', '国产', 3, 20)",
              {kShop});
}

SalesHead printedHead()
{
    SalesHead h;
    h.ywrq = QStringLiteral("2024-03-15");
    h.khmc = QStringLiteral("张三");
    h.lxdh = QStringLiteral("13800000000");
    h.fkfs = QStringLiteral("现金");
    h.fkfs_bs = QStringLiteral("0");
    h.fplx = QStringLiteral("增值税票");
    h.taxRate = Decimal(17);
    h.ywy = QStringLiteral("李四");
    h.zdy = QStringLiteral("店长");
    return h;
}

} // namespace

// Qt Test runs the private slots, with init() before and cleanup() after each test and each data
// row, so no test depends on rows left by another. The database, the users and the two JCDA002
// rows are made once and shared by all of them. Slots ending in _data feed the test of the same
// name.
class TestSalesRecallPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        // The two users differ in the last three rights, which recallChoicesNeedRights relies on
        // to find choices disabled for the second one.
        addUser({"店长", "boss", "*qx105@,*qx107@,*qx112@,*qx961@,*qx962@"});
        addUser({"学徒", "x", "*qx105@,*qx107@"});
        loginAs("店长", "boss");
        // JCDA002 is not among the tables init() empties, so these two choices stay for the whole
        // run.
        Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('发票类型', '普通发票', '0', '1', '0', ?)", {kShop});
        Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('付款方式', '现金', '1', '1', '0', ?)", {kShop});
        // The installed hooks are shared by the whole process, so they are set back to empty
        // before the built ones are put in.
        SalesCompanions::installed() = SalesCompanions{};
        SalesCompanions::installBuilt();
    }
    // Releases the database while the test run is still going on, instead of when the test object
    // is destroyed at the end of main.
    void cleanupTestCase() { m_db.reset(); }
    // Empties the tables the tests write to. The login is repeated because recallChoicesNeedRights
    // switches to the other user, and the fixed W<...> wording keeps the expected printouts
    // independent of the real conversion into words.
    void init()
    {
        for (const char *table : {"KCGL001", "XSGL001", "XSGL002", "KHGL001", "TempTable"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        loginAs("店长", "boss");
        ReportFormats::setAmountInWords([](const Decimal &d) { return QStringLiteral("W<") + d.toString(2) + QLatin1Char('>'); });
    }
    // The wording function is global, so an empty one is put back after each test.
    void cleanup() { ReportFormats::setAmountInWords({}); }

    void partialThenWholeConversion()
    {
        addHead("BJ-1", "2");
        const qint64 quoted = addQuotedLine("BJ-1", "10");
        addHead("XS-A", "0");
        addHead("XS-B", "0");
        // The last argument is the state the caller believes the sales order to be in. It is 0 for
        // a fresh order and 1 once a conversion has gone into it, which is why later calls on the
        // same order pass 1.
        QuotationHead h = SalesConversionOps::convertPart(ref("XS-A"), "BJ-1", {{quoted, Decimal(4)}}, "0");
        QCOMPARE(h.conversionState, QString("1"));
        QCOMPARE(h.orderState, QString("1"));
        QCOMPARE(h.khmc, QString("王五"));
        QCOMPARE(convertedQuantity("XS-A"), Decimal(4));
        QCOMPARE(Decimal::fromVariant(lineValue(quoted, "sl_yr")), Decimal(4));
        QCOMPARE(headText("BJ-1", "bj_bs"), QString("1"));
        QCOMPARE(headText("XS-A", "bj_bs"), QString("1"));
        QCOMPARE(headText("XS-A", "ywdh_bj"), QString("BJ-1"));
        QCOMPARE(headText("XS-A", "khdm"), QString("WW"));
        // the whole conversion takes what is still open: 6
        h = SalesConversionOps::convertWhole(ref("XS-B"), "BJ-1", "0");
        QCOMPARE(h.conversionState, QString("2"));
        QCOMPARE(convertedQuantity("XS-B"), Decimal(6));
        // 4 from the first order and 6 from the second make up the 10 quoted, so nothing is left
        // in sl_wr and the quotation moves from state 1 to 2.
        QCOMPARE(Decimal::fromVariant(lineValue(quoted, "sl_yr")), Decimal(10));
        QCOMPARE(Decimal::fromVariant(lineValue(quoted, "sl_wr")), Decimal(0));
        QCOMPARE(headText("BJ-1", "bj_bs"), QString("2"));
        // Both directions are linked: each order names its quotation, and the quotation, once
        // wholly converted, names the order that took the rest.
        QCOMPARE(headText("BJ-1", "ywdh_bj"), QString("XS-B"));
        QCOMPARE(headText("XS-B", "rk_bs"), QString("1"));
        // every copied line carries both numbers and the open quantity in sl, sl_yk, sl_kt
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = 'XS-B' AND sl = 6 AND sl_yk = 6 AND sl_kt = 6"
                             " AND glkc_id = 7 AND rk_bs = '0'").toInt(), 1);
        // the quotation leaves the list; a further conversion is refused
        TForm_xsgl_xsd w;
        SalesRecallDialog d(&w);
        d.queryQuotations();
        // An open grid with no rows shows that the query ran and found nothing; the row count
        // alone would also be 0 for a list never queried.
        QVERIFY(d.GridEh_bj->isOpen());
        QCOMPARE(d.GridEh_bj->rowCount(), 0);
        // XS-A is in state 1 by now, so 1 is passed to match it and the refusal is left to the
        // converted quotation.
        QVERIFY_THROWS_EXCEPTION(DbError, SalesConversionOps::convertWhole(ref("XS-A"), "BJ-1", "1"));
    }

    // Converted in parts beyond its quantity (4 then 8 of 10): a whole
    // conversion has nothing to take; it marks the quotation converted and
    // leaves the sales order as it was, through the operation and the dialog.
    void wholeConversionOfOverConvertedQuotation()
    {
        addHead("BJ-1", "2");
        const qint64 quoted = addQuotedLine("BJ-1", "10");
        addHead("XS-A", "0");
        addHead("XS-B", "0");
        SalesConversionOps::convertPart(ref("XS-A"), "BJ-1", {{quoted, Decimal(4)}}, "0");
        // 4 + 8 = 12 is more than the 10 quoted, and a partial conversion allows that. The
        // quotation stays in state 1, because only a remainder of exactly zero closes it here.
        SalesConversionOps::convertPart(ref("XS-A"), "BJ-1", {{quoted, Decimal(8)}}, "1");
        QCOMPARE(headText("BJ-1", "bj_bs"), QString("1"));
        const QuotationHead h = SalesConversionOps::convertWhole(ref("XS-B"), "BJ-1", "0");
        QVERIFY(h.nothingOpen);
        QCOMPARE(headText("BJ-1", "bj_bs"), QString("2"));
        QCOMPARE(headText("XS-B", "rk_bs"), QString("0"));
        QCOMPARE(headText("XS-B", "ywdh_bj"), QString());
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = 'XS-B'").toInt(), 0);
        // a further try is refused as for any converted quotation
        QVERIFY_THROWS_EXCEPTION(DbError, SalesConversionOps::convertWhole(ref("XS-B"), "BJ-1", "0"));

        // the same through the dialog: a message, no lines, the list no longer offers it
        addHead("BJ-2", "2");
        const qint64 second = addQuotedLine("BJ-2", "5");
        // 7 of 5 converted leaves BJ-2 over-converted but in state 1, so the dialog still lists
        // it. XS-A already holds converted lines, hence the known state 1.
        SalesConversionOps::convertPart(ref("XS-A"), "BJ-2", {{second, Decimal(7)}}, "1");
        MessageSpy msgs;
        TForm_xsgl_xsd w;
        w.show();
        // Declared after the screen it points to, so it is destroyed first.
        SalesRecallDialog d(&w);
        d.queryQuotations();
        QCOMPARE(d.GridEh_bj->rowCount(), 1);
        // The reply must be queued before the call, because the dialog asks while convertWhole is
        // running.
        msgs.answers << true;
        d.convertWhole();
        QCOMPARE(msgs.lastText(), SalesConversionOps::allConvertedText("BJ-2"));
        QCOMPARE(headText("BJ-2", "bj_bs"), QString("2"));
        // The screen has a sales number of its own by now, and no line may have been written under
        // it.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ?", {w.number()}).toInt(), 0);
        QVERIFY(!w.hasLines());
        QCOMPARE(d.GridEh_bj->rowCount(), 0);
    }

    // quantity -> refusal text, or the conversion state
    void partialQuantities_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("state");
        // A refused quantity leaves bj_bs at 0. Against the 10 quoted, 10 gives state 2, while 12
        // is accepted but gives only state 1.
        QTest::newRow("negative") << "-1" << SalesConversionOps::negativeText() << "0";
        QTest::newRow("zero") << "0" << SalesConversionOps::zeroText() << "0";
        QTest::newRow("all that remains") << "10" << "" << "2";
        QTest::newRow("more than remains") << "12" << "" << "1";
    }
    void partialQuantities()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        // The quotation has state 4 here and 2 in the other tests, so conversion is covered for
        // both.
        addHead("BJ-1", "4");
        const qint64 quoted = addQuotedLine("BJ-1", "10");
        addHead("XS-A", "0");
        // One body serves both outcomes. If no error comes, the expected refusal must be empty; if
        // one comes, its text must match and the order must have no lines and still be in state 0,
        // so a refusal leaves nothing half written.
        try {
            SalesConversionOps::convertPart(ref("XS-A"), "BJ-1", {{quoted, dec(quantity)}}, "0");
            QVERIFY(refusal.isEmpty());
        } catch (const DbError &e) {
            QCOMPARE(e.text(), refusal);
            QCOMPARE(convertedQuantity("XS-A"), Decimal());
            QCOMPARE(headText("XS-A", "rk_bs"), QString("0"));
        }
        QTEST(headText("BJ-1", "bj_bs"), "state");
    }

    // The partial conversion dialog lists the shop's lines of the quotation
    // still open, in id order (every line when ticked), with the quantities
    // and prices formatted, and converts the quantity typed.
    void partialConversionDialog()
    {
        addHead("BJ-1", "2");
        const qint64 open = addQuotedLine("BJ-1", "10");
        const qint64 done = addQuotedLine("BJ-1", "2");
        const qint64 part = addQuotedLine("BJ-1", "2.5");
        // A line of another quotation, and below it one of BJ-1 under another shop. Neither may
        // show up, even with the box ticked.
        addQuotedLine("BJ-2", "9");
        Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, ck_dd, pjbm, pjmc, sl, sl_yk, sl_kt, jhdj, xsdj, rk_bs)"
                  " VALUES ('BJ-1', 'OTHER', 7, '0', 'P9', '别店', 1, 1, 1, 5, 10, '1')");
        // The converted quantities are set directly, without a sales order: 4 of 10 leaves 6 open,
        // 2 of 2 leaves nothing, and the 2.5 line stays untouched.
        Sql::exec("UPDATE XSGL002 SET sl_yr = 4 WHERE id = ?", {open});
        Sql::exec("UPDATE XSGL002 SET sl_yr = 2 WHERE id = ?", {done});
        Sql::exec("UPDATE XSGL002 SET xsdj = 12.345 WHERE id = ?", {part});
        MessageSpy msgs;
        TForm_xsgl_xsd w;
        w.show();
        TForm_xsgl_xsd_jd_bj d(&w);
        d.setQuotation("BJ-1");
        auto *grid = child<QTableWidget>(&d, "GridEh_bjpj");
        // Flattens each row to its line id, kept as user data in the first cell, followed by the
        // eight visible columns, so that order, ids and formatting are compared in one go.
        const auto shown = [grid] {
            QStringList rows;
            for (int r = 0; r < grid->rowCount(); ++r) {
                QStringList cells{grid->item(r, 0)->data(Qt::UserRole).toString()};
                for (int c = 0; c < 8; ++c)
                    cells << grid->item(r, c)->text();
                rows << cells.join(QLatin1Char('|'));
            }
            return rows;
        };
        const QString o = QString::number(open), p = QString::number(part);
        // For the first line this reads quantity 10, converted 4, open 6, to convert 0, price
        // 10.00. A converted quantity of nothing shows as blank, and 12.345 is rounded up to
        // 12.35.
        QCOMPARE(shown(), (QStringList{o + "|P1|刹车片||10|4|6|0|10.00", p + "|P1|刹车片||2.5||2.5|0|12.35"}));
        child<QCheckBox>(&d, "C_show")->setChecked(true);
        QCOMPARE(grid->rowCount(), 3);
        // Ids rise in insertion order, so the finished line appears between the two open ones. Its
        // open quantity of 0 is shown as blank.
        QCOMPARE(grid->item(1, 0)->data(Qt::UserRole).toLongLong(), done);
        QCOMPARE(grid->item(1, 5)->text(), QString(""));
        // Column 6 takes the quantity to convert. The other lines keep 0, which is allowed as long
        // as one line has a quantity: the first goes from 4 to 7 converted and the 2.5 line stays
        // as it was.
        grid->item(0, 6)->setText("3");
        msgs.answers << true;
        d.convert();
        QCOMPARE(convertedQuantity(w.number()), Decimal(3));
        QCOMPARE(Decimal::fromVariant(lineValue(open, "sl_yr")), Decimal(7));
        QCOMPARE(Decimal::fromVariant(lineValue(part, "sl_yr")), Decimal());
    }

    void conversionLocks()
    {
        addHead("BJ-1", "2");
        addQuotedLine("BJ-1", "3");
        MessageSpy msgs;
        TForm_xsgl_xsd w;
        w.show();
        // The screen reserves and locks its own number, which the conversions below then fill.
        const QString number = w.number();
        QVERIFY(locked(number));
        // another desk holds the quotation: refused, nothing copied
        PR_TempTable_Out("BJ-1", kShop, "10.9.9.9");
        QVERIFY_THROWS_EXCEPTION(DbError, SalesConversionOps::convertWhole(ref(number), "BJ-1", w.knownState()));
        QCOMPARE(convertedQuantity(number), Decimal());
        // The other desk's lock has to go first, or the conversion through the dialog would be
        // refused as well.
        PR_TempTable_Del("BJ-1", kShop);
        // through the dialog: the sales order stays locked, the quotation is free again
        SalesRecallDialog d(&w);
        d.queryQuotations();
        QCOMPARE(d.GridEh_bj->rowCount(), 1);
        msgs.answers << true;
        d.convertWhole();
        QCOMPARE(convertedQuantity(number), Decimal(3));
        // The conversion locks the quotation only while it works, whereas the order stays locked
        // for as long as the screen shows it.
        QVERIFY(locked(number));
        QVERIFY(!locked("BJ-1"));
        // The screen must follow the state the conversion wrote, because knownState() is what it
        // hands to the next operation.
        QCOMPARE(w.knownState(), QString("1"));
        QCOMPARE(w.customerPick().bm, QString("WW"));
        QCOMPARE(inputText(&w, "khmc"), QString("王五"));
        QVERIFY(w.hasLines());
        QCOMPARE(child<QAbstractButton>(&w, "Btn_2")->text(), QString("取消转入"));
    }

    void recallTakesTheNewLockFirst()
    {
        addHead("XS-P", "1");
        // addHead leaves these columns unset. hkbs and hkrq come back as chase and hkrq of the
        // screen's head, and sys_Code gives the document to the operator who will recall it.
        Sql::exec("UPDATE XSGL001 SET hkbs = '1', hkrq = '2024-04-01', sys_Code = ? WHERE ywdh = 'XS-P'", {LoginContext().OperatorCode});
        addQuotedLine("XS-P", "2");
        MessageSpy msgs;
        TForm_xsgl_xsd w;
        w.show();
        // Kept aside because number() changes to XS-P once the recall succeeds, and the old number
        // is checked after that.
        const QString own = w.number();
        // held by another desk: refused, the screen keeps its own number locked
        PR_TempTable_Out("XS-P", kShop, "10.9.9.9");
        // A document held elsewhere is reported by a false return, not by an exception as in the
        // conversion. The new lock is tried before the old one is given up, so a failure leaves
        // the screen where it was.
        QVERIFY(!w.takeOverDocument("XS-P"));
        QCOMPARE(w.number(), own);
        QVERIFY(locked(own));
        PR_TempTable_Del("XS-P", kShop);
        // free: the parked document is shown and locked, the empty head is gone
        SalesRecallDialog d(&w);
        d.queryRecall();
        QCOMPARE(d.GridEh_zc->rowCount(), 1);
        msgs.answers << true;
        d.recallChosen();
        QCOMPARE(w.number(), QString("XS-P"));
        QVERIFY(locked("XS-P"));
        QVERIFY(!locked(own));
        // The unused head was removed, so there is no state left to read.
        QCOMPARE(headText(own, "rk_bs"), QString());
        QCOMPARE(w.knownState(), QString("1"));
        QVERIFY(w.head().chase);
        QCOMPARE(w.head().hkrq, QString("2024-04-01"));
        QCOMPARE(w.head().lxdh, QString("139"));
    }

    // prefix -> dialog, choice of done documents, quotation page
    void recallByKind_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("done");
        QTest::addColumn<int>("pages");
        // Only the sales order has the second page, since quotations are converted into sales
        // orders.
        QTest::newRow("sale") << "XS" << "TForm_xsgl_xsd_jd" << "己销售" << 2;
        QTest::newRow("quotation") << "BJ" << "TForm_xsgl_bjd_jd" << "己报价" << 1;
        QTest::newRow("transfer") << "DB" << "TForm_xsgl_dbd_jd" << "己调拨" << 1;
    }
    void recallByKind()
    {
        QFETCH(QString, prefix);
        // The bare prefix is enough for the family lookup. The result is dereferenced at once, so
        // each data row must use a known prefix.
        SalesEntryScreen w(*SalesFamily::ofNumber(prefix));
        SalesRecallDialog d(&w);
        QTEST(d.objectName(), "name");
        QTEST(d.R_ck->text(), "done");
        QTEST(child<QTabWidget>(&d, "PageControl1")->count(), "pages");
        // approvers and sellers may list pending and done documents
        QVERIFY(d.R_wsh->isEnabled());
        QVERIFY(d.R_ck->isEnabled());
        // a parked document of another kind is not offered
        addHead(prefix + "-P", "1");
        // The decoy must be of a different kind than the row under test: a transfer for sales
        // orders, a sales order for the others.
        addHead(prefix == "XS" ? "DB-P" : "XS-P", "1");
        // Both heads get the operator's code, so kind is the only thing that tells them apart in
        // the list.
        Sql::exec("UPDATE XSGL001 SET sys_Code = ?", {LoginContext().OperatorCode});
        d.queryRecall();
        QCOMPARE(d.GridEh_zc->rowCount(), 1);
        QCOMPARE(d.GridEh_zc->text("ywdh"), prefix + "-P");
    }

    // The parked choice's caption is each member's own ("暂存" on the
    // return), and every member's customer button hints its key.
    void captionsOfEachMember_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("parked");
        QTest::newRow("sale") << "XS" << "己暂存";
        QTest::newRow("quotation") << "BJ" << "己暂存";
        QTest::newRow("transfer") << "DB" << "己暂存";
        QTest::newRow("return") << "TH" << "暂存";
    }
    void captionsOfEachMember()
    {
        QFETCH(QString, prefix);
        SalesEntryScreen w(*SalesFamily::ofNumber(prefix));
        SalesRecallDialog d(&w);
        QTEST(d.R_zc->text(), "parked");
        QCOMPARE(child<QPushButton>(&w, "But_add")->toolTip(), QString("快捷键:Ctrl+A"));
    }

    void recallChoicesNeedRights()
    {
        // The login comes before the screen and dialog are built, so that they see the second
        // user's rights. The parked choice stays selected because it is the one left to this user.
        loginAs("学徒", "x");
        TForm_xsgl_xsd w;
        SalesRecallDialog d(&w);
        QVERIFY(!d.R_wsh->isEnabled());
        QVERIFY(!d.R_ck->isEnabled());
        QVERIFY(d.R_zc->isChecked());
    }

    void screenPrintWithFaceLines()
    {
        addPrintedDocument();
        // The two amounts are the discount 1 and the freight 5, so the total is 131 + 5 - 1 = 135.
        const SalesPrintRequest r = SalesPrint::forScreen(ref("XS-7"), printedHead(), Decimal(1), Decimal(5), false,
                                                          QStringLiteral("14:07:09"));
        QCOMPARE(r.subtotal, Decimal(131)); // 71 + the face amount 60
        QCOMPARE(r.total, Decimal(135));
        Expected e;
        expectHead(e, "销售单", "增值税票", "XS-7", "2024-03-15 14:07:09");
        e.line("序号-零件编码----------零件名称--------------车型-------------产地----单位-数量-单价------金额------货位--");
        e.line("1" + sp(4) + "A001" + sp(14) + "机油" + sp(18) + "捷达" + sp(13) + "德国" + sp(4) + "桶" + sp(3) + "2" + sp(4)
               + "35.50" + sp(5) + "71.00" + sp(6) + "A1");
        // Code, name, model, origin, quantity and price are the face values, giving 3 x 20 = 60
        // instead of the real 1 x 10.
        e.line("2" + sp(4) + "F-9" + sp(15) + "制动片" + sp(16) + "通用" + sp(13) + "国产" + sp(4) + "套" + sp(3) + "3" + sp(4)
               + "20.00" + sp(5) + "60.00" + sp(6) + "B2");
        expectFoot(e, "￥5.00", "￥1.00", "￥131.00", "￥135.00", 64, 7);
        QCOMPARE(DocumentTextBytes(SalesPrint::text(r), printer(), company()), e.bytes);
        // the report: face rows, zdy set, footer values
        const Report rep = SalesPrint::report(r);
        QCOMPARE(rep.fileName(), QString("xsd.grf"));
        QCOMPARE(rep.parameter("xsdisnot"), QString("销 售 单"));
        QCOMPARE(rep.parameter("zdy"), QString("店长"));
        QCOMPARE(rep.parameter("hjje"), QString("￥135.00"));
        QCOMPARE(rep.sectionRows("detail").rows.size(), 2);
    }

    void financeCopyOfTheStoredDocument()
    {
        addPrintedDocument();
        SalesSettlement s;
        // The settled total is the real amount, 71 + 10. The face amount is not passed in;
        // settle() works it out from the lines and stores it as zjje_dd.
        s.total = Decimal(81);
        s.discount = Decimal(1);
        s.freight = Decimal(5);
        s.forApproval = true;
        s.time = QStringLiteral("10:11:12");
        // The last argument is the state the document is known to be in, matching the rk_bs of 1
        // it was seeded with.
        SalesDocumentOps::settle(ref("XS-7"), SalesFamily::order(), printedHead(), s, "1");
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje_dd FROM XSGL001 WHERE ywdh = 'XS-7'")), Decimal(131));
        const SalesPrintRequest r = SalesPrint::forStored(kShop, "XS-7", true);
        QVERIFY(r.vat); // stored rate 17
        QCOMPARE(r.subtotal, Decimal(81));
        // The finance copy counts real lines only: 81 + 5 - 1 = 85.
        QCOMPARE(r.total, Decimal(85));
        Expected e;
        expectHead(e, "销售财务单", "增值税票", "XS-7", "2024-03-15 10:11:12");
        e.line("序号-零件编码----------零件名称--------------车型----------单位-数量-单价------金额--------税率-税额------");
        e.line("1" + sp(4) + "A001" + sp(14) + "机油" + sp(18) + "捷达" + sp(10) + "桶" + sp(3) + "2" + sp(4) + "35.5000" + sp(3)
               + "71.0000" + sp(5) + "17%" + sp(2) + "10.3162");
        // The real code, name and price appear here, not the face ones. The model is empty, so its
        // whole column of 14 is blank: the 4 that 捷达 takes in the line above plus the 10 after it.
        e.line("2" + sp(4) + "B002" + sp(14) + "刹车片" + sp(16) + sp(14) + "套" + sp(3) + "1" + sp(4) + "10.0000" + sp(3)
               + "10.0000" + sp(5) + "17%" + sp(2) + "1.4530");
        expectFoot(e, "￥5.00", "￥1.00", "￥81.00", "￥85.00", 65, 7);
        QCOMPARE(DocumentTextBytes(SalesPrint::text(r), printer(), company()), e.bytes);
        // the business copy prints the face lines with the printed totals
        const SalesPrintRequest b = SalesPrint::forStored(kShop, "XS-7", false);
        QCOMPARE(b.subtotal, Decimal(131));
        QCOMPARE(b.total, Decimal(135));
        const Report rep = SalesPrint::report(b);
        QCOMPARE(rep.fileName(), QString("xsd_zzs.grf"));
        QCOMPARE(rep.parameter("xsdisnot"), QString("销 售 单"));
        QCOMPARE(rep.parameter("zdy"), QString()); // reprints set no clerk
        QCOMPARE(rep.parameter("ywrq"), QString("2024-03-15 10:11:12"));
        // Four decimals here, against two in the report of the screen print.
        QCOMPARE(rep.parameter("hjje"), QString("￥135.0000"));
    }

    void linesListTitle()
    {
        addPrintedDocument();
        TForm_xsgl_xsd w;
        ListGrid grid(QStringLiteral("GridEh_xsd_mx"), &w);
        // The grid shows a single column, yet the report must still carry both lines of the
        // document.
        grid.setColumns({GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("业务单号"))});
        grid.open(ListSource::shopTable(QStringLiteral("XSGL002"), SqlCondition::equals(QStringLiteral("ywdh"), QStringLiteral("XS-7"))));
        const Report rep = SalesPrint::linesListReport(&grid);
        QCOMPARE(rep.fileName(), QString("xsls_mx.grf"));
        QCOMPARE(rep.parameter("ywdh_mc"), QString("销售明细单"));
        QCOMPARE(rep.sectionRows("detail").rows.size(), 2);
    }

    // The printed line list of the sales history shows the profit of each
    // line (sales amount less purchase amount) beside the grid's columns.
    void historyLinesPrintProfit()
    {
        addPrintedDocument();
        TForm_xsgl_xsd w;
        ListGrid grid(QStringLiteral("GridEh_xsd_mx"), &w);
        grid.setColumns({GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("业务单号"))});
        // Only the kind is set. The seeded head has no date, and its lines are still expected.
        SalesHistoryLineFilter f;
        f.kind = QStringLiteral("XS");
        grid.open(SalesHistoryOps::lines(f));
        // The report holds the rows: keep it for as long as they are read.
        const Report report = SalesPrint::linesListReport(&grid);
        const ReportRows &rows = report.sectionRows("detail");
        QCOMPARE(rows.rows.size(), 2);
        // Columns are looked up by name, so their order in the report does not matter. A missing
        // name gives -1, which the next check catches before any value is read.
        const int number = rows.columns.indexOf("ywdh"), sold = rows.columns.indexOf("xsje"),
                  bought = rows.columns.indexOf("jhje"), profit = rows.columns.indexOf("lr_mx");
        QVERIFY(number >= 0 && sold >= 0 && bought >= 0 && profit >= 0);
        QList<double> profits;
        for (const QVariantList &r : rows.rows) {
            QCOMPARE(r.at(number).toString(), QString("XS-7"));
            QVERIFY(!r.at(profit).isNull());
            QCOMPARE(r.at(profit).toDouble(), r.at(sold).toDouble() - r.at(bought).toDouble());
            profits << r.at(profit).toDouble();
        }
        // Sorted because the order of the report's rows is not part of this test.
        std::sort(profits.begin(), profits.end());
        // The profit uses real prices: 71 - 40 = 31 and 10 - 5 = 5. The face amount of 60 plays no
        // part.
        QCOMPARE(profits, (QList<double>{5, 31})); // 2 x 35.5 - 2 x 20, 10 - 5
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

// Supplies main with an application object, which the widgets need. The class is declared in this
// source file, so its moc output has to be included after it.
QTEST_MAIN(TestSalesRecallPrint)
#include "tst_sales_recall_print.moc"

// The cash journal: its sources (settled repair orders, sales and purchase
// documents with their archives and later receipts, the two books, the
// card money), the memo laid out in GBK byte widths, exact sums, the
// profit, the date span of the screen and the printout with its six
// sub-reports, on both engines.
#include "TestSupport.h"

#include "accounts/CashJournalOps.h"
#include "accounts/TForm_tjbb_zjlsz.h"
#include "core/common/LoginContext.h"
#include "repair/RepairReceivablesOps.h"
#include "report/ReportPrinter.h"
#include "report/TextPrinter.h"
#include "toolkit/DateCheckEdit.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTest>

using namespace TestSupport;

namespace {

const QDate kToday(2024, 7, 10);
const QString kShop = QStringLiteral("MORVIX");

void click(QWidget *w, const QString &name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
QVariant money(const char *text) { return Decimal::parse(QString::fromLatin1(text))->toVariant(); }

void book(const char *kind, const QString &name, const char *amount, const QString &day, const QString &shop = kShop,
          const QString &method = QStringLiteral("现金"))
{
    Sql::exec(QStringLiteral("INSERT INTO ZYGL005 (bs, fymc, je, zffs, rq, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?, ?)"),
              {QString::fromLatin1(kind), name, money(amount), method, day, shop});
}

// A done sales document (current or archived) with the money taken at settlement.
void sale(const char *table, qint64 id, const QString &number, const QString &day, const char *atSettlement,
          const char *state = "2")
{
    Sql::exec(QStringLiteral("INSERT INTO %1 (id, ywdh, rk_bs, ywrq, khmc, fkfs, zjje, dsjke, yisje, SOFT_ZFDMC) "
                             "VALUES (?, ?, ?, ?, '客户甲', '现金', 1000, ?, ?, ?)")
                  .arg(QLatin1String(table)),
              {id, number, QString::fromLatin1(state), day, money(atSettlement), money(atSettlement), kShop});
}

void purchase(const char *table, qint64 id, const QString &number, const QString &day, const char *atSettlement)
{
    Sql::exec(QStringLiteral("INSERT INTO %1 (id, ywdh, rk_bs, ywrq, gysmc, fkfs, zjje, dsfke, sfje, SOFT_ZFDMC) "
                             "VALUES (?, ?, '2', ?, '供应商乙', '转帐', 1000, ?, ?, ?)")
                  .arg(QLatin1String(table)),
              {id, number, day, money(atSettlement), money(atSettlement), kShop});
}

void repair(const char *table, qint64 id, const QString &number, const QString &day, const char *atSettlement,
            const char *state = "5")
{
    Sql::exec(QStringLiteral("INSERT INTO %1 (id, ywdh, rk_bs, jsrq, cphm, fkfs, khjs_je_dsjke, khjs_je_yjk, SOFT_ZFDMC) "
                             "VALUES (?, ?, ?, ?, '京A12345', '现金', ?, ?, ?)")
                  .arg(QLatin1String(table)),
              {id, number, QString::fromLatin1(state), day, money(atSettlement), money(atSettlement), kShop});
}

CashJournal span(const QDate &from, const QDate &to) { return CashJournalOps::build(from, to); }
CashJournal day(const QDate &d) { return CashJournalOps::build(d, std::nullopt); }

// "date|name|method|amount" of a section's rows.
QStringList rowsOf(const CashJournal &j, const QString &key)
{
    QStringList out;
    for (const QVariantList &r : j.section(key).rows.rows)
        out << QStringLiteral("%1|%2|%3|%4").arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString(),
                                                  Decimal::fromVariant(r.at(3)).toString(2));
    return out;
}

QString subtotal(const QString &amount) { return Gbk::blanks(113) + QStringLiteral("小计:") + amount; }

} // namespace

class TestCashJournal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx261@"});
        loginAs("店长", "boss");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *t : {"ZYGL005", "XSGL001", "XSGL006", "XSGL005", "JHGL001", "JHGL004", "JHGL003", "WXGL001",
                              "WXGL021", "WXGL010", "tarn_receipt_part", "XCMR007", "XCMR009", "XCMR010", "XCMR012"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Clock::setFixed(QDateTime(kToday, QTime(18, 0)));
    }
    void cleanup()
    {
        Clock::clearFixed();
        ReportPrinter::setOutputHandler({});
    }

    // No movement: six empty sections with their titles, headings and a
    // subtotal of ￥0.00 after 113 blanks; every total and the profit 0.
    void emptyDay()
    {
        const QStringList lines = CashJournalOps::memoLines(day(kToday));
        const QString sep = QStringLiteral(" ") + QString(64, QChar(0x2500));
        QCOMPARE(lines.mid(0, 6), QStringList({" ", sep, " [维修收入]",
                                               " 结算日期" + Gbk::blanks(23) + "车牌号码" + Gbk::blanks(48) + "结算方式" +
                                                   Gbk::blanks(24) + "收款金额",
                                               sep, subtotal("￥0.00")}));
        QCOMPARE(lines.count(subtotal("￥0.00")), 6);
        QCOMPARE(lines.count(sep), 13);
        QVERIFY(lines.contains(" [配件入库支出]"));
        QVERIFY(lines.contains(" 结算日期" + Gbk::blanks(23) + "供应商名称" + Gbk::blanks(46) + "结算方式" + Gbk::blanks(24) + "付款金额"));
        QVERIFY(lines.contains(" 支出日期" + Gbk::blanks(23) + "项目名称" + Gbk::blanks(48) + "结算方式" + Gbk::blanks(24) + "支出金额"));
        QCOMPARE(lines.mid(lines.size() - 5),
                 QStringList({" 维修收入总金额:￥0.00", " 美容洗车总金额:￥0.00",
                              " 销售收入总金额:" + Gbk::padRight("￥0.00", 24) + "入库支出总金额:￥0.00",
                              " 营业外收入总额:" + Gbk::padRight("￥0.00", 24) + "营业外支出总额:￥0.00",
                              " 经营情况总利润:￥0.00"}));
    }

    // The name takes 56 GBK bytes: a name of exactly 56 bytes is followed
    // directly by the method, a longer one pushes the method to the right.
    void nameWidth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        const QString head = QStringLiteral(" 2024-07-10") + Gbk::blanks(21);
        const QString method = Gbk::padRight(QStringLiteral("现金"), 32);
        const QString full = QString(28, QChar(0x623F)); // 28 Chinese characters: 56 bytes
        QTest::newRow("short") << "房租" << head + "房租" + Gbk::blanks(52) + method + "12.50";
        QTest::newRow("56 bytes") << full << head + full + method + "12.50";
        QTest::newRow("57 bytes") << full + "A" << head + full + "A" + method + "12.50";
        QTest::newRow("latin") << "Rent" << head + "Rent" + Gbk::blanks(52) + method + "12.50";
    }
    void nameWidth()
    {
        QFETCH(QString, name);
        QFETCH(QString, line);
        book("ZC", name, "12.5", "2024-07-10");
        const QStringList lines = CashJournalOps::memoLines(day(kToday));
        QVERIFY2(lines.contains(line), qPrintable(lines.filter("12.50").join('\n')));
        QVERIFY(lines.contains(subtotal("￥12.50")));
    }

    // Sums are exact: three times 0.10 is 0.30; the totals and the profit
    // add up to the cent.
    void totalsToTheCent()
    {
        for (int i = 0; i < 3; ++i)
            book("SR", "废品", "0.1", "2024-07-10");
        book("ZC", "水费", "10.01", "2024-07-10");
        repair("WXGL001", 1, "WX-001", "2024-07-10", "100.10");
        sale("XSGL001", 1, "XS-001", "2024-07-10", "200.20");
        purchase("JHGL001", 1, "RK-001", "2024-07-10", "50.05");
        Sql::exec("INSERT INTO XCMR009 (kh, je, rq) VALUES ('C001', 30, '2024-07-10 09:00:00')");
        const CashJournal j = day(kToday);
        QCOMPARE(j.section("sr").sum, *Decimal::parse("0.3"));
        QCOMPARE(j.profit(), *Decimal::parse("270.54"));
        const QStringList lines = CashJournalOps::memoLines(j);
        QVERIFY(lines.contains(subtotal("￥0.30")));
        QCOMPARE(lines.mid(lines.size() - 5),
                 QStringList({" 维修收入总金额:￥100.10", " 美容洗车总金额:￥30.00",
                              " 销售收入总金额:" + Gbk::padRight("￥200.20", 24) + "入库支出总金额:￥50.05",
                              " 营业外收入总额:" + Gbk::padRight("￥0.30", 24) + "营业外支出总额:￥10.01",
                              " 经营情况总利润:￥270.54"}));
    }

    void negativeProfit()
    {
        book("SR", "废品", "100", "2024-07-10");
        book("ZC", "房租", "500", "2024-07-10");
        const CashJournal j = day(kToday);
        QCOMPARE(j.profit(), *Decimal::parse("-400"));
        QCOMPARE(CashJournalOps::memoLines(j).last(), QString(" 经营情况总利润:-￥400.00"));
    }

    // Returns count negative: a sales return pays money back, a purchase
    // return brings it in.
    void returnsCountNegative()
    {
        sale("XSGL001", 1, "XS-001", "2024-07-10", "300");
        sale("XSGL001", 2, "TH-001", "2024-07-10", "50");
        purchase("JHGL001", 1, "RK-001", "2024-07-10", "200");
        purchase("JHGL001", 2, "RT-001", "2024-07-10", "80");
        const CashJournal j = day(kToday);
        QCOMPARE(rowsOf(j, "xs"), QStringList({"2024-07-10|客户甲|现金|-50.00", "2024-07-10|客户甲|现金|300.00"}));
        QCOMPARE(j.section("xs").sum, *Decimal::parse("250"));
        QCOMPARE(j.section("rk").sum, *Decimal::parse("120"));
        QVERIFY(CashJournalOps::memoLines(j).contains(QStringLiteral(" 2024-07-10") + Gbk::blanks(21) +
                                                      Gbk::padRight("客户甲", 56) + Gbk::padRight("现金", 32) + "-50.00"));
    }

    // A span moved into the archives by the history transfer keeps its money.
    void archivedSpanIsNotEmpty()
    {
        sale("XSGL006", 7, "XS-007", "2023-02-01", "123.45");
        purchase("JHGL004", 7, "RK-007", "2023-02-02", "67.8");
        repair("WXGL021", 7, "WX-007", "2023-02-03", "99", "6");
        const CashJournal j = span(QDate(2023, 2, 1), QDate(2023, 2, 28));
        QCOMPARE(rowsOf(j, "xs"), QStringList{"2023-02-01|客户甲|现金|123.45"});
        QCOMPARE(rowsOf(j, "rk"), QStringList{"2023-02-02|供应商乙|转帐|67.80"});
        QCOMPARE(rowsOf(j, "wx"), QStringList{"2023-02-03|京A12345|现金|99.00"});
        QCOMPARE(j.profit(), *Decimal::parse("154.65"));
    }

    // Money taken at settlement counts on the document's date, receipts
    // taken later on their own dates; undone documents count nothing.
    void receiptsOnTheirOwnDates()
    {
        sale("XSGL001", 1, "XS-001", "2024-07-01", "100");
        sale("XSGL001", 2, "XS-002", "2024-07-01", "999", "1"); // not done
        Sql::exec("UPDATE XSGL001 SET yisje = 300 WHERE id = 1");
        Sql::exec("INSERT INTO XSGL005 (ywdh, khmc, bcjk, jsfs, skrq, SOFT_ZFDMC) VALUES ('XS-001', '客户甲', 200, '转帐', '2024-07-05', ?)",
                  {kShop});
        purchase("JHGL001", 1, "RK-001", "2024-07-01", "0");
        Sql::exec("INSERT INTO JHGL003 (ywdh, gysmc, bcjk, jsfs, fkrq, SOFT_ZFDMC) VALUES ('RK-001', '供应商乙', 75, '现金', '2024-07-06', ?)",
                  {kShop});
        repair("WXGL001", 1, "WX-001", "2024-07-01", "40");
        Sql::exec("INSERT INTO WXGL010 (ywdh, cphm, bcjk, jsfs, skrq, SOFT_ZFDMC) VALUES ('WX-001', '京A12345', 60, '现金', '2024-07-07', ?)",
                  {kShop});
        QCOMPARE(rowsOf(day(QDate(2024, 7, 1)), "xs"), QStringList{"2024-07-01|客户甲|现金|100.00"});
        QCOMPARE(rowsOf(day(QDate(2024, 7, 5)), "xs"), QStringList{"2024-07-05|客户甲|转帐|200.00"});
        QCOMPARE(rowsOf(day(QDate(2024, 7, 6)), "rk"), QStringList{"2024-07-06|供应商乙|现金|75.00"});
        QCOMPARE(rowsOf(day(QDate(2024, 7, 7)), "wx"), QStringList{"2024-07-07|京A12345|现金|60.00"});
        const CashJournal all = span(QDate(2024, 7, 1), QDate(2024, 7, 31));
        QCOMPARE(all.section("xs").sum, *Decimal::parse("300"));
        QCOMPARE(all.section("rk").sum, *Decimal::parse("75"));
        QCOMPARE(all.section("wx").sum, *Decimal::parse("100"));
    }

    // A day of repair money: a staged order settled with 500 of its 800
    // received (the staged settlement records it in khjs_je_yjk only), a
    // quick order settled with 370 received, a receipt of 200 for the
    // staged order the same afternoon and one of 100 the next day, each
    // through the receivables payment. Every yuan counts once, on the day
    // it was taken: against totals worked out by hand.
    void repairMoneyOfStagedQuickAndLaterReceipts()
    {
        Sql::exec("INSERT INTO WXGL001 (id, ywdh, wx_bs, rk_bs, jsrq, cphm, khmc, fkfs, khjs_je, khjs_je_yjk, SOFT_ZFDMC)"
                  " VALUES (1, 'WX-001', '0', '5', '2024-07-10', '京A00001', '张三', '现金', 800, 500, ?)",
                  {kShop});
        Sql::exec("INSERT INTO WXGL001 (id, ywdh, wx_bs, rk_bs, jsrq, cphm, khmc, fkfs, khjs_je, khjs_je_yjk, khjs_je_dsjke,"
                  " SOFT_ZFDMC) VALUES (2, 'WX-002', '1', '5', '2024-07-10', '京A00002', '李四', '现金', 370, 370, 370, ?)",
                  {kShop});
        const auto pay = [](const char *amount, const QDate &on) {
            const ReceivableSelection sel = RepairReceivablesOps::select(ReceivableShare::Customer, {1});
            QCOMPARE(int(sel.outcome), int(ReceivableSelection::Outcome::Ready));
            ReceivablePayment p;
            p.orderIds = sel.orderIds;
            p.due = sel.due;
            p.payer = sel.payer;
            p.payment = *Decimal::parse(QString::fromLatin1(amount));
            p.method = QStringLiteral("现金");
            p.payee = QStringLiteral("店长");
            p.date = on;
            const ReceivablePaymentResult r = RepairReceivablesOps::pay(p);
            QCOMPARE(int(r.outcome), int(ReceivablePaymentResult::Outcome::Paid));
        };
        pay("200", kToday);
        pay("100", kToday.addDays(1));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT khjs_je_yjk FROM WXGL001 WHERE id = 1")), *Decimal::parse("800"));

        const CashJournal today = day(kToday);
        QStringList rows = rowsOf(today, "wx");
        rows.sort(); // one date: the order among them is the server's
        QCOMPARE(rows, QStringList({"2024-07-10|京A00001|现金|200.00", "2024-07-10|京A00001|现金|500.00",
                                    "2024-07-10|京A00002|现金|370.00"}));
        QCOMPARE(today.section("wx").sum, *Decimal::parse("1070")); // 500 + 370 + 200
        QCOMPARE(rowsOf(day(kToday.addDays(1)), "wx"), QStringList{"2024-07-11|京A00001|现金|100.00"});
        const CashJournal both = span(kToday, kToday.addDays(1));
        QCOMPARE(both.section("wx").sum, *Decimal::parse("1170")); // all the money both orders took
        QCOMPARE(both.profit(), *Decimal::parse("1170"));
        // moved to the archive, the staged order keeps what it took at settlement
        Sql::exec("INSERT INTO WXGL021 SELECT * FROM WXGL001 WHERE id = 1");
        Sql::exec("DELETE FROM WXGL001 WHERE id = 1");
        QCOMPARE(span(kToday, kToday.addDays(1)).section("wx").sum, *Decimal::parse("1170"));
    }

    // Card money: issues, top-ups and consumption paid without a card, of
    // every shop; a charge against a card's balance is no money taken. The
    // other sections keep to the login's shop.
    void cardMoneyAndShops()
    {
        Sql::exec("INSERT INTO XCMR007 (kh, fkrq, ss) VALUES ('C001', '2024-07-10', 500)");
        Sql::exec("INSERT INTO XCMR009 (kh, je, rq) VALUES ('C001', 200, '2024-07-10 10:00:00')");
        Sql::exec("INSERT INTO XCMR010 (ywdh, rk_bs, wx_bs, ywrq, cph, xmmc, je, SOFT_ZFDMC) "
                  "VALUES ('MR-1', '1', '0', '2024-07-10', '京B1', '洗车', 45, 'OTHER')");
        // what the settlement took at the counter (the line's price was 45)
        Sql::exec("INSERT INTO XCMR012 (ywdh, wx_bs, ywrq, cph, je, SOFT_ZFDMC) "
                  "VALUES ('MR-1', '0', '2024-07-10', '京B1', 40, 'OTHER')");
        Sql::exec("INSERT INTO XCMR010 (ywdh, rk_bs, wx_bs, ywrq, kh, xmmc, je, SOFT_ZFDMC) "
                  "VALUES ('MR-2', '1', '1', '2024-07-10', 'C001', '洗车', 40, ?)",
                  {kShop});
        book("SR", "别店收入", "1000", "2024-07-10", "OTHER");
        const CashJournal j = day(kToday);
        QCOMPARE(j.section("mr").sum, *Decimal::parse("740"));
        QCOMPARE(j.section("mr").rows.rows.size(), 3);
        QCOMPARE(j.section("sr").sum, Decimal());
    }

    // The screen: today only at first; the date ticks choose the span;
    // 打印 before 统计 does nothing; after it, the six sub-reports.
    void screen()
    {
        book("SR", "今天", "1", "2024-07-10");
        book("SR", "昨天", "2", "2024-07-09");
        book("SR", "明天", "4", "2024-07-11");
        int printed = 0;
        RenderedReport doc;
        ReportPrinter::setOutputHandler([&](const RenderedReport &d, ReportPrinter::Mode) {
            ++printed;
            doc = d;
            return true;
        });
        TForm_tjbb_zjlsz w;
        w.FormShow();
        click(&w, "RzBitBtn1");
        QCOMPARE(printed, 0);
        auto memo = [&w] { return child<QPlainTextEdit>(&w, "RzMemo")->toPlainText(); };
        click(&w, "Btn_tj");
        QVERIFY(memo().contains(subtotal("￥1.00")));
        auto *rq1 = child<DateCheckEdit>(&w, "rq1");
        auto *rq2 = child<DateCheckEdit>(&w, "rq2");
        rq1->setChecked(false);
        rq2->setChecked(true);
        click(&w, "Btn_tj");
        QVERIFY(memo().contains(subtotal("￥3.00")));
        rq2->setChecked(false);
        click(&w, "Btn_tj");
        QVERIFY(memo().contains(subtotal("￥7.00")));
        QVERIFY(memo().endsWith(" 经营情况总利润:￥7.00"));

        click(&w, "RzBitBtn1");
        QCOMPARE(printed, 1);
        QStringList texts;
        for (int p = 0; p < doc.pageCount(); ++p)
            texts << doc.texts(p);
        for (const char *title : {"[维修收入]", "[美容洗车]", "[配件销售收入]", "[配件入库支出]", "[营业外收入]", "[营业外支出]"})
            QVERIFY2(texts.contains(QString::fromUtf8(title)), title);
        QCOMPARE(texts.count("小计：￥0.00"), 5);
        QVERIFY(texts.contains("小计：￥7.00"));
        QVERIFY(texts.contains("明天"));
        QVERIFY(texts.contains("营业外收入总额：￥7.00"));
        QVERIFY(texts.contains("经营情况总利润：￥7.00"));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestCashJournal)
#include "tst_cash_journal.moc"

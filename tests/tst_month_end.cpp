// The monthly stock closing: the period after the newest closing, the
// closing date in short months, one closing per period even from two
// workstations at once, the closing-only mode; and the balance query.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "core/data/Db.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "shell/ScreenRegistry.h"
#include "shell/admin/TForm_sjwh_kcymjc.h"
#include "stock/MonthEndOps.h"
#include "stock/TForm_kcgl_kcjccx.h"
#include "toolkit/ListGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace TestSupport;

namespace {

// Stock and closing rows get this shop unless a caller names another, and the checks on written
// closings and saved settings filter by it.
const QString kShop = QStringLiteral("MORVIX");

// The quantity comes in as text and goes through Decimal. Purchase price 10 and glkc_id 7 are
// fixed because period() expects to find them again in the closing rows: 2.5 pieces at 10 give a
// jhje of 25.
void addStock(qint64 id, const QString &name, const QString &sl, const QString &shop = kShop)
{
    Sql::exec("INSERT INTO KCGL001 (id, pjbm, pjmc, pjmc_jm, ck, sl, jhdj, xsdj, glkc_id, SOFT_ZFDMC)"
              " VALUES (?, ?, ?, 'X', 'A', ?, 10, 20, 7, ?)",
              {id, QStringLiteral("P%1").arg(id), name, Decimal::fromString(sl).toVariant(), shop});
}

// Writes an earlier closing straight into the table, without MonthEndOps. The month must already
// have two digits, since it is pasted into the date: "2026" and "03" give 2026-03-25. The day is
// 25 whatever kcjc is set to.
void addClosing(const QString &year, const QString &month, const QString &name = QStringLiteral("旧件"))
{
    Sql::exec("INSERT INTO KCJC001 (pjbm, pjmc, pjmc_jm, sl, jhdj, jcrq, nf, yf, SOFT_ZFDMC) VALUES ('OLD', ?, 'JJ', 3, 10, ?, ?, ?, ?)",
              {name, year + "-" + month + "-25", year, month, kShop});
}

int count(const QString &sql, const QVariantList &v = {})
{
    return Sql::scalar(sql, v).toInt();
}

} // namespace

// Qt Test runs init() and cleanup() around each test and also around each data row, so a row never
// sees closings written by the row before it. The database itself lasts for the whole run.
class TestMonthEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx185@*qx186@*qx187@"});
        loginAs("店长", "boss");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // A table name cannot be bound as a query value, so it is put into the text from this
        // fixed list.
        for (const char *table : {"KCGL001", "KCJC001"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // These two rows are the whole stock of kShop, which is why one closing is expected to
        // write exactly 2 rows.
        addStock(1, "刹车片", "5");
        addStock(2, "机油", "2.5");
        addStock(3, "机油", "9", "OTHER"); // another shop's stock is not closed here
        // Set again before each test because period() and settingsSaved() change the settings.
        setParameter("kcjc", "25");
        setParameter("kcjc_scy", "01");
    }
    void cleanup()
    {
        // The fixed clock and the output handler outlive a single test. Qt Test calls cleanup()
        // even after a failed check, so they are reset here; the handler in the print test also
        // refers to a local list that is gone once that test returns.
        Clock::clearFixed();
        ReportPrinter::setOutputHandler({});
    }

    void period_data()
    {
        QTest::addColumn<QString>("newestYear"); // empty: no closing yet
        QTest::addColumn<QString>("newestMonth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("closingDay");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("jcrq");
        QTest::newRow("first closing") << "" << "" << QDate(2026, 7, 3) << "25" << "2026" << "07" << "2026-07-25";
        QTest::newRow("12 then 01 of the next year") << "2026" << "12" << QDate(2027, 1, 26) << "25" << "2027" << "01" << "2027-01-25";
        // The year must come from the newest closing: November 2026 leads to December 2026
        // although the clock already says 2027.
        QTest::newRow("December closed on 3 January") << "2026" << "11" << QDate(2027, 1, 3) << "25" << "2026" << "12" << "2026-12-25";
        // Day 31 does not exist in April, so the closing date falls back to the 30th.
        QTest::newRow("day 31 in April") << "2026" << "03" << QDate(2026, 4, 30) << "31" << "2026" << "04" << "2026-04-30";
        // Today is in August, yet April follows the closed March; skipped months are closed one
        // after the other.
        QTest::newRow("follows the newest, not the calendar") << "2026" << "03" << QDate(2026, 8, 1) << "25" << "2026" << "04" << "2026-04-25";
    }
    // The screen proposes the period after the newest closing and closes it
    // with the closing date of that month.
    void period()
    {
        QFETCH(QString, newestYear);
        QFETCH(QString, newestMonth);
        QFETCH(QDate, today);
        QFETCH(QString, closingDay);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, jcrq);
        if (!newestYear.isEmpty())
            addClosing(newestYear, newestMonth);
        // Setting and clock have to be in place before the screen is built, as its proposal is
        // checked right after show().
        setParameter("kcjc", closingDay);
        Clock::setFixed(QDateTime(today, QTime(9, 0)));
        MessageSpy msgs;
        TForm_sjwh_kcymjc w;
        w.show();
        QCOMPARE(inputText(&w, "scjc_yf"), newestMonth);
        QCOMPARE(child<QSpinBox>(&w, "bcjc_yf")->text(), month);
        QCOMPARE(child<QLabel>(&w, "bcjc_nf")->text(), year + "年");
        // The screen keeps showing the configured day, for example 31, even where the closing date
        // is cut to 30.
        QCOMPARE(child<QSpinBox>(&w, "yf")->text(), closingDay);
        QVERIFY(w.closeMonth());
        QCOMPARE(msgs.lastText(), QString("本月库存结存成功！"));
        // An earlier closing added above belongs to another period and is not counted here.
        QCOMPARE(count("SELECT COUNT(*) FROM KCJC001 WHERE nf = ? AND yf = ? AND jcrq = ? AND SOFT_ZFDMC = ?",
                       {year, month, jcrq, kShop}),
                 2);
        QCOMPARE(count("SELECT COUNT(*) FROM KCJC001 WHERE pjmc = '机油' AND sl = 2.5 AND glkc_id = 7 AND jhje = 25"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM KCJC001 WHERE jcrq IS NULL OR jcrq = ''"), 0);

        // Reopened, the screen shows this closing and proposes the next month.
        TForm_sjwh_kcymjc again;
        again.show();
        QCOMPARE(inputText(&again, "scjc"), jcrq);
        QCOMPARE(inputText(&again, "scjc_yf"), month);
        // The remainder wraps the year: month 7 gives 8, "08", and month 12 gives 0 + 1, "01".
        QCOMPARE(child<QSpinBox>(&again, "bcjc_yf")->text(), MonthEndCalendar::twoDigits(month.toInt() % 12 + 1));
    }

    // A period closed once is refused the second time; nothing is copied again.
    void secondClosingOfAPeriodRefused()
    {
        const ClosingPeriod p{2026, 5};
        QVERIFY(MonthEndOps::close(kShop, p, 25).closed);
        // Changing the stock between the two calls marks a second copy: any row taken now would
        // carry 99. The row total alone would not reveal old rows being replaced by new ones.
        Sql::exec("UPDATE KCGL001 SET sl = 99");
        const ClosingResult again = MonthEndOps::close(kShop, p, 25);
        QVERIFY(!again.closed);
        QCOMPARE(count("SELECT COUNT(*) FROM KCJC001"), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM KCJC001 WHERE sl = 99"), 0);
    }

    // Two workstations closing the same period at the same moment write one
    // set of rows.
    void twoWorkstationsCloseOnce()
    {
        constexpr int kThreads = 2;
        std::atomic<int> closed{0};
        // Each worker closes over its own connection. The workers only count, and the checks run
        // afterwards in the test's own thread, because a failing QVERIFY merely returns from the
        // function it stands in.
        const auto errors = RunOnWorkstations(m_db->locator(), kThreads, [&](int, const QString &conn) {
            if (MonthEndOps::close(kShop, {2026, 6}, 25, conn).closed)
                ++closed;
        });
        for (const QString &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e));
        // The losing workstation gets a result with closed false, not an error, so both error
        // texts stay empty.
        QCOMPARE(closed.load(), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM KCJC001 WHERE nf = '2026' AND yf = '06'"), 2);
    }

    // Opened from the business guide's reminder only the closing works.
    void closingOnlyMode()
    {
        QVERIFY(ScreenRegistry::instance().accepts("TForm_sjwh_kcymjc").closingOnly);
        ScreenSettings s;
        s.closingOnly = true;
        std::unique_ptr<QWidget> w(ScreenRegistry::instance().create("TForm_sjwh_kcymjc", s));
        QVERIFY(w);
        // The registry hands out a plain QWidget; the cast relies on the class name passed to
        // create().
        auto *screen = static_cast<TForm_sjwh_kcymjc *>(w.get());
        QVERIFY(screen->closingOnly());
        for (const char *name : {"yf", "yf_cs", "Btn_save", "scjc", "scjc_yf"})
            QVERIFY2(!child<QWidget>(w.get(), name)->isEnabled(), name);
        QVERIFY(child<QPushButton>(w.get(), "Btn_kcjc")->isEnabled());
        // A screen without the mode refuses it.
        QVERIFY_THROWS_EXCEPTION(std::exception, ScreenRegistry::instance().create("TForm_kcgl_kcjccx", s));
    }

    // The settings are stored as two digits; a one-digit entry shows "05".
    void settingsSaved()
    {
        MessageSpy msgs;
        TForm_sjwh_kcymjc w;
        w.show();
        child<QSpinBox>(&w, "yf")->setValue(5);
        child<QSpinBox>(&w, "yf_cs")->setValue(3);
        QCOMPARE(child<QSpinBox>(&w, "yf")->text(), QString("05"));
        w.saveSettings();
        QCOMPARE(msgs.lastText(), QString("[每月库存结存日]保存成功!"));
        // The newest row of the shop by id is the one checked, so older rows may remain.
        QCOMPARE(Sql::scalar("SELECT kcjc FROM SJWH003 WHERE SOFT_ZFDMC = ? ORDER BY id DESC LIMIT 1", {kShop}).toString(), QString("05"));
        QCOMPARE(Sql::scalar("SELECT kcjc_scy FROM SJWH003 WHERE SOFT_ZFDMC = ? ORDER BY id DESC LIMIT 1", {kShop}).toString(), QString("03"));
    }

    void balanceQuery_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("rows");
        QTest::newRow("year and month") << 2026 << 6 << 1;
        // A year or month of 0 leaves that filter out: month 6 alone finds both 2026-06 and
        // 2025-06, and 0 with 0 finds all three closings.
        QTest::newRow("month of every year") << 0 << 6 << 2;
        QTest::newRow("every balance") << 0 << 0 << 3;
        QTest::newRow("never closed") << 2024 << 6 << 0;
    }
    void balanceQuery()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, rows);
        addClosing("2026", "05", "五月件");
        addClosing("2026", "06", "六月件");
        addClosing("2025", "06", "去年件");
        TForm_kcgl_kcjccx w;
        w.setPeriod(year, month);
        w.search();
        QCOMPARE(child<ListGrid>(&w, "GridEh_kcjc")->rowCount(), rows);
    }

    // Opened in May the screen lists May of this year; the print goes
    // through kc.grf with its own title.
    void balanceQueryStartsOnTodayAndPrints()
    {
        addClosing("2026", "05", "五月件");
        addClosing("2025", "05", "去年件");
        Clock::setFixed(QDateTime(QDate(2026, 5, 20), QTime(9, 0)));
        QList<RenderedReport> printed;
        // Catches the rendered report in a list; returning true reports the output as done.
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed << r;
            return true;
        });
        TForm_kcgl_kcjccx w;
        w.show();
        QCOMPARE(child<QSpinBox>(&w, "nf")->text(), QString("2026"));
        QCOMPARE(child<QSpinBox>(&w, "yf")->text(), QString("05"));
        w.search();
        ListGrid *g = child<ListGrid>(&w, "GridEh_kcjc");
        // The closing of May 2025 must stay out, so the year filters as well as the month.
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text("pjmc"), QString("五月件"));
        QVERIFY(!g->isColumnHidden(g->columnOf("jhdj"))); // cost shown without a password
        clickButton(&w, "Btn_1");
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.first().pages.first().textsOf("f_pjmc"), QStringList({"五月件"}));
        // Only the end of the title is compared, so text in front of it is allowed.
        QVERIFY(printed.first().pages.first().textsOf("lbTitle").first().endsWith("库存清单"));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

// Supplies the main function with the QApplication that the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMonthEnd)
#include "tst_month_end.moc"

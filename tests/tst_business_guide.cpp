// The business guide and the vehicle reminders: the birthday rule, every
// counter at its boundaries, the closing reminder in short months, the
// window (built-in administrator, links gated by rights and registration,
// typed settings handed to the opened screens, the closing-only mode after
// the administrator password) and the reminder window's tabs.
#include "TestSupport.h"

#include "shell/GuideOps.h"
#include "shell/LoginOps.h"
#include "shell/MainMenu.h"
#include "shell/ScreenRegistry.h"
#include "shell/TForm_help_ywdh.h"
#include "shell/TForm_main.h"
#include "shell/TForm_sjwh_mrtx.h"
#include "shell/VehicleReminderOps.h"
#include "core/common/GuideRefresh.h"
#include "core/common/LoginContext.h"
#include "core/common/PasswordHash.h"
#include "toolkit/ListGrid.h"
#include "toolkit/TASPageControl.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QToolButton>

using namespace TestSupport;
using Guide::Counter;
using VehicleReminders::BirthdayDue;

// The month-end closing screen as its opener sees it: takes the closing-only mode.
class ClosingStub : public QDialog {
    Q_OBJECT
public:
    // The modal spy lists windows by object name, so the stub has to carry the name of the screen
    // it stands in for.
    ClosingStub() { setObjectName("TForm_sjwh_kcymjc"); }
    void setClosingOnly(bool on) { closingOnly = on; }
    // Starts as false, so finding it true later proves that the guide switched the mode on before
    // showing the window.
    bool closingOnly = false;
};


namespace {
// Rows of the first shop are the ones to be counted; those of the second check that other shops
// stay out.
const QString kShop = QStringLiteral("MORVIX");
const QString kOther = QStringLiteral("NORTH");
const QDate kToday(2026, 6, 15);

// Replaces the test user and fills the login context from it, so it can be called again in the
// middle of a test. A guide that is already open takes over the new rights at its next
// count_fresh.
void loginWithRights(const QString &rights, const QString &builtinAdmin = "N")
{
    Sql::exec("DELETE FROM SJWH004 WHERE yhdm = 'u1'");
    LoginUser u;
    u.id = Sql::insertReturningId("INSERT INTO SJWH004 (qymc, yhdm, yhmc, yhmm, cxfw, zhty, nzgly, yhqx, SOFT_ZFDMC) "
                                  "VALUES ('MORVIX', 'u1', '测试员', '', '@MORVIX@', 'N', ?, ?, 'MORVIX') RETURNING id",
                                  {builtinAdmin, rights});
    u.qymc = "MORVIX";
    u.yhdm = "u1";
    u.yhmc = "测试员";
    u.nzgly = builtinAdmin;
    u.cldj = "Y";
    LoginOps::fillLoginContext(u);
    // Set after fillLoginContext, so the rights given here are the ones in force whatever that
    // call stored.
    LoginContext().PermissionString = rights;
}

// Offset from the fixed day as ISO text: 0 gives "2026-06-15" and -9 gives "2026-06-06".
QString day(int offset) { return kToday.addDays(offset).toString("yyyy-MM-dd"); }

// The column argument is a prefix: "cjrq" fills cjrq_tx with the reminder date and cjrq_bs with
// its switch. Column names cannot be bound as parameters, so they go into the text while the
// values are bound.
void vehicle(const QString &shop, const QString &column, const QString &remind, const QString &flag)
{
    Sql::exec(QStringLiteral("INSERT INTO KHGL003 (cphm, SOFT_ZFDMC, %1_tx, %1_bs) VALUES ('京A', ?, ?, ?)").arg(column),
              {shop, remind, flag});
}

// Inserts one repair order. Extra names columns separated by commas, and values must hold one
// entry for each of them in the same order: three extra columns make seven placeholders in all.
void repair(const QString &shop, const QString &wx, const QString &rk, const QString &extra = {}, const QVariantList &values = {})
{
    QString cols = "SOFT_ZFDMC, wx_bs, rk_bs, ywdh", marks = "?, ?, ?, ?";
    // Keeps counting through the whole run, so the order numbers WX0001, WX0002 and so on do not
    // repeat even after the tables were emptied.
    static int number = 0;
    QVariantList v{shop, wx, rk, QString("WX%1").arg(++number, 4, 10, QChar('0'))};
    if (!extra.isEmpty()) {
        cols += ", " + extra;
        for (int i = 0; i < values.size(); ++i)
            marks += ", ?";
        v += values;
    }
    Sql::exec(QStringLiteral("INSERT INTO WXGL001 (%1) VALUES (%2)").arg(cols, marks), v);
}
// Registers a plain window under `key`, so the modal spy names it.
void registerNamed(const QString &key)
{
    // The factory runs later, when the screen is opened, so it holds its own copy of the key. The
    // entry stays in the registry until it is removed, which is left to the calling test.
    ScreenRegistry::instance().add(
        key,
        [key](const ScreenSettings &) -> QWidget * {
            auto *w = new QDialog;
            w->setObjectName(key);
            return w;
        },
        {});
}
} // namespace

// The tests share one database, so the init step empties the tables they fill and logs the user in
// again. Rules and counters are checked directly through their functions, and the window tests
// then look at labels, links and opened screens. Registry entries are not reset between tests, so
// a test that adds a stub takes it out again.
class TestBusinessGuide : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

    // Inserts a document head into the given table. The first two letters of ywdh tell the kind of
    // document, as in "XS0001" or "BJ0001", and rk_bs holds its state. Extra columns and values
    // must match one to one.
    void head(const QString &table, const QString &shop, const QString &ywdh, const QString &state, const QString &extra = {},
              const QVariantList &values = {})
    {
        QString cols = "SOFT_ZFDMC, ywdh, rk_bs", marks = "?, ?, ?";
        QVariantList v{shop, ywdh, state};
        if (!extra.isEmpty()) {
            cols += ", " + extra;
            for (int i = 0; i < values.size(); ++i)
                marks += ", ?";
            v += values;
        }
        Sql::exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols, marks), v);
    }

private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
    }
    void cleanupTestCase()
    {
        Clock::clearFixed();
        m_db.reset();
    }
    void init()
    {
        // Sets the fixed time again before each test and each data row, so a test that moves the
        // clock cannot affect the next one.
        Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
        for (const char *t : {"KHGL003", "WXGL001", "WXGL013", "XSGL001", "JHGL001", "KCGL001", "KCJC001", "SJWH004"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Needed after the loop, which has just emptied the user table as well.
        loginWithRights("");
    }

    void birthday_data()
    {
        QTest::addColumn<QString>("born");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("due");
        // A birthday is due when its next occurrence, today included, is no more than the given
        // number of days away.
        QTest::newRow("today, no days") << "1980-06-15" << 0 << kToday << true;
        QTest::newRow("tomorrow with 1 day") << "1980-06-16" << 1 << kToday << true;
        QTest::newRow("tomorrow with 0 days") << "1980-06-16" << 0 << kToday << false;
        QTest::newRow("in 7 days with 7") << "1980-06-22" << 7 << kToday << true;
        QTest::newRow("in 8 days with 7") << "1980-06-23" << 7 << kToday << false;
        QTest::newRow("yesterday") << "1980-06-14" << 30 << kToday << false;
        // The next 14 June after 15 June 2026 is 364 days away, so a birthday just missed comes
        // round again with a large enough limit, while 30 days in the row above is too few.
        QTest::newRow("yesterday, a whole year ahead") << "1980-06-14" << 364 << kToday << true;
        // In a year without 29 February the birthday falls on the 28th, so on 1 March it has
        // already passed.
        QTest::newRow("29 February in a common year, on the 28th") << "2000-02-29" << 0 << QDate(2026, 2, 28) << true;
        QTest::newRow("29 February in a common year, on 1 March") << "2000-02-29" << 0 << QDate(2026, 3, 1) << false;
        // 2028 has a 29 February, so on the 28th the birthday is still one day off: not due with 0
        // days, due with 1.
        QTest::newRow("29 February in a leap year, on the 28th") << "2000-02-29" << 0 << QDate(2028, 2, 28) << false;
        QTest::newRow("29 February in a leap year, one day ahead") << "2000-02-29" << 1 << QDate(2028, 2, 28) << true;
        // From 30 December to 2 January is 3 days, so the next occurrence has to be looked for in
        // the following year.
        QTest::newRow("over the turn of the year") << "1990-01-02" << 3 << QDate(2026, 12, 30) << true;
        QTest::newRow("time after the date") << "1980-06-15 00:00:00" << 0 << kToday << true;
        QTest::newRow("negative days count as none") << "1980-06-16" << -5 << kToday << false;
        // 400 days is more than a year, so any valid birth date would be due. A false result in
        // this and the following rows can therefore only come from rejecting the text.
        QTest::newRow("invalid month") << "1980-13-01" << 400 << kToday << false;
        QTest::newRow("invalid day") << "1980-02-30" << 400 << kToday << false;
        QTest::newRow("not a date") << "生日" << 400 << kToday << false;
        QTest::newRow("empty") << "" << 400 << kToday << false;
    }
    void birthday()
    {
        QFETCH(QString, born);
        QFETCH(int, days);
        QFETCH(QDate, today);
        QFETCH(bool, due);
        QCOMPARE(BirthdayDue(born, days, today), due);
    }

    // Each counter counts exactly its rows: one row on the counted side of
    // every boundary, the others just outside it (other shop, other state,
    // tomorrow, switch off, empty date, equal limit, ...).
    void counters_data()
    {
        QTest::addColumn<int>("counter");
        QTest::addColumn<int>("expected");
        const QList<QPair<Counter, int>> expected{
            {Counter::Received, 1},       {Counter::InWork, 2},          {Counter::RepairChase, 1},
            {Counter::RepairVisit, 1},    {Counter::Insurance, 1},       {Counter::Compulsory, 1},
            {Counter::Inspection, 1},     {Counter::Licence, 1},         {Counter::Birthday, 2},
            {Counter::Appointments, 2},   {Counter::SalesChase, 1},      {Counter::Overstock, 1},
            {Counter::Shortage, 1},       {Counter::SalesApproval, 1},   {Counter::TransferApproval, 1},
            {Counter::QuoteApproval, 1},  {Counter::ReturnApproval, 1},  {Counter::ReceiptApproval, 1},
            {Counter::TransferInApproval, 1}, {Counter::OrderApproval, 1}, {Counter::PurchaseReturnApproval, 1},
        };
        // Fails as soon as a counter is added without an expected number here.
        QCOMPARE(expected.size(), Guide::kCounterCount);
        for (const auto &[c, n] : expected) {
            // The label of the counter names the data row, so a failure can be read without
            // looking up the number. Each counter listed above needs an entry in
            // Guide::counters().
            const auto it = std::find_if(Guide::counters().begin(), Guide::counters().end(),
                                         [c](const Guide::CounterInfo &i) { return i.counter == c; });
            QTest::newRow(it->label) << int(c) << n;
        }
    }
    // The full set of rows is inserted again for each counter and just one counter is checked.
    // Rows meant for one counter thus also prove that they do not slip into another.
    void counters()
    {
        QFETCH(int, counter);
        QFETCH(int, expected);
        // Workshop.
        repair(kShop, "0", "2");
        repair(kOther, "0", "2");
        repair(kShop, "0", "3");
        repair(kShop, "1", "1");
        repair(kShop, "1", "3"); // quick order in "3": not in the workshop
        repair(kShop, "0", "1"); // staged order saved: not yet received
        const QString chase = "hkrq, hkrq_bs, khjs_je";
        // The row that counts: due today, switched on, settled and with money owed. The ones after
        // it each spoil one of these conditions.
        repair(kShop, "1", "5", chase, {day(0), "1", 10});
        repair(kShop, "1", "5", chase, {day(1), "1", 10});  // tomorrow
        repair(kShop, "1", "5", chase, {day(-1), "0", 10}); // switched off
        repair(kShop, "1", "5", chase, {day(-1), "1", 0});  // nothing owed
        repair(kShop, "1", "5", chase, {"", "1", 10});      // no date
        const QString visit = "hfrq, hfrq_bs";
        // The visit that counts; the next two differ in the state and in the missing date.
        repair(kShop, "1", "5", visit, {day(0), "1"});
        repair(kShop, "1", "4", visit, {day(0), "1"}); // not settled
        repair(kShop, "1", "5", visit, {"", "1"});
        // Vehicles.
        for (const char *c : {"bxrq", "jqx", "cjrq", "jzns"}) {
            // For each of the four dates this first row alone counts. The others are due tomorrow,
            // switched off, without a date, or of another shop.
            vehicle(kShop, c, day(0), "1");
            vehicle(kShop, c, day(1), "1");
            vehicle(kShop, c, day(-9), "0");
            vehicle(kShop, c, "", "1");
            vehicle(kOther, c, day(-1), "1");
        }
        const auto birthday = [](const QString &shop, const QString &sr, int days, const QString &flag) {
            Sql::exec("INSERT INTO KHGL003 (cphm, SOFT_ZFDMC, sr, sr_ts, sr_bs) VALUES ('京B', ?, ?, ?, ?)", {shop, sr, days, flag});
        };
        // Two rows count: today with 0 days, and 18 June with 3. 19 June is 4 days away and misses
        // its limit of 3, the next is switched off, the next belongs to another shop, and 30
        // February is no date even with 400 days.
        birthday(kShop, "1980-06-15", 0, "1");
        birthday(kShop, "1980-06-18", 3, "1");
        birthday(kShop, "1980-06-19", 3, "1");
        birthday(kShop, "1980-06-15", 0, "0");
        birthday(kOther, "1980-06-15", 0, "1");
        birthday(kShop, "1980-02-30", 400, "1");
        // Appointments of every shop, open only.
        Sql::exec("INSERT INTO WXGL013 (cphm, yybs) VALUES ('京A', '0'), ('京B', '0'), ('京C', '1')");
        // Sales chase: due today, not a quotation, settled, money owed.
        const QString money = "hkbs, hkrq, zjje";
        // The one sale that counts. The rows below change one thing at a time: the kind, the date,
        // the state, the switch and the amount.
        head("XSGL001", kShop, "XS0001", "2", money, {"1", day(0), 10});
        head("XSGL001", kShop, "BJ0001", "2", money, {"1", day(0), 10});
        head("XSGL001", kShop, "XS0002", "2", money, {"1", day(1), 10});
        head("XSGL001", kShop, "XS0003", "1", money, {"1", day(0), 10});
        head("XSGL001", kShop, "XS0004", "4", money, {"0", day(0), 10});
        head("XSGL001", kShop, "XS0005", "4", money, {"1", day(0), 0});
        // Awaiting approval: one per kind, another shop's and another state's aside.
        for (const char *k : {"XS", "DB", "BJ", "TH"}) {
            // State "3" is the one awaiting approval. The sales rows above are in states 1, 2 and
            // 4, so they do not add to these counters.
            head("XSGL001", kShop, QString("%1A001").arg(QLatin1String(k)), "3");
            head("XSGL001", kOther, QString("%1A001").arg(QLatin1String(k)), "3");
        }
        for (const char *k : {"RK", "RD", "DH", "RT"}) {
            head("JHGL001", kShop, QString("%1A001").arg(QLatin1String(k)), "3");
            head("JHGL001", kShop, QString("%1A002").arg(QLatin1String(k)), "4");
            head("JHGL001", kOther, QString("%1A001").arg(QLatin1String(k)), "3");
        }
        // Stock limits.
        const auto stock = [](const QString &shop, int sl, int upper, int lower) {
            Sql::exec("INSERT INTO KCGL001 (SOFT_ZFDMC, pjmc, sl, kcsx, kcxx) VALUES (?, 'x', ?, ?, ?)", {shop, sl, upper, lower});
        };
        stock(kShop, 11, 10, 2); // over
        // A quantity of 10 with both limits at 10 is neither over nor under, as the limits
        // themselves are still allowed.
        stock(kShop, 10, 10, 10); // on both limits
        stock(kShop, 1, 10, 2);  // under
        stock(kOther, 99, 10, 2);

        QCOMPARE(Guide::count(Counter(counter), kToday), expected);
    }

    void closingReminder_data()
    {
        QTest::addColumn<QString>("kcjc");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("closed");
        QTest::addColumn<QString>("text");
        QTest::newRow("before the day") << "05" << QDate(2026, 6, 4) << "" << "未到结存日";
        QTest::newRow("on the day") << "05" << QDate(2026, 6, 5) << "" << "库存结存日为[2026-06-05]请您结存库存";
        // The day may come without its leading zero. The closing of 5 May does not cover June, so
        // the reminder for 5 June is still open on the 20th.
        QTest::newRow("after the day") << "5" << QDate(2026, 6, 20) << "2026-05-05" << "库存结存日为[2026-06-05]请您结存库存";
        QTest::newRow("this month closed") << "05" << QDate(2026, 6, 20) << "2026-06-05" << "未到结存日";
        // Day 31 is cut to the last day of the month, here 30 April; on the 29th, in the next row,
        // it is still too early.
        QTest::newRow("31 in a 30-day month") << "31" << QDate(2026, 4, 30) << "" << "库存结存日为[2026-04-30]请您结存库存";
        QTest::newRow("31 in a 30-day month, the day before") << "31" << QDate(2026, 4, 29) << "" << "未到结存日";
        // On 1 March the closing day is 31 March and not yet reached, and February is covered by
        // its closing on the 28th.
        QTest::newRow("31 in February, closed on the 28th") << "31" << QDate(2026, 3, 1) << "2026-02-28"
                                                           << "未到结存日";
        QTest::newRow("31 in February") << "31" << QDate(2026, 2, 28) << "2026-01-31" << "库存结存日为[2026-02-28]请您结存库存";
        QTest::newRow("no closing day") << "" << QDate(2026, 6, 20) << "" << "未到结存日";
        QTest::newRow("not a number") << "x5" << QDate(2026, 6, 20) << "" << "未到结存日";
    }
    void closingReminder()
    {
        QFETCH(QString, kcjc);
        QFETCH(QDate, today);
        QFETCH(QString, closed);
        QFETCH(QString, text);
        setParameter("kcjc", kcjc);
        if (!closed.isEmpty()) {
            // Gives the other shop a closing on the first of the same month: "2026-06-05" keeps
            // "2026-06-" and becomes "2026-06-01". The expected texts follow from our own shop's
            // closing.
            Sql::exec("INSERT INTO KCJC001 (SOFT_ZFDMC, jcrq) VALUES (?, ?)", {kOther, closed.left(8) + "01"});
            Sql::exec("INSERT INTO KCJC001 (SOFT_ZFDMC, jcrq) VALUES (?, ?)", {kShop, closed});
        }
        const Guide::ClosingReminder r = Guide::closingReminder(today);
        QCOMPARE(r.text(), text);
        // The flag and the text must agree, since the window shows one and enables its label by
        // the other.
        QCOMPARE(r.due, text != QStringLiteral("未到结存日"));
    }

    // The built-in administrator sees zeros until the page is chosen; other
    // users see the counts at once.
    void builtinAdministratorSeesZerosFirst()
    {
        head("XSGL001", kShop, "XS0001", "3");
        loginWithRights("", "Y");
        {
            // The inner block destroys this guide before the next login, so the second half works
            // with a single open guide.
            TForm_help_ywdh g;
            g.show();
            // One sale is waiting, yet the label shows zero because nothing has been counted for
            // this user so far.
            QCOMPARE(g.counterLabel(Counter::SalesApproval)->text(), QStringLiteral("销售审核[0]"));
            // Leaves the first page and comes back to it; choosing the page is what starts the
            // count.
            g.MPageControlClick(1);
            g.MPageControlClick(0);
            QCOMPARE(g.counterLabel(Counter::SalesApproval)->text(), QStringLiteral("销售审核[1]"));
            QCOMPARE(g.pageControl()->activePage(), QStringLiteral("业务信息"));
        }
        loginWithRights("");
        TForm_help_ywdh g;
        g.show();
        QCOMPARE(g.counterLabel(Counter::SalesApproval)->text(), QStringLiteral("销售审核[1]"));
        // The order matters: MPageControlClick takes the index in this list, so 7 means 数据维护.
        QCOMPARE(g.pageControl()->pages(),
                 (QStringList{"业务信息", "维修管理", "进货管理", "销售管理", "仓库管理", "帐务管理", "统计分析", "数据维护", "客户管理"}));
        QCOMPARE(g.windowFlags() & Qt::WindowStaysOnTopHint, Qt::WindowStaysOnTopHint);
        QCOMPARE(g.pos(), QPoint(0, 48));
        // A recount asked for elsewhere (the month-end closing) reaches the guide.
        head("XSGL001", kShop, "XS0002", "3");
        GuideRefresh::request();
        // Read directly after the request with no event loop in between, so the recount has to
        // happen within the call.
        QCOMPARE(g.counterLabel(Counter::SalesApproval)->text(), QStringLiteral("销售审核[2]"));
    }

    // Links: the right of the menu item and a registered screen that takes
    // the link's settings.
    void linksAreGated()
    {
        loginWithRights("*qx206@");
        TForm_help_ywdh g;
        g.show();
        QVERIFY(g.linkEnabled(Counter::Overstock));
        QVERIFY(!g.linkEnabled(Counter::Shortage)); // no qx205
        QVERIFY(g.linkEnabled(Counter::Birthday));  // no right needed
        QVERIFY(!g.linkEnabled(Counter::Appointments));
        QVERIFY(!g.linkEnabled(Counter::SalesApproval)); // no qx207
        ModalSpy modal;
        // Called directly and not through a mouse click, so the handler itself has to refuse a
        // link that is off.
        g.clickCounter(Counter::Shortage);
        QCOMPARE(modal.shown, QStringList());
        g.clickCounter(Counter::Overstock);
        QCOMPARE(modal.shown, QStringList{"TForm_kcgl_pjjy"});
        // The debt chases take the guide's filter and query: their links work
        // with their rights.
        loginWithRights("*qx834@,*qx152@");
        // The window is already open, so the new rights reach its links through this recount.
        g.count_fresh();
        QVERIFY(g.linkEnabled(Counter::RepairChase));
        QVERIFY(g.linkEnabled(Counter::SalesChase));
        // A screen that is not registered keeps its link off, whatever the rights.
        loginWithRights("*qx831@");
        // The right is granted just above, so the link can only go off because its screen is gone
        // from the registry.
        ScreenRegistry::instance().remove("TForm_wxgl_ls_jccl");
        g.count_fresh();
        QVERIFY(!g.linkEnabled(Counter::Received));
    }

    // The reminder counters open the reminder window on their tab; the
    // appointments open read-only.
    void remindersAndAppointments()
    {
        // This right opens the appointments; with qx206 alone their link was off. The reminder
        // window needs none.
        loginWithRights("*qx999@");
        // Only this vehicle is due: the next is two days ahead and the third belongs to another
        // shop. Label and grid must both show 1.
        vehicle(kShop, "cjrq", day(0), "1");
        vehicle(kShop, "cjrq", day(2), "1");
        vehicle(kOther, "cjrq", day(0), "1");
        TForm_help_ywdh g;
        g.show();
        QCOMPARE(g.counterLabel(Counter::Inspection)->text(), QStringLiteral("车检提醒[1]"));
        ModalSpy modal;
        int page = 0, listed = -1;
        // The script steps run one per modal window, in the order in which the windows open. This
        // one looks at the reminder window while it is up, since it is gone once the click
        // returns.
        modal.script << [&](QWidget *w) {
            auto *r = qobject_cast<TForm_sjwh_mrtx *>(w);
            r->show();
            page = r->page();
            listed = r->grid(3)->rowCount();
            return 0;
        };
        int writingOff = 0;
        modal.script << [&](QWidget *w) {
            for (QPushButton *b : w->findChildren<QPushButton *>()) {
                // Counts those of the five named buttons that are disabled. The total of 5 checked
                // below means that all of them exist and all are off.
                if (QStringList{"新增", "修改", "删除", "己接车", "导出"}.contains(b->text()) && !b->isEnabled())
                    ++writingOff;
            }
            return 0;
        };
        g.clickCounter(Counter::Inspection);
        g.clickCounter(Counter::Appointments);
        QCOMPARE(modal.shown, (QStringList{"TForm_sjwh_mrtx", "TForm_wxgl_yydj"}));
        QCOMPARE(page, 3);
        QCOMPARE(listed, 1);
        QCOMPARE(writingOff, 5);
    }

    // The closing label opens the month-end closing only while it reminds,
    // only after the administrator password, in its closing-only mode.
    void closingOpensAfterPassword()
    {
        // Puts the stub in place of the real closing screen, so the mode can be read without
        // running a closing.
        ScreenRegistry::instance().add<ClosingStub>("TForm_sjwh_kcymjc");
        LoginOps::createBuiltinAdministrator("root-pw");
        loginWithRights("*qx18@");
        // With today fixed on 15 June, closing day 10 has passed and the reminder names 10 June.
        setParameter("kcjc", "10");
        TForm_help_ywdh g;
        g.show();
        QCOMPARE(g.closingLabel()->text(), QStringLiteral("库存结存日为[2026-06-10]请您结存库存"));
        QVERIFY(g.closingEnabled());
        ModalSpy modal;
        bool closingOnly = false;
        // The dialog is confirmed with a wrong password, so nothing more may open. The second
        // click gives the right one and goes on to the closing screen.
        modal.script << [](QWidget *w) {
            child<QLineEdit>(w, "Edit")->setText("wrong");
            return int(QDialog::Accepted);
        };
        modal.script << [](QWidget *w) {
            child<QLineEdit>(w, "Edit")->setText("root-pw");
            return int(QDialog::Accepted);
        };
        modal.script << [&](QWidget *w) {
            closingOnly = qobject_cast<ClosingStub *>(w)->closingOnly;
            return 0;
        };
        g.clickClosing();
        g.clickClosing();
        // Two password dialogs but one closing screen: the first click stopped at the wrong
        // password.
        QCOMPARE(modal.shown, (QStringList{"InputPasswordDialog", "InputPasswordDialog", "TForm_sjwh_kcymjc"}));
        QVERIFY(closingOnly);
        // Closed this month: no reminder, the label does nothing.
        Sql::exec("INSERT INTO KCJC001 (SOFT_ZFDMC, jcrq) VALUES (?, '2026-06-10')", {kShop});
        // The closing was written straight to the table, so the open guide learns of it through
        // this recount.
        g.count_fresh();
        QCOMPARE(g.closingLabel()->text(), QStringLiteral("未到结存日"));
        QVERIFY(!g.closingEnabled());
        ScreenRegistry::instance().remove("TForm_sjwh_kcymjc");
    }

    // With the main window: the picture buttons click its menu items (so
    // their rights apply), the banner changes the user, Space and Enter
    // click the quick order and the receipt items, Esc hides the guide.
    void buttonsAndKeysGoThroughTheMenu()
    {
        // Two rights that cover the password item and the quick order, but neither the user list
        // nor the receipt.
        loginWithRights("*qx8@,*qx826@");
        TForm_main main;
        main.show();
        auto *g = qobject_cast<TForm_help_ywdh *>(main.guide());
        QVERIFY(g && g->isVisible());
        QVERIFY(g->windowFlags() & Qt::Tool);
        g->MPageControlClick(7); // 数据维护
        QCOMPARE(g->pageControl()->activePage(), QStringLiteral("数据维护"));
        auto *password = child<QToolButton>(g, "Btn_7_W1_4");
        auto *users = child<QToolButton>(g, "Btn_7_W1_3");
        QCOMPARE(password->text(), QStringLiteral("4.修改密码"));
        QVERIFY(password->isEnabled());
        QVERIFY(!users->isEnabled()); // no qx3
        ModalSpy modal;
        password->click();
        QCOMPARE(modal.shown, QStringList{"TForm_sjwh_xgmm"});

        // Empty dialogs stand in for the two screens, as this test is about how they are reached
        // and not about what they do.
        registerNamed("TForm_wxgl_kxkd");
        registerNamed("TForm_user_change");
        main.SoftQxFresh();
        // The window has to be active before the keys are sent, so that they reach it as they
        // would from a user.
        QApplication::setActiveWindow(g);
        QVERIFY(QTest::qWaitForWindowActive(g));
        MessageSpy msgs;
        // A focused button would take Space as a click on itself. The list below gains the quick
        // order once and no second password window, so the guide catches the key first.
        QTest::keyClick(password, Qt::Key_Space); // the quick order, once, even on a button
        QTest::keyClick(g, Qt::Key_Return);       // no qx58: nothing
        QCOMPARE(modal.shown, (QStringList{"TForm_sjwh_xgmm", "TForm_wxgl_kxkd"}));
        // The banner is a label and not a button, so it takes a real mouse click on the widget.
        QTest::mouseClick(child<QLabel>(g, "myImage1"), Qt::LeftButton);
        QCOMPARE(modal.shown, (QStringList{"TForm_sjwh_xgmm", "TForm_wxgl_kxkd", "TForm_user_change"}));
        // Esc closes the guide, not the program: no exit question.
        msgs.choices << Seams::Answer::Cancel;
        QTest::keyClick(g, Qt::Key_Escape);
        QCOMPARE(msgs.texts(), QStringList());
        QVERIFY(!g->isVisible());
        QVERIFY(main.isVisible());
        ScreenRegistry::instance().remove("TForm_wxgl_kxkd");
        ScreenRegistry::instance().remove("TForm_user_change");
        main.hide();
    }

    // The picture pages click main-menu items that exist.
    void buttonPagesNameMenuItems()
    {
        // The pages refer to menu items by name, so renaming an item would leave a button without
        // a target; this loop finds such a name and reports it with its page title.
        for (const auto &[title, items] : TForm_help_ywdh::buttonPages()) {
            for (const QString &name : items)
                QVERIFY2(MainMenu::find(name) != nullptr, qPrintable(title + " " + name));
        }
        // Checks one caption as well, so the name is known to lead to the intended item and not
        // merely to an existing one.
        QCOMPARE(MainMenu::find("R8_7_3")->captionText(), QStringLiteral("③ 出厂结算查询"));
    }
};

QTEST_MAIN(TestBusinessGuide)
#include "tst_business_guide.moc"

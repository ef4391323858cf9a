// The workshop's read-only repair lists: which orders the in-repair and
// received vehicle lists show, exact and fuzzy plate filters, the lost
// customers (settled in the period, only before, never, a head without a
// plate, archived orders), and the follow-up calls (records, their text,
// clearing, the visited mark) through the screens' object names.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "repair/FollowUpOps.h"
#include "repair/RepairOrder.h"
#include "repair/RepairOrderOps.h"
#include "repair/TForm_wxgl_ls_jccl.h"
#include "repair/TForm_wxgl_ls_zxcl.h"
#include "repair/TForm_wxgl_lskhcx.h"
#include "repair/TForm_wxgl_wxhfcx.h"
#include "repair/WorkshopQueryOps.h"
#include "shell/ScreenRegistry.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListModel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace TestSupport;

namespace {

const QString kShop = QStringLiteral("MORVIX");
const QDate kToday(2024, 3, 15);

int count(const QString &table, const QString &where = "1=1", const QVariantList &v = {})
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), v).toInt();
}

qint64 addHead(const QString &number, const QString &kind, const QString &state, const QVariant &plate = QStringLiteral("京A12345"),
               const QString &jsrq = QString(), const QString &shop = kShop)
{
    return Sql::insertReturningId("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, cphm_jm, khmc, jcrq, jsrq, SOFT_ZFDMC)"
                                  " VALUES (?, ?, ?, ?, 'JA12345', '张三', '2024-03-10', ?, ?) RETURNING id",
                                  {number, kind, state, plate, jsrq, shop});
}

QStringList numbers(const ListSource &src, const QString &column = QStringLiteral("ywdh"))
{
    ListModel m;
    m.open(src);
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.text(r, column);
    out.sort();
    return out;
}

void addVehicle(const QString &plate, const QString &shop = kShop)
{
    Sql::exec("INSERT INTO KHGL003 (cphm, khmc, SOFT_ZFDMC) VALUES (?, '车主', ?)", {plate, shop});
}

} // namespace

class TestRepairQueries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx831@,*qx832@,*qx838@,*qx895@"});
        loginAs("店长", "boss");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *t : {"WXGL001", "WXGL021", "WXGL002", "WXGL003", "WXGL004", "WXGL005", "WXGL026", "KHGL003"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
    }
    void cleanup() { Clock::clearFixed(); }

    // Which list shows an order of a kind and state.
    void workshopGroups_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("inRepair");
        QTest::addColumn<bool>("received");
        QTest::newRow("staged dispatched") << "0" << "3" << true << false;
        QTest::newRow("staged parts issued") << "0" << "4" << true << false;
        QTest::newRow("quick parked") << "1" << "1" << true << false;
        QTest::newRow("staged received") << "0" << "2" << false << true;
        QTest::newRow("staged temporary") << "0" << "1" << false << false;
        QTest::newRow("staged settled") << "0" << "5" << false << false;
        QTest::newRow("quick settled") << "1" << "5" << false << false;
    }
    void workshopGroups()
    {
        QFETCH(QString, kind);
        QFETCH(QString, state);
        QFETCH(bool, inRepair);
        QFETCH(bool, received);
        addHead("WX-1", kind, state);
        addHead("WX-OTHER", kind, state, "京A12345", QString(), "OTHERSHOP");
        const QStringList one{"WX-1"};
        QCOMPARE(numbers(WorkshopQueryOps::orders(WorkshopGroup::InRepair, {})), inRepair ? one : QStringList());
        QCOMPARE(numbers(WorkshopQueryOps::orders(WorkshopGroup::Received, {})), received ? one : QStringList());
    }

    // A two-character plate filter: exact finds the plate (or its initials)
    // equal to it, fuzzy every plate containing it.
    void exactAndFuzzyPlate_data()
    {
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("exact") << true << "京A" << QStringList{"WX-2"};
        QTest::newRow("exact initials") << true << "ja" << QStringList{"WX-3"};
        QTest::newRow("fuzzy") << false << "京A" << QStringList{"WX-1", "WX-2"};
    }
    void exactAndFuzzyPlate()
    {
        QFETCH(bool, exact);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        addHead("WX-1", "0", "2", "京A12345");
        addHead("WX-2", "0", "2", "京A");
        Sql::exec("UPDATE WXGL001 SET cphm_jm = 'X' WHERE ywdh IN ('WX-1', 'WX-2')");
        addHead("WX-3", "0", "2", "沪B99");
        Sql::exec("UPDATE WXGL001 SET cphm_jm = 'JA' WHERE ywdh = 'WX-3'");
        WorkshopFilter f;
        f.exact = exact;
        f.cphm = typed;
        QCOMPARE(numbers(WorkshopQueryOps::orders(WorkshopGroup::Received, f)), found);
    }

    // The settled-order query with a settlement date from which a few days
    // are ticked (the menu opens it on today's) is read as a short list, with
    // one statement; without a first date, or over more than a month, it
    // keeps the cursor. Either way it finds the same orders.
    void settledOrdersShortWhenDated_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("few");
        QTest::addColumn<QStringList>("found");
        const QDate none;
        QTest::newRow("no date") << none << none << false << QStringList{"WX-1", "WX-2", "WX-3", "WX-4"};
        QTest::newRow("today alone") << kToday << none << true << QStringList{"WX-1"};
        QTest::newRow("a day") << kToday << kToday << true << QStringList{"WX-1"};
        QTest::newRow("a month") << kToday.addDays(-30) << kToday << true << QStringList{"WX-1", "WX-2"};
        QTest::newRow("a month and a day") << kToday.addDays(-31) << kToday << false << QStringList{"WX-1", "WX-2", "WX-3"};
        QTest::newRow("up to a date") << none << kToday << false << QStringList{"WX-1", "WX-2", "WX-3", "WX-4"};
        QTest::newRow("reversed") << kToday << kToday.addDays(-400) << true << QStringList{};
    }
    void settledOrdersShortWhenDated()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        addHead("WX-1", "0", "5", "京A1", kToday.toString(Qt::ISODate));
        addHead("WX-2", "0", "5", "京A2", kToday.addDays(-30).toString(Qt::ISODate));
        addHead("WX-3", "1", "5", "京A3", kToday.addDays(-31).toString(Qt::ISODate));
        addHead("WX-4", "0", "5", "京A4", kToday.addYears(-3).toString(Qt::ISODate));
        addHead("WX-5", "0", "4", "京A5", kToday.toString(Qt::ISODate)); // not settled
        SettledOrderFilter f;
        if (from.isValid())
            f.from = from;
        if (to.isValid())
            f.to = to;
        f.columns = QStringList{"ywdh", "cphm"};
        ListSource src = WorkshopQueryOps::settledOrders(f);
        QTEST(src.fewRows, "few");
        QTEST(numbers(src), "found");
        src.fewRows = !src.fewRows;
        QTEST(numbers(src), "found");
    }

    // Lost customers: a vehicle settled in the period is not listed, one
    // settled only before is, one never repaired is; a head without a
    // plate hides nothing; an archived order counts; other shops' heads
    // and vehicles do not.
    void lostCustomers()
    {
        addVehicle("京A00001"); // settled inside the period
        addVehicle("京A00002"); // settled only before
        addVehicle("京A00003"); // never repaired
        addVehicle("京A00004"); // settled inside, archived
        addVehicle("京A00005"); // settled inside, but at another shop
        addVehicle("京A00009", "OTHERSHOP");
        addHead("WX-1", "1", "5", "京A00001", "2024-02-01");
        addHead("WX-2", "1", "5", "京A00002", "2023-10-01");
        addHead("WX-3", "1", "5", QVariant(QMetaType(QMetaType::QString)), "2024-02-02"); // NULL plate
        addHead("WX-4", "1", "5", "", "2024-02-03");                                       // empty plate
        addHead("WX-5", "1", "5", "京A00005", "2024-02-04", "OTHERSHOP");
        Sql::exec("INSERT INTO WXGL021 (id, ywdh, wx_bs, rk_bs, cphm, jsrq, SOFT_ZFDMC)"
                  " VALUES (900, 'WX-9', '1', '6', '京A00004', '2024-01-20', ?)",
                  {kShop});
        const QDate from(2023, 12, 15), to(2024, 3, 15);
        QCOMPARE(numbers(WorkshopQueryOps::lostCustomers(from, to), "cphm"),
                 (QStringList{"京A00002", "京A00003", "京A00005"}));
        // The last day of the period is included.
        QCOMPARE(numbers(WorkshopQueryOps::lostCustomers(QDate(2023, 10, 1), QDate(2023, 10, 1)), "cphm"),
                 (QStringList{"京A00001", "京A00003", "京A00004", "京A00005"}));
        // The screen queries once when shown, three months back to today.
        TForm_wxgl_lskhcx w;
        w.show();
        QCOMPARE(child<QDateEdit>(&w, "rq1")->date(), QDate(2023, 12, 15));
        auto *grid = child<ListGrid>(&w, "GridEh_cx");
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->footerText("cphm"), QString("3"));
        // rq1 after rq2: no head falls in the period, every vehicle listed.
        child<QDateEdit>(&w, "rq1")->setDate(QDate(2024, 4, 1));
        child<QPushButton>(&w, "Btn_cx")->click();
        QCOMPARE(grid->rowCount(), 5);
    }

    // Follow-up calls: records show numbered with two blank lines each; the
    // visited order leaves the 未回访 list; clearing asks only with records.
    void followUps()
    {
        const qint64 planned = addHead("WX-1", "1", "5", "京A00001", "2024-03-01");
        Sql::exec("UPDATE WXGL001 SET hfrq_bs = '1', hfrq = '2024-03-20' WHERE id = ?", {planned});
        const qint64 unplanned = addHead("WX-2", "1", "5", "京A00002", "2024-03-01");
        Q_UNUSED(unplanned);
        TForm_wxgl_wxhfcx w;
        w.show();
        auto *grid = child<ListGrid>(&w, "GridEh_wxzk");
        QVERIFY(!grid->isOpen()); // empty until the first query
        child<QPushButton>(&w, "Btn_cx")->click();
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->text("ywdh"), QString("WX-1"));
        QCOMPARE(grid->footerText("hfrq"), QString("记录数(1)"));
        QVERIFY(child<QPushButton>(&w, "Btn_3")->isEnabled());

        ModalSpy modal;
        MessageSpy messages;
        auto record = [](const QString &visitor, const QString &text) {
            return [visitor, text](QWidget *d) {
                d->show();
                child<QComboBox>(d, "hfy")->setEditText(visitor);
                child<QPlainTextEdit>(d, "hfnr")->setPlainText(text);
                child<QPushButton>(d, "Btn_3")->click();
                return qobject_cast<QDialog *>(d)->result();
            };
        };
        // An empty content is refused.
        modal.script << [](QWidget *d) {
            d->show();
            child<QPushButton>(d, "Btn_3")->click();
            return qobject_cast<QDialog *>(d)->result();
        };
        child<QPushButton>(&w, "RzBitBtn1")->click();
        QCOMPARE(messages.lastText(), QString("回访内容不能为空！"));
        QCOMPARE(count("WXGL026"), 0);
        modal.script << record("李四", "满意") << record("王五", "再来");
        child<QPushButton>(&w, "RzBitBtn1")->click();
        child<QPushButton>(&w, "RzBitBtn1")->click();
        QCOMPARE(count("WXGL026", "glid_wx = ? AND cphm = '京A00001' AND cphm_jm = 'JA12345' AND hfsj = '9:30:00'", {planned}), 2);
        const QString expected = " 1、[回访日期]：2024-03-15   [回访员]：李四\n    [回访内容]：满意\n \n \n"
                                 " 2、[回访日期]：2024-03-15   [回访员]：王五\n    [回访内容]：再来\n \n ";
        QCOMPARE(child<QPlainTextEdit>(&w, "hfnr")->toPlainText(), expected);

        // 己回访: the order leaves the 未回访 list and shows under 己回访.
        messages.answers << true;
        child<QPushButton>(&w, "RzBitBtn2")->click();
        QCOMPARE(messages.lastText(), QString("是否确认将此车牌标识为己回访？"));
        QCOMPARE(Sql::scalar("SELECT hfbs FROM WXGL001 WHERE id = ?", {planned}).toString(), QString("1"));
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(child<QPlainTextEdit>(&w, "hfnr")->toPlainText().isEmpty());
        child<QRadioButton>(&w, "R_y")->setChecked(true);
        child<QPushButton>(&w, "Btn_cx")->click();
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->model()->data(grid->model()->index(0, 0)).toString(), QString("己回访"));
        // Marking it again (another desk did) is refused.
        QVERIFY_THROWS_EXCEPTION(OrderChangedElsewhere, FollowUpOps::markVisited(planned, "WX-1"));

        // Clearing: asks, deletes every record, empties the memo; with an
        // empty memo it asks nothing.
        messages.answers << true;
        child<QPushButton>(&w, "RzBitBtn3")->click();
        QCOMPARE(messages.lastText(), QString("是否确认要删除回访内容？"));
        QCOMPARE(count("WXGL026"), 0);
        QVERIFY(child<QPlainTextEdit>(&w, "hfnr")->toPlainText().isEmpty());
        const int asked = messages.shown.size();
        child<QPushButton>(&w, "RzBitBtn3")->click();
        QCOMPARE(messages.shown.size(), asked);
    }

    // The planned date filter and a user without qx895 (no export).
    void followUpDatesAndRights()
    {
        for (const auto &[number, date] : {std::pair{"WX-1", "2024-03-10"}, {"WX-2", "2024-03-20"}}) {
            const qint64 id = addHead(number, "1", "5", "京A1", "2024-03-01");
            Sql::exec("UPDATE WXGL001 SET hfrq_bs = '1', hfrq = ? WHERE id = ?", {date, id});
        }
        FollowUpFilter f;
        f.to = QDate(2024, 3, 10);
        QCOMPARE(numbers(FollowUpOps::listSource(f)), QStringList{"WX-1"});
        f.from = QDate(2024, 3, 20);
        f.to.reset();
        QCOMPARE(numbers(FollowUpOps::listSource(f)), QStringList{"WX-2"});
        f.from.reset();
        f.status = FollowUpStatus::Visited;
        QCOMPARE(numbers(FollowUpOps::listSource(f)), QStringList());
        addUser({"学徒", "x", "*qx838@"});
        loginAs("学徒", "x");
        TForm_wxgl_wxhfcx w;
        w.show();
        QVERIFY(!child<QPushButton>(&w, "Btn_3")->isEnabled());
        loginAs("店长", "boss");
    }

    // The vehicle lists on screen: F1-less opening is empty, the guide's
    // query lists all of the group; a checklist row fills its box, an order
    // without rows empties all; the received list has no parts page.
    void workshopScreens()
    {
        const qint64 a = addHead("WX-1", "0", "3", "京A00001");
        Q_UNUSED(a);
        addHead("WX-2", "1", "1", "京A00002");
        addHead("WX-3", "0", "2", "京A00003");
        Sql::exec("INSERT INTO WXGL005 (ywdh, mc, scfj, SOFT_ZFDMC) VALUES ('WX-1', 'f7', '○', ?)", {kShop});
        Sql::exec("INSERT INTO WXGL002 (ywdh, xmbh, xmmc, zxr, SOFT_ZFDMC) VALUES ('WX-1', 'X1', '换机油', '小王', ?)", {kShop});
        TForm_wxgl_ls_zxcl w;
        w.show();
        auto *grid = child<ListGrid>(&w, "GridEh_jccl");
        QVERIFY(!grid->isOpen());
        w.runQuery();
        QCOMPARE(grid->rowCount(), 2);
        const int rowOf1 = grid->text("ywdh") == "WX-1" ? grid->currentRow() : 1 - grid->currentRow();
        grid->setCurrentRow(rowOf1);
        QCOMPARE(child<QLineEdit>(&w, "f7")->text(), QString("○"));
        QVERIFY(!child<QLineEdit>(&w, "f7")->isEnabled());
        QCOMPARE(child<ListGrid>(&w, "GridEh_wxxm")->rowCount(), 1);
        grid->setCurrentRow(1 - rowOf1);
        for (const RepairOrder::ChecklistItem &i : RepairOrder::kChecklistItems)
            QVERIFY(child<QLineEdit>(&w, QLatin1String(i.key))->text().isEmpty());
        // Nothing found: the pages close and the boxes empty.
        child<QLineEdit>(&w, "cphm")->setText("沪");
        child<QPushButton>(&w, "Btn_cx")->click();
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(!child<ListGrid>(&w, "GridEh_wxxm")->isOpen());

        TForm_wxgl_ls_jccl r;
        r.show();
        r.runQuery();
        QCOMPARE(child<ListGrid>(&r, "GridEh_jccl")->rowCount(), 1);
        QCOMPARE(child<ListGrid>(&r, "GridEh_jccl")->text("ywdh"), QString("WX-3"));
        auto *pages = child<QTabWidget>(&r, "RzPageControl1");
        QVERIFY(!pages->isTabVisible(1));
    }

    // The order detail viewer, opened the way the receivables lists open it.
    void orderDetailViewer()
    {
        addHead("WX-1", "1", "5", "京A00001", "2024-03-01");
        Sql::exec("INSERT INTO WXGL005 (ywdh, mc, scfj, SOFT_ZFDMC) VALUES ('WX-1', 'f2', '√', ?)", {kShop});
        Sql::exec("INSERT INTO WXGL005 (ywdh, mc, scfj, SOFT_ZFDMC) VALUES ('WX-1', 'f2', '×', ?)", {kShop});
        for (const char *kind : {"0", "2"})
            Sql::exec("INSERT INTO WXGL003 (ywdh, dd_bs, pjbm, pjmc, sl, SOFT_ZFDMC) VALUES ('WX-1', ?, 'P1', '机油', 1, ?)",
                      {QString(kind), kShop});
        std::unique_ptr<QWidget> viewer(ScreenRegistry::instance().create("TForm_wxgl_wxls_mx", {}));
        QVERIFY(viewer);
        QVERIFY(QMetaObject::invokeMethod(viewer.get(), "showOrder", Q_ARG(QString, "WX-1"), Q_ARG(QString, "异响"),
                                          Q_ARG(QString, "刹车片磨损")));
        viewer->show();
        QCOMPARE(child<QLineEdit>(viewer.get(), "f2")->text(), QString("×")); // the later row wins
        QVERIFY(child<QLineEdit>(viewer.get(), "f1")->text().isEmpty());
        auto *parts = child<ListGrid>(viewer.get(), "GridEh_wxll");
        QCOMPARE(parts->rowCount(), 2);
        QCOMPARE(parts->model()->data(parts->model()->index(1, 0)).toString(), QString("2"));
        QCOMPARE(child<QPlainTextEdit>(viewer.get(), "khcs")->toPlainText(), QString("异响"));
        QCOMPARE(child<QPlainTextEdit>(viewer.get(), "gzzd")->toPlainText(), QString("刹车片磨损"));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestRepairQueries)
#include "tst_repair_queries.moc"

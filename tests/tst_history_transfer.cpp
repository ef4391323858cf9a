// The history transfer: documents of this shop only, chosen by shop and
// number; one transaction per kind (a failure after the copy changes
// nothing); the date filter with settled documents only; documents held by
// a lock, awaiting approval or with money owed stay and are counted; the
// screen's questions, kinds and messages.
#include "TestSupport.h"

#include "shell/admin/HistoryTransferOps.h"
#include "shell/admin/TForm_sjwh_zylsjl.h"
#include "core/common/LoginContext.h"
#include "core/data/DbError.h"
#include "toolkit/DateCheckEdit.h"

#include <QCheckBox>
#include <QTest>

using namespace TestSupport;
using HistoryTransfer::DateFilter;
using HistoryTransfer::Group;

namespace {
const QString kShop = QStringLiteral("MORVIX");
const QString kOther = QStringLiteral("NORTH");

int rows(const QString &table, const QString &cond = QStringLiteral("1=1"), const QVariantList &values = {})
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, cond), values).toInt();
}

// A sales or purchase head with two lines. `paid` settles the money.
void addTradeDocument(const QString &head, const QString &lines, const QString &shop, const QString &ywdh,
                      const QString &state, const QString &day, bool paid = true)
{
    const bool sales = head == QStringLiteral("XSGL001");
    Sql::exec(QStringLiteral("INSERT INTO %1 (ywdh, SOFT_ZFDMC, rk_bs, ywrq, zjje, %2) VALUES (?, ?, ?, ?, 100, ?)")
                  .arg(head, sales ? QStringLiteral("yisje") : QStringLiteral("sfje")),
              {ywdh, shop, state, day, paid ? 100 : 40});
    for (int i = 0; i < 2; ++i)
        Sql::exec(QStringLiteral("INSERT INTO %1 (ywdh, SOFT_ZFDMC, pjmc, sl) VALUES (?, ?, ?, 1)").arg(lines),
                  {ywdh, shop, QStringLiteral("配件%1").arg(i)});
}

void addSale(const QString &shop, const QString &ywdh, const QString &state = "2", const QString &day = "2026-01-10",
             bool paid = true)
{
    addTradeDocument(QStringLiteral("XSGL001"), QStringLiteral("XSGL002"), shop, ywdh, state, day, paid);
}

// A repair order with one line in each of the four line tables.
void addRepair(const QString &shop, const QString &ywdh, const QString &state, const QString &jsrq, int owed = 0)
{
    Sql::exec(QStringLiteral("INSERT INTO WXGL001 (ywdh, SOFT_ZFDMC, rk_bs, wx_bs, jsrq, khjs_je, khjs_je_yjk) "
                             "VALUES (?, ?, ?, '1', ?, 100, ?)"),
              {ywdh, shop, state, jsrq, 100 - owed});
    for (const char *t : {"WXGL002", "WXGL003", "WXGL004", "WXGL005"})
        Sql::exec(QStringLiteral("INSERT INTO %1 (ywdh, SOFT_ZFDMC) VALUES (?, ?)").arg(QLatin1String(t)), {ywdh, shop});
}

void lockDocument(const QString &ywdh, const QDateTime &lastSeen)
{
    Sql::exec("INSERT INTO tarn_session (id, myip, last_seen) VALUES ('other-desk', '10.0.0.9', ?)",
              {lastSeen.toString("yyyy-MM-dd hh:mm:ss")});
    Sql::exec("INSERT INTO TempTable (ywdh, SOFT_ZFDMC, myip, sj, session_id) VALUES (?, ?, '10.0.0.9', '', 'other-desk')",
              {ywdh, kShop});
}

QStringList numbers(const QString &table, const QString &shop = kShop)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT ywdh FROM %1 WHERE SOFT_ZFDMC = ? ORDER BY ywdh").arg(table), {shop});
    QStringList out;
    while (q.next())
        out << q.text(0);
    return out;
}
} // namespace

class TestHistoryTransfer : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx16@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    }
    void cleanupTestCase()
    {
        Clock::clearFixed();
        m_db.reset();
    }
    void init()
    {
        for (const char *t : {"XSGL001", "XSGL002", "XSGL006", "XSGL007", "JHGL001", "JHGL002", "JHGL004", "JHGL005",
                              "WXGL001", "WXGL002", "WXGL003", "WXGL004", "WXGL005", "WXGL021", "WXGL022", "WXGL023",
                              "WXGL024", "WXGL025", "TempTable", "tarn_session", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // Two shops use the same number: only this shop's head and lines move,
    // the other shop's document keeps its lines.
    void onlyThisShopsDocumentsMove()
    {
        addSale(kShop, "XS0001");
        addSale(kOther, "XS0001");
        addRepair(kShop, "WX0001", "5", "2026-01-10");
        addRepair(kOther, "WX0001", "5", "2026-01-10");

        const auto sales = HistoryTransfer::transferKind(Group::Sales, "XS", {});
        QCOMPARE(sales.moved, 1);
        QCOMPARE(sales.held, 0);
        HistoryTransfer::transferKind(Group::Repair, {}, {});

        QCOMPARE(numbers("XSGL006"), QStringList{"XS0001"});
        QCOMPARE(rows("XSGL007", "SOFT_ZFDMC = ?", {kShop}), 2);
        QCOMPARE(rows("XSGL007", "SOFT_ZFDMC = ?", {kOther}), 0);
        QCOMPARE(rows("XSGL002", "SOFT_ZFDMC = ?", {kShop}), 0);
        QCOMPARE(numbers("XSGL001", kOther), QStringList{"XS0001"});
        QCOMPARE(rows("XSGL002", "SOFT_ZFDMC = ?", {kOther}), 2);
        for (const char *t : {"WXGL002", "WXGL003", "WXGL004", "WXGL005"}) {
            QCOMPARE(rows(QLatin1String(t), "SOFT_ZFDMC = ?", {kShop}), 0);
            QCOMPARE(rows(QLatin1String(t), "SOFT_ZFDMC = ?", {kOther}), 1);
        }
        for (const char *t : {"WXGL022", "WXGL023", "WXGL024", "WXGL025"})
            QCOMPARE(rows(QLatin1String(t)), 1);
        QCOMPARE(numbers("WXGL001", kOther), QStringList{"WX0001"});
        // Every moved document keeps its ids in the archive, each once.
        QCOMPARE(rows("XSGL006"), 1);
        QCOMPARE(rows("SJWH005", "ms = ?", {QStringLiteral("转移销售历史记录")}), 1);
        QCOMPARE(rows("SJWH005", "ms = ?", {QStringLiteral("转移维修历史记录")}), 1);
    }

    // A failure after the heads (and some lines) were copied leaves the
    // current tables and the archives as they were, log included.
    void failureAfterCopyChangesNothing_data()
    {
        QTest::addColumn<int>("group");
        QTest::newRow("sales") << int(Group::Sales);
        QTest::newRow("repair") << int(Group::Repair);
    }
    void failureAfterCopyChangesNothing()
    {
        QFETCH(int, group);
        const bool sales = Group(group) == Group::Sales;
        if (sales)
            addSale(kShop, "XS0001");
        else
            addRepair(kShop, "WX0001", "5", "2026-01-10");
        // The last line table's archive already holds a row with the id the
        // copy will give: the copy of that table fails.
        const QString line = sales ? QStringLiteral("XSGL002") : QStringLiteral("WXGL005");
        const QString archive = sales ? QStringLiteral("XSGL007") : QStringLiteral("WXGL025");
        const qint64 id = Sql::scalar(QStringLiteral("SELECT MAX(id) FROM %1").arg(line)).toLongLong();
        Sql::exec(QStringLiteral("INSERT INTO %1 (id, ywdh, SOFT_ZFDMC) VALUES (?, 'OLD', ?)").arg(archive), {id, kShop});
        const QString head = sales ? QStringLiteral("XSGL001") : QStringLiteral("WXGL001");
        const QString headArchive = sales ? QStringLiteral("XSGL006") : QStringLiteral("WXGL021");

        bool failed = false;
        try {
            HistoryTransfer::transferKind(Group(group), sales ? "XS" : "", {});
        } catch (const DbError &) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(rows(head), 1);
        QCOMPARE(rows(headArchive), 0);
        QCOMPARE(rows(archive), 1);
        if (sales) {
            QCOMPARE(rows("XSGL002"), 2);
        } else {
            for (const char *t : {"WXGL002", "WXGL003", "WXGL004", "WXGL005"})
                QCOMPARE(rows(QLatin1String(t)), 1);
            for (const char *t : {"WXGL022", "WXGL023", "WXGL024"})
                QCOMPARE(rows(QLatin1String(t)), 0);
        }
        QCOMPARE(rows("SJWH005"), 0);

        // Once the stray row is gone the same transfer goes through.
        Sql::exec(QStringLiteral("DELETE FROM %1").arg(archive));
        QCOMPARE(HistoryTransfer::transferKind(Group(group), sales ? "XS" : "", {}).moved, 1);
        QCOMPARE(rows(head), 0);
    }

    // A large transfer moves a thousand documents at a time and tells each
    // step: the choice, then the documents moved so far; every order and
    // line arrives once.
    void progressByStep()
    {
        Sql::exec("INSERT INTO WXGL001 (ywdh, SOFT_ZFDMC, rk_bs, wx_bs, jsrq, khjs_je, khjs_je_yjk) "
                  "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 2100) "
                  "SELECT 'WX' || CAST(100000 + i AS TEXT), ?, '5', '1', '2026-01-10', 100, 100 FROM s",
                  {kShop});
        for (const char *t : {"WXGL002", "WXGL003", "WXGL004", "WXGL005"})
            Sql::exec(QStringLiteral("INSERT INTO %1 (ywdh, SOFT_ZFDMC) SELECT ywdh, SOFT_ZFDMC FROM WXGL001 ORDER BY id").arg(QLatin1String(t)));
        addRepair(kOther, "WX900001", "5", "2026-01-10");
        QStringList told;
        const auto r = HistoryTransfer::transferKind(Group::Repair, "", {}, [&](const HistoryTransfer::TransferStep &s) {
            told << HistoryTransfer::progressText(Group::Repair, "", s);
        });
        QCOMPARE(r.moved, 2100);
        QCOMPARE(told, QStringList({"转移维修历史记录: 选择单据", "转移维修历史记录: 转移单据 0/2100", "转移维修历史记录: 转移单据 1000/2100",
                                    "转移维修历史记录: 转移单据 2000/2100", "转移维修历史记录: 转移单据 2100/2100"}));
        QCOMPARE(rows("WXGL021"), 2100);
        QCOMPARE(rows("WXGL001"), 1);
        for (const char *t : {"WXGL022", "WXGL023", "WXGL024", "WXGL025"})
            QCOMPARE(rows(QLatin1String(t)), 2100);
        for (const char *t : {"WXGL002", "WXGL003", "WXGL004", "WXGL005"})
            QCOMPARE(rows(QLatin1String(t)), 1);
        QCOMPARE(rows("WXGL022", "ywdh = 'WX101000'"), 1);
    }

    // The repair dates: a settled order moves when its settlement date
    // passes the filter; an unsettled one (no settlement date) only when no
    // date is ticked.
    void repairDateFilter_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QString>("firstDay");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<bool>("moves");
        const QString onDay = "2026-01-10";
        const QString otherDay = "2026-01-11";
        QTest::newRow("no date, settled") << false << false << onDay << true << true;
        QTest::newRow("no date, unsettled") << false << false << onDay << false << true;
        QTest::newRow("first only, that day, settled") << true << false << onDay << true << true;
        QTest::newRow("first only, other day, settled") << true << false << otherDay << true << false;
        QTest::newRow("first only, unsettled") << true << false << onDay << false << false;
        QTest::newRow("second only, settled") << false << true << onDay << true << true;
        QTest::newRow("second only, unsettled") << false << true << onDay << false << false;
        QTest::newRow("both, settled inside") << true << true << "2026-01-01" << true << true;
        QTest::newRow("both, settled before the first") << true << true << otherDay << true << false;
        QTest::newRow("both, unsettled") << true << true << "2026-01-01" << false << false;
    }
    void repairDateFilter()
    {
        QFETCH(bool, first);
        QFETCH(bool, second);
        QFETCH(QString, firstDay);
        QFETCH(bool, settled);
        QFETCH(bool, moves);
        if (settled)
            addRepair(kShop, "WX0001", "5", "2026-01-10");
        else
            addRepair(kShop, "WX0001", "4", "");
        DateFilter f;
        if (first)
            f.first = QDate::fromString(firstDay, Qt::ISODate);
        if (second)
            f.second = QDate(2026, 2, 1);
        QCOMPARE(HistoryTransfer::transferKind(Group::Repair, {}, f).moved, moves ? 1 : 0);
        QCOMPARE(rows("WXGL021"), moves ? 1 : 0);
        QCOMPARE(rows("WXGL001"), moves ? 0 : 1);
        QCOMPARE(rows("WXGL022"), moves ? 1 : 0);
    }

    // With a date, only settled sales documents move; a temporary one of
    // the same day stays.
    void salesDatesMoveSettledOnly()
    {
        addSale(kShop, "XS0001", "2", "2026-01-10");
        addSale(kShop, "XS0002", "1", "2026-01-10");
        addSale(kShop, "XS0003", "4", "2026-03-10");
        DateFilter f;
        f.second = QDate(2026, 2, 1);
        QCOMPARE(HistoryTransfer::transferKind(Group::Sales, "XS", f).moved, 1);
        QCOMPARE(numbers("XSGL006"), QStringList{"XS0001"});
        QCOMPARE(numbers("XSGL001"), (QStringList{"XS0002", "XS0003"}));
    }

    // Held documents stay in the current tables and are counted; a lock
    // whose program has ended holds nothing.
    void heldDocumentsStay()
    {
        addSale(kShop, "XS0001");                          // moves
        addSale(kShop, "XS0002", "3");                     // awaiting approval
        addSale(kShop, "XS0003", "2", "2026-01-10", false); // money owed
        addSale(kShop, "XS0004");                          // locked by a living program
        addSale(kShop, "XS0005");                          // locked by a program that ended
        lockDocument("XS0004", Clock::now().addSecs(-30));
        Sql::exec("INSERT INTO tarn_session (id, myip, last_seen) VALUES ('gone', '', ?)",
                  {Clock::now().addSecs(-600).toString("yyyy-MM-dd hh:mm:ss")});
        Sql::exec("INSERT INTO TempTable (ywdh, SOFT_ZFDMC, myip, sj, session_id) VALUES ('XS0005', ?, '', '', 'gone')", {kShop});
        addRepair(kShop, "WX0001", "5", "2026-01-10", 30); // money owed
        addRepair(kShop, "WX0002", "5", "2026-01-10");

        const auto r = HistoryTransfer::transferKind(Group::Sales, "XS", {});
        QCOMPARE(r.moved, 2);
        QCOMPARE(r.held, 3);
        QCOMPARE(numbers("XSGL006"), (QStringList{"XS0001", "XS0005"}));
        QCOMPARE(numbers("XSGL001"), (QStringList{"XS0002", "XS0003", "XS0004"}));
        QCOMPARE(rows("XSGL002"), 6);
        const auto w = HistoryTransfer::transferKind(Group::Repair, {}, {});
        QCOMPARE(w.moved, 1);
        QCOMPARE(w.held, 1);
        QCOMPARE(numbers("WXGL001"), QStringList{"WX0001"});
    }

    // The screen: dates six and three months back, unticked; kind boxes
    // ticked; only the ticked kinds move; the held count is in the message.
    void screenMovesTickedKinds()
    {
        addSale(kShop, "XS0001");
        addSale(kShop, "DB0001");
        addSale(kShop, "TH0001", "3");
        TForm_sjwh_zylsjl w;
        QCOMPARE(child<DateCheckEdit>(&w, "rq1")->date(), QDate(2025, 12, 15));
        QCOMPARE(child<DateCheckEdit>(&w, "rq2")->date(), QDate(2026, 3, 15));
        QVERIFY(!child<DateCheckEdit>(&w, "rq_s")->isChecked());
        for (const char *b : {"xs_1", "xs_2", "xs_3", "xs_4", "jh_1", "jh_2", "jh_3", "jh_4"})
            QVERIFY(child<QCheckBox>(&w, b)->isChecked());
        child<QCheckBox>(&w, "xs_2")->setChecked(false);

        MessageSpy spy;
        spy.answers << false;
        clickButton(&w, "Btn_xs");
        QCOMPARE(rows("XSGL006"), 0); // No: nothing moves

        clickButton(&w, "Btn_xs");
        QCOMPARE(spy.shown.first().text, QStringLiteral("您确定要转移销售管理记录吗？"));
        QCOMPARE(numbers("XSGL006"), QStringList{"XS0001"});
        QCOMPARE(numbers("XSGL001"), (QStringList{"DB0001", "TH0001"}));
        QVERIFY(spy.lastText().startsWith(QStringLiteral("销售管理数据转移成功!")));
        QVERIFY(spy.lastText().contains(QStringLiteral("[1]")));

        // Nothing ticked: nothing moves, and the transfer still reports success.
        for (const char *b : {"jh_1", "jh_2", "jh_3", "jh_4"})
            child<QCheckBox>(&w, b)->setChecked(false);
        addTradeDocument("JHGL001", "JHGL002", kShop, "RK0001", "2", "2026-01-10");
        clickButton(&w, "Btn_jh");
        QCOMPARE(spy.lastText(), QStringLiteral("进货管理数据转移成功!"));
        QCOMPARE(rows("JHGL001"), 1);
        child<QCheckBox>(&w, "jh_1")->setChecked(true);
        clickButton(&w, "Btn_jh");
        QCOMPARE(rows("JHGL004"), 1);
        QCOMPARE(rows("JHGL005"), 2);
    }
};

QTEST_MAIN(TestHistoryTransfer)
#include "tst_history_transfer.moc"

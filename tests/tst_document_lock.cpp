// The document lock between workstations, each with its own connection to
// the database of this run: a number held by one workstation is refused to
// the others until it is released, and of many workstations asking at the
// same moment exactly one gets it.
#include "TestSupport.h"

#include "core/data/Db.h"
#include "core/data/DocumentLock.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "toolkit/DocumentSession.h"

#include <QMutex>
#include <QTest>
#include <atomic>
#include <barrier>
#include <memory>
#include <thread>
#include <vector>

using namespace TestSupport;

namespace {
const QString kShop = QStringLiteral("MORVIX");


QString holderOf(const QString &number, const QString &shop = kShop)
{
    const QVariant v = Sql::scalar("SELECT myip FROM TempTable WHERE ywdh = ? AND SOFT_ZFDMC = ?", {number, shop});
    return v.isValid() ? v.toString() : QStringLiteral("(free)");
}
} // namespace

class TestDocumentLock : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
    }
    void cleanupTestCase() { m_db.reset(); }
    void init() { Sql::exec("DELETE FROM TempTable"); }

    void secondWorkstationIsRefusedUntilReleased()
    {
        Workstation other("ws_b", m_db->locator());
        const QString a = "192.168.1.10", b = "192.168.1.11";
        const QString number = "RK-20240315-001";

        QCOMPARE(PR_TempTable_Out(number, kShop, a), 0);
        QCOMPARE(PR_TempTable_Out(other.db(), number, kShop, b), 1);
        QCOMPARE(holderOf(number), a); // the refusal leaves the holder alone
        // The holder asking again keeps it.
        QCOMPARE(PR_TempTable_Out(number, kShop, a), 0);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM TempTable").toInt(), 1);

        PR_TempTable_Del(number, kShop);
        QCOMPARE(holderOf(number), QString("(free)"));
        QCOMPARE(PR_TempTable_Out(other.db(), number, kShop, b), 0);
        QCOMPARE(PR_TempTable_Out(number, kShop, a), 1);
        QCOMPARE(holderOf(number), b);

        // Releasing does not ask who holds it, and a free number releases quietly.
        PR_TempTable_Del(number, kShop);
        PR_TempTable_Del(number, kShop);
        QCOMPARE(PR_TempTable_Out(number, kShop, a), 0);
    }

    // A lock whose program has ended (crash, power loss) is free: its session
    // shows no sign of life for two minutes, or has no row, or (PostgreSQL)
    // its server session is gone. A session that lives keeps its lock, also
    // when it runs on the same workstation address.
    void lockOfAnEndedSessionIsFree_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("free");
        QTest::newRow("alive on the same address") << "alive" << false;
        QTest::newRow("silent for three minutes") << "silent" << true;
        QTest::newRow("no session row") << "unknown" << true;
        QTest::newRow("from before sessions") << "" << true;
        if (onPostgres())
            QTest::newRow("server session gone") << "gone" << true;
    }
    void lockOfAnEndedSessionIsFree()
    {
        QFETCH(QString, holder);
        QFETCH(bool, free);
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
        Sql::exec("DELETE FROM tarn_session");
        const QString ip = "192.168.1.10";
        const QString now = "2024-03-15 10:00:00";
        if (holder == "alive") {
            // Another program that beat fifty seconds ago and whose server
            // session is there (this connection's, for the test).
            const QVariant pid = onPostgres() ? Sql::scalar("SELECT pg_backend_pid()") : QVariant();
            Sql::exec("INSERT INTO tarn_session (id, myip, backend_pid, last_seen) VALUES ('alive', ?, ?, ?)",
                      {ip, onPostgres() ? pid : QVariant(QMetaType::fromType<qint64>()), "2024-03-15 09:59:10"});
        } else if (holder == "silent") {
            Sql::exec("INSERT INTO tarn_session (id, myip, last_seen) VALUES ('silent', ?, '2024-03-15 09:57:00')", {ip});
        } else if (holder == "gone") {
            qint64 pid = 0;
            {
                Workstation gone("ws_gone", m_db->locator());
                SqlQuery q(gone.db());
                q.run("SELECT pg_backend_pid()");
                QVERIFY(q.next());
                pid = q.integer(0);
            }
            // The server notices the closed connection at once; wait until
            // its backend is gone. One still listed (or a new backend that
            // took its process id) would keep the lock alive, and the case
            // would then test nothing: that fails instead of carrying on.
            const auto listed = [&] { return Sql::scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", {pid}).toInt() > 0; };
            QTRY_VERIFY2_WITH_TIMEOUT(!listed(), "the closed backend is still listed by the server", 15000);
            Sql::exec("INSERT INTO tarn_session (id, myip, backend_pid, last_seen) VALUES ('gone', ?, ?, ?)", {ip, pid, now});
        }
        Sql::exec("INSERT INTO TempTable (ywdh, SOFT_ZFDMC, myip, sj, session_id) VALUES ('XS-1', ?, ?, ?, ?)", {kShop, ip, now, holder});

        // This program on the same workstation address asks for it.
        QCOMPARE(PR_TempTable_Out("XS-1", kShop, ip), free ? 0 : 1);
        const QString heldBy = Sql::scalar("SELECT session_id FROM TempTable WHERE ywdh = 'XS-1'").toString();
        QCOMPARE(heldBy, free ? ProgramSession::id() : holder);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM TempTable").toInt(), 1);
        Clock::clearFixed();
    }

    // A holder that stopped without closing (no sign of life for more than
    // two beats, not yet ended) is named in the refusal with the time its
    // document frees; a living holder and an ended one are not. The lists'
    // condition "held by a running program" agrees.
    void stoppedHolderSaysWhenItFrees_data()
    {
        QTest::addColumn<QString>("lastSeen");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("freesAt"); // empty: no stopped holder
        QTest::newRow("beat fifty seconds ago") << "09:59:10" << true << "";
        QTest::newRow("silent for one minute exactly") << "09:59:00" << true << "";
        QTest::newRow("silent for seventy seconds") << "09:58:50" << true << "10:00:51";
        QTest::newRow("silent for two minutes exactly") << "09:58:00" << true << "10:00:01";
        QTest::newRow("ended") << "09:57:00" << false << "";
    }
    void stoppedHolderSaysWhenItFrees()
    {
        QFETCH(QString, lastSeen);
        QFETCH(bool, refused);
        QFETCH(QString, freesAt);
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
        Sql::exec("DELETE FROM tarn_session");
        Sql::exec("INSERT INTO tarn_session (id, myip, last_seen) VALUES ('stopped', '10.0.0.9', ?)", {"2024-03-15 " + lastSeen});
        Sql::exec("INSERT INTO TempTable (ywdh, SOFT_ZFDMC, myip, sj, session_id) VALUES ('WX-9', ?, '10.0.0.9', ?, 'stopped')",
                  {kShop, "2024-03-15 09:50:00"});
        const StoppedHolder holder = StoppedLockHolder("WX-9", kShop);
        QCOMPARE(holder.isValid() ? holder.freesAt.toString("hh:mm:ss") : QString(), freesAt);
        const QString text = DocumentSession::heldText("车牌号码为:", "京A12345", "WX-9", holder);
        QVERIFY(text.startsWith("车牌号码为:京A12345\r\r业务单号为:WX-9\r\r的单据己经被用户打开,您不能再打开此单据!"));
        QCOMPARE(text.contains("己停止运行"), !freesAt.isEmpty());
        if (!freesAt.isEmpty())
            QVERIFY(text.contains("将于" + freesAt + "释放"));
        // A head of that number, as the lists see it.
        const auto heldByRunning = [&](const QString &number, const QString &suffix) {
            return Sql::scalar("SELECT COUNT(*) FROM (SELECT ? AS ywdh, ? AS SOFT_ZFDMC) h WHERE " + HeldByRunningProgramSql("h", suffix),
                               {number, kShop, RunningProgramCutoff()})
                       .toInt()
                == 1;
        };
        QCOMPARE(heldByRunning("WX-9", ""), refused && freesAt.isEmpty());
        QVERIFY(!heldByRunning("WX-9", "JCD")); // another lock key
        QCOMPARE(heldByRunning("WX-", "9"), refused && freesAt.isEmpty()); // the number and its suffix
        QVERIFY_THROWS_EXCEPTION(DbError, HeldByRunningProgramSql("h", "' OR '1"));
        // The lock itself follows the session rule: refused until it ends.
        QCOMPARE(PR_TempTable_Out("WX-9", kShop, "10.0.0.1"), refused ? 1 : 0);
        Clock::clearFixed();
    }

    // Reopening a document a stopped program holds tells the user when it
    // frees, through the document screens' session.
    void reopeningTellsWhenItFrees()
    {
        addUser({"开单员", "pw", ""});
        loginAs("开单员", "pw");
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
        Sql::exec("DELETE FROM tarn_session");
        Sql::exec("INSERT INTO tarn_session (id, myip, last_seen) VALUES ('stopped', '10.0.0.9', '2024-03-15 09:58:30')");
        Sql::exec("INSERT INTO TempTable (ywdh, SOFT_ZFDMC, myip, sj, session_id) VALUES ('WX-8', ?, '10.0.0.9', ?, 'stopped')",
                  {LoginContext().ShopCode, "2024-03-15 09:50:00"});
        MessageSpy messages;
        DocumentSession session(DocumentNumbers::HeadTable::WXGL001, "WX");
        QVERIFY(!session.takeOver("WX-8", "车牌号码为:", "京A12345"));
        QVERIFY2(messages.lastText().endsWith("此单据将于10:00:31释放,届时可再打开。"), qPrintable(messages.lastText()));
        Clock::clearFixed();
    }

    void locksAreKeptPerNumberAndShop()
    {
        const QString a = "10.0.0.1", b = "10.0.0.2";
        QCOMPARE(PR_TempTable_Out("PD-20240315-001", kShop, a), 0);
        // The reception sheet locks its number followed by "JCD": another number.
        QCOMPARE(PR_TempTable_Out("WX-20240315-001", kShop, a), 0);
        QCOMPARE(PR_TempTable_Out("WX-20240315-001JCD", kShop, b), 0);
        // The same number in another shop is another document.
        QCOMPARE(PR_TempTable_Out("PD-20240315-001", "分店", b), 0);
        QCOMPARE(PR_TempTable_Out("PD-20240315-001", kShop, b), 1);
        PR_TempTable_Del("PD-20240315-001", "分店");
        QCOMPARE(holderOf("PD-20240315-001"), a);
        QCOMPARE(holderOf("PD-20240315-001", "分店"), QString("(free)"));
    }

    // A screen whose number reservation failed must not lock the empty
    // number, which every other such screen would then share.
    void emptyNumberCannotBeLocked()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, PR_TempTable_Out("", kShop, "10.0.0.1"));
        QVERIFY_THROWS_EXCEPTION(DbError, PR_TempTable_Out("  ", kShop, "10.0.0.1"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM TempTable").toInt(), 0);
    }

    // Many workstations ask for one number at the same moment, round after
    // round: each time exactly one gets it, and the table names that one.
    void raceOfWorkstationsHasOneWinner()
    {
        constexpr int kStations = 8;
        constexpr int kRounds = 25;
        const auto loc = *Locator::parse(m_db->locator());
        std::vector<std::vector<int>> results(kRounds, std::vector<int>(kStations, -1));
        QStringList errors;
        QMutex guard;
        std::barrier sync(kStations);
        std::vector<std::thread> threads;
        for (int s = 0; s < kStations; ++s) {
            threads.emplace_back([&, s] {
                const QString name = QString("race_%1").arg(s);
                {
                    QSqlDatabase db;
                    try {
                        QMutexLocker lock(&guard); // connections are opened one by one
                        db = Db::openRaw(name, loc);
                    } catch (const DbError &e) {
                        QMutexLocker lock(&guard);
                        errors << e.text();
                    }
                    for (int r = 0; r < kRounds; ++r) {
                        sync.arrive_and_wait();
                        try {
                            if (db.isOpen())
                                results[r][s] = PR_TempTable_Out(db, QString("RK-RACE-%1").arg(r), kShop, QString("10.1.0.%1").arg(s + 1));
                        } catch (const DbError &e) {
                            QMutexLocker lock(&guard);
                            errors << e.text();
                        }
                    }
                    db.close();
                }
                QSqlDatabase::removeDatabase(name);
            });
        }
        for (auto &t : threads)
            t.join();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join("\n")));
        for (int r = 0; r < kRounds; ++r) {
            int winner = -1, winners = 0;
            for (int s = 0; s < kStations; ++s) {
                QVERIFY(results[r][s] == 0 || results[r][s] == 1);
                if (results[r][s] == 0) {
                    ++winners;
                    winner = s;
                }
            }
            QCOMPARE(winners, 1);
            QCOMPARE(holderOf(QString("RK-RACE-%1").arg(r)), QString("10.1.0.%1").arg(winner + 1));
        }
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM TempTable").toInt(), kRounds);
    }
};

QTEST_MAIN(TestDocumentLock)
#include "tst_document_lock.moc"

// The document lock between workstations, each with its own connection to
// the database of this run: a number held by one workstation is refused to
// the others until it is released, and of many workstations asking at the
// same moment exactly one gets it.
#include "TestSupport.h"

#include "core/data/Db.h"
#include "core/data/DocumentLock.h"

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

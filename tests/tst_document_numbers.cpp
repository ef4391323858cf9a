// Document numbering: the layouts, the next serial, the reservation of a
// number with its head row, taken numbers, archived numbers, and several
// workstations reserving at the same moment.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/DocumentNumbers.h"
#include "core/data/Transaction.h"

#include <QDate>
#include <QSet>
#include <QTest>
#include <latch>
#include <thread>

using namespace TestSupport;
using DocumentNumbers::HeadTable;

namespace {

// Maps the table name in a data row to its enum value by comparing it with what
// `DocumentNumbers::tableName` returns. A head table that gets its own rows must also be added to
// this list: for an unlisted name `qFatal` ends the whole test program.
HeadTable tableFromName(const QString &name)
{
    for (HeadTable t : {HeadTable::XSGL001, HeadTable::JHGL001, HeadTable::WXGL001, HeadTable::KCGL004, HeadTable::XCMR010}) {
        if (DocumentNumbers::tableName(t) == name)
            return t;
    }
    qFatal("unknown head table %s", qPrintable(name));
}

// Probes with a query whose condition is false for every row, so it succeeds on an empty table too
// and fails only when the statement itself cannot run. A `DbError` is the answer "no" here. On
// PostgreSQL a failed statement spoils the transaction it runs in, so call this before opening
// one, as `reserve` does.
bool tableExists(const QString &table)
{
    try {
        SqlQuery q;
        q.run(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE 1 = 0"));
        return true;
    } catch (const DbError &) {
        return false;
    }
}

// Builds a request whose three date parts all come from the login day, while the business date is
// fixed at 2024-03-16. Most cases log in on 2024-03-15, so the two dates differ and a mix-up would
// show. An invalid `QDate` gives three empty strings, which `refusedRequests` uses to stand for
// "no login day".
DocumentNumbers::Request request(HeadTable table, const QString &prefix, const QString &flag, const QString &mode, const QDate &loginDay)
{
    DocumentNumbers::Request r;
    r.table = table;
    r.prefix = prefix;
    r.headFlag = flag;
    r.djbhsz = mode;
    r.startYear = loginDay.toString(QStringLiteral("yyyy"));
    r.startMonth = loginDay.toString(QStringLiteral("yyyyMM"));
    r.startDate = loginDay.toString(QStringLiteral("yyyyMMdd"));
    r.businessDate = QStringLiteral("2024-03-16");
    r.shop = QStringLiteral("MORVIX");
    r.operatorCode = QStringLiteral("u01");
    r.operatorName = QStringLiteral("张三");
    return r;
}

// Counts the rows of all shops, seeded ones included, so callers compare a count before with a
// count after. The table name is joined into the text because SQL cannot bind an identifier as a
// parameter.
int headCount(const QString &table)
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

} // namespace

// All cases share one database, so what a case commits is seen by those after it. Most cases
// therefore work inside a transaction they never commit, or delete their rows themselves.
// `concurrentReservations` has to commit and comes last; its first row expects serial 1 on
// 2024-03-15, so no earlier case may leave a head or a mark in that series.
class TestDocumentNumbers : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_shared;

private slots:
    void initTestCase() { initEnvironment(); }
    void init()
    {
        // `init` runs before every data row; the check makes the database once and keeps it for
        // the later rows.
        if (!m_shared)
            m_shared = std::make_unique<FreshDatabase>();
        // The login globals live in the process, so rolling back a database transaction does not
        // undo what `reserveForTheLoggedInUser` writes to them.
        ResetLoginState();
    }
    // A failed check returns from the test at once, but Qt still calls `cleanup`. Clearing the
    // clock here keeps a fixed time from leaking into the next case.
    void cleanup() { Clock::clearFixed(); }
    void cleanupTestCase() { m_shared.reset(); }

    // The mode picks both the date part and the least width of the serial: "0" has no date and six
    // digits, "1" the year and five, "2" the month and four, and other values the day and three.
    // The width only pads: serial 7 becomes 007, while 1000 in the day layout is written in full.
    void layouts_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<qint64>("serial");
        QTest::addColumn<QString>("expected");
        QTest::newRow("serial only") << "0" << "XS" << qint64(1) << "XS-000001";
        QTest::newRow("year") << "1" << "RK" << qint64(1) << "RK-2024-00001";
        QTest::newRow("month") << "2" << "WX" << qint64(1) << "WX-202403-0001";
        QTest::newRow("day") << "3" << "PD" << qint64(1) << "PD-20240315-001";
        QTest::newRow("any other value is the day") << "9" << "MR" << qint64(12) << "MR-20240315-012";
        QTest::newRow("empty value is the day") << "" << "TH" << qint64(7) << "TH-20240315-007";
        QTest::newRow("day serial wider than its width") << "3" << "PD" << qint64(1000) << "PD-20240315-1000";
        QTest::newRow("plain serial wider than its width") << "0" << "XS" << qint64(1000000) << "XS-1000000";
        QTest::newRow("year serial at its width") << "1" << "RD" << qint64(99999) << "RD-2024-99999";
    }
    void layouts()
    {
        QFETCH(QString, mode);
        QFETCH(QString, prefix);
        QFETCH(qint64, serial);
        QFETCH(QString, expected);
        const auto layout = DocumentNumbers::layoutFor(mode, QStringLiteral("2024"), QStringLiteral("202403"), QStringLiteral("20240315"));
        QCOMPARE(DocumentNumbers::format(prefix, layout, serial), expected);
        // The series start must be a true beginning of the number, since serials are read and rows
        // are searched by it: "WX-202403-" for "WX-202403-0001".
        QVERIFY(expected.startsWith(DocumentNumbers::seriesStart(prefix, layout)));
    }

    // Zero and "cannot be read" are different answers. An empty number means the series has not
    // begun, so the serial is 0 and the next one is 1. A number of another series, a serial with
    // letters or a missing serial gives no value at all; -1 stands for that in this table only.
    void serialOf_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("expected"); // -1: cannot be read
        QTest::newRow("no number yet") << "" << "XS-20240315-" << qint64(0);
        QTest::newRow("day serial") << "XS-20240315-041" << "XS-20240315-" << qint64(41);
        QTest::newRow("plain serial") << "XS-000041" << "XS-" << qint64(41);
        QTest::newRow("month serial") << "WX-202403-0009" << "WX-202403-" << qint64(9);
        QTest::newRow("last of the width") << "PD-20240315-999" << "PD-20240315-" << qint64(999);
        QTest::newRow("wider serial read whole") << "PD-20240315-1000" << "PD-20240315-" << qint64(1000);
        QTest::newRow("much wider serial") << "XS-12345678" << "XS-" << qint64(12345678);
        QTest::newRow("letters in the serial") << "XS-20240315-0A1" << "XS-20240315-" << qint64(-1);
        QTest::newRow("another series") << "XS-20240314-001" << "XS-20240315-" << qint64(-1);
        QTest::newRow("no serial") << "XS-20240315-" << "XS-20240315-" << qint64(-1);
    }
    void serialOf()
    {
        QFETCH(QString, number);
        QFETCH(QString, start);
        QFETCH(qint64, expected);
        const auto serial = DocumentNumbers::serialOf(number, start);
        // An unreadable number must give an empty optional, so that case is checked apart. For the
        // others `value_or(-1)` turns a missing value into an ordinary mismatch with both values
        // printed.
        if (expected < 0)
            QVERIFY(!serial);
        else
            QCOMPARE(serial.value_or(-1), expected);
    }

    // The edge cases of numbering against the database. "existing" rows are
    // "table|shop|number"; an empty expected number means the next number
    // is taken and nothing may be written.
    void reserve_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        // Short forms for the seeded rows: M is the live repair table, A its archive and K the
        // mark of a series. M and A rows have three fields, K rows four: `K + "WX-20240315-|7"`
        // splits into table, shop, series and serial 7.
        const QString M = QStringLiteral("WXGL001|MORVIX|");
        const QString A = QStringLiteral("WXGL021|MORVIX|");
        const QString K = QStringLiteral("tarn_number_mark|MORVIX|"); // series|serial
        QTest::newRow("empty table, day layout, quick order") << "WXGL001" << "WX" << "1" << "3" << QStringList() << "WX-20240315-001";
        QTest::newRow("staged order flag") << "WXGL001" << "WX" << "0" << "3" << QStringList() << "WX-20240315-001";
        QTest::newRow("day serial continues") << "WXGL001" << "WX" << "1" << "3" << QStringList{M + "WX-20240315-040", M + "WX-20240315-041"}
                                              << "WX-20240315-042";
        QTest::newRow("an earlier day does not count") << "WXGL001" << "WX" << "1" << "3" << QStringList{M + "WX-20240314-077"} << "WX-20240315-001";
        QTest::newRow("serial only") << "WXGL001" << "WX" << "1" << "0" << QStringList{M + "WX-000041"} << "WX-000042";
        // The start of the plain series, "WX-", also begins every dated number. "WX-20240315-001"
        // must be left out of the search, so the highest serial is 3 and the next is 4.
        QTest::newRow("numbers with a date part are another series") << "WXGL001" << "WX" << "1" << "0"
                                                                     << QStringList{M + "WX-000003", M + "WX-20240315-001"} << "WX-000004";
        QTest::newRow("year layout") << "WXGL001" << "WX" << "1" << "1" << QStringList{M + "WX-2024-00009", M + "WX-2023-00120"} << "WX-2024-00010";
        QTest::newRow("new month restarts") << "WXGL001" << "WX" << "1" << "2" << QStringList{M + "WX-202402-0007", M + "WX-202402-0008"}
                                            << "WX-202403-0001";
        QTest::newRow("another shop's numbers do not count") << "WXGL001" << "WX" << "1" << "3"
                                                             << QStringList{"WXGL001|OTHER|WX-20240315-005"} << "WX-20240315-001";
        // Live and archived heads count together: 3 is live, 7 is archived, so the next serial is
        // 8.
        QTest::newRow("archived numbers count") << "WXGL001" << "WX" << "1" << "3" << QStringList{M + "WX-20240315-003", A + "WX-20240315-007"}
                                                << "WX-20240315-008";
        QTest::newRow("all numbers archived") << "WXGL001" << "WX" << "1" << "2" << QStringList{A + "WX-202403-0012"} << "WX-202403-0013";
        QTest::newRow("day serial outgrows its width") << "WXGL001" << "WX" << "1" << "3" << QStringList{M + "WX-20240315-999"} << "WX-20240315-1000";
        QTest::newRow("day serial outgrows its width, marked") << "WXGL001" << "WX" << "1" << "3"
                                                               << QStringList{M + "WX-20240315-999", K + "WX-20240315-|999"}
                                                               << "WX-20240315-1000";
        // Compared as text, "…-999" sorts above "…-1009" because 9 is greater than 1. The mark
        // holds 1009 as a number, and that leads to 1010.
        QTest::newRow("numeric order past the width") << "WXGL001" << "WX" << "1" << "3"
                                                      << QStringList{M + "WX-20240315-999", M + "WX-20240315-1000",
                                                                     M + "WX-20240315-1009", K + "WX-20240315-|1009"}
                                                      << "WX-20240315-1010";
        // The serial continues from the larger of the mark and the highest head found: mark 7
        // against head 4 gives 8. The next row turns it round: head 12 against mark 7 gives 13.
        QTest::newRow("mark above every head (the last ones voided)") << "WXGL001" << "WX" << "1" << "3"
                                                                      << QStringList{M + "WX-20240315-004", K + "WX-20240315-|7"}
                                                                      << "WX-20240315-008";
        QTest::newRow("heads above the mark (restored)") << "WXGL001" << "WX" << "1" << "3"
                                                         << QStringList{M + "WX-20240315-012", K + "WX-20240315-|7"}
                                                         << "WX-20240315-013";
        QTest::newRow("another shop's mark does not count") << "WXGL001" << "WX" << "1" << "3"
                                                            << QStringList{"tarn_number_mark|OTHER|WX-20240315-|50"} << "WX-20240315-001";
        QTest::newRow("wider number archived, marked") << "WXGL001" << "WX" << "1" << "3"
                                                       << QStringList{M + "WX-20240315-999", A + "WX-20240315-1000", K + "WX-20240315-|1000"}
                                                       << "WX-20240315-1001";
        QTest::newRow("plain serial past its width") << "WXGL001" << "WX" << "1" << "0"
                                                     << QStringList{M + "WX-999999", M + "WX-1000000", K + "WX-|1000000"} << "WX-1000001";
        QTest::newRow("year serial past its width") << "WXGL001" << "WX" << "1" << "1"
                                                    << QStringList{M + "WX-2024-99999", M + "WX-2024-100000", K + "WX-2024-|100000"}
                                                    << "WX-2024-100001";
        QTest::newRow("month serial past its width") << "WXGL001" << "WX" << "1" << "2"
                                                     << QStringList{M + "WX-202403-9999", M + "WX-202403-10000", K + "WX-202403-|10000"}
                                                     << "WX-202403-10001";
        // With no mark, the highest number in text order is 999, so 1000 is computed and found to
        // exist already. The empty expected value asks for a refusal instead of a search for the
        // next free number.
        QTest::newRow("a wider number no mark knows is taken") << "WXGL001" << "WX" << "1" << "3"
                                                               << QStringList{M + "WX-20240315-999", M + "WX-20240315-1000"} << "";
        QTest::newRow("sales order on an empty table") << "XSGL001" << "XS" << "0" << "3" << QStringList() << "XS-20240315-001";
        QTest::newRow("plain sales serial") << "XSGL001" << "XS" << "0" << "0" << QStringList{"XSGL001|MORVIX|XS-000041"} << "XS-000042";
        QTest::newRow("archived sales numbers count") << "XSGL001" << "TH" << "0" << "3" << QStringList{"XSGL006|MORVIX|TH-20240315-004"}
                                                      << "TH-20240315-005";
        // RK and RT numbers are stored in the same head table, so the prefix has to separate their
        // series: RT serial 9 does not move RK on from 1.
        QTest::newRow("another prefix of the table does not count") << "JHGL001" << "RK" << "0" << "1"
                                                                    << QStringList{"JHGL001|MORVIX|RT-2024-00009"} << "RK-2024-00001";
        QTest::newRow("archived purchase numbers count") << "JHGL001" << "RD" << "0" << "2" << QStringList{"JHGL004|MORVIX|RD-202403-0002"}
                                                         << "RD-202403-0003";
        QTest::newRow("stocktake") << "KCGL004" << "PD" << "0" << "3" << QStringList{"KCGL004|MORVIX|PD-20240315-001"} << "PD-20240315-002";
        QTest::newRow("beauty consumption") << "XCMR010" << "MR" << "0" << "3" << QStringList() << "MR-20240315-001";
    }
    void reserve()
    {
        QFETCH(QString, table);
        QFETCH(QString, prefix);
        QFETCH(QString, flag);
        QFETCH(QString, mode);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QStringList tables{table};
        for (const QString &e : existing)
            tables << e.section(QLatin1Char('|'), 0, 0);
        // A table missing from the schema is reported by name here, before the transaction opens
        // and before an insert would fail less clearly.
        for (const QString &t : tables)
            QVERIFY2(tableExists(t), qPrintable(t + QStringLiteral(" is missing from the schema")));
        Transaction tx; // never committed: each case starts from empty tables
        // The archive rows are given their id explicitly, unlike the live ones. The counter is
        // raised before use, so the ids run 100001, 100002 and so on without a repeat inside a
        // case.
        qint64 archiveId = 100000;
        for (const QString &e : existing) {
            const QStringList p = e.split(QLatin1Char('|'));
            // A mark row has other columns than a head row and carries its serial as a number, so
            // it is inserted here and skips the head inserts below.
            if (p[0] == QStringLiteral("tarn_number_mark")) {
                Sql::exec("INSERT INTO tarn_number_mark (SOFT_ZFDMC, series, serial) VALUES (?, ?, ?)", {p[1], p[2], p[3].toLongLong()});
                continue;
            }
            // An archive table used by a new data row must be named here too, or its row would go
            // through the insert that gives no id.
            const bool archive = p[0] == QStringLiteral("WXGL021") || p[0] == QStringLiteral("XSGL006") || p[0] == QStringLiteral("JHGL004");
            if (archive)
                Sql::exec(QStringLiteral("INSERT INTO %1 (id, ywdh, SOFT_ZFDMC) VALUES (?, ?, ?)").arg(p[0]), {++archiveId, p[2], p[1]});
            else
                Sql::exec(QStringLiteral("INSERT INTO %1 (ywdh, SOFT_ZFDMC) VALUES (?, ?)").arg(p[0]), {p[2], p[1]});
        }
        const int before = headCount(table);
        const auto number = DocumentNumbers::reserve(request(tableFromName(table), prefix, flag, mode, QDate(2024, 3, 15)));
        // A taken number is an ordinary answer: no exception, an empty optional, and no head row
        // added.
        if (expected.isEmpty()) {
            QVERIFY(!number);
            QCOMPARE(headCount(table), before);
            return;
        }
        QCOMPARE(number.value_or(QString()), expected);
        QCOMPARE(headCount(table), before + 1);
        SqlQuery q;
        // The row is looked up by number alone, without the shop, so the last check also shows
        // that no second head carries this number. `ywrq` must hold the business date 2024-03-16
        // although the number itself says 20240315.
        q.run(QStringLiteral("SELECT wx_bs, rk_bs, ywrq, SOFT_ZFDMC, sys_Code, sys_Name FROM %1 WHERE ywdh = ?").arg(table), {expected});
        QVERIFY(q.next());
        QCOMPARE(q.text(0), flag);
        QCOMPARE(q.text(1), QStringLiteral("0"));
        QCOMPARE(q.text(2), QStringLiteral("2024-03-16"));
        QCOMPARE(q.text(3), QStringLiteral("MORVIX"));
        QCOMPARE(q.text(4), QStringLiteral("u01"));
        QCOMPARE(q.text(5), QStringLiteral("张三"));
        QVERIFY(!q.next());
    }

    // A void deletes the head, and its number stays spent: the next
    // reservation counts from the highest ever reserved in the series, also
    // across the serial's width (…-999, …-1000, …-1001).
    void voidedNumberNeverComesBack_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("repair order") << "WXGL001" << "WX";
        QTest::newRow("sales return") << "XSGL001" << "TH";
        QTest::newRow("goods receipt") << "JHGL001" << "RK";
        QTest::newRow("stocktake") << "KCGL004" << "PD";
        QTest::newRow("beauty consumption") << "XCMR010" << "MR";
    }
    void voidedNumberNeverComesBack()
    {
        QFETCH(QString, table);
        QFETCH(QString, prefix);
        Transaction tx; // never committed
        // The same request is used again and again, so a different result can come only from what
        // the database holds by then.
        const auto req = request(tableFromName(table), prefix, QStringLiteral("0"), QStringLiteral("3"), QDate(2024, 3, 15));
        const QString s = prefix + QStringLiteral("-20240315-");
        QCOMPARE(DocumentNumbers::reserve(req).value_or(QString()), s + QStringLiteral("001"));
        QCOMPARE(DocumentNumbers::reserve(req).value_or(QString()), s + QStringLiteral("002"));
        // With 002 deleted the highest head left is 001, and counting heads alone would hand out
        // 002 a second time. The mark still stands at 2, so the next number is 003.
        Sql::exec(QStringLiteral("DELETE FROM %1 WHERE ywdh = ?").arg(table), {s + QStringLiteral("002")});
        QCOMPARE(DocumentNumbers::reserve(req).value_or(QString()), s + QStringLiteral("003"));
        // Now no head of the series is left, and the mark alone must lead to 004.
        Sql::exec(QStringLiteral("DELETE FROM %1 WHERE ywdh LIKE ?").arg(table), {s + QStringLiteral("%")});
        QCOMPARE(DocumentNumbers::reserve(req).value_or(QString()), s + QStringLiteral("004"));
        // Across the width: the day's 999th, 1000th and 1001st number, each
        // voided before the next is reserved.
        Sql::exec("UPDATE tarn_number_mark SET serial = 998 WHERE SOFT_ZFDMC = 'MORVIX' AND series = ?", {s});
        // The mark was set to 998, so the loop starts at 999. Each head is deleted before the next
        // round, and the step from 999 to 1000 and on to 1001 rests on the mark and not on the
        // text order of the heads.
        for (const char *serial : {"999", "1000", "1001"}) {
            const QString expected = s + QLatin1String(serial);
            QCOMPARE(DocumentNumbers::reserve(req).value_or(QString()), expected);
            QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ywdh = ?").arg(table), {expected}).toInt(), 1);
            Sql::exec(QStringLiteral("DELETE FROM %1 WHERE ywdh = ?").arg(table), {expected});
        }
        // Deleting heads must leave the mark where the last reservation put it.
        QCOMPARE(Sql::scalar("SELECT serial FROM tarn_number_mark WHERE SOFT_ZFDMC = 'MORVIX' AND series = ?", {s}).toLongLong(),
                 qint64(1001));
        // Another shop and another day keep their own marks.
        auto other = req;
        // Only the shop changes in this copy, so an answer of 001 shows that the shop is part of
        // the mark's key. The new login day below changes the series text instead.
        other.shop = QStringLiteral("OTHER");
        QCOMPARE(DocumentNumbers::reserve(other).value_or(QString()), s + QStringLiteral("001"));
        auto nextDay = request(tableFromName(table), prefix, QStringLiteral("0"), QStringLiteral("3"), QDate(2024, 3, 16));
        QCOMPARE(DocumentNumbers::reserve(nextDay).value_or(QString()), prefix + QStringLiteral("-20240316-001"));
    }

    // The routine the screens call: the date part is the login day even
    // after midnight, the head's date is the day of the call; a taken number
    // is told to the user and leaves the caller's number alone.
    void reserveForTheLoggedInUser()
    {
        Transaction tx; // never committed
        // `ReserveDocumentNumber` is given neither shop, operator nor mode; they come from these
        // globals, which therefore have to be set before the first call.
        LoginContext().ShopCode = QStringLiteral("MORVIX");
        LoginContext().OperatorCode = QStringLiteral("u07");
        LoginContext().OperatorName = QStringLiteral("李四");
        LoginContext().MessageCaption = QStringLiteral("Orvane软件");
        SystemParameters().djbhsz = QStringLiteral("3");
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(23, 50)));
        // The order matters: the run date is taken while the clock stands at 23:50 on the 15th,
        // and only then does the clock move to 00:10 on the 16th. The number must keep 20240315
        // while `ywrq` becomes 2024-03-16.
        TakeRunDate();
        Clock::setFixed(QDateTime(QDate(2024, 3, 16), QTime(0, 10)));
        MessageSpy messages;

        QString number;
        QVERIFY(ReserveDocumentNumber(HeadTable::WXGL001, QStringLiteral("WX"), QStringLiteral("1"), number));
        QCOMPARE(number, QStringLiteral("WX-20240315-001"));
        SqlQuery q;
        q.run("SELECT wx_bs, rk_bs, ywrq, SOFT_ZFDMC, sys_Code, sys_Name FROM WXGL001 WHERE ywdh = ?", {number});
        QVERIFY(q.next());
        // The two flags are joined into one text: "10" means `wx_bs` is 1, as passed in, and
        // `rk_bs` is 0.
        QCOMPARE(q.text(0) + q.text(1), QStringLiteral("10"));
        QCOMPARE(q.text(2), QStringLiteral("2024-03-16"));
        QCOMPARE(q.text(3) + q.text(4) + q.text(5), QStringLiteral("MORVIXu07李四"));
        // Another flag does not begin another series: both kinds of order draw on the same
        // serials, so this one is 002.
        QVERIFY(ReserveDocumentNumber(HeadTable::WXGL001, QStringLiteral("WX"), QStringLiteral("0"), number));
        QCOMPARE(number, QStringLiteral("WX-20240315-002"));
        QCOMPARE(messages.shown.size(), 0);

        // A wider number that no mark knows of (written before the marks
        // were kept) stays below in byte order: the number computed is taken.
        Sql::exec("INSERT INTO WXGL001 (ywdh, SOFT_ZFDMC) VALUES ('WX-20240315-999', 'MORVIX')");
        // The mark stands at 2 and the highest head in text order is 999, so the number computed
        // is 1000, which this row already holds.
        Sql::exec("INSERT INTO WXGL001 (ywdh, SOFT_ZFDMC) VALUES ('WX-20240315-1000', 'MORVIX')");
        const int before = headCount(QStringLiteral("WXGL001"));
        number = QStringLiteral("WX-20240315-002");
        QVERIFY(!ReserveDocumentNumber(HeadTable::WXGL001, QStringLiteral("WX"), QStringLiteral("1"), number));
        // The caller's variable must be left untouched on refusal, so a screen keeps the number it
        // had before.
        QCOMPARE(number, QStringLiteral("WX-20240315-002"));
        QCOMPARE(headCount(QStringLiteral("WXGL001")), before);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.lastText(), QStringLiteral("业务单号己被占用,请再点击一次进入页面!"));
        QCOMPARE(messages.shown.last().icon, Seams::MessageIcon::Information);
        QVERIFY(!messages.shown.last().yesNo);
    }

    // A taken number writes nothing and leaves an enclosing action's
    // transaction able to commit what it did before.
    void takenNumberKeepsTheEnclosingAction()
    {
        // This case has to commit to prove its point, so no rollback tidies up after it. It
        // empties both tables before it starts and again at the end.
        Sql::exec("DELETE FROM WXGL001");
        Sql::exec("DELETE FROM SJWH005");
        // A wider number that no mark knows of (written before the marks
        // were kept) stays below in byte order: the number computed is taken.
        Sql::exec("INSERT INTO WXGL001 (ywdh, SOFT_ZFDMC) VALUES ('WX-20240315-999', 'MORVIX')");
        Sql::exec("INSERT INTO WXGL001 (ywdh, SOFT_ZFDMC) VALUES ('WX-20240315-1000', 'MORVIX')");
        {
            Transaction tx;
            Sql::exec("INSERT INTO SJWH005 (ms) VALUES (?)", {QStringLiteral("before the reservation")});
            // On PostgreSQL a failed statement makes the whole transaction unusable until it is
            // rolled back, at least to a savepoint. A reservation that let this reach the
            // enclosing transaction would cost the caller the `SJWH005` row written just before.
            QVERIFY(!DocumentNumbers::reserve(request(HeadTable::WXGL001, QStringLiteral("WX"), QStringLiteral("1"), QStringLiteral("3"),
                                                      QDate(2024, 3, 15))));
            tx.commit();
        }
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), 1);
        QCOMPARE(headCount(QStringLiteral("WXGL001")), 2);
        // Heads 999 and 1000 left behind would disturb the day layout row of
        // `concurrentReservations`, which uses the same shop, prefix and day and expects to begin
        // at 001.
        Sql::exec("DELETE FROM WXGL001");
        Sql::exec("DELETE FROM SJWH005");
    }

    // Mistakes of the caller fail loudly and write nothing.
    void refusedRequests_data()
    {
        // XS is a valid prefix, but of `XSGL001`, so the pair of table and prefix is what gets
        // refused. The comparison respects case, and a missing login day is refused for the year
        // layout as well as for the day layout.
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("prefix of another table") << "XS" << "3" << true;
        QTest::newRow("lower-case prefix") << "wx" << "3" << true;
        QTest::newRow("no login day") << "WX" << "3" << false;
        QTest::newRow("no login day, year layout") << "WX" << "1" << false;
    }
    void refusedRequests()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, mode);
        QFETCH(bool, loggedIn);
        auto r = request(HeadTable::WXGL001, prefix, QStringLiteral("1"), mode, loggedIn ? QDate(2024, 3, 15) : QDate());
        const int before = headCount(QStringLiteral("WXGL001"));
        // It becomes true only for a `DbError` with a text. An empty optional, the answer for a
        // taken number, leaves it false, so a caller's mistake cannot pass as a number in use.
        bool refused = false;
        try {
            DocumentNumbers::reserve(r);
        } catch (const DbError &e) {
            refused = !e.text().isEmpty();
        }
        QVERIFY(refused);
        QCOMPARE(headCount(QStringLiteral("WXGL001")), before);
    }

    // Several workstations reserving at the same moment, each on its own
    // connection: every reservation gets a number, no number twice, and the
    // serials run without a gap. Repeated over several rounds and layouts.
    void concurrentReservations_data()
    {
        // The rows commit into the same database, so each needs a series of its own to start from
        // serial 1. The plain serial comes last, when the table already holds the dated heads of
        // the three rows before it.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QDate>("loginDay");
        QTest::addColumn<QString>("firstNumber");
        QTest::newRow("day layout") << "3" << QDate(2024, 3, 15) << "WX-20240315-001";
        QTest::newRow("next day") << "3" << QDate(2024, 3, 16) << "WX-20240316-001";
        QTest::newRow("month layout") << "2" << QDate(2024, 3, 16) << "WX-202403-0001";
        QTest::newRow("plain serial") << "0" << QDate(2024, 3, 16) << "WX-000001";
    }
    void concurrentReservations()
    {
        QFETCH(QString, mode);
        QFETCH(QDate, loginDay);
        QFETCH(QString, firstNumber);
        // Eight threads with fifteen reservations each make 120 numbers, which must be exactly the
        // serials 1 to 120.
        constexpr int kThreads = 8;
        constexpr int kEach = 15;
        const Locator loc = *Locator::parse(m_shared->locator());
        const auto req = request(HeadTable::WXGL001, QStringLiteral("WX"), QStringLiteral("1"), mode, loginDay);
        // Qt keeps connection names for the whole process. The data tag and the thread number
        // together make them distinct, for example "workstation_day_layout_0".
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        // Both vectors get their full size before a thread starts, and each thread writes only to
        // its own element, so they need no lock. The main thread reads them after the joins.
        std::vector<QStringList> got(kThreads);
        std::vector<QString> errors(kThreads);
        // Opening a connection takes varying time. The latch holds the threads until all are
        // connected, so their first reservations truly compete.
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is captured by value because the loop goes on changing it. The
            // rest is captured by reference, which holds because the threads are joined before
            // this function leaves.
            threads.emplace_back([&, t] {
                const QString name = QStringLiteral("workstation_%1_%2").arg(tag).arg(t);
                try {
                    {
                        // The handle lives in an inner block so that it is gone before
                        // `removeDatabase`; Qt warns when a connection is removed while a handle
                        // to it still exists.
                        QSqlDatabase db = Db::openRaw(name, loc);
                        start.arrive_and_wait();
                        for (int i = 0; i < kEach; ++i) {
                            // The call names the thread's own connection, as a Qt connection may
                            // be used only in the thread that made it. A taken number is stored as
                            // an empty text and reported after the joins.
                            const auto n = DocumentNumbers::reserve(req, name);
                            got[t] << n.value_or(QString());
                        }
                        db.close();
                    }
                } catch (const DbError &e) {
                    // The failure is kept as text and checked in the main thread: a `QVERIFY` here
                    // would return only from the lambda and not from the test.
                    errors[t] = e.text();
                }
                QSqlDatabase::removeDatabase(name);
            });
        }
        // The joins come before every check, because a failed check returns at once and destroying
        // a thread that is still joinable ends the program.
        for (auto &th : threads)
            th.join();

        QSet<QString> all;
        for (int t = 0; t < kThreads; ++t) {
            QVERIFY2(errors[t].isEmpty(), qPrintable(errors[t]));
            QCOMPARE(got[t].size(), kEach);
            for (const QString &n : got[t]) {
                QVERIFY2(!n.isEmpty(), "a reservation found its number taken");
                QVERIFY2(!all.contains(n), qPrintable(QStringLiteral("number given twice: ") + n));
                all.insert(n);
            }
        }
        const auto layout = DocumentNumbers::layoutFor(mode, req.startYear, req.startMonth, req.startDate);
        // The set holds no duplicates and 120 numbers went in, so finding each serial from 1 to
        // 120 proves there is neither a gap nor a stray number.
        for (int serial = 1; serial <= kThreads * kEach; ++serial)
            QVERIFY(all.contains(DocumentNumbers::format(QStringLiteral("WX"), layout, serial)));
        // The loop above builds its numbers with the formatter under test; this literal would
        // reveal a mistake that both sides share.
        QVERIFY(all.contains(firstNumber));
        // The table holds exactly these heads of the series.
        const QString series = DocumentNumbers::seriesStart(QStringLiteral("WX"), layout) + QStringLiteral("%");
        // In the plain layout the pattern is "WX-%", which also matches the dated heads of the
        // earlier rows. The second condition drops every number with another dash, such as
        // "WX-202403-0001", and leaves the plain ones.
        QCOMPARE(Sql::scalar(mode == QStringLiteral("0")
                                 ? "SELECT COUNT(*) FROM WXGL001 WHERE SOFT_ZFDMC = 'MORVIX' AND ywdh LIKE ? AND ywdh NOT LIKE 'WX-%-%'"
                                 : "SELECT COUNT(*) FROM WXGL001 WHERE SOFT_ZFDMC = 'MORVIX' AND ywdh LIKE ?",
                             {series})
                     .toInt(),
                 kThreads * kEach);
    }
};

// The class with `Q_OBJECT` is defined in this source file and not in a header, so the moc output
// has to be included here, after the class.
QTEST_MAIN(TestDocumentNumbers)
#include "tst_document_numbers.moc"

// The backup format: backup then restore gives the same rows in every table
// on either engine, bad files are refused without touching the target, a
// backup is one snapshot in one complete file, and the main program's backup
// operations follow the file name rule.
#include "DumpDatabase.h"
#include "TestSupport.h"

#include "backup/BackupFile.h"
#include "backup/FileDigest.h"
#include "backup/SchemaScript.h"
#include "shell/admin/BackupOps.h"
#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/Locator.h"
#include "core/data/Dialect.h"
#include "core/data/Migrations.h"
#include "core/data/Settings.h"
#include "core/data/TData.h"
#include "core/data/Transaction.h"
#include "shell/LoginOps.h"
#include "shell/admin/AccountSetOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace TestSupport;
using BackupFormat::BackupError;

Q_DECLARE_METATYPE(BackupError::Kind)

namespace {

QString uid()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(10);
}

// A new database's locator on "sqlite" or "pg"; on a SQLite run only SQLite exists.
QString locatorOn(const QString &engine, const QString &hint)
{
    if (engine == QStringLiteral("pg"))
        return newDatabaseLocator(hint);
    return QStringLiteral("sqlite:Data/") + hint + QLatin1Char('_') + uid() + QStringLiteral(".db");
}

// Creates a database with the program's schema (fixture tables included).
void createWithSchema(const QString &locator)
{
    Db::createDatabase(*Locator::parse(locator));
    const QString name = QStringLiteral("schema_") + uid();
    {
        QSqlDatabase db = Db::openRaw(name, *Locator::parse(locator));
        Migrations::apply(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QVariant dec(const char *text)
{
    return Decimal::parse(QString::fromUtf8(text))->toVariant();
}

// Rows on Conn that a backup has to keep exactly: Chinese text, quotes,
// NULL, decimals to the fourth place, binary data with a zero byte, and a
// deleted last row so the key counter is ahead of the highest key.
// Returns the key the next BFX002 row must get.
qint64 fillFixture()
{
    addUser({"张三", "pw-1", "*qx1@,*qx8@"});
    addUser({"O'Brien", "a'b\"c", ""});
    Sql::exec("INSERT INTO FZ001 (ztm, sjk, ljc, sj) VALUES (?, ?, ?, ?)",
              {QString("分店 '一'"), "TARNDB1", "sqlite:Data/TARNDB1.db", "2024-03-01 14:05:09"});
    const QVariant nullBlob(QMetaType::fromType<QByteArray>());
    const QVariant nullText(QMetaType::fromType<QString>());
    Sql::exec("INSERT INTO BFX002 (ywdh, bz, sl, dj, tp) VALUES (?, ?, ?, ?, ?)",
              {"XS-001", nullText, dec("3"), dec("12.3456"), QByteArray("\x00\x01\xff", 3)});
    Sql::exec("INSERT INTO BFX002 (ywdh, bz, sl, dj, tp) VALUES (?, ?, ?, ?, ?)",
              {"xs-002", QString("备注 'quote' \"dq\""), dec("0.5"), dec("-0.0001"), nullBlob});
    Sql::exec("INSERT INTO BFX002 (ywdh, bz, sl, dj, tp) VALUES (?, ?, ?, ?, ?)",
              {"big", "", dec("1"), dec("12345678901.2345"), QByteArray(3000, 'z')});
    const qint64 last = Sql::insertReturningId("INSERT INTO BFX002 (ywdh, sl, dj) VALUES ('gone', 1, 1) RETURNING id");
    Sql::exec("DELETE FROM BFX001 WHERE bfx002_id = ?", {last});
    Sql::exec("DELETE FROM BFX002 WHERE id = ?", {last});
    return last + 1;
}

QList<int> appliedVersions(const QString &locator)
{
    QList<int> out;
    const QString name = QStringLiteral("versions_") + uid();
    {
        QSqlDatabase db = Db::openRaw(name, *Locator::parse(locator));
        SqlQuery q(db);
        q.run("SELECT version FROM schema_version ORDER BY version");
        while (q.next())
            out << int(q.integer(0));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

BackupError::Kind kindOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const BackupError &e) {
        return e.kind();
    }
    qFatal("expected a BackupError");
}

// Changes a backup file as someone with a SQLite tool would.
void editFile(const QString &path, const QString &sql, const QVariantList &values = {})
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "edit");
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open the backup file to change it");
        SqlQuery(db).run(sql, values);
        db.close();
    }
    QSqlDatabase::removeDatabase("edit");
}

// `rows` rows of 400 bytes in the system log, in one statement.
void fillSystemLog(int rows)
{
    if (onPostgres())
        Sql::exec("INSERT INTO SJWH005 (ms) SELECT repeat('x', 400) FROM generate_series(1, ?)", {rows});
    else
        Sql::exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                  "INSERT INTO SJWH005 (ms) SELECT printf('%.400c', 'x') FROM n",
                  {rows});
}

// An existing target database with a row of its own, dropped with `fdb`:
// on this run's engine, or on `engine` ("sqlite" or "pg") when given.
QString targetWithOwnRow(FreshDatabase &fdb, const QString &hint, const QString &engine = {})
{
    const QString tgt = engine.isEmpty() ? newDatabaseLocator(hint) : locatorOn(engine, hint);
    fdb.alsoDrop(tgt);
    createWithSchema(tgt);
    Db::open(Db::kConn, tgt);
    addUser({"留下", "pw", ""});
    Db::open(Db::kConn, fdb.locator());
    return tgt;
}

// A SQLite database with the program's schema, dropped with `fdb`; the
// default connection is left on it.
QString sqliteSource(FreshDatabase &fdb, const QString &hint)
{
    const QString src = locatorOn("sqlite", hint);
    fdb.alsoDrop(src);
    createWithSchema(src);
    Db::open(Db::kConn, src);
    return src;
}

// The same with the fixture rows.
QString fixtureSqliteSource(FreshDatabase &fdb, const QString &hint)
{
    const QString src = sqliteSource(fdb, hint);
    fillFixture();
    return src;
}

QString backupFolder()
{
    return BackupOps::defaultFolder();
}

// The page count in a SQLite file's header.
int pageCount(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray h = f.read(32);
    return h.size() < 32 ? -1 : int((quint8(h[28]) << 24) | (quint8(h[29]) << 16) | (quint8(h[30]) << 8) | quint8(h[31]));
}

// Changes one byte of the fixture row's text "'quote'" (found once in the
// file) as a damaged disk would.
bool changeOneRowByte(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray all = f.readAll();
    const qsizetype at = all.indexOf("'quote'");
    if (at <= 0 || all.indexOf("'quote'", at + 1) >= 0)
        return false;
    all[at + 1] = 'Q';
    return f.seek(0) && f.write(all) == all.size();
}

// Flips every bit of the byte at `at` (from the end when negative).
void flipByte(const QString &path, qint64 at)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        qFatal("cannot open the file to change it");
    const qint64 pos = at < 0 ? f.size() + at : at;
    f.seek(pos);
    char c = 0;
    f.getChar(&c);
    f.seek(pos);
    f.putChar(char(~c));
}

// Seals a backup file changed with a SQLite tool again: the database cut
// back to its pages and a new trailer with the digest of its new bytes, as
// someone who knows the format could. The digest then proves the file
// whole, not its content sound.
void resealFile(const QString &path)
{
    qint64 bytes = 0;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot open the backup file to seal it");
        const QByteArray h = f.read(100);
        const quint32 pageSize = (quint32(quint8(h[16])) << 8) | quint32(quint8(h[17]));
        bytes = qint64(pageSize == 1 ? 65536 : pageSize) * pageCount(path);
    }
    if (bytes <= 0 || !QFile::resize(path, bytes))
        qFatal("cannot cut the backup file back to its pages");
    BackupFormat::detail::sealFile(path);
}

// The awkward texts a COPY stream must carry exactly: tabs, line ends,
// backslashes, what looks like COPY's own marks, empty text (beside NULL).
const QStringList kAwkwardTexts{"tab\there", "line\nend", "cr\rlf", "back\\slash", "\\N", "\\.", "", "末尾\\", "a\\tb\t\\n"};

// Changes the first row of `table` in a server backup (its COPY text in the
// file's first part of the table) with `change`, which gets the row's fields
// and the table's columns, and seals the file again.
void changeFirstServerRow(const QString &path, const QString &table,
                          const std::function<QByteArray(QList<QByteArray> fields, const QStringList &columns)> &change)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "edit");
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open the backup file to change it");
        SqlQuery q(db);
        q.run("SELECT columns FROM tarn_backup_tables WHERE name = ?", {table});
        if (!q.next())
            qFatal("the backup has no table %s", qPrintable(table));
        const QStringList columns = q.text(0).split('\t');
        q.run("SELECT piece, part, data FROM tarn_backup_rows WHERE name = ? ORDER BY piece, part LIMIT 1", {table});
        if (!q.next())
            qFatal("the backup has no rows of %s", qPrintable(table));
        const qint64 piece = q.integer(0), part = q.integer(1);
        QByteArray data = q.value(2).toByteArray();
        const qsizetype end = data.indexOf('\n');
        data.replace(0, end, change(data.left(end).split('\t'), columns));
        SqlQuery(db).run("UPDATE tarn_backup_rows SET data = ? WHERE piece = ? AND part = ?", {data, piece, part});
        db.close();
    }
    QSqlDatabase::removeDatabase("edit");
    resealFile(path);
}

// A backup written by the program before the checksum became the digest of
// the file's bytes (format 1: fixture rows in BFX002 and SJWH005), copied
// to `path`.
void writeFormat1Backup(const QString &path)
{
    QFile in(QFINDTESTDATA("fixtures/backup_format1.qz"));
    if (!in.open(QIODevice::ReadOnly))
        qFatal("fixtures/backup_format1.qz is missing");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(qUncompress(in.readAll())) <= 0)
        qFatal("cannot write the format 1 backup");
}

} // namespace

class TestBackupFormat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    void init() { QDir(backupFolder()).removeRecursively(); }
    void cleanup() { Clock::clearFixed(); }

    // The backup format rebuilds the schema from its own copy of the schema
    // files: it must split and expand them exactly as the program does.
    void schemaStatementsMatchTheProgram()
    {
        const QList<Migrations::Migration> all = Migrations::all();
        QVERIFY(all.size() >= 3);
        for (const auto &m : all) {
            QVERIFY2(!m.step, "a migration in code cannot be rebuilt by a restore");
            for (bool sqlite : {true, false}) {
                const Dialect d(sqlite ? Dialect::Kind::Sqlite : Dialect::Kind::Postgres);
                QStringList expected;
                for (const QString &s : Migrations::splitStatements(m.statements.join('\n'), sqlite))
                    expected << d.expandDdl(s);
                QCOMPARE(BackupFormat::SchemaScript::statements(m.version, sqlite), expected);
            }
        }
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        if (qEnvironmentVariable("TARN_TEST_DB", "sqlite").startsWith("postgres")) {
            QTest::newRow("postgresql to postgresql") << "pg" << "pg";
            QTest::newRow("postgresql to sqlite") << "pg" << "sqlite";
            QTest::newRow("sqlite to postgresql") << "sqlite" << "pg";
        } else {
            QTest::newRow("sqlite to sqlite") << "sqlite" << "sqlite";
        }
    }
    void roundTrip()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        FreshDatabase fdb;
        const QString src = locatorOn(source, "bsrc");
        fdb.alsoDrop(src);
        createWithSchema(src);
        Db::open(Db::kConn, src);
        const qint64 nextKey = fillFixture();

        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_2024-03-01 14.05.09");
        QList<QPair<qint64, qint64>> calls;
        BackupOps::backupDatabase(src, "TARNDB", path, [&](qint64 done, qint64 total) { calls << qMakePair(done, total); });
        QVERIFY(!calls.isEmpty());
        QCOMPARE(calls.last().first, calls.last().second);
        // One complete file and nothing else: the temporary name is gone.
        QCOMPARE(folderEntries(backupFolder()), QStringList({"TARNDB_2024-03-01 14.05.09"}));

        // A single self-contained file: rollback-journal mode in the header
        // (bytes 18 and 19), so reading it never needs a -wal file beside it.
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray header = f.read(20);
            QCOMPARE(int(header.at(18)), 1);
            QCOMPARE(int(header.at(19)), 1);
        }
        const BackupFormat::Info info = BackupFormat::inspect(path);
        // A SQLite database is kept as its pages, a server's rows as the
        // server's COPY text.
        QCOMPARE(info.formatVersion, source == "pg" ? BackupFormat::kCopyTextFormatVersion : BackupFormat::kPagesFormatVersion);
        QCOMPARE(info.databaseName, QString("TARNDB"));
        QCOMPARE(info.sourceEngine, QString(source == "pg" ? "postgresql" : "sqlite"));
        QCOMPARE(info.schemaVersions, appliedVersions(src));

        const QString tgt = locatorOn(target, "btgt");
        fdb.alsoDrop(tgt);
        QVERIFY(!Db::databaseExists(*Locator::parse(tgt)));
        BackupFormat::restore(path, BackupOps::databaseRef(tgt));

        const auto before = dumpDatabase(src);
        const auto after = dumpDatabase(tgt);
        QVERIFY2(firstDifference(before, after).isEmpty(), qPrintable(firstDifference(before, after)));
        // A SQLite backup restored onto SQLite is the backup's own database,
        // page for page (not rebuilt row by row); a PostgreSQL backup (which
        // carries no indexes) gets the program's indexes made.
        if (source == "sqlite" && target == "sqlite")
            QCOMPARE(pageCount(BackupOps::databaseRef(tgt).sqlitePath), pageCount(path));
        if (target == "sqlite") {
            Db::open(Db::kConn, tgt);
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'ix_bfx002_ywdh'").toInt(), 1);
            Db::open(Db::kConn, fdb.locator());
        }
        // The seed row and the three fixture rows are there with their
        // computed columns, once each, and copying them fired no trigger.
        QCOMPARE(after.value("bfx002").size(), 4);
        QCOMPARE(after.value("bfx001").size(), 4);
        QVERIFY(after.value("bfx002").join('\n').contains("je=37.0400"));
        QVERIFY(after.value("bfx002").join('\n').contains("jm=XS-002"));
        QVERIFY(after.value("sjwh004").join('\n').contains("O'Brien"));

        // The restored database is complete and carries on: no schema step is
        // missing, keys continue after the source's counter, the trigger works.
        {
            QSqlDatabase raw = Db::openRaw("restored_check", *Locator::parse(tgt));
            QCOMPARE(Migrations::apply(raw), 0);
            raw.close();
        }
        QSqlDatabase::removeDatabase("restored_check");
        Db::open(Db::kConn, tgt);
        const qint64 id = Sql::insertReturningId("INSERT INTO BFX002 (ywdh, sl, dj) VALUES ('after', 2, 3) RETURNING id");
        QCOMPARE(id, nextKey);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM BFX001 WHERE bfx002_id = ?", {id}).toInt(), 1);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT je FROM BFX002 WHERE id = ?", {id})), Decimal(6));
        Db::open(Db::kConn, fdb.locator());
    }

    void refusesBadFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<BackupError::Kind>("expected");
        QTest::newRow("text file") << "text" << BackupError::Kind::NotBackup;
        QTest::newRow("empty file") << "empty" << BackupError::Kind::NotBackup;
        QTest::newRow("program database, not a backup") << "database" << BackupError::Kind::NotBackup;
        QTest::newRow("truncated backup") << "truncated" << BackupError::Kind::Truncated;
        QTest::newRow("newer format") << "newer format" << BackupError::Kind::NewerFormat;
        QTest::newRow("newer schema") << "newer schema" << BackupError::Kind::NewerSchema;
    }
    void refusesBadFiles()
    {
        QFETCH(QString, kind);
        QFETCH(BackupError::Kind, expected);
        FreshDatabase fdb;
        // Enough rows that the backup spans many pages.
        for (int i = 0; i < 300; ++i)
            Sql::exec("INSERT INTO SJWH005 (ms) VALUES (?)", {QString(300, QChar(u'备'))});
        const QString good = BackupOps::backupPath(backupFolder(), "TARNDB_good");
        BackupOps::backupDatabase(fdb.locator(), "TARNDB", good);

        const QString bad = BackupOps::backupPath(backupFolder(), "TARNDB_bad_" + uid());
        if (kind == "text" || kind == "empty") {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == "text")
                f.write("TARNDB backup? no, just text\n");
        } else if (kind == "database") {
            const QString plain = "sqlite:" + bad;
            createWithSchema(plain);
        } else {
            QVERIFY(QFile::copy(good, bad));
            if (kind == "truncated") {
                QFile f(bad);
                QVERIFY(f.resize(f.size() / 2));
            } else {
                const QString key = kind == "newer format" ? "format_version" : "schema_versions";
                const QString value = kind == "newer format" ? QString::number(BackupFormat::kFormatVersion + 1) : "1,2,99999";
                editFile(bad, "UPDATE tarn_backup_meta SET value = ? WHERE key = ?", {value, key});
            }
        }

        // An existing target with rows of its own.
        const QString tgt = targetWithOwnRow(fdb, "keep");
        const auto before = dumpDatabase(tgt);

        if (kind != "newer schema")
            QCOMPARE(kindOf([&] { BackupFormat::inspect(bad); }), expected);
        QCOMPARE(kindOf([&] { BackupFormat::restore(bad, BackupOps::databaseRef(tgt)); }), expected);

        const auto after = dumpDatabase(tgt);
        QVERIFY2(firstDifference(before, after).isEmpty(), qPrintable(firstDifference(before, after)));
        const QStringList leftovers = QDir(dataFolder() + "/Data").entryList({"*.restore-*"}, QDir::Files | QDir::Hidden);
        QCOMPARE(leftovers, QStringList());
    }

    // A SQLite file that a program still has open is not replaced under it.
    // (SQLite targets exist on either run.)
    void sqliteTargetInUseIsRefused()
    {
        FreshDatabase fdb;
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_inuse");
        BackupOps::backupDatabase(fdb.locator(), "TARNDB", path);
        const QString tgt = "sqlite:Data/inuse_" + uid() + ".db";
        fdb.alsoDrop(tgt);
        createWithSchema(tgt);
        Db::open("holder", tgt);
        Sql::exec("INSERT INTO SJWH005 (ms) VALUES ('open elsewhere')", {}, "holder");
        const auto before = dumpDatabase(tgt);

        QCOMPARE(kindOf([&] { BackupFormat::restore(path, BackupOps::databaseRef(tgt)); }), BackupError::Kind::InUse);
        QVERIFY(firstDifference(before, dumpDatabase(tgt)).isEmpty());
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005", {}, "holder").toInt(), 1);
        QCOMPARE(QDir(dataFolder() + "/Data").entryList({"*.restore-*"}, QDir::Files | QDir::Hidden), QStringList());

        Db::close("holder");
        BackupFormat::restore(path, BackupOps::databaseRef(tgt));
        QCOMPARE(dumpDatabase(tgt).value("sjwh005").size(), 0);
    }

    // Rows written while a backup runs belong to the next backup, and the
    // backup still completes.
    void backupIsOneSnapshot()
    {
        FreshDatabase fdb;
        fillSystemLog(30000);
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_snapshot");
        int calls = 0;
        BackupOps::backupDatabase(fdb.locator(), "TARNDB", path, [&](qint64, qint64) {
            if (++calls == 1)
                Sql::exec("INSERT INTO SJWH005 (ms) VALUES ('written during the backup')");
        });
        QVERIFY(calls > 1);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), 30001);

        const QString tgt = newDatabaseLocator("snap");
        fdb.alsoDrop(tgt);
        BackupFormat::restore(path, BackupOps::databaseRef(tgt));
        Db::open(Db::kConn, tgt);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), 30000);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE ms = 'written during the backup'").toInt(), 0);
        Db::open(Db::kConn, fdb.locator());
    }

    // A backup reads every table in one snapshot, however many connections
    // read them at once: rows that another workstation commits while the
    // backup runs appear in no table of the backup, neither in one read
    // before the commit nor in one read after it.
    void backupIsOneSnapshotAcrossTables()
    {
        FreshDatabase fdb;
        fillSystemLog(50000);
        Sql::exec("INSERT INTO BFX002 (ywdh, sl, dj) VALUES ('before', 1, 1)");
        Sql::exec("INSERT INTO WXGL021 (id, ywdh) VALUES (1, 'before')");
        // A table read before SJWH005, SJWH005 itself (read in ranges on
        // several connections on PostgreSQL) and one read after it.
        const QStringList tables{"BFX001", "BFX002", "SJWH005", "WXGL021"};
        QMap<QString, int> before;
        for (const QString &t : tables)
            before[t] = Sql::scalar("SELECT COUNT(*) FROM " + t).toInt();

        Db::open("workstation", fdb.locator());
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_one_snapshot");
        int calls = 0;
        BackupOps::backupDatabase(fdb.locator(), "TARNDB", path, [&](qint64, qint64) {
            ++calls;
            if (calls > 2)
                return;
            Transaction tx("workstation");
            Sql::exec("INSERT INTO BFX002 (ywdh, sl, dj) VALUES ('during', 1, 1)", {}, "workstation");
            Sql::exec("INSERT INTO WXGL021 (id, ywdh) VALUES (?, ?)", {100 + calls, QString("during %1").arg(calls)}, "workstation");
            Sql::exec("INSERT INTO SJWH005 (ms) VALUES ('during')", {}, "workstation");
            tx.commit();
        });
        Db::close("workstation");
        QVERIFY(calls >= 2);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM WXGL021").toInt(), before["WXGL021"] + 2);

        const QString tgt = newDatabaseLocator("onesnap");
        fdb.alsoDrop(tgt);
        BackupFormat::restore(path, BackupOps::databaseRef(tgt));
        Db::open(Db::kConn, tgt);
        for (const QString &t : tables)
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM " + t).toInt(), before[t]);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM BFX002 WHERE ywdh = 'during'").toInt(), 0);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE ms = 'during'").toInt(), 0);
        Db::open(Db::kConn, fdb.locator());
    }

    // A reader on an older snapshot keeps part of a SQLite database's log
    // out of its file: the backup then copies the pages through SQLite and
    // still holds everything committed before it began, and nothing after.
    void backupWithTheLogNotFolded()
    {
        FreshDatabase fdb;
        const QString src = locatorOn("sqlite", "oldreader");
        fdb.alsoDrop(src);
        createWithSchema(src);
        Db::open(Db::kConn, src);
        Sql::exec("INSERT INTO SJWH005 (ms) VALUES ('before the reader')");
        QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "old_reader");
        reader.setDatabaseName(BackupOps::databaseRef(src).sqlitePath);
        QVERIFY(reader.open());
        {
            QSqlQuery r(reader);
            QVERIFY(r.exec("BEGIN"));
            QVERIFY(r.exec("SELECT COUNT(*) FROM SJWH005") && r.next());
            const int seen = r.value(0).toInt();
            for (int i = 0; i < 50; ++i)
                Sql::exec("INSERT INTO SJWH005 (ms) VALUES (?)", {QString("after the reader %1").arg(i)});
            const int committed = Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt();
            QCOMPARE(committed, seen + 50);
            const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_oldreader");
            int calls = 0;
            BackupOps::backupDatabase(src, "TARNDB", path, [&](qint64, qint64) {
                if (++calls == 1)
                    Sql::exec("INSERT INTO SJWH005 (ms) VALUES ('during the backup')");
            });
            r.finish();
            QVERIFY(r.exec("COMMIT"));
            const QString tgt = locatorOn("sqlite", "oldreadertgt");
            fdb.alsoDrop(tgt);
            BackupFormat::restore(path, BackupOps::databaseRef(tgt));
            Db::open(Db::kConn, tgt);
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE ms LIKE 'after the reader%'").toInt(), 50);
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE ms = 'during the backup'").toInt(), 0);
        }
        reader.close();
        reader = QSqlDatabase();
        QSqlDatabase::removeDatabase("old_reader");
        Db::open(Db::kConn, fdb.locator());
    }

    // A restore into PostgreSQL whose rows the server refuses (while they
    // are sent, or when the keys are made after them) leaves an existing
    // target as it was, never creates a missing one, and leaves no half-made
    // database behind.
    void failedPostgresRestoreChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("existing");
        QTest::newRow("text in a number column, existing target") << "text" << true;
        QTest::newRow("text in a number column, new target") << "text" << false;
        QTest::newRow("reference to a missing row, existing target") << "reference" << true;
        QTest::newRow("reference to a missing row, new target") << "reference" << false;
    }
    void failedPostgresRestoreChangesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(bool, existing);
        if (!onPostgres())
            QSKIP("needs the PostgreSQL server of the run");
        FreshDatabase fdb;
        // A SQLite database holding what SQLite accepts and PostgreSQL does
        // not, beside enough rows that several connections load them.
        const QString src = fixtureSqliteSource(fdb, "refused");
        Sql::exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                  "INSERT INTO SJWH005 (ms) SELECT printf('%.200c', 'r') FROM n");
        Sql::exec("PRAGMA foreign_keys = OFF");
        if (fault == "text")
            Sql::exec("INSERT INTO BFX001 (bfx002_id, ms) VALUES ('not a number', 'refused')");
        else
            Sql::exec("INSERT INTO BFX001 (bfx002_id, ms) VALUES (999999, 'refused')");
        Db::open(Db::kConn, fdb.locator());
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_refused");
        BackupOps::backupDatabase(src, "TARNDB", path);

        const QString tgt = newDatabaseLocator("refusedtgt");
        fdb.alsoDrop(tgt);
        const BackupFormat::DatabaseRef ref = BackupOps::databaseRef(tgt);
        QMap<QString, QStringList> before;
        if (existing) {
            createWithSchema(tgt);
            Db::open(Db::kConn, tgt);
            addUser({"留下", "pw", ""});
            Db::open(Db::kConn, fdb.locator());
            before = dumpDatabase(tgt);
        }
        // The databases the restore builds in: every connection of this
        // process carries its own application name, so the databases its
        // sessions are in are told apart from other programs' restores on
        // the same server. A watcher on a connection of its own looks while
        // the restore runs (its loading connection stays in the building
        // database from the schema on).
        const QString app = QStringLiteral("tst_backupfmt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_restoreRun);
        const QByteArray oldApp = qgetenv("PGAPPNAME");
        qputenv("PGAPPNAME", app.toUtf8());
        QStringList built;
        QString watchError;
        std::atomic<bool> restoring = true;
        std::thread watcher([&] {
            const QString name = QStringLiteral("restore_watch");
            try {
                QSqlDatabase db = Db::openRaw(name, *Locator::parse(fdb.locator()));
                while (restoring) {
                    SqlQuery q(db);
                    q.run("SELECT DISTINCT datname FROM pg_stat_activity WHERE application_name = ? AND datname LIKE ?",
                          {app, QStringLiteral(R"(tarn\_restore\_%)")});
                    while (q.next())
                        if (!built.contains(q.text(0)))
                            built << q.text(0);
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                db.close();
            } catch (const DbError &e) {
                watchError = e.text();
            }
            QSqlDatabase::removeDatabase(name);
        });
        const auto kind = kindOf([&] { BackupFormat::restore(path, ref); });
        restoring = false;
        watcher.join();
        if (oldApp.isNull())
            qunsetenv("PGAPPNAME");
        else
            qputenv("PGAPPNAME", oldApp);
        QVERIFY2(watchError.isEmpty(), qPrintable(watchError));
        QCOMPARE(kind, BackupError::Kind::Failed);
        if (existing) {
            const auto after = dumpDatabase(tgt);
            QVERIFY2(firstDifference(before, after).isEmpty(), qPrintable(firstDifference(before, after)));
        } else {
            QVERIFY(!BackupFormat::databaseExists(ref));
        }
        // It built somewhere, and dropped that again.
        QCOMPARE(built.size(), 1);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM pg_database WHERE datname = ?", {built.first()}).toInt(), 0);
    }

    void fileNameRule_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("name");
        QTest::newRow("built-in set") << "TARNDB" << QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9)) << "TARNDB_2024-03-01 14.05.09.bak";
        QTest::newRow("second set, last second of the year") << "TARNDB2" << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))
                                                             << "TARNDB2_2024-12-31 23.59.59.bak";
        QTest::newRow("midnight, 24-hour clock") << "TARNDB" << QDateTime(QDate(2025, 1, 2), QTime(0, 0, 0)) << "TARNDB_2025-01-02 00.00.00.bak";
    }
    void fileNameRule()
    {
        QFETCH(QString, database);
        QFETCH(QDateTime, when);
        QFETCH(QString, name);
        QCOMPARE(BackupOps::backupFileName(database, when), name);
    }

    void backupPathJoin_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::newRow("root folder") << "/" << "/TARNDB_x";
        QTest::newRow("plain folder") << "/srv/BackUp" << "/srv/BackUp/TARNDB_x";
        QTest::newRow("folder with separator") << "/srv/BackUp/" << "/srv/BackUp/TARNDB_x";
    }
    void backupPathJoin()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(BackupOps::backupPath(folder, "TARNDB_x"), path);
    }

    // The exit backup: the current set's database into BackUp under the
    // rule's name; a second backup in the same second is a file of its own.
    void backupCurrentDatabase()
    {
        FreshDatabase fdb;
        LoginContext().CurrentDatabase = "TARNDB";
        LoginContext().CurrentConnectionString = fdb.locator();
        addUser({"张三", "pw-1", ""});
        Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9)));

        QString first, second, error;
        QVERIFY(BackupOps::backupCurrentDatabase(&first, &error));
        QVERIFY(BackupOps::backupCurrentDatabase(&second, &error));
        QCOMPARE(first, BackupOps::backupPath(backupFolder(), "TARNDB_2024-03-01 14.05.09.bak"));
        QCOMPARE(second, BackupOps::backupPath(backupFolder(), "TARNDB_2024-03-01 14.05.09_2.bak"));
        QCOMPARE(folderEntries(backupFolder()), QStringList({"TARNDB_2024-03-01 14.05.09.bak", "TARNDB_2024-03-01 14.05.09_2.bak"}));
        for (const QString &p : {first, second}) {
            QCOMPARE(BackupFormat::inspect(p).databaseName, QString("TARNDB"));
            const QString tgt = newDatabaseLocator("twice");
            fdb.alsoDrop(tgt);
            BackupFormat::restore(p, BackupOps::databaseRef(tgt));
            QVERIFY(dumpDatabase(tgt).value("sjwh004").join('\n').contains("张三"));
        }
    }

    void backupFailureIsReported()
    {
        FreshDatabase fdb;
        LoginContext().CurrentDatabase = "TARNDB";
        // The set's database is gone: no success, no file.
        LoginContext().CurrentConnectionString = onPostgres() ? newDatabaseLocator("missing") : "sqlite:Data/missing.db";
        QString path, error;
        QVERIFY(!BackupOps::backupCurrentDatabase(&path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(path.isEmpty());
        QCOMPARE(folderEntries(backupFolder()), QStringList());

        // A missing folder.
        QVERIFY_THROWS_EXCEPTION(DbError, BackupOps::backupDatabase(fdb.locator(), "TARNDB", dataFolder() + "/no/such/TARNDB_x"));
        QVERIFY(!QFileInfo::exists(dataFolder() + "/no"));
    }

    // A file already under the name is never replaced.
    void existingFileIsNeverReplaced()
    {
        FreshDatabase fdb;
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_taken");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep me");
        }
        QCOMPARE(kindOf([&] { BackupFormat::writeBackup(BackupOps::databaseRef(fdb.locator()), "TARNDB", path); }),
                 BackupError::Kind::Exists);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));
        QCOMPARE(folderEntries(backupFolder()), QStringList({"TARNDB_taken"}));
    }

    // A backup that fails or is killed half-way leaves no file that the
    // backup list shows; what a killed one left is removed by the next
    // backup, while the file of a backup still at work stays.
    void killedBackupLeavesNothingListed()
    {
        FreshDatabase fdb;
        for (int i = 0; i < 200; ++i)
            Sql::exec("INSERT INTO SJWH005 (ms) VALUES (?)", {QString(500, QChar('k'))});
        const QString folder = backupFolder();
        const QString path = BackupOps::backupPath(folder, "TARNDB_killed");
        int calls = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, BackupOps::backupDatabase(fdb.locator(), "TARNDB", path, [&](qint64, qint64) {
            if (++calls == 1)
                throw BackupError(QStringLiteral("stopped by test"));
        }));
        QCOMPARE(folderEntries(folder), QStringList());

        // What a killed process leaves: its temporary file and journal.
        const QString debris = QDir(folder).filePath(".TARNDB_killed.part-0123456789ab");
        for (const QString &f : {debris, debris + "-journal"}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("half a backup");
        }
        // A backup at work elsewhere holds its file under a lock.
        const QString busy = QDir(folder).filePath(".TARNDB_busy.part-ba9876543210");
        const int fd = ::open(QFile::encodeName(busy).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        QCOMPARE(BackupOps::listFolder(folder), QStringList());

        BackupOps::backupDatabase(fdb.locator(), "TARNDB", path);
        QCOMPARE(BackupOps::listFolder(folder), QStringList({"TARNDB_killed"}));
        QVERIFY(!QFileInfo::exists(debris));
        QVERIFY(!QFileInfo::exists(debris + "-journal"));
        QVERIFY(QFileInfo::exists(busy));
        // The backup is its owner's alone.
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
        ::close(fd);
        BackupFormat::removeStaleTemporaryFiles(folder);
        QVERIFY(!QFileInfo::exists(busy));
    }

    // A file whose content changed after it was written (one byte of a row,
    // an added trigger) is refused before anything is replaced.
    void changedBackupIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("one byte of a row") << "byte";
        QTest::newRow("a trigger added") << "trigger";
        QTest::newRow("a row deleted") << "row";
        QTest::newRow("digest removed") << "digest";
    }
    void changedBackupIsRefused()
    {
        QFETCH(QString, change);
        FreshDatabase fdb;
        const QString src = fixtureSqliteSource(fdb, "chg");
        Db::open(Db::kConn, fdb.locator());
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_changed");
        BackupOps::backupDatabase(src, "TARNDB", path);
        BackupFormat::inspect(path); // whole as written

        if (change == "byte") {
            QVERIFY(changeOneRowByte(path));
        } else {
            if (change == "trigger")
                editFile(path, "CREATE TRIGGER tr_evil AFTER INSERT ON SJWH005 BEGIN DELETE FROM SJWH004; END");
            else if (change == "row")
                editFile(path, "DELETE FROM BFX002 WHERE ywdh = 'big'");
            else {
                QFile f(path); // the trailer that carries the digest cut off
                QVERIFY(f.resize(f.size() - 40));
            }
        }

        const QString tgt = newDatabaseLocator("keepchg");
        fdb.alsoDrop(tgt);
        createWithSchema(tgt);
        const auto before = dumpDatabase(tgt);
        QCOMPARE(kindOf([&] { BackupFormat::inspect(path); }), BackupError::Kind::Corrupt);
        QCOMPARE(kindOf([&] { BackupFormat::restore(path, BackupOps::databaseRef(tgt)); }), BackupError::Kind::Corrupt);
        QVERIFY(firstDifference(before, dumpDatabase(tgt)).isEmpty());

        // The restore finds the change while it copies: into a new target,
        // nothing appears under the target's name and no temporary file stays.
        const QString fresh = newDatabaseLocator("newchg");
        fdb.alsoDrop(fresh);
        const BackupFormat::DatabaseRef freshRef = BackupOps::databaseRef(fresh);
        QCOMPARE(kindOf([&] { BackupFormat::restore(path, freshRef); }), BackupError::Kind::Corrupt);
        QVERIFY(!BackupFormat::databaseExists(freshRef));
        QCOMPARE(QDir(dataFolder() + "/Data").entryList({"*.restore-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // Backups written before the file's digest became the checksum still
    // check and restore, on either engine; the format version in the file
    // decides which check applies, and a file marked with the other one is
    // refused.
    void formatOneStillRestores_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("as written") << "";
        QTest::newRow("one byte of a row") << "byte";
        QTest::newRow("marked as the new format") << "marked";
    }
    void formatOneStillRestores()
    {
        QFETCH(QString, change);
        FreshDatabase fdb;
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_format1_" + uid());
        writeFormat1Backup(path);
        if (change == "byte") {
            QVERIFY(changeOneRowByte(path));
        } else if (change == "marked") {
            editFile(path, "UPDATE tarn_backup_meta SET value = ? WHERE key = 'format_version'", {QString::number(BackupFormat::kPagesFormatVersion)});
        }
        const QString tgt = newDatabaseLocator("fmt1");
        fdb.alsoDrop(tgt);
        if (!change.isEmpty()) {
            QCOMPARE(kindOf([&] { BackupFormat::inspect(path); }), BackupError::Kind::Corrupt);
            QCOMPARE(kindOf([&] { BackupFormat::restore(path, BackupOps::databaseRef(tgt)); }), BackupError::Kind::Corrupt);
            QVERIFY(!BackupFormat::databaseExists(BackupOps::databaseRef(tgt)));
            return;
        }
        QCOMPARE(BackupFormat::inspect(path).formatVersion, 1);
        BackupFormat::restore(path, BackupOps::databaseRef(tgt));
        const auto after = dumpDatabase(tgt);
        const QString rows = after.value("bfx002").join('\n');
        QVERIFY2(rows.contains("备注 'quote' \"dq\""), qPrintable(rows));
        QVERIFY(rows.contains("je=37.0400"));
        QCOMPARE(after.value("bfx002").size(), 3);
        QCOMPARE(after.value("bfx001").size(), 3);
        QVERIFY(after.value("sjwh005").join('\n').contains("旧格式的备份"));
        Db::open(Db::kConn, tgt);
        QCOMPARE(Sql::scalar("SELECT tp FROM BFX002 WHERE ywdh = 'XS-001'").toByteArray(), QByteArray("\x00\x01\xff", 3));
        QCOMPARE(Sql::insertReturningId("INSERT INTO BFX002 (ywdh, sl, dj) VALUES ('after', 1, 1) RETURNING id"), qint64(4));
        Db::open(Db::kConn, fdb.locator());
    }

    // Any byte of a backup changed, wherever it is (a page of rows, a free
    // page, the description, the trailer), makes the file refused, and the
    // target stays as it was.
    void changedByteAnywhereIsRefused_data()
    {
        QTest::addColumn<double>("where"); // share of the file; 2 = the trailer's digest, 3 = its mark, 4 = the last database byte
        QTest::newRow("first quarter") << 0.25;
        QTest::newRow("middle") << 0.5;
        QTest::newRow("last quarter") << 0.75;
        QTest::newRow("last byte of the database") << 4.0;
        QTest::newRow("the digest") << 2.0;
        QTest::newRow("the trailer's mark") << 3.0;
    }
    void changedByteAnywhereIsRefused()
    {
        QFETCH(double, where);
        FreshDatabase fdb;
        for (int i = 0; i < 300; ++i)
            Sql::exec("INSERT INTO SJWH005 (ms) VALUES (?)", {QString(300, QChar(u'备'))});
        Sql::exec("DELETE FROM SJWH005 WHERE id % 3 = 0"); // free space inside pages, and free pages
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_flip_" + uid());
        BackupOps::backupDatabase(fdb.locator(), "TARNDB", path);
        BackupFormat::inspect(path);
        const qint64 size = QFileInfo(path).size();
        const qint64 at = where == 2.0 ? -1 : where == 3.0 ? -40 : where == 4.0 ? -41 : qint64(size * where);
        flipByte(path, at);

        const QString tgt = targetWithOwnRow(fdb, "flip");
        const auto before = dumpDatabase(tgt);
        for (const auto &step : std::vector<std::function<void()>>{[&] { BackupFormat::inspect(path); },
                                                                  [&] { BackupFormat::restore(path, BackupOps::databaseRef(tgt)); }}) {
            const BackupError::Kind kind = kindOf(step);
            // A byte of the description can make the file unreadable as a
            // backup at all; anywhere else it reads as changed.
            QVERIFY2(kind == BackupError::Kind::Corrupt || kind == BackupError::Kind::NotBackup, qPrintable(QString::number(int(kind))));
        }
        QVERIFY(firstDifference(before, dumpDatabase(tgt)).isEmpty());
        QCOMPARE(QDir(dataFolder() + "/Data").entryList({"*.restore-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A restore stopped before it is done (its progress report throws)
    // changes nothing: the target keeps its rows and no temporary file stays.
    void stoppedRestoreChangesNothing()
    {
        FreshDatabase fdb;
        // More than one piece of the copy (8 MB).
        fillSystemLog(30000);
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_stop_" + uid());
        BackupOps::backupDatabase(fdb.locator(), "TARNDB", path);
        const QString tgt = targetWithOwnRow(fdb, "stopped");
        const auto before = dumpDatabase(tgt);
        int calls = 0;
        QCOMPARE(kindOf([&] {
                     BackupFormat::restore(path, BackupOps::databaseRef(tgt), [&](qint64 done, qint64 total) {
                         ++calls;
                         // The first report of work done, which on a quick
                         // load may already be the whole of the rows: the
                         // indexes, keys and the swap are still to come.
                         if (done > 0 && done <= total)
                             throw BackupError(QStringLiteral("stopped"));
                     });
                 }),
                 BackupError::Kind::Failed);
        QVERIFY(calls > 0);
        QVERIFY(firstDifference(before, dumpDatabase(tgt)).isEmpty());
        QCOMPARE(QDir(dataFolder() + "/Data").entryList({"*.restore-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A server's rows come back exactly from the COPY text the backup keeps,
    // onto either engine: texts with tabs, line ends, backslashes and what
    // looks like COPY's own marks, empty text beside NULL, and a table large
    // enough to be read in several pieces and kept in several parts. The
    // restored server database has its triggers on and autovacuum on its
    // tables again, and its keys carry on after the backup's counter.
    void serverRowsComeBackExactly_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("onto postgresql") << "pg";
        QTest::newRow("onto sqlite") << "sqlite";
    }
    void serverRowsComeBackExactly()
    {
        QFETCH(QString, target);
        if (!onPostgres())
            QSKIP("needs the PostgreSQL server of the run");
        FreshDatabase fdb;
        const QStringList texts = kAwkwardTexts;
        for (const QString &text : texts)
            Sql::exec("INSERT INTO SJWH005 (ms, yh) VALUES (?, 'copy')", {text});
        Sql::exec("INSERT INTO SJWH005 (ms, yh) VALUES (NULL, 'copy')");
        // 12 MB read in several pieces, ranges of the key: one far key puts
        // nearly all rows into the first piece, which is kept in several parts.
        fillSystemLog(30000);
        const qint64 far = 1000000000;
        Sql::exec("INSERT INTO SJWH005 (id, ms) VALUES (?, 'far')", {far});
        const auto before = dumpDatabase(fdb.locator());

        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_copytext_" + uid());
        BackupOps::backupDatabase(fdb.locator(), "TARNDB", path);
        QCOMPARE(BackupFormat::inspect(path).formatVersion, BackupFormat::kCopyTextFormatVersion);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "look");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            SqlQuery q(db);
            q.run("SELECT COUNT(*), MAX(parts), SUM(rows) FROM (SELECT piece, COUNT(*) AS parts, SUM(rows) AS rows "
                  "FROM tarn_backup_rows WHERE name = 'SJWH005' GROUP BY piece)");
            QVERIFY(q.next());
            QVERIFY2(q.integer(0) > 1, qPrintable(QString::number(q.integer(0))));
            QVERIFY2(q.integer(1) > 1, qPrintable(QString::number(q.integer(1))));
            QCOMPARE(q.integer(2), Sql::scalar("SELECT COUNT(*) FROM SJWH005").toLongLong());
            db.close();
        }
        QSqlDatabase::removeDatabase("look");

        const QString tgt = locatorOn(target, "copytgt");
        fdb.alsoDrop(tgt);
        BackupFormat::restore(path, BackupOps::databaseRef(tgt));
        const auto after = dumpDatabase(tgt);
        QVERIFY2(firstDifference(before, after).isEmpty(), qPrintable(firstDifference(before, after)));

        Db::open(Db::kConn, tgt);
        const auto back = qScopeGuard([&] { Db::open(Db::kConn, fdb.locator()); });
        QStringList read;
        SqlQuery q;
        q.run("SELECT ms FROM SJWH005 WHERE yh = 'copy' ORDER BY id");
        while (q.next())
            read << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        QCOMPARE(read, texts + QStringList{"<null>"});
        if (target == "pg") {
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace AND reloptions IS NOT NULL").toInt(), 0);
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM pg_trigger WHERE NOT tgisinternal AND tgenabled = 'D'").toInt(), 0);
            // The restore leaves the statistics to autovacuum: the loaded
            // table counts as changed until autovacuum has analysed it.
            QVERIFY(Sql::scalar("SELECT COUNT(*) FROM pg_stat_user_tables WHERE relname = 'sjwh005' "
                                "AND (n_mod_since_analyze > 0 OR last_autoanalyze IS NOT NULL OR last_analyze IS NOT NULL)").toInt() == 1);
        }
        QCOMPARE(Sql::insertReturningId("INSERT INTO SJWH005 (ms) VALUES ('after') RETURNING id"), far + 1);
    }

    // A server backup whose rows were changed and which was sealed again
    // with the digest of its new bytes is refused, onto either engine, with
    // the table named (and onto SQLite the row), and the target stays as it
    // was: a tab turned into a space (a row short of a field), a field too
    // many, a text in a number column, bytes that are not hex.
    void changedServerRowsAreRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("fault");
        for (const char *target : {"sqlite", "pg"}) {
            for (const char *fault : {"short row", "long row", "text in a number column", "bytes not in hex"})
                QTest::newRow(qPrintable(QStringLiteral("%1, onto %2").arg(fault, target))) << target << fault;
        }
    }
    void changedServerRowsAreRefused()
    {
        QFETCH(QString, target);
        QFETCH(QString, fault);
        if (!onPostgres())
            QSKIP("needs the PostgreSQL server of the run");
        FreshDatabase fdb;
        fillFixture();
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_hostile_" + uid());
        BackupOps::backupDatabase(fdb.locator(), "TARNDB", path);
        changeFirstServerRow(path, "BFX002", [&](QList<QByteArray> fields, const QStringList &columns) {
            if (fault == "short row") // the tab between two texts turned into a space
                fields[1] += ' ' + fields.takeAt(2);
            else if (fault == "long row")
                fields << "多余";
            else if (fault == "text in a number column")
                fields[columns.indexOf("dj")] = "abc";
            else
                fields[columns.indexOf("tp")] = "\\\\xzz";
            return fields.join('\t');
        });
        BackupFormat::inspect(path); // whole, as far as its digest tells

        const QString tgt = locatorOn(target, "hostile");
        fdb.alsoDrop(tgt);
        createWithSchema(tgt);
        Db::open(Db::kConn, tgt);
        addUser({"留下", "pw", ""});
        Db::open(Db::kConn, fdb.locator());
        const auto before = dumpDatabase(tgt);

        QString text;
        try {
            BackupFormat::restore(path, BackupOps::databaseRef(tgt));
            QFAIL("the changed rows were restored");
        } catch (const BackupError &e) {
            text = e.text();
        }
        QVERIFY2(text.contains("BFX002"), qPrintable(text));
        if (target == "sqlite")
            QVERIFY2(text.contains(QStringLiteral("第 1 行")), qPrintable(text));
        const auto after = dumpDatabase(tgt);
        QVERIFY2(firstDifference(before, after).isEmpty(), qPrintable(firstDifference(before, after)));
        QCOMPARE(QDir(dataFolder() + "/Data").entryList({"*.restore-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // The same awkward texts from a SQLite database onto the server: each
    // value goes into the COPY stream escaped, so every one comes back as
    // it was, NULL apart from empty text.
    void sqliteTextsComeBackExactlyOnTheServer()
    {
        if (!onPostgres())
            QSKIP("needs the PostgreSQL server of the run");
        FreshDatabase fdb;
        const QString src = sqliteSource(fdb, "textsrc");
        const auto back = qScopeGuard([&] { Db::open(Db::kConn, fdb.locator()); });
        for (const QString &text : kAwkwardTexts)
            Sql::exec("INSERT INTO SJWH005 (ms, yh) VALUES (?, 'copy')", {text});
        Sql::exec("INSERT INTO SJWH005 (ms, yh) VALUES (NULL, 'copy')");
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_sqlitetexts_" + uid());
        BackupOps::backupDatabase(src, "TARNDB", path);
        QCOMPARE(BackupFormat::inspect(path).formatVersion, BackupFormat::kPagesFormatVersion);

        const QString tgt = locatorOn("pg", "texttgt");
        fdb.alsoDrop(tgt);
        BackupFormat::restore(path, BackupOps::databaseRef(tgt));
        const auto before = dumpDatabase(src);
        const auto after = dumpDatabase(tgt);
        QVERIFY2(firstDifference(before, after).isEmpty(), qPrintable(firstDifference(before, after)));
        Db::open(Db::kConn, tgt);
        QStringList read;
        SqlQuery q;
        q.run("SELECT ms FROM SJWH005 WHERE yh = 'copy' ORDER BY id");
        while (q.next())
            read << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        QCOMPARE(read, kAwkwardTexts + QStringList{"<null>"});
    }

    // A SQLite shop's amounts (REAL) go into the server's NUMERIC(18,4)
    // columns as exact decimals to four places, read as the program reads
    // them, up to the program's limit and beyond it; only what the column
    // cannot hold is refused, naming table, row and column, and nothing is
    // made on the server.
    void sqliteAmountsOntoTheServer_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("the program's limit") << 99999999999.9999 << "99999999999.9999";
        QTest::newRow("minus the limit") << -99999999999.9999 << "-99999999999.9999";
        QTest::newRow("binary noise") << (0.1 + 0.2) << "0.3000";
        QTest::newRow("a ten-thousandth") << 0.0001 << "0.0001";
        QTest::newRow("below a ten-thousandth") << 0.00004 << "0.0000";
        QTest::newRow("half a ten-thousandth, away from zero") << -0.00005 << "-0.0001";
        QTest::newRow("cents") << 12345678901.23 << "12345678901.2300";
        QTest::newRow("beyond the limit, within the column") << 99999999999999.98 << "99999999999999.9844";
        QTest::newRow("the column's largest, as a double") << 99999999999999.9999 << "";
        QTest::newRow("minus that") << -99999999999999.9999 << "";
        QTest::newRow("far beyond") << 1e300 << "";
    }
    void sqliteAmountsOntoTheServer()
    {
        QFETCH(double, stored);
        QFETCH(QString, expected);
        if (!onPostgres())
            QSKIP("needs the PostgreSQL server of the run");
        FreshDatabase fdb;
        const QString src = sqliteSource(fdb, "amountsrc");
        const auto back = qScopeGuard([&] { Db::open(Db::kConn, fdb.locator()); });
        const qint64 id = Sql::insertReturningId("INSERT INTO BFX002 (ywdh, sl, dj) VALUES ('amount', 1, ?) RETURNING id", {stored});
        QCOMPARE(Sql::scalar("SELECT typeof(dj) FROM BFX002 WHERE id = ?", {id}).toString(), QString("real"));
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_amounts_" + uid());
        BackupOps::backupDatabase(src, "TARNDB", path);

        const QString tgt = locatorOn("pg", "amounttgt");
        fdb.alsoDrop(tgt);
        const BackupFormat::DatabaseRef ref = BackupOps::databaseRef(tgt);
        if (expected.isEmpty()) {
            try {
                BackupFormat::restore(path, ref);
                QFAIL("restored");
            } catch (const BackupError &e) {
                QCOMPARE(e.kind(), BackupError::Kind::Failed);
                for (const QString &part : {QStringLiteral("BFX002"), QStringLiteral("id 为 %1 的行").arg(id), QStringLiteral("列 dj"),
                                            QStringLiteral("NUMERIC(18,4)")})
                    QVERIFY2(e.text().contains(part), qPrintable(e.text()));
            }
            QVERIFY(!BackupFormat::databaseExists(ref));
            return;
        }
        BackupFormat::restore(path, ref);
        Db::open(Db::kConn, tgt);
        QCOMPARE(Sql::scalar("SELECT dj::text FROM BFX002 WHERE id = ?", {id}).toString(), expected);
    }

    // A file sealed again after its structure was changed (its digest is
    // right) is refused when a table of the program is missing, a table is
    // not the program's or a column has another name, from a SQLite
    // database's pages or a server's COPY text, onto either engine; the
    // target keeps its rows and no temporary file stays.
    void changedStructureIsRefused_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named"); // what the message names
        QStringList engines{"sqlite"};
        if (onPostgres())
            engines << "pg";
        for (const QString &source : engines) {
            for (const QString &target : engines) {
                const QString row = source + " to " + target + ": ";
                QTest::newRow(qPrintable(row + "missing table")) << source << target << "missing table" << "BFX001";
                QTest::newRow(qPrintable(row + "extra table")) << source << target << "extra table" << "zz_extra";
                QTest::newRow(qPrintable(row + "renamed column")) << source << target << "renamed column" << "bz_old";
            }
        }
    }
    void changedStructureIsRefused()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, change);
        QFETCH(QString, named);
        FreshDatabase fdb;
        const QString src = locatorOn(source, "hostsrc");
        fdb.alsoDrop(src);
        createWithSchema(src);
        Db::open(Db::kConn, src);
        fillFixture();
        Db::open(Db::kConn, fdb.locator());
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_hostile_" + uid());
        BackupOps::backupDatabase(src, "TARNDB", path);

        if (source == "sqlite") {
            if (change == "missing table") {
                editFile(path, "DROP TABLE BFX001");
            } else if (change == "extra table") {
                editFile(path, "CREATE TABLE zz_extra (x TEXT)");
                editFile(path, "INSERT INTO zz_extra VALUES ('not ours')");
            } else {
                editFile(path, "ALTER TABLE BFX002 RENAME COLUMN bz TO bz_old");
            }
        } else {
            if (change == "missing table") {
                editFile(path, "DELETE FROM tarn_backup_rows WHERE lower(name) = 'bfx001'");
                editFile(path, "DELETE FROM tarn_backup_tables WHERE lower(name) = 'bfx001'");
            } else if (change == "extra table") {
                editFile(path, "INSERT INTO tarn_backup_tables (name, columns, types, counter) VALUES ('zz_extra', 'x', 'text', NULL)");
            } else {
                editFile(path, "UPDATE tarn_backup_tables SET columns = replace(columns, 'bz', 'bz_old') WHERE lower(name) = 'bfx002'");
            }
        }
        resealFile(path);
        BackupFormat::inspect(path); // whole, as far as its digest tells

        const QString tgt = targetWithOwnRow(fdb, "hosttgt", target);
        const auto before = dumpDatabase(tgt);
        try {
            BackupFormat::restore(path, BackupOps::databaseRef(tgt));
            QFAIL("restored");
        } catch (const BackupError &e) {
            QCOMPARE(e.kind(), BackupError::Kind::Corrupt);
            QVERIFY2(e.text().contains(named, Qt::CaseInsensitive), qPrintable(e.text()));
        }
        QVERIFY(firstDifference(before, dumpDatabase(tgt)).isEmpty());
        QCOMPARE(QDir(dataFolder() + "/Data").entryList({"*.restore-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A backup taken before a schema version that added a table lacks that
    // table, as it should: it restores, and the upgrade makes the table as
    // in a new database (with the seed row of its schema file only).
    void tableOfALaterVersionIsMadeEmpty()
    {
        FreshDatabase fdb;
        const QString src = fixtureSqliteSource(fdb, "older");
        Db::open(Db::kConn, fdb.locator());
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_older_" + uid());
        BackupOps::backupDatabase(src, "TARNDB", path);
        // The file as a program without the fixture's schema version wrote it.
        editFile(path, "DROP TABLE BFX001");
        editFile(path, "DROP TABLE BFX002");
        editFile(path, "DELETE FROM schema_version WHERE version = 9001");
        editFile(path, "UPDATE tarn_backup_meta SET value = replace(value, ',9001', '') WHERE key = 'schema_versions'");
        resealFile(path);
        QVERIFY(!BackupFormat::inspect(path).schemaVersions.contains(9001));

        const QString tgt = targetWithOwnRow(fdb, "oldertgt");
        BackupFormat::restore(path, BackupOps::databaseRef(tgt));
        QVERIFY(dumpDatabase(tgt).value("sjwh004").join('\n').contains("O'Brien"));
        {
            QSqlDatabase raw = Db::openRaw("upgrade_check", *Locator::parse(tgt));
            QCOMPARE(Migrations::apply(raw), 1);
            raw.close();
        }
        QSqlDatabase::removeDatabase("upgrade_check");
        Db::open(Db::kConn, tgt);
        const auto back = qScopeGuard([&] { Db::open(Db::kConn, fdb.locator()); });
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM BFX002").toInt(), 1);
        QCOMPARE(Sql::scalar("SELECT ywdh FROM BFX002").toString(), QString("seed"));
    }

    // A SQLite database whose structure is not exactly what the schema files
    // make (here an index of the program's dropped) is restored into the
    // structure the schema files make, with all its rows.
    void differentStructureIsRebuilt()
    {
        FreshDatabase fdb;
        const QString src = fixtureSqliteSource(fdb, "shape");
        Sql::exec("DROP INDEX ix_bfx002_ywdh");
        Db::open(Db::kConn, fdb.locator());
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_shape");
        BackupOps::backupDatabase(src, "TARNDB", path);

        const QString tgt = locatorOn("sqlite", "shapetgt");
        fdb.alsoDrop(tgt);
        BackupFormat::restore(path, BackupOps::databaseRef(tgt));
        const auto before = dumpDatabase(src);
        const auto after = dumpDatabase(tgt);
        QVERIFY2(firstDifference(before, after).isEmpty(), qPrintable(firstDifference(before, after)));
        Db::open(Db::kConn, tgt);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ix_bfx002_ywdh'").toInt(), 1);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tarn_backup_meta'").toInt(), 0);
        Db::open(Db::kConn, fdb.locator());
    }

    // A restore carries rows only: a trigger or a table of its own inside a
    // SQLite database that was backed up does not come along, on either
    // engine, and the rows of the program's tables do.
    void extraTriggerAndTableDoNotComeAlong()
    {
        FreshDatabase fdb;
        const QString src = fixtureSqliteSource(fdb, "extra");
        Sql::exec("CREATE TRIGGER tr_extra AFTER INSERT ON SJWH005 BEGIN DELETE FROM SJWH004; END");
        Sql::exec("CREATE TABLE extra_table (x TEXT)");
        Sql::exec("INSERT INTO extra_table VALUES ('not ours')");
        Db::open(Db::kConn, fdb.locator());
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_extra");
        BackupOps::backupDatabase(src, "TARNDB", path);

        const QString tgt = newDatabaseLocator("noextra");
        fdb.alsoDrop(tgt);
        BackupFormat::restore(path, BackupOps::databaseRef(tgt));
        const auto after = dumpDatabase(tgt);
        QVERIFY(!after.contains("extra_table"));
        QVERIFY(after.value("sjwh004").join('\n').contains("O'Brien"));
        Db::open(Db::kConn, tgt);
        const int users = Sql::scalar("SELECT COUNT(*) FROM SJWH004").toInt();
        QVERIFY(users >= 2);
        Sql::exec("INSERT INTO SJWH005 (ms) VALUES ('fires nothing')");
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH004").toInt(), users);
        if (onPostgres())
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM pg_trigger WHERE tgname = 'tr_extra'").toInt(), 0);
        else
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('tr_extra', 'extra_table')").toInt(), 0);
        Db::open(Db::kConn, fdb.locator());
    }

    // Tables that are not the program's never stop a backup: the program's
    // tables are backed up, the others left out of the file and named, while
    // the backup runs and in the system log, on either engine.
    void foreignTablesAreLeftOutAndNamed_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("sqlite") << "sqlite";
        if (onPostgres())
            QTest::newRow("postgresql") << "pg";
    }
    void foreignTablesAreLeftOutAndNamed()
    {
        QFETCH(QString, source);
        FreshDatabase fdb;
        const QString src = locatorOn(source, "foreign");
        fdb.alsoDrop(src);
        createWithSchema(src);
        Db::open(Db::kConn, src);
        fillFixture();
        Sql::exec("CREATE TABLE shop_notes (id INTEGER PRIMARY KEY, x TEXT)");
        Sql::exec("INSERT INTO shop_notes (id, x) VALUES (1, 'not ours')");
        Sql::exec("CREATE TABLE zz_prices (y TEXT)");
        const QString keepLog = SystemParameters().rzsz_kg;
        SystemParameters().rzsz_kg = QStringLiteral("1");
        const auto restoreLog = qScopeGuard([&] { SystemParameters().rzsz_kg = keepLog; });

        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_foreign");
        QStringList told;
        qint64 doneWhenTold = -1, done = 0;
        const QStringList leftOut = BackupOps::backupDatabase(
            src, "TARNDB", path, [&](qint64 d, qint64) { done = d; },
            [&](const QStringList &tables) {
                told = tables;
                doneWhenTold = done;
            });
        QCOMPARE(leftOut, QStringList({"shop_notes", "zz_prices"}));
        QCOMPARE(told, leftOut);
        QCOMPARE(doneWhenTold, qint64(0)); // named before the rows are copied
        QVERIFY(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE cz = '备份' AND ms LIKE '%shop_notes, zz_prices%'").toInt() == 1);
        Db::open(Db::kConn, fdb.locator());

        // The file holds the program's tables only, and is whole.
        const BackupFormat::Info info = BackupFormat::inspect(path);
        QCOMPARE(info.sourceEngine, source == "pg" ? QString("postgresql") : QString("sqlite"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "look");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            SqlQuery q(db);
            if (source == "pg") {
                // A server's rows are kept as COPY text, a part per piece of a table.
                q.run("SELECT COUNT(*) FROM tarn_backup_tables WHERE lower(name) IN ('shop_notes', 'zz_prices')");
                QVERIFY(q.next());
                QCOMPARE(q.integer(0), qint64(0));
                q.run("SELECT COUNT(*) FROM tarn_backup_rows WHERE lower(name) IN ('shop_notes', 'zz_prices')");
                QVERIFY(q.next());
                QCOMPARE(q.integer(0), qint64(0));
                q.run("SELECT COUNT(*) FROM tarn_backup_rows WHERE name = 'SJWH004' AND instr(data, CAST(? AS BLOB)) > 0", {"O'Brien"});
            } else {
                q.run("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('shop_notes', 'zz_prices')");
                QVERIFY(q.next());
                QCOMPARE(q.integer(0), qint64(0));
                q.run("SELECT COUNT(*) FROM SJWH004 WHERE yhmc = ?", {"O'Brien"});
            }
            QVERIFY(q.next());
            QCOMPARE(q.integer(0), qint64(1));
            db.close();
        }
        QSqlDatabase::removeDatabase("look");
        const QString tgt = newDatabaseLocator("foreigntgt");
        fdb.alsoDrop(tgt);
        BackupFormat::restore(path, BackupOps::databaseRef(tgt));
        const auto after = dumpDatabase(tgt);
        QVERIFY(!after.contains("shop_notes"));
        QVERIFY(after.value("sjwh004").join('\n').contains("O'Brien"));

        // A database of the program's tables only leaves nothing out.
        const QString clean = BackupOps::backupPath(backupFolder(), "TARNDB_clean");
        QCOMPARE(BackupOps::backupDatabase(tgt, "TARNDB", clean, {}, [&](const QStringList &) { QFAIL("told"); }), QStringList());
    }

    // An archive twin's id is never NULL, on either engine, so what is
    // backed up can be restored on either.
    void archiveTwinIdsAreNeverNull_data()
    {
        QTest::addColumn<QString>("table");
        for (const char *t : {"WXGL021", "WXGL022", "WXGL023", "WXGL024", "WXGL025"})
            QTest::newRow(t) << QString(t);
    }
    void archiveTwinIdsAreNeverNull()
    {
        QFETCH(QString, table);
        FreshDatabase fdb;
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::exec("INSERT INTO " + table + " (id) VALUES (NULL)"));
        Sql::exec("INSERT INTO " + table + " (id) VALUES (7)");
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::exec("UPDATE " + table + " SET id = NULL WHERE id = 7"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM " + table + " WHERE id IS NULL").toInt(), 0);
    }

    // The server's own databases are never a restore target; a database other
    // programs are connected to is not replaced; a new database appears under
    // its name only when the restore is complete.
    void postgresTargetsAreGuarded()
    {
        if (!onPostgres())
            QSKIP("needs the PostgreSQL server of the run");
        FreshDatabase fdb;
        const QString path = BackupOps::backupPath(backupFolder(), "TARNDB_guard");
        BackupOps::backupDatabase(fdb.locator(), "TARNDB", path);
        for (const char *own : {"postgres", "template1", "Template0"}) {
            BackupFormat::DatabaseRef ref = BackupOps::databaseRef(fdb.locator());
            ref.database = QString(own);
            QCOMPARE(kindOf([&] { BackupFormat::restore(path, ref); }), BackupError::Kind::Failed);
        }

        const QString tgt = newDatabaseLocator("busy");
        fdb.alsoDrop(tgt);
        createWithSchema(tgt);
        Db::open("other_program", tgt);
        Sql::exec("INSERT INTO SJWH005 (ms) VALUES ('open elsewhere')", {}, "other_program");
        QCOMPARE(kindOf([&] { BackupFormat::restore(path, BackupOps::databaseRef(tgt)); }), BackupError::Kind::InUse);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005", {}, "other_program").toInt(), 1);
        Db::close("other_program");
        // The server ends a closed session a moment later.
        QTRY_COMPARE_WITH_TIMEOUT(Sql::scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ?",
                                              {BackupOps::databaseRef(tgt).database}).toInt(),
                                  0, 20000);
        BackupFormat::restore(path, BackupOps::databaseRef(tgt));

        // Stopped half-way: the new name never appears.
        const QString fresh = newDatabaseLocator("halfway");
        fdb.alsoDrop(fresh);
        int calls = 0;
        const BackupFormat::DatabaseRef ref = BackupOps::databaseRef(fresh);
        BackupError::Kind kind = kindOf([&] {
            BackupFormat::restore(path, ref, [&](qint64, qint64) {
                if (++calls == 1) {
                    if (BackupFormat::databaseExists(ref))
                        qFatal("the final name appeared before the restore was complete");
                    throw BackupError(QStringLiteral("stopped by test"));
                }
            });
        });
        QCOMPARE(kind, BackupError::Kind::Failed);
        QVERIFY(!BackupFormat::databaseExists(ref));
        BackupFormat::restore(path, ref);
        QVERIFY(BackupFormat::databaseExists(ref));
    }

    // An installation moved to the other engine (or another place): its
    // databases backed up and restored there, the account-set list opens each
    // set where it now is.
    void restoredInstallationOpensItsSets()
    {
        InstallSettings &s = InstallSettings::instance();
        const QString oldData = s.value("Paths/data");
        const QString oldEngine = s.value("Database/engine");
        const QString oldBuiltin = s.value("Database/builtin");
        const QString inst = "inst_" + uid().toLower();
        QStringList toDrop;
        QString sqliteBuiltin, newBuiltin, setPath, builtinPath;
        {
            // A SQLite installation with one more account set.
            s.setValue("Database/engine", "sqlite");
            sqliteBuiltin = "sqlite:Data/" + inst + ".db";
            s.setValue("Database/builtin", sqliteBuiltin);
            ResetLoginState();
            TData::openBuiltin();
            addUser({"admin", "root", "", "MORVIX", "", "N", "Y"});
            const AccountSet set = AccountSetOps::create("分店").set;
            QCOMPARE(Sql::scalar("SELECT ljc FROM FZ001 WHERE id = ?", {set.id}, Db::kConnZt).toString(), set.sjk);
            Db::open(Db::kConn, set.ljc);
            addUser({"分店员工", "pw", ""});
            builtinPath = BackupOps::backupPath(backupFolder(), "TARNDB_move");
            setPath = BackupOps::backupPath(backupFolder(), set.sjk + "_move");
            BackupOps::backupDatabase(sqliteBuiltin, "TARNDB", builtinPath);
            BackupOps::backupDatabase(set.ljc, set.sjk, setPath);
            Db::close(Db::kConn);
            Db::close(Db::kConnZt);
            toDrop << sqliteBuiltin << set.ljc;
        }
        // The other engine on a PostgreSQL run; a new data folder on a SQLite run.
        if (onPostgres()) {
            s.setValue("Database/engine", "postgresql");
            newBuiltin = QString("postgresql://%1:%2/%3").arg(s.serverHost()).arg(s.serverPort()).arg(inst);
        } else {
            s.setValue("Paths/data", oldData + "_moved_" + uid());
            newBuiltin = sqliteBuiltin;
        }
        s.setValue("Database/builtin", newBuiltin);
        BackupFormat::restore(builtinPath, BackupOps::databaseRef(TData::locatorForName("TARNDB")));
        BackupFormat::restore(setPath, BackupOps::databaseRef(TData::locatorForName("TARNDB1")));
        ResetLoginState();
        TData::openBuiltin();
        const QList<AccountSet> sets = LoginOps::listAccountSets();
        QCOMPARE(sets.size(), 2);
        const AccountSet moved = sets.last();
        QCOMPARE(moved.ljc, TData::locatorForName("TARNDB1"));
        QCOMPARE(Locator::parse(moved.ljc)->isSqlite(), !onPostgres());
        LoginOps::pickAccountSet(moved);
        QVERIFY(LoginOps::loginUserNames().contains("分店员工"));

        // A set whose SQLite file is missing is an error, never a new empty file.
        if (!onPostgres()) {
            const QString file = Locator::parse(moved.ljc)->absolutePath();
            Db::close(Db::kConn);
            QVERIFY(QFile::remove(file));
            QVERIFY_THROWS_EXCEPTION(DbError, LoginOps::pickAccountSet(moved));
            QVERIFY(!QFileInfo::exists(file));
        }
        Db::close(Db::kConn);
        Db::close(Db::kConnZt);
        toDrop << newBuiltin << TData::locatorForName("TARNDB1");
        for (const QString &l : toDrop) {
            try {
                Db::dropDatabase(*Locator::parse(l));
            } catch (const DbError &) {
            }
        }
        s.setValue("Paths/data", oldData);
        s.setValue("Database/engine", oldEngine);
        s.setValue("Database/builtin", oldBuiltin);
    }

private:
    int m_restoreRun = 0;
};

QTEST_MAIN(TestBackupFormat)
#include "tst_backupfmt.moc"

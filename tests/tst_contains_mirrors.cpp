// "Contains" searches served by the SQLite search mirrors (FTS5 trigram
// tables kept by triggers) find exactly the rows the plain LIKE finds: any
// case, Chinese, typed "%", "_" and "\" as themselves, texts of one to many
// characters, rows changed and deleted after they were written, a negated
// search, an aliased column; the mirrors are made, kept and made again as the
// data layer lists them, and a restored database searches through them too.
#include "TestSupport.h"
#include "DumpDatabase.h"

#include "backup/BackupFile.h"
#include "core/common/LoginContext.h"
#include "core/data/ContainsMirrors.h"
#include "core/data/Db.h"
#include "core/data/Locator.h"
#include "shell/admin/BackupOps.h"
#include "toolkit/SearchClause.h"

#include <QDir>
#include <QSet>
#include <QTest>
#include <QUuid>

using namespace TestSupport;

namespace {

const QString kNames = QStringLiteral("JCDA003");

// Part names with their pinyin and Wubi initials; NULL where a value is missing.
struct Name {
    const char *pjmc, *jm, *wbjm;
};
const Name kRows[] = {
    {"前刹车片", "QSCP", "UEGT"},
    {"前刹车片ABC", "QSCPABC", "UEGTABC"},
    {"abc", "ABC", "abc"},
    {"后视镜aBc", "HSJ", "RPQ"},
    {"ＡＢＣ全角", "QJ", "WQ"},
    {"Äpfel äpfel", "AP", "AP"},
    {"x%y 百分", "XY", "XY"},
    {"100%纯", "C", "C"},
    {"a_b下划线", "AB", "AB"},
    {"axb", "AXB", "AXB"},
    {"a\\b反斜", "AB", "AB"},
    {"引号\"in\"", "YH", "YH"},
    {"😀😀😀", "", ""},
    {"ab😀c", "ABC", ""},
    {"刹", "S", "Q"},
    {"", "", ""},
    {nullptr, nullptr, nullptr},
    {"机油滤清器", "JYLQQ", "SIIQK"},
    {"旧名称", "JMC", "HQT"},      // renamed below
    {"将删除的名称", "JSC", "UNT"}, // deleted below
    {"保留", "BL", "WQ"},          // its initials change below
};

QSet<qint64> ids(const QString &sql, const QVariantList &values)
{
    QSet<qint64> out;
    SqlQuery q;
    q.run(sql, values);
    while (q.next())
        out.insert(q.integer(0));
    return out;
}

QSet<qint64> namesWhere(const SqlCondition &c)
{
    return ids(QStringLiteral("SELECT id FROM JCDA003 WHERE ") + c.text(), c.values());
}

bool servedByMirror(const SqlCondition &c) { return c.text().contains(QStringLiteral("_fts MATCH")); }

QString sqliteLocator()
{
    return QStringLiteral("sqlite:Data/mirror_") + QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".db");
}

} // namespace

class TestContainsMirrors : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        LoginContext().ShopCode = QStringLiteral("MORVIX");
        for (const Name &n : kRows) {
            auto v = [](const char *t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(QMetaType(QMetaType::QString)); };
            Sql::exec(QStringLiteral("INSERT INTO JCDA003 (pjmc, pjmc_jm, pjmc_wbjm, SOFT_ZFDMC) VALUES (?, ?, ?, 'MORVIX')"),
                      {v(n.pjmc), v(n.jm), v(n.wbjm)});
        }
        // Changed and deleted after they were written: the mirror must follow.
        QCOMPARE(Sql::exec(QStringLiteral("UPDATE JCDA003 SET pjmc = '新名称XYZ' WHERE pjmc = '旧名称'")), 1);
        QCOMPARE(Sql::exec(QStringLiteral("DELETE FROM JCDA003 WHERE pjmc = '将删除的名称'")), 1);
        QCOMPARE(Sql::exec(QStringLiteral("UPDATE JCDA003 SET pjmc_jm = 'BLQQQ' WHERE pjmc = '保留'")), 1);
        // An update of other columns leaves the mirror alone.
        QCOMPARE(Sql::exec(QStringLiteral("UPDATE JCDA003 SET sys_Name = 'x' WHERE pjmc = '机油滤清器'")), 1);
    }
    void cleanupTestCase() { m_db.reset(); }

    void sameRowsAsTheScan_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("found"); // rows the name alone holds it in
        QTest::addColumn<int>("foundOnPostgres"); // where PostgreSQL's UPPER folds more than ASCII
        QTest::newRow("one letter") << "a" << 7 << 7;
        QTest::newRow("two letters") << "ab" << 4 << 4;
        QTest::newRow("three, lower") << "abc" << 3 << 3;
        QTest::newRow("three, upper") << "ABC" << 3 << 3;
        QTest::newRow("mixed case, middle") << "bC" << 3 << 3;
        QTest::newRow("full-width letters: folded by PostgreSQL only") << "ａｂｃ" << 0 << 1;
        QTest::newRow("full-width letters as written") << "ＡＢＣ" << 1 << 1;
        QTest::newRow("non-Latin letters keep their case") << "äpf" << 1 << 1;
        QTest::newRow("one Chinese character") << "刹" << 3 << 3;
        QTest::newRow("two Chinese characters") << "刹车" << 2 << 2;
        QTest::newRow("three Chinese characters") << "前刹车" << 2 << 2;
        QTest::newRow("Chinese and Latin") << "车片a" << 1 << 1;
        QTest::newRow("percent alone") << "%" << 2 << 2;
        QTest::newRow("percent, three") << "x%y" << 1 << 1;
        QTest::newRow("percent is no wildcard") << "0%纯" << 1 << 1;
        QTest::newRow("percent is no wildcard, 3+") << "a%b" << 0 << 0;
        QTest::newRow("underscore alone") << "_" << 1 << 1;
        QTest::newRow("underscore is no wildcard") << "a_b" << 1 << 1;
        QTest::newRow("escape character") << "\\" << 1 << 1;
        QTest::newRow("escape character, three") << "a\\b" << 1 << 1;
        QTest::newRow("double quote") << "\"in\"" << 1 << 1;
        QTest::newRow("two characters beyond the BMP") << "😀😀" << 1 << 1;
        QTest::newRow("three characters beyond the BMP") << "😀😀😀" << 1 << 1;
        QTest::newRow("mixed with one beyond the BMP") << "b😀c" << 1 << 1;
        QTest::newRow("renamed: new name") << "名称XYZ" << 1 << 1;
        QTest::newRow("renamed: old name gone") << "旧名称" << 0 << 0;
        QTest::newRow("deleted") << "将删除" << 0 << 0;
        QTest::newRow("space") << "l ä" << 1 << 1;
        QTest::newRow("absent") << "没有的" << 0 << 0;
    }
    void sameRowsAsTheScan()
    {
        QFETCH(QString, typed);
        QFETCH(int, found);
        QFETCH(int, foundOnPostgres);
        if (onPostgres())
            found = foundOnPostgres;
        const SqlCondition scan = SqlCondition::contains(QStringLiteral("pjmc"), typed);
        const SqlCondition served = SqlCondition::contains(QStringLiteral("pjmc"), typed, kNames);
        QVERIFY(!servedByMirror(scan));
        // The mirror serves texts of three characters or more on SQLite only.
        QCOMPARE(servedByMirror(served), !onPostgres() && typed.toUcs4().size() >= ContainsMirrors::kMinChars);
        const QSet<qint64> rows = namesWhere(scan);
        QCOMPARE(rows.size(), found);
        QCOMPARE(namesWhere(served), rows);
        // Negated: every other row with a name (a NULL name is in neither).
        QCOMPARE(namesWhere(!served), namesWhere(!scan));
        QCOMPARE(namesWhere(!served).size(), int(std::size(kRows)) - 2 - found);

        // Ending with the text (the search boxes set to "E").
        const SqlCondition ends = SqlCondition::endsWith(QStringLiteral("pjmc"), typed, kNames);
        QCOMPARE(servedByMirror(ends), servedByMirror(served));
        QCOMPARE(namesWhere(ends), namesWhere(SqlCondition::endsWith(QStringLiteral("pjmc"), typed)));
        QCOMPARE(namesWhere(!ends), namesWhere(!SqlCondition::endsWith(QStringLiteral("pjmc"), typed)));

        // With the initials, as the lists search, and with the table's alias.
        const SqlCondition all = TextFilter(QStringLiteral("pjmc"), typed, false, Initials::PinyinAndWubi);
        const SqlCondition allServed = TextFilter(QStringLiteral("pjmc"), typed, false, Initials::PinyinAndWubi, kNames);
        QCOMPARE(namesWhere(allServed), namesWhere(all));
        const SqlCondition aliased = TextFilter(QStringLiteral("h.pjmc"), typed, false, Initials::PinyinAndWubi, kNames);
        QCOMPARE(ids(QStringLiteral("SELECT h.id FROM JCDA003 h JOIN JCDA003 o ON o.id = h.id WHERE ") + aliased.text(),
                     aliased.values()),
                 namesWhere(all));
    }

    // Who the mirror serves: a known table and column; a column of an
    // unknown table, or a column the mirror does not hold, is scanned.
    void whatIsServed_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("served");
        QTest::newRow("column with its table") << "pjmc" << "JCDA003" << true;
        QTest::newRow("table in other case") << "pjmc_wbjm" << "jcda003" << true;
        QTest::newRow("qualified by the table's name") << "JCDA003.pjmc_jm" << "" << true;
        QTest::newRow("alias with its table") << "k.pjbm" << "KCGL001" << true;
        QTest::newRow("alias, table unknown") << "h.pjmc" << "" << false;
        QTest::newRow("no table") << "pjmc" << "" << false;
        QTest::newRow("column not mirrored") << "cx" << "KCGL001" << false;
        QTest::newRow("table not mirrored") << "pjmc" << "XSGL002" << false;
        QTest::newRow("vehicles") << "cphm_jm" << "KHGL003" << true;
    }
    void whatIsServed()
    {
        QFETCH(QString, column);
        QFETCH(QString, table);
        QFETCH(bool, served);
        const SqlCondition c = SqlCondition::contains(column, QStringLiteral("abcd"), table);
        QCOMPARE(servedByMirror(c), served && !onPostgres());
        if (servedByMirror(c)) {
            const QString qualifier = column.contains(QLatin1Char('.')) ? column.section(QLatin1Char('.'), 0, 0)
                                                                         : ContainsMirrors::find(table)->table;
            QVERIFY2(c.text().startsWith(QStringLiteral("(") + qualifier + QStringLiteral(".id IN (SELECT rowid FROM ")), qPrintable(c.text()));
        }
    }

    void matchExpressionQuotesTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expression");
        QTest::newRow("plain") << "abc" << "pjmc : \"abc\"";
        QTest::newRow("quote doubled") << "a\"b" << "pjmc : \"a\"\"b\"";
        QTest::newRow("operators stay text") << "a OR b*" << "pjmc : \"a OR b*\"";
        QTest::newRow("column syntax stays text") << "x:y" << "pjmc : \"x:y\"";
    }
    void matchExpressionQuotesTheText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expression);
        QCOMPARE(ContainsMirrors::matchExpression(QStringLiteral("pjmc"), text), expression);
    }

    // FTS5 operators typed into the box are searched for as text.
    void operatorsAreText()
    {
        for (const char *t : {"a OR b", "NEAR(a b)", "x* y", "pjmc:abc", "^abc", "-abc", "a + b", "(abc)"}) {
            const QString typed = QString::fromUtf8(t);
            QCOMPARE(namesWhere(SqlCondition::contains(QStringLiteral("pjmc"), typed, kNames)),
                     namesWhere(SqlCondition::contains(QStringLiteral("pjmc"), typed)));
        }
    }

    // The mirrors are there as listed, and opening again makes nothing anew.
    void mirrorsAreAsListed()
    {
        if (onPostgres())
            QSKIP("PostgreSQL serves these searches with its trigram indexes");
        for (const ContainsMirrors::Mirror &m : ContainsMirrors::all()) {
            QStringList cols;
            SqlQuery q;
            q.run(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {m.name()});
            while (q.next())
                cols << q.text(0);
            QCOMPARE(cols, m.columns);
            for (const char *suffix : {"_ai", "_ad", "_au"})
                QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                                     {m.name() + QLatin1String(suffix)}).toInt(), 1);
            // The update trigger fires for the mirrored columns only.
            const QString au = Sql::scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {m.name() + QStringLiteral("_au")}).toString();
            QVERIFY2(au.contains(QStringLiteral("AFTER UPDATE OF %1, %2 ON").arg(m.key, m.columns.join(QStringLiteral(", ")))), qPrintable(au));
            // The index agrees with its table (FTS5 raises an error otherwise).
            Sql::exec(QStringLiteral("INSERT INTO %1 (%1) VALUES ('integrity-check')").arg(m.name()));
        }
        // Every table of the database that belongs to a mirror is known as such.
        SqlQuery q;
        q.run(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%\\_fts%' ESCAPE '\\'"));
        int n = 0;
        while (q.next()) {
            QVERIFY2(ContainsMirrors::isMirrorTable(q.text(0)), qPrintable(q.text(0)));
            ++n;
        }
        QVERIFY(n >= ContainsMirrors::all().size() * 3);
        QVERIFY(!ContainsMirrors::isMirrorTable(QStringLiteral("JCDA003")));
        QVERIFY(!ContainsMirrors::isMirrorTable(QStringLiteral("JCDA003_fts_other")));

        const QString mirrors = QStringLiteral("SELECT group_concat(name || ':' || rootpage, ',') FROM sqlite_master "
                                               "WHERE name LIKE '%\\_fts%' ESCAPE '\\'");
        const QString before = Sql::scalar(mirrors).toString();
        Db::open(Db::kConn, m_db->locator());
        QCOMPARE(Sql::scalar(mirrors).toString(), before);
    }

    // A database without its mirrors (one written before they existed, or
    // one whose mirror went missing) gets them made and filled when opened.
    void missingMirrorIsMadeAndFilled()
    {
        if (onPostgres())
            QSKIP("no mirrors on PostgreSQL");
        const QString loc = sqliteLocator();
        m_db->alsoDrop(loc);
        Db::createDatabase(*Locator::parse(loc));
        Db::open(Db::kConn, loc);
        // The part names lost their insert trigger; the stock rows have no
        // mirror at all, as in a database written before mirrors existed.
        Sql::exec(QStringLiteral("DROP TRIGGER JCDA003_fts_ai"));
        for (const char *trigger : {"KCGL001_fts_ai", "KCGL001_fts_ad", "KCGL001_fts_au"})
            Sql::exec(QStringLiteral("DROP TRIGGER ") + QLatin1String(trigger));
        Sql::exec(QStringLiteral("DROP TABLE KCGL001_fts"));
        Sql::exec(QStringLiteral("INSERT INTO JCDA003 (pjmc, SOFT_ZFDMC) VALUES ('刹车分泵', 'MORVIX')"));
        Sql::exec(QStringLiteral("INSERT INTO KCGL001 (pjbm, pjmc, SOFT_ZFDMC) VALUES ('P-77', '离合器片', 'MORVIX')"));
        Db::open(Db::kConn, loc);
        const SqlCondition name = SqlCondition::contains(QStringLiteral("pjmc"), QStringLiteral("车分泵"), kNames);
        QVERIFY(servedByMirror(name));
        QCOMPARE(namesWhere(name).size(), 1);
        const SqlCondition stock = SqlCondition::contains(QStringLiteral("pjmc"), QStringLiteral("合器片"), QStringLiteral("KCGL001"));
        QCOMPARE(ids(QStringLiteral("SELECT id FROM KCGL001 WHERE ") + stock.text(), stock.values()).size(), 1);
        Db::open(Db::kConn, m_db->locator());
    }

    // A SQLite backup restored into a new file searches through its mirrors
    // once opened, with the same results.
    void restoredDatabaseSearches()
    {
        if (onPostgres())
            QSKIP("the SQLite round trip");
        const QString path = QDir(dataFolder()).filePath(QStringLiteral("mirrors.tarnbak"));
        QFile::remove(path);
        BackupFormat::writeBackup(BackupOps::databaseRef(m_db->locator()), QStringLiteral("TARNDB"), path);
        const QString target = sqliteLocator();
        m_db->alsoDrop(target);
        BackupFormat::restore(path, BackupOps::databaseRef(target));
        const QMap<QString, QStringList> before = dumpDatabase(m_db->locator());
        Db::open(Db::kConn, target);
        const SqlCondition c = TextFilter(QStringLiteral("pjmc"), QStringLiteral("刹车片"), false, Initials::PinyinAndWubi, kNames);
        QVERIFY(servedByMirror(c));
        QCOMPARE(namesWhere(c).size(), 2);
        QCOMPARE(namesWhere(SqlCondition::contains(QStringLiteral("pjmc_jm"), QStringLiteral("blq"), kNames)).size(), 1);
        Db::open(Db::kConn, m_db->locator());
        const QMap<QString, QStringList> after = dumpDatabase(target);
        QVERIFY2(firstDifference(before, after).isEmpty(), qPrintable(firstDifference(before, after)));
        QFile::remove(path);
    }
};

QTEST_MAIN(TestContainsMirrors)
#include "tst_contains_mirrors.moc"

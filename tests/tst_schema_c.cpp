// The sales, accounts and services tables on the engine of this run: the
// migrations apply once, computed columns give the right amounts, archive
// twins match their current tables column for column, the defaults the
// screens rely on hold, the unique keys refuse duplicates and the views
// deliver the rows their readers expect.
#include "TestSupport.h"

#include "core/common/Decimal.h"
#include "core/data/Db.h"
#include "core/data/DbError.h"
#include "core/data/Migrations.h"

#include <QSet>
#include <QTest>
#include <memory>

using namespace TestSupport;

namespace {

// Column names of a table or view in their order, lower case. Table names
// come from the test's own fixed lists.
QStringList columnsOf(const QString &table)
{
    QStringList out;
    SqlQuery q;
    // PostgreSQL folds unquoted names to lower case and stores them so in its catalog, hence the
    // lower-cased bind value. The schema filter keeps a table of the same name in another schema
    // from adding its columns a second time.
    if (onPostgres()) {
        q.run(QStringLiteral("SELECT column_name FROM information_schema.columns "
                             "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"),
              {table.toLower()});
        while (q.next())
            out << q.text(0).toLower();
    } else {
        q.run(QStringLiteral("PRAGMA table_xinfo(") + table + QStringLiteral(")"));
        while (q.next())
            out << q.text(1).toLower();
    }
    return out;
}

// Columns the database computes.
QSet<QString> generatedColumnsOf(const QString &table)
{
    QSet<QString> out;
    SqlQuery q;
    if (onPostgres()) {
        q.run(QStringLiteral("SELECT column_name FROM information_schema.columns "
                             "WHERE table_schema = current_schema() AND table_name = ? AND is_generated = 'ALWAYS'"),
              {table.toLower()});
        while (q.next())
            out << q.text(0).toLower();
    } else {
        // hidden 2 = virtual, 3 = stored generated column
        q.run(QStringLiteral("PRAGMA table_xinfo(") + table + QStringLiteral(")"));
        // Field 6 of table_xinfo is the hidden flag and field 1 the name. Ordinary columns carry 0
        // there.
        while (q.next())
            if (q.integer(6) >= 2)
                out << q.text(1).toLower();
    }
    return out;
}

// Leading columns of the indexes of a table, lower case.
QSet<QString> indexLeadsOf(const QString &table)
{
    QSet<QString> out;
    if (onPostgres()) {
        SqlQuery q;
        // indkey counts from 0, so element 0 is the first key column. An index that starts with an
        // expression has attribute number 0 there, finds no partner in pg_attribute and drops out.
        q.run(QStringLiteral("SELECT a.attname FROM pg_index i "
                             "JOIN pg_class c ON c.oid = i.indrelid "
                             "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = i.indkey[0] "
                             "WHERE c.relname = ? AND pg_table_is_visible(c.oid)"),
              {table.toLower()});
        while (q.next())
            out << q.text(0).toLower();
        return out;
    }
    QStringList names;
    SqlQuery list;
    // index_list also reports the indexes SQLite creates by itself for UNIQUE constraints, so such
    // a constraint counts as a lookup index too.
    list.run(QStringLiteral("PRAGMA index_list(") + table + QStringLiteral(")"));
    while (list.next())
        names << list.text(1);
    for (const QString &n : names) {
        SqlQuery info;
        info.run(QStringLiteral("PRAGMA index_info(") + n + QStringLiteral(")"));
        // Field 0 is the position within the index and field 2 the column name. Later columns are
        // ignored because they do not help a search on that column alone.
        while (info.next())
            if (info.integer(0) == 0)
                out << info.text(2).toLower();
    }
    return out;
}

// "a=1;b=x" into column names and values.
void splitAssignments(const QString &text, QStringList &columns, QVariantList &values)
{
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The split is at the first equals sign, so a value may contain further ones but never a
        // semicolon. Each part needs a sign: without one, left(-1) and mid(0) would both return
        // the whole part as name and as value.
        const int eq = part.indexOf(QLatin1Char('='));
        columns << part.left(eq).trimmed();
        // Values stay text, untrimmed, even when they look like numbers. Quotes and the word NULL
        // get no special treatment here; compareValue alone gives them a meaning.
        values << QVariant(part.mid(eq + 1));
    }
}

// Adds one row and returns the id the database gave it. Columns left out of the assignments take
// their defaults, which the defaults test depends on. The text must name at least one column,
// since both engines reject an empty column list.
qint64 insertRow(const QString &table, const QString &assignments)
{
    QStringList columns;
    QVariantList values;
    splitAssignments(assignments, columns, values);
    QStringList marks;
    // One placeholder for each column keeps marks and values the same length; table and column
    // names go into the statement as text, the values are bound.
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return Sql::insertReturningId(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING id")
                                      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                  values);
}

// Compares a stored value with the expected text: "NULL" for no value,
// numbers as exact decimals, anything else as text.
void compareValue(const QString &column, const QVariant &actual, const QString &expected)
{
    // The QVERIFY2 and QCOMPARE macros return from this helper, not from the test that called it.
    // A mismatch is recorded as a failure, and the caller's loop still goes on to the next column.
    if (expected == QStringLiteral("NULL")) {
        QVERIFY2(actual.isNull(), qPrintable(column + QStringLiteral(" should be empty but is ") + actual.toString()));
        return;
    }
    QVERIFY2(!actual.isNull(), qPrintable(column + QStringLiteral(" is empty")));
    // Both sides are formatted to four places, so 95 and 95.0000 agree and a difference beyond the
    // fourth place does not show. A leading apostrophe forces the text comparison: '0' wants the
    // very text 0, while a bare 0 also accepts 0.00.
    if (const auto want = Decimal::parse(expected); want && !expected.startsWith(QLatin1Char('\''))) {
        QCOMPARE(Decimal::fromVariant(actual).toString(4), want->toString(4));
    } else {
        // Both apostrophes are cut off, so '' becomes the empty text. Together with the check
        // above this expects a value that is present but empty, as opposed to NULL.
        QString text = expected;
        if (text.startsWith(QLatin1Char('\'')))
            text = text.mid(1, text.size() - 2);
        QCOMPARE(actual.toString(), text);
    }
}

// init empties these tables, schemaAppliesOnce demands that they hold no rows after the
// migrations, and objectsAnswer queries each by name. A table that the migrations fill with rows
// of their own therefore does not fit in this list.
const QStringList kOwnTables = {
    QStringLiteral("XSGL001"), QStringLiteral("XSGL002"), QStringLiteral("XSGL003"), QStringLiteral("XSGL004"),
    QStringLiteral("XSGL005"), QStringLiteral("XSGL006"), QStringLiteral("XSGL007"), QStringLiteral("JHGL003"),
    QStringLiteral("ZYGL002"), QStringLiteral("ZYGL003"), QStringLiteral("ZYGL004"), QStringLiteral("ZYGL005"),
    QStringLiteral("XCMR001"), QStringLiteral("XCMR002"), QStringLiteral("XCMR003"), QStringLiteral("XCMR004"),
    QStringLiteral("XCMR005"), QStringLiteral("XCMR006"), QStringLiteral("XCMR007"), QStringLiteral("XCMR008"),
    QStringLiteral("XCMR009"), QStringLiteral("XCMR010"), QStringLiteral("GJGL001"), QStringLiteral("GJGL002"),
    QStringLiteral("GJGL003"), QStringLiteral("BXGL003"), QStringLiteral("bxmain"), QStringLiteral("cxindex"),
    QStringLiteral("xzindex"),
};

// objectsAnswer expects each of these views to deliver no rows while the tables above are empty,
// and to report its columns through columnsOf.
const QStringList kOwnViews = {
    QStringLiteral("VIEW_XSGL001_TJ"), QStringLiteral("VIEW_XSGL006_TJ"), QStringLiteral("VIEW_XSGL001_ALL_XSGL006"),
    QStringLiteral("VIEW_XSGL001_JOIN_XSGL006"), QStringLiteral("VIEW_XSGL001_JOIN_XSGL002"),
    QStringLiteral("VIEW_XSGL006_JOIN_XSGL007"), QStringLiteral("VIEW_XSGL001_2_ALL_XSGL006_7"),
    QStringLiteral("VIEW_XSGL001_XSGL002_SCXSDJ"), QStringLiteral("VIEW_XSGL001_XSGL002_SCBJDJ"),
    QStringLiteral("VIEW_XSGL001_XSGL002_SCDBDJ"), QStringLiteral("VIEW_XSGL001"),
    QStringLiteral("VIEW_XSGL001_JOIN_XSGL002_TJ"), QStringLiteral("VIEW_XSGL006_JOIN_XSGL007_TJ"),
    QStringLiteral("VIEW_XSGL001_2_ALL_XSGL006_7_TJ"), QStringLiteral("VIEW_XCMR007_010"),
};

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls init before each data
// row, not just once per test. A slot ending in _data supplies the rows for the test of the same
// name. Tests share the database but no rows of the listed tables, so each builds the documents it
// needs.
class TestSchemaC : public QObject {
    Q_OBJECT

    // One database serves every test but the first; each test starts with
    // these tables empty. A new database per test row would make the run on
    // PostgreSQL take minutes.
    std::unique_ptr<FreshDatabase> m_db;

private slots:
    void initTestCase() { initEnvironment(); }
    void cleanupTestCase() { m_db.reset(); }

    void init()
    {
        // schemaAppliesOnce brings its own database, so the shared one would be built for nothing.
        // The name is compared as text and has to follow a rename of the test.
        if (qstrcmp(QTest::currentTestFunction(), "schemaAppliesOnce") == 0)
            return;
        // Created by the first test that needs it, so a single test picked on the command line
        // works as well.
        if (!m_db)
            m_db = std::make_unique<FreshDatabase>();
        // Deleting rows does not rewind an id sequence on PostgreSQL. Tests therefore compare with
        // the id insertRow returned and do not count on ids starting at 1.
        for (const QString &t : kOwnTables)
            Sql::exec(QStringLiteral("DELETE FROM ") + t);
    }

    void schemaAppliesOnce()
    {
        // In declaration order nothing has been created yet. The reset matters when tests are
        // named on the command line in another order and the shared database already exists.
        m_db.reset();
        FreshDatabase fdb;
        // A new database holds no row in these tables: they need no seed rows.
        for (const QString &t : kOwnTables)
            QVERIFY2(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + t).toInt() == 0, qPrintable(t));
        QSqlDatabase db = Db::database(Db::kConn);
        QSet<int> versions;
        {
            // The inner scope ends the query before the connection is opened again further down; a
            // Qt query should not outlive the connection it was made on.
            SqlQuery q;
            q.run(QStringLiteral("SELECT version FROM schema_version"));
            while (q.next())
                versions << q.value(0).toInt();
        }
        // Only the presence of these three is required, so other recorded versions do not disturb
        // the test.
        for (int v : {30, 31, 32})
            QVERIFY2(versions.contains(v), qPrintable(QStringLiteral("migration %1 not recorded").arg(v)));
        // The set holds distinct versions, whereas the check below counts rows. A version recorded
        // twice would give one row more than this number and fail.
        const int recorded = versions.size();
        // A second start applies nothing and records nothing twice.
        QCOMPARE(Migrations::apply(db), 0);
        // Opening the same locator again plays the part of the second program start.
        Db::open(Db::kConn, fdb.locator());
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM schema_version")).toInt(), recorded);
        // columnsOf returns lower case, so the name looked for has to be lower case too.
        QCOMPARE(columnsOf(QStringLiteral("XSGL001")).count(QStringLiteral("ywdh")), 1);
    }

    // Every table and view answers a query.
    void objectsAnswer_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &t : kOwnTables)
            QTest::newRow(qPrintable(t)) << t;
        for (const QString &v : kOwnViews)
            QTest::newRow(qPrintable(v)) << v;
    }
    void objectsAnswer()
    {
        QFETCH(QString, name);
        // init has just emptied the tables, so any row here would be one that a view makes up
        // without data.
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + name).toInt(), 0);
        // This also shows that columnsOf can read views, not just tables.
        QVERIFY(!columnsOf(name).isEmpty());
    }

    void archiveTwinsMatch_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QStringList>("computed");
        // The computed names are lower case because generatedColumnsOf delivers them so. Their
        // order is free, since the test compares sets.
        QTest::newRow("heads") << "XSGL001" << "XSGL006"
                               << QStringList{"ysje", "sqje", "ysje_dd", "bhsje", "zzs"};
        QTest::newRow("lines") << "XSGL002" << "XSGL007"
                               << QStringList{"sl_x", "xsje", "jhje", "se", "bhsje", "zzs", "xsje_dd", "se_dd", "sl_wr"};
    }
    void archiveTwinsMatch()
    {
        QFETCH(QString, current);
        QFETCH(QString, archive);
        QFETCH(QStringList, computed);
        const QStringList cur = columnsOf(current);
        // columnsOf gives an empty list for a table that does not exist, and two empty lists would
        // compare as equal. The minimum size rules that out.
        QVERIFY(cur.size() > 20);
        // Lists are compared, so the order counts as well. The transfer uses INSERT with SELECT *,
        // which pairs columns by position, and a swapped pair would put values into the wrong
        // columns.
        QCOMPARE(columnsOf(archive), cur);
        // Computed on the current table, plain values in the archive.
        const QSet<QString> generated = generatedColumnsOf(current);
        QCOMPARE(generated, QSet<QString>(computed.begin(), computed.end()));
        // Neither engine accepts a supplied value for a generated column, so a single one in the
        // archive would make the copy of whole rows fail.
        QVERIFY(generatedColumnsOf(archive).isEmpty());
    }

    // The history transfer copies whole rows; the archive keeps the computed
    // amounts and the id, and the views over both still find the document.
    void wholeRowsMoveIntoArchive()
    {
        // The amount due is 200 - 20 + 10 = 190, and with 50 received 140 stay open. The archive
        // has to show these figures as stored values.
        const qint64 head = insertRow(QStringLiteral("XSGL001"),
                                      QStringLiteral("ywdh=XS-0001;SOFT_ZFDMC=MORVIX;rk_bs=2;ywrq=2023-05-02;khmc=张三;"
                                                     "zjje=200;yhje=20;yfyf=10;yisje=50;sl=17"));
        // The line amounts to 4 * 50 = 200, and sl_x is 4 - 4 = 0 because sl_1 equals sl.
        const qint64 line = insertRow(QStringLiteral("XSGL002"),
                                      QStringLiteral("ywdh=XS-0001;SOFT_ZFDMC=MORVIX;glkc_id=7;pjmc=刹车片;sl=4;xsdj=50;jhdj=30;zzsl=17;sl_1=4"));
        // SELECT * carries the id along, so the row keeps in the archive the number it had in the
        // current table.
        Sql::exec(QStringLiteral("INSERT INTO XSGL006 SELECT * FROM XSGL001 WHERE id = ?"), {head});
        Sql::exec(QStringLiteral("INSERT INTO XSGL007 SELECT * FROM XSGL002 WHERE id = ?"), {line});
        // With the originals gone, the views below can find the document in the archive alone.
        Sql::exec(QStringLiteral("DELETE FROM XSGL002 WHERE id = ?"), {line});
        Sql::exec(QStringLiteral("DELETE FROM XSGL001 WHERE id = ?"), {head});

        SqlQuery h;
        h.run(QStringLiteral("SELECT id, ysje, sqje, zzs FROM XSGL006"));
        QVERIFY(h.next());
        QCOMPARE(h.integer(0), head);
        QCOMPARE(h.dec(1).toString(2), QStringLiteral("190.00"));
        QCOMPARE(h.dec(2).toString(2), QStringLiteral("140.00"));
        QCOMPARE(h.dec(3).toString(4), QStringLiteral("27.6068")); // 190 - ROUND(190 * 100 / 117, 4)
        QVERIFY(!h.next());

        SqlQuery l;
        // The customer name was given to the head only, so reading it beside the line's id shows
        // that the view joins the archived line to its archived head.
        l.run(QStringLiteral("SELECT id, khmc, xsje, sl_x FROM VIEW_XSGL001_2_ALL_XSGL006_7 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
              {QStringLiteral("MORVIX"), QStringLiteral("XS-0001")});
        QVERIFY(l.next());
        QCOMPARE(l.integer(0), line);
        QCOMPARE(l.text(1), QStringLiteral("张三"));
        QCOMPARE(l.dec(2).toString(2), QStringLiteral("200.00"));
        QVERIFY(l.dec(3).isZero());
        QVERIFY(!l.next());
        // A count of exactly 1 in both views means the moved document is neither lost nor listed
        // twice.
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM VIEW_XSGL001_JOIN_XSGL006 WHERE ywdh = 'XS-0001'")).toInt(), 1);
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM VIEW_XSGL001_ALL_XSGL006 WHERE ywdh = 'XS-0001'")).toInt(), 1);
    }

    void computedColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        // The amount due is zjje - yhje + yfyf, here 100 - 10 + 5 = 95. ysje_dd does the same with
        // zjje_dd, which was not given and counts as 0, so it comes to -5.
        QTest::newRow("head due") << "XSGL001" << "zjje=100;yhje=10;yfyf=5" << "ysje=95;sqje=95;ysje_dd=-5";
        // Both yisje and hxje reduce what is open: 100 - 80 - 20 = 0.
        QTest::newRow("head received and written off") << "XSGL001" << "zjje=100;yisje=80;hxje=20" << "ysje=100;sqje=0";
        QTest::newRow("head partly received") << "XSGL001" << "zjje=250.5;yisje=100.25" << "sqje=150.25";
        QTest::newRow("head received in full") << "XSGL001" << "zjje=0.3;yfyf=0.1;yisje=0.4" << "ysje=0.4;sqje=0";
        QTest::newRow("head face amount due") << "XSGL001" << "zjje=100;zjje_dd=120;yhje=10;yfyf=5" << "ysje_dd=115;ysje=95";
        QTest::newRow("head tax 17") << "XSGL001" << "zjje=117;sl=17" << "bhsje=100;zzs=17";
        // The net amount is taken from the amount due of 95, not from zjje: 95 * 100 / 117 rounds
        // to 81.1966, and the tax is the remainder, 13.8034. Net and tax thus add up to the amount
        // due exactly.
        QTest::newRow("head tax split") << "XSGL001" << "zjje=100;yhje=10;yfyf=5;sl=17" << "bhsje=81.1966;zzs=13.8034";
        QTest::newRow("head no tax") << "XSGL001" << "zjje=99.99;sl=0" << "bhsje=99.99;zzs=0";
        // With -100 the divisor 100 + sl becomes 0. PostgreSQL raises an error on a division by
        // zero, which would refuse the whole row; the expected result is NULL in the two tax
        // columns and an untouched amount due.
        QTest::newRow("head rate of -100") << "XSGL001" << "zjje=10;sl=-100" << "bhsje=NULL;zzs=NULL;ysje=10";
        QTest::newRow("line amounts") << "XSGL002" << "sl=3;xsdj=12.35;jhdj=8.2;sl_1=1" << "xsje=37.05;jhje=24.6;sl_x=2";
        // bhsje and zzs split the unit price: 12.35 * 100 / 113 gives 10.9292 and leaves 1.4208.
        // se is the tax of the whole line, 37.05 - 32.7876 = 4.2624.
        QTest::newRow("line tax") << "XSGL002" << "sl=3;xsdj=12.35;zzsl=13" << "se=4.2624;bhsje=10.9292;zzs=1.4208";
        QTest::newRow("line without tax") << "XSGL002" << "sl=2;xsdj=8.5;zzsl=0" << "se=0;bhsje=8.5;zzs=0";
        // The columns ending in _dd have a quantity and price of their own, 2 * 20 = 40, and do
        // not touch xsje, which stays 1 * 30. Both tax figures use the one rate zzsl.
        QTest::newRow("line face values") << "XSGL002" << "sl=1;xsdj=30;sl_dd=2;xsdj_dd=20;zzsl=13" << "xsje_dd=40;se_dd=4.6018;xsje=30";
        // A negative quantity carries its sign through the amounts and through sl_x.
        QTest::newRow("line returned") << "XSGL002" << "sl=-2;xsdj=10;jhdj=6" << "xsje=-20;jhje=-12;sl_x=-2";
        // sl_wr subtracts sl_yr, 10 - 4 = 6, while sl_x subtracts sl_1 only and stays at 10.
        QTest::newRow("line quotation") << "XSGL002" << "sl=10;sl_yr=4" << "sl_wr=6;sl_x=10";
        // The two amounts use different quantities: jhje is 5 * 10.5 from sl_nh, xsje is 3 * 15
        // from sl.
        QTest::newRow("urgent part") << "XSGL003" << "sl_nh=5;jhdj=10.5;sl=3;xsdj=15" << "jhje=52.5;xsje=45";
        QTest::newRow("borrowing") << "XSGL004" << "sl=2;jrcdj=7.25" << "jrcje=14.5";
        // sfje is left out and stays NULL, yet the open wage must be the full 3000 and not NULL.
        QTest::newRow("wage unpaid") << "ZYGL002" << "yfje=3000;nf=2024;yf=3" << "sqje=3000";
        QTest::newRow("wage partly paid") << "ZYGL002" << "yfje=3000;sfje=1000.5" << "sqje=1999.5";
        QTest::newRow("wage paid") << "ZYGL002" << "yfje=3000;sfje=3000" << "sqje=0";
        // The shop name is wrapped in a separator on both sides.
        QTest::newRow("wage shop scope") << "ZYGL002" << "SOFT_ZFDMC=MORVIX" << "SOFT_ZFDMC_BS='@MORVIX@'";
        QTest::newRow("consumption discounted") << "XCMR010" << "je=100;zk=0.8;xmmc=洗车" << "zhje=80";
        // A multiplier of 0 means no discount, not a free service, so the full 100 is charged. The
        // next row expects the same when the multiplier is missing.
        QTest::newRow("consumption multiplier 0") << "XCMR010" << "je=100;zk=0;xmmc=洗车" << "zhje=100";
        QTest::newRow("consumption without card") << "XCMR010" << "je=100;xmmc=洗车" << "zhje=100";
        // 33.33 * 0.85 is 28.3305, so the column has to keep four places and not round to cents.
        QTest::newRow("consumption rounding") << "XCMR010" << "je=33.33;zk=0.85;xmmc=打蜡" << "zhje=28.3305";
    }
    void computedColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, given);
        QFETCH(QString, expected);
        const qint64 id = insertRow(table, given);
        QStringList columns;
        QVariantList values;
        splitAssignments(expected, columns, values);
        SqlQuery q;
        // The names from the expected text form the select list, so field i of the result belongs
        // to values[i].
        q.run(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(columns.join(QStringLiteral(", ")), table), {id});
        QVERIFY(q.next());
        for (int i = 0; i < columns.size(); ++i)
            compareValue(columns[i], q.value(i), values[i].toString());
    }

    // Computed amounts follow later writes, as the settlements rely on.
    void computedColumnsFollowUpdates()
    {
        const qint64 head = insertRow(QStringLiteral("XSGL001"), QStringLiteral("ywdh=XS-0002;SOFT_ZFDMC=MORVIX;zjje=100"));
        // Received 60 and an extra 5 arrive in one statement: 100 + 5 - 60 = 45.
        Sql::exec(QStringLiteral("UPDATE XSGL001 SET yisje = ?, yfyf = ? WHERE id = ?"), {QStringLiteral("60"), QStringLiteral("5"), head});
        QCOMPARE(Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT sqje FROM XSGL001 WHERE id = ?"), {head})).toString(2),
                 QStringLiteral("45.00"));
        // The right-hand side reads the computed amount of 105, so this settles the head in full
        // and leaves 0 open.
        Sql::exec(QStringLiteral("UPDATE XSGL001 SET yisje = ysje WHERE id = ?"), {head});
        QVERIFY(Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT sqje FROM XSGL001 WHERE id = ?"), {head})).isZero());

        const qint64 line = insertRow(QStringLiteral("XSGL002"), QStringLiteral("ywdh=XS-0002;sl=5;xsdj=2"));
        // Posting sets sl_1 = sl; a later edit of the quantity leaves the difference to post.
        Sql::exec(QStringLiteral("UPDATE XSGL002 SET sl_1 = sl, rk_bs = '1' WHERE id = ?"), {line});
        QVERIFY(Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT sl_x FROM XSGL002 WHERE id = ?"), {line})).isZero());
        // Five are already posted, so 7 - 5 = 2 remain, and the line amount follows to 7 * 2 = 14.
        Sql::exec(QStringLiteral("UPDATE XSGL002 SET sl = ? WHERE id = ?"), {QStringLiteral("7"), line});
        SqlQuery q;
        q.run(QStringLiteral("SELECT sl_x, xsje FROM XSGL002 WHERE id = ?"), {line});
        QVERIFY(q.next());
        QCOMPARE(q.dec(0).toString(0), QStringLiteral("2"));
        QCOMPARE(q.dec(1).toString(2), QStringLiteral("14.00"));
    }

    void defaults_data()
    {
        // In the expected texts a quoted '0' stands for a text flag, a bare 0 for a number, '' for
        // empty text and NULL for no value at all. Changing a default from one to another is a
        // change the readers of these columns can notice.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("expected");
        // The row a number reservation inserts.
        QTest::newRow("sales head") << "XSGL001" << "ywdh=XS-0003;SOFT_ZFDMC=MORVIX;wx_bs=0;rk_bs=0;ywrq=2024-01-02"
                                    << "bj_bs='0';hkbs='0';js_bs=0;zjje=0;ysje=0;sqje=0;yisje=0;hxje=0;hkrq='';khmc=''";
        // sl_1 starts at 0 and not at NULL, so the whole quantity of 2 shows as still to be posted
        // in sl_x.
        QTest::newRow("sales line") << "XSGL002" << "ywdh=XS-0003;sl=2"
                                    << "rk_bs='0';sl_1=0;sl_x=2;sl_yr=0;sl_bc=0;ck_dd='0';glkc_id=0;glth_id=0;ywdh_bj=''";
        QTest::newRow("urgent part") << "XSGL003" << "ywdh=WX-0001" << "rk_bs='0'";
        QTest::newRow("consumption line") << "XCMR010" << "ywdh=MR-0001;xmmc=洗车;je=10"
                                          << "rk_bs='0';wx_bs='0';zk=NULL;zhje=10;cph_jm=''";
        // A reservation has an empty xmmc. That is what sets it apart from a consumption line in
        // the unique key tested further down.
        QTest::newRow("consumption reservation") << "XCMR010" << "ywdh=MR-0002;SOFT_ZFDMC=MORVIX" << "xmmc='';je=0";
        QTest::newRow("member card") << "XCMR007" << "kh=0001;je=500;ss=500" << "jf=NULL;kbs='0';zk=NULL";
        QTest::newRow("card item") << "XCMR008" << "kh=0001;glid=3;cs=5" << "xz=0";
        // Of je and cs, the one a top-up does not use stays NULL instead of 0. An amount top-up
        // and a top-up by uses can so be told apart.
        QTest::newRow("amount top-up") << "XCMR009" << "kh=0001;je=100" << "cs=NULL";
        QTest::newRow("uses top-up") << "XCMR009" << "kh=0001;cs=2" << "je=NULL";
        QTest::newRow("gift item") << "XCMR002" << "lb=赠送;klx=香水" << "zk=NULL";
        // sfje stays NULL by default, and sqje still gives the full 2000.
        QTest::newRow("wage for all") << "ZYGL002" << "ygxm=李四;yfje=2000" << "sfje=NULL;sqje=2000;bz=''";
        QTest::newRow("tool lending") << "GJGL002" << "mc=扳手;glid=1" << "ghbs='0';ghrq=''";
        QTest::newRow("tool") << "GJGL001" << "mc=扳手" << "zt='';gzrq_bs='0';zjjc_bs='0';sl=0";
        QTest::newRow("wash card") << "XCMR001" << "kh=W01" << "ck_bs='0';yxqz_bs='0';yxqz='';je=0;cs=0";
        QTest::newRow("policy") << "bxmain" << "bbxr=王五" << "sybxje=0;jqxje=0;kje=0;skr=''";
    }
    void defaults()
    {
        QFETCH(QString, table);
        QFETCH(QString, inserted);
        QFETCH(QString, expected);
        const qint64 id = insertRow(table, inserted);
        QStringList columns;
        QVariantList values;
        splitAssignments(expected, columns, values);
        SqlQuery q;
        q.run(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(columns.join(QStringLiteral(", ")), table), {id});
        QVERIFY(q.next());
        for (int i = 0; i < columns.size(); ++i)
            compareValue(columns[i], q.value(i), values[i].toString());
    }

    void uniqueKeys_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refused");
        // The key spans shop and number together, as the next row shows by using the same number
        // in another shop.
        QTest::newRow("same number, same shop") << "XSGL001" << "SOFT_ZFDMC=MORVIX;ywdh=XS-0009"
                                                << "SOFT_ZFDMC=MORVIX;ywdh=XS-0009" << true;
        QTest::newRow("same number, other shop") << "XSGL001" << "SOFT_ZFDMC=MORVIX;ywdh=XS-0009"
                                                 << "SOFT_ZFDMC=EAST;ywdh=XS-0009" << false;
        // Lines have no such key: one document may hold the same stock row twice.
        QTest::newRow("two lines of one number") << "XSGL002" << "SOFT_ZFDMC=MORVIX;ywdh=XS-0009;glkc_id=4"
                                                 << "SOFT_ZFDMC=MORVIX;ywdh=XS-0009;glkc_id=4" << false;
        // Neither row names an xmmc, so both are reservations, and the second one must fail. The
        // two rows after this one show that lines with an xmmc may share the number with the
        // reservation and with each other.
        QTest::newRow("consumption number reserved twice") << "XCMR010" << "SOFT_ZFDMC=MORVIX;ywdh=MR-0009"
                                                           << "SOFT_ZFDMC=MORVIX;ywdh=MR-0009" << true;
        QTest::newRow("consumption line beside its reservation") << "XCMR010" << "SOFT_ZFDMC=MORVIX;ywdh=MR-0009"
                                                                 << "SOFT_ZFDMC=MORVIX;ywdh=MR-0009;xmmc=洗车" << false;
        QTest::newRow("two consumption lines") << "XCMR010" << "SOFT_ZFDMC=MORVIX;ywdh=MR-0009;xmmc=洗车"
                                               << "SOFT_ZFDMC=MORVIX;ywdh=MR-0009;xmmc=打蜡" << false;
        QTest::newRow("card number issued twice") << "XCMR007" << "kh=8001" << "kh=8001" << true;
        // Card and item form the key together; the same card with another item is accepted in the
        // next row.
        QTest::newRow("item twice on a card") << "XCMR008" << "kh=8001;glid=5" << "kh=8001;glid=5" << true;
        QTest::newRow("two items on a card") << "XCMR008" << "kh=8001;glid=5" << "kh=8001;glid=6" << false;
        QTest::newRow("wash card number repeated") << "XCMR001" << "kh=W9" << "kh=W9" << false;
    }
    void uniqueKeys()
    {
        QFETCH(QString, table);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        insertRow(table, first);
        bool failed = false;
        // Only DbError counts as a refusal. Another exception type would leave the test and be
        // reported by Qt Test as a failure of its own.
        try {
            insertRow(table, second);
        } catch (const DbError &e) {
            failed = true;
            QVERIFY(!e.text().isEmpty());
        }
        QCOMPARE(failed, refused);
        // The refused row must leave nothing behind. The count also shows that the connection
        // still answers after the error.
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), refused ? 1 : 2);
    }

    // The return screen reads the sold lines with their head, the quantity
    // already returned and the face initials under its own name.
    void soldLinesView()
    {
        // The head gets rk_bs 2 and the line below rk_bs 1, so the test can tell whether the view
        // hands out the two states under the right names.
        insertRow(QStringLiteral("XSGL001"), QStringLiteral("SOFT_ZFDMC=MORVIX;ywdh=XS-0010;rk_bs=2;ywrq=2024-02-03;khmc=张三;khmc_jm=ZS;fkfs=现金"));
        const qint64 line = insertRow(QStringLiteral("XSGL002"),
                                      QStringLiteral("SOFT_ZFDMC=MORVIX;ywdh=XS-0010;glkc_id=12;pjmc=机油;sl=5;sl_kt=3;xsdj=40;"
                                                     "jhdj=25;pjmc_jm_dd=JY;rk_bs=1"));
        // A line of another shop under the same number does not join this head.
        insertRow(QStringLiteral("XSGL002"), QStringLiteral("SOFT_ZFDMC=EAST;ywdh=XS-0010;sl=1"));
        SqlQuery q;
        // Three names differ from the tables: sl_yt is sl - sl_kt, here 5 - 3 = 2, pjmc_dd_jm
        // delivers pjmc_jm_dd, and dj_rk_bs is the head's rk_bs.
        q.run(QStringLiteral("SELECT id, ywrq, khmc, khmc_jm, fkfs, glkc_id, sl, sl_kt, sl_yt, pjmc_dd_jm, rk_bs, dj_rk_bs, xsje "
                             "FROM VIEW_XSGL001_JOIN_XSGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
              {QStringLiteral("MORVIX"), QStringLiteral("XS-0010")});
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), line);
        QCOMPARE(q.text(1), QStringLiteral("2024-02-03"));
        QCOMPARE(q.text(2), QStringLiteral("张三"));
        QCOMPARE(q.text(3), QStringLiteral("ZS"));
        QCOMPARE(q.text(4), QStringLiteral("现金"));
        QCOMPARE(q.integer(5), 12);
        QCOMPARE(q.dec(8).toString(0), QStringLiteral("2"));
        QCOMPARE(q.text(9), QStringLiteral("JY"));
        QCOMPARE(q.text(10), QStringLiteral("1"));
        QCOMPARE(q.text(11), QStringLiteral("2"));
        QCOMPARE(q.dec(12).toString(2), QStringLiteral("200.00"));
        QVERIFY(!q.next());
        // Counted without a filter on purpose. A join on the number alone would attach the EAST
        // line to this head and give 2.
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM VIEW_XSGL001_JOIN_XSGL002")).toInt(), 1);
    }

    void lastPriceViews_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("price");
        // Each view picks its documents by the prefix of the number: XS, BJ or DB. Two XS
        // documents exist, at 10 and later at 13, and the later one must win.
        QTest::newRow("sales orders") << "VIEW_XSGL001_XSGL002_SCXSDJ" << "13";
        QTest::newRow("quotations") << "VIEW_XSGL001_XSGL002_SCBJDJ" << "11";
        QTest::newRow("transfers") << "VIEW_XSGL001_XSGL002_SCDBDJ" << "12";
    }
    void lastPriceViews()
    {
        QFETCH(QString, view);
        QFETCH(QString, price);
        // Both lists run in parallel, so numbers[i] is sold at prices[i]. The TH document comes
        // last at 14 and must appear in none of the three views, although it is the newest.
        const QStringList numbers = {"XS-0001", "BJ-0001", "DB-0001", "XS-0002", "TH-0001"};
        const QStringList prices = {"10", "11", "12", "13", "14"};
        for (int i = 0; i < numbers.size(); ++i) {
            insertRow(QStringLiteral("XSGL001"), QStringLiteral("SOFT_ZFDMC=MORVIX;ywdh=%1;khmc=张三").arg(numbers[i]));
            insertRow(QStringLiteral("XSGL002"), QStringLiteral("SOFT_ZFDMC=MORVIX;ywdh=%1;glkc_id=7;xsdj=%2").arg(numbers[i], prices[i]));
        }
        // Another customer's newer line of the same stock row does not count.
        insertRow(QStringLiteral("XSGL001"), QStringLiteral("SOFT_ZFDMC=MORVIX;ywdh=XS-0003;khmc=李四"));
        // The price of 99 is the newest of all and would come first if the customer were mixed up.
        insertRow(QStringLiteral("XSGL002"), QStringLiteral("SOFT_ZFDMC=MORVIX;ywdh=XS-0003;glkc_id=7;xsdj=99"));
        SqlQuery q;
        // The view itself returns all matching lines. The reader sorts by id descending and takes
        // the first row as the last price.
        q.run(QStringLiteral("SELECT xsdj FROM %1 WHERE SOFT_ZFDMC = ? AND khmc = ? AND glkc_id = ? ORDER BY id DESC").arg(view),
              {QStringLiteral("MORVIX"), QStringLiteral("张三"), 7});
        QVERIFY(q.next());
        QCOMPARE(q.dec(0).toString(0), price);
        const int rows = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE khmc = '张三'").arg(view)).toInt();
        // The sales view keeps both XS lines, so it is the query's sorting and not the view that
        // picks the latest.
        QCOMPARE(rows, view.endsWith(QStringLiteral("SCXSDJ")) ? 2 : 1);
    }

    // Statistics count lines of done documents only, current and archived,
    // with the line profit; the head view adds the parts profit.
    void statisticsViews()
    {
        // State 2 counts as done. The parts profit of the head is 100 - 5 - 60 = 35, so the
        // discount lowers it.
        insertRow(QStringLiteral("XSGL001"), QStringLiteral("SOFT_ZFDMC=MORVIX;ywdh=XS-0001;rk_bs=2;zjje=100;yhje=5;jhje=60"));
        insertRow(QStringLiteral("XSGL001"), QStringLiteral("SOFT_ZFDMC=MORVIX;ywdh=XS-0002;rk_bs=1;zjje=50"));
        // The archive rows bring their id along, as they do in a real transfer, and state 4 counts
        // as done too.
        insertRow(QStringLiteral("XSGL006"), QStringLiteral("id=900;SOFT_ZFDMC=MORVIX;ywdh=XS-0000;rk_bs=4;zjje=30"));
        insertRow(QStringLiteral("XSGL002"), QStringLiteral("SOFT_ZFDMC=MORVIX;ywdh=XS-0001;sl=2;xsdj=50;jhdj=30"));
        insertRow(QStringLiteral("XSGL002"), QStringLiteral("SOFT_ZFDMC=MORVIX;ywdh=XS-0002;sl=1;xsdj=50;jhdj=30"));
        // xsje and jhje are written directly because they are plain columns in the archive. The
        // line profit is 30 - 18 = 12.
        insertRow(QStringLiteral("XSGL007"), QStringLiteral("id=901;SOFT_ZFDMC=MORVIX;ywdh=XS-0000;sl=1;xsje=30;jhje=18"));

        QCOMPARE(Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT pjlr FROM VIEW_XSGL001_TJ WHERE ywdh = 'XS-0001'"))).toString(2),
                 QStringLiteral("35.00"));
        SqlQuery cur;
        // Document XS-0002 has state 1 and must be missing. The line profit of XS-0001 is 2 * (50
        // - 30) = 40.
        cur.run(QStringLiteral("SELECT ywdh, lr_mx FROM VIEW_XSGL001_JOIN_XSGL002_TJ"));
        QVERIFY(cur.next());
        QCOMPARE(cur.text(0), QStringLiteral("XS-0001"));
        QCOMPARE(cur.dec(1).toString(2), QStringLiteral("40.00"));
        QVERIFY(!cur.next());
        SqlQuery all;
        // Without the sorting the engines could deliver the two rows in either order and the
        // comparison of the list would be unreliable.
        all.run(QStringLiteral("SELECT ywdh, lr_mx FROM VIEW_XSGL001_2_ALL_XSGL006_7_TJ ORDER BY ywdh"));
        QStringList seen;
        Decimal profit;
        while (all.next()) {
            seen << all.text(0);
            profit += all.dec(1);
        }
        QCOMPARE(seen, QStringList({"XS-0000", "XS-0001"}));
        // 40 from the current line and 12 from the archived one.
        QCOMPARE(profit.toString(2), QStringLiteral("52.00"));
        // The plain line views keep every state.
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM VIEW_XSGL001_2_ALL_XSGL006_7")).toInt(), 3);
    }

    // The receivable list sees done sales, transfers and returns that owe an
    // amount, and its ticks reach the head through the view on both engines.
    void receivablesView()
    {
        // The prefix of the number and the state decide together whether a head is listed: sales
        // need state 2, returns and transfers state 4, and quotations stay out even when done. On
        // top of that, something must still be open.
        struct Head { const char *number; const char *state; const char *total; const char *received; bool listed; };
        const Head heads[] = {
            {"XS-0001", "2", "100", "40", true},   // owes 60
            {"XS-0002", "2", "100", "100", false}, // paid
            {"XS-0003", "1", "100", "0", false},   // temporary
            {"BJ-0001", "2", "100", "0", false},   // quotation
            {"TH-0001", "4", "30", "0", true},     // approved return
            {"DB-0001", "4", "80", "20", true},    // approved transfer
            {"DB-0002", "3", "80", "0", false},    // awaiting approval
        };
        // Keeps the id of each head by its number, for the update through the view below.
        QHash<QString, qint64> ids;
        for (const Head &h : heads)
            ids[h.number] = insertRow(QStringLiteral("XSGL001"),
                                      QStringLiteral("SOFT_ZFDMC=MORVIX;ywdh=%1;rk_bs=%2;zjje=%3;yisje=%4")
                                          .arg(h.number, h.state, h.total, h.received));
        QSet<QString> listed;
        SqlQuery q;
        q.run(QStringLiteral("SELECT ywdh, sqje FROM VIEW_XSGL001 WHERE SOFT_ZFDMC = ?"), {QStringLiteral("MORVIX")});
        while (q.next()) {
            listed << q.text(0);
            // A settled head in the list would show up here with an open amount of 0, besides
            // failing the set comparison.
            QVERIFY(!q.dec(1).isZero());
        }
        QSet<QString> want;
        for (const Head &h : heads)
            if (h.listed)
                want << QString::fromLatin1(h.number);
        QCOMPARE(listed, want);

        // PostgreSQL can pass an update through a simple view by itself, whereas SQLite refuses it
        // unless the view has an INSTEAD OF trigger. The check therefore reads the table, not the
        // view.
        Sql::exec(QStringLiteral("UPDATE VIEW_XSGL001 SET js_bs = ? WHERE id = ?"), {1, ids["DB-0001"]});
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT js_bs FROM XSGL001 WHERE id = ?"), {ids["DB-0001"]}).toInt(), 1);
        // A sum of 1 over all heads shows that the tick reached that one row and no other.
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT SUM(js_bs) FROM XSGL001")).toInt(), 1);
        // Clears the ticks by shop instead of by id, with a condition on the very column the
        // statement changes.
        Sql::exec(QStringLiteral("UPDATE VIEW_XSGL001 SET js_bs = 0 WHERE SOFT_ZFDMC = ? AND js_bs = 1"), {QStringLiteral("MORVIX")});
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT SUM(js_bs) FROM XSGL001")).toInt(), 0);
    }

    // The cash journal's car-wash section: money paid for cards, amount
    // top-ups and what settled consumption without a card took (XCMR012,
    // the amount charged, not the lines' prices).
    void cardMoneyView()
    {
        insertRow(QStringLiteral("XCMR007"), QStringLiteral("kh=C001;fkrq=2024-03-01;je=500;ss=500"));
        // The time has an hour without a leading zero, and the expected row shows the date alone.
        insertRow(QStringLiteral("XCMR009"), QStringLiteral("kh=C001;je=200;rq=2024-03-02 9:05:00"));
        // A top-up by uses has no je, so no money came in and the view must leave it out.
        insertRow(QStringLiteral("XCMR009"), QStringLiteral("kh=C001;cs=5;rq=2024-03-02 9:06:00"));
        // Price 40 at 0.8 makes 32, the amount the XCMR012 row of this number also carries.
        insertRow(QStringLiteral("XCMR010"), QStringLiteral("ywdh=MR-0001;rk_bs=1;wx_bs=0;ywrq=2024-03-03;cph=京A123;xmmc=洗车;je=40;zk=0.8"));
        // Paid by card C001, so it brings no new cash. Neither this line nor its XCMR012 row may
        // appear.
        insertRow(QStringLiteral("XCMR010"), QStringLiteral("ywdh=MR-0002;rk_bs=1;wx_bs=1;ywrq=2024-03-03;kh=C001;xmmc=洗车;je=40;zk=0.8"));
        // Not settled, and thus without an XCMR012 row.
        insertRow(QStringLiteral("XCMR010"), QStringLiteral("ywdh=MR-0003;rk_bs=0;ywrq=2024-03-03;xmmc=洗车;je=40"));
        // A reservation without an xmmc, which has nothing to charge.
        insertRow(QStringLiteral("XCMR010"), QStringLiteral("ywdh=MR-0004;rk_bs=1;ywrq=2024-03-03"));
        insertRow(QStringLiteral("XCMR012"), QStringLiteral("ywdh=MR-0001;wx_bs=0;ywrq=2024-03-03;cph=京A123;je=32"));
        insertRow(QStringLiteral("XCMR012"), QStringLiteral("ywdh=MR-0002;wx_bs=1;ywrq=2024-03-03;kh=C001;je=30"));
        SqlQuery q;
        // Both limits are inclusive and compared with dates that have no time. The rows of the
        // first and last day must be in the result.
        q.run(QStringLiteral("SELECT ywrq, mc, fkfs, je FROM VIEW_XCMR007_010 WHERE ywrq >= ? AND ywrq <= ? ORDER BY ywrq"),
              {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-03")});
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4").arg(q.text(0), q.text(1), q.text(2), q.dec(3).toString(2));
        // The second field is the card number for the two card rows and the plate number for the
        // consumption without a card. The third is a label the view supplies, as no fkfs was
        // inserted.
        QCOMPARE(rows, QStringList({"2024-03-01|C001|发卡|500.00", "2024-03-02|C001|充值|200.00",
                                    "2024-03-03|京A123|无卡消费|32.00"}));
    }

    // Lists, postings and lookups find their rows through an index.
    void lookupIndexes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // Column names are lower case because indexLeadsOf returns them so. Several columns of one
        // table each need an index of their own that starts with them.
        const QList<QPair<QString, QString>> cases = {
            {"XSGL001", "soft_zfdmc"}, {"XSGL001", "ywdh"}, {"XSGL001", "ywrq"}, {"XSGL001", "khmc_jm"},
            {"XSGL002", "ywdh"}, {"XSGL002", "glkc_id"}, {"XSGL002", "ywdh_bj"}, {"XSGL002", "glth_id"},
            {"XSGL006", "ywdh"}, {"XSGL006", "ywrq"}, {"XSGL007", "ywdh"}, {"XSGL007", "glkc_id"},
            {"XSGL003", "ywdh"}, {"XSGL005", "skrq"}, {"JHGL003", "fkrq"}, {"ZYGL002", "soft_zfdmc_bs"},
            {"XCMR001", "kh"}, {"XCMR001", "cph"}, {"XCMR003", "xcrq"}, {"XCMR007", "kh"}, {"XCMR007", "cph"},
            {"XCMR008", "kh"}, {"XCMR009", "kh"}, {"XCMR010", "kh"}, {"XCMR010", "ywdh"}, {"XCMR010", "ywrq"},
            {"GJGL002", "glid"}, {"GJGL003", "ghrq"}, {"bxmain", "bxrq"}, {"bxmain", "ch"},
        };
        for (const auto &c : cases)
            QTest::newRow(qPrintable(c.first + QLatin1Char('.') + c.second)) << c.first << c.second;
    }
    void lookupIndexes()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        // An index on shop and number would satisfy soft_zfdmc but not ywdh, because only the
        // leading column counts.
        QVERIFY2(indexLeadsOf(table).contains(column), qPrintable(table + QStringLiteral(" has no index on ") + column));
    }
};

// The macro supplies main. The .moc file is included after it because a class with Q_OBJECT in a
// .cpp file needs its meta-object code in the same file; Qt Test finds the slots through it.
QTEST_MAIN(TestSchemaC)
#include "tst_schema_c.moc"

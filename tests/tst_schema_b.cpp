// The purchasing, stock and repair-receipt tables on the engine of this run:
// the migrations apply once, the database computes the amounts right, the
// archive twins match their current tables column for column, head numbers
// are unique per shop, the views show the rows their readers rely on, and
// the lookups the screens run have their indexes.
#include "TestSupport.h"

#include "core/data/Db.h"
#include "core/data/Migrations.h"

#include <QSet>
#include <QTest>
#include <memory>

using namespace TestSupport;

namespace {

// Both engines describe columns in their own way; columnsOf reduces them to this shape so that the
// tests can compare tables without knowing the engine.
struct Column {
    QString name; // lower case
    bool generated = false;
};

// The columns of a table in their order, as the database reports them.
QList<Column> columnsOf(const QString &table)
{
    // A table the catalogue doesn't know gives no rows and so an empty list, not an error.
    // migrationsCreateEveryTableOnce takes the empty list as the sign of a missing table.
    QList<Column> cols;
    SqlQuery q;
    if (onPostgres()) {
        // PostgreSQL folds unquoted names to lower case, so the table name must be lowered to
        // match the catalogue. The schema condition keeps out a table of the same name in another
        // schema.
        q.run("SELECT column_name, is_generated FROM information_schema.columns "
              "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position",
              {table.toLower()});
        while (q.next())
            cols << Column{q.text(0).toLower(), q.text(1) == "ALWAYS"};
    } else {
        // table_xinfo also lists generated columns (hidden 2 virtual, 3 stored).
        q.run("SELECT name, hidden FROM pragma_table_xinfo(?) ORDER BY cid", {table});
        // A hidden value of 1 marks a hidden column of a virtual table, which isn't computed, so
        // the test is for 2 and above rather than for non-zero.
        while (q.next())
            cols << Column{q.text(0).toLower(), q.integer(1) >= 2};
    }
    return cols;
}

// Leaves the generated flag out, because an archive twin has the same names in the same order as
// its current table but stores the amounts as plain columns.
QStringList namesOf(const QList<Column> &cols)
{
    QStringList n;
    for (const Column &c : cols)
        n << c.name;
    return n;
}

// Key order matters here: an index serves a lookup through its leading columns, so (a, b) and (b,
// a) count as different indexes.
struct Index {
    QStringList columns; // lower case, in key order
    bool unique = false;
};

// Indexes behind primary key and unique constraints appear in both catalogues too, so a uniqueness
// rule written into the table definition is found just like a separately created index. SQLite's
// integer primary key is the exception, as it has no index of its own.
QList<Index> indexesOf(const QString &table)
{
    QList<Index> out;
    if (onPostgres()) {
        SqlQuery q;
        // One row comes back per index column. The ordinality keeps each column's place in the
        // key, which a plain join on the attribute table would lose, and the sort by index name
        // and then by place lets the loop below rebuild the indexes in one pass.
        q.run("SELECT ic.relname, ix.indisunique, a.attname FROM pg_index ix "
              "JOIN pg_class t ON t.oid = ix.indrelid "
              "JOIN pg_class ic ON ic.oid = ix.indexrelid "
              "JOIN LATERAL unnest(ix.indkey::int2[]) WITH ORDINALITY AS k(attnum, n) ON true "
              "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
              "WHERE t.relname = ? AND t.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) "
              "ORDER BY ic.relname, k.n",
              {table.toLower()});
        QString current;
        while (q.next()) {
            // The sort keeps the rows of one index together, so a changed name means a new index.
            // Rows (x, soft_zfdmc), (x, ywdh), (y, ywrq) become two entries with two columns and
            // one. The first row differs from the empty start value, so there is an entry before
            // last() is called.
            if (q.text(0) != current) {
                current = q.text(0);
                out << Index{{}, q.value(1).toBool()};
            }
            out.last().columns << q.text(2).toLower();
        }
        return out;
    }
    SqlQuery list;
    // The column name is quoted because UNIQUE is a keyword in SQL. SQLite needs a second query
    // per index for the columns, run on its own SqlQuery while this one is still being read.
    list.run("SELECT name, \"unique\" FROM pragma_index_list(?)", {table});
    while (list.next()) {
        Index ix;
        ix.unique = list.integer(1) != 0;
        SqlQuery cols;
        cols.run("SELECT name FROM pragma_index_info(?) ORDER BY seqno", {list.text(0)});
        while (cols.next())
            ix.columns << cols.text(0).toLower();
        out << ix;
    }
    return out;
}

// Inserts one row with the given column values (column names come from the
// test's own tables) and returns its id.
qint64 insertRow(const QString &table, const QVariantMap &values)
{
    // QVariantMap hands out keys() and values() in the same sorted order, so the nth mark gets the
    // value of the nth column. Values are bound, while table and column names go into the text as
    // they are. The map needs at least one entry, since empty brackets aren't valid here on either
    // engine.
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << "?";
    return Sql::insertReturningId("INSERT INTO " + table + " (" + values.keys().join(", ") + ") VALUES (" + marks.join(", ")
                                      + ") RETURNING id",
                                  values.values());
}

// A stored value against the expected text: "NULL", a number (compared
// exactly as a decimal) or a text.
bool sameValue(const QVariant &stored, const QString &expected)
{
    // The order of the checks matters. Null is settled first, because a null QVariant turns into
    // an empty text and would otherwise pass for an expected empty text. Decimals come before
    // text, so that numbers are compared by value; text decides only when one side isn't a number.
    if (expected == "NULL")
        return stored.isNull();
    if (stored.isNull())
        return false;
    const auto want = Decimal::parse(expected);
    const auto have = Decimal::parse(stored.toString());
    if (want && have)
        return *want == *have;
    return stored.toString() == expected;
}

// The tables whose presence migrationsCreateEveryTableOnce checks. The other tests name their
// tables themselves, so a new table is covered there only once it's added here.
const QStringList kTables = {"JHGL001", "JHGL002", "JHGL004", "JHGL005", "KCGL001", "KCGL002", "KCGL003",
                             "KCGL004", "KCGL005", "FZ003",   "WXGL006", "WXGL010", "WXGL026", "TempTable"};

} // namespace

// All tests share one database and none removes its rows, so what one test inserts is there for
// the next. They stay apart through shop names, document numbers or ids of their own; a new test
// that counts rows must filter in the same way. Qt Test runs the slots in the order of declaration
// and feeds each test from the function of the same name ending in _data.
class TestSchemaB : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

private slots:
    void initTestCase()
    {
        // The environment is set up before the database is created, and this runs once for the
        // class, not once per test.
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
    }
    // Gives the database up when the last test is done instead of waiting for the test object to
    // be destroyed.
    void cleanupTestCase() { m_db.reset(); }

    // The database arrives already migrated. The test first checks that result, then runs the
    // migrations a second time directly and once more by opening the connection again, and expects
    // neither to leave a trace.
    void migrationsCreateEveryTableOnce()
    {
        QSqlDatabase db = Db::database(Db::kConn);
        // Exactly one row per version: 0 would mean the step was never recorded, 2 that it was
        // recorded again.
        for (int v : {20, 21, 22, 23})
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM schema_version WHERE version = ?", {v}).toInt(), 1);
        for (const QString &t : kTables)
            QVERIFY2(!columnsOf(t).isEmpty(), qPrintable(t + " is missing"));
        // Counted before the repeated runs, so that the comparison after reopening shows whether
        // they added a version.
        const int versions = Sql::scalar("SELECT COUNT(*) FROM schema_version").toInt();
        QCOMPARE(Migrations::apply(db), 0);
        Db::open(Db::kConn, m_db->locator());
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM schema_version").toInt(), versions);
        // Checks the data as well as the version list: if the step that fills this table ran
        // twice, its five rows could show up as ten.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM FZ003").toInt(), 5);
    }

    // Each row gives the columns to store and the computed columns to read back. Numbers are
    // written as text so that they reach the database without passing through binary floating
    // point. Columns left out keep their defaults, which several cases rely on.
    void computedColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("stock row at cost and every price")
            << "KCGL001"
            << QVariantMap{{"sl", "3"}, {"jhdj", "5.5"}, {"xsdj", "7.25"}, {"ycdj", "8"}, {"pfdj", "6.1"}, {"dbdj", "5.9"}, {"wbdj", "1.2345"}}
            << QVariantMap{{"jhje", "16.5"}, {"xsje", "21.75"}, {"ycje", "24"}, {"pfje", "18.3"}, {"dbje", "17.7"}, {"wbje", "3.7035"}};
        // The sign of the quantity carries through: -2 * 4.8 = -9.6. No selling price is given, so
        // it counts as 0 and the selling value is 0, not null.
        QTest::newRow("negative stock has a negative value")
            << "KCGL001" << QVariantMap{{"sl", "-2"}, {"jhdj", "4.8"}} << QVariantMap{{"jhje", "-9.6"}, {"xsje", "0"}};
        // 0.3333 * 0.3333 = 0.11108889 is kept as 0.1111, and 0.3333 * 0.0001 = 0.00003333
        // disappears into 0.
        QTest::newRow("stock value rounded to four places")
            << "KCGL001" << QVariantMap{{"sl", "0.3333"}, {"jhdj", "0.3333"}, {"xsdj", "0.0001"}}
            << QVariantMap{{"jhje", "0.1111"}, {"xsje", "0"}};
        // The amount due is 100 + 40 = 140, and what is still owed is 140 - 120 - 20 = 0, so the
        // write-off reduces the debt just as a payment does.
        QTest::newRow("head: freight, payment and write-off leave nothing owed")
            << "JHGL001" << QVariantMap{{"zjje", "100"}, {"yfyf", "40"}, {"sfje", "120"}, {"hxje", "20"}}
            << QVariantMap{{"yfje", "140"}, {"sqje", "0"}};
        QTest::newRow("head: part paid")
            << "JHGL001" << QVariantMap{{"zjje", "250.5"}, {"sfje", "100"}} << QVariantMap{{"yfje", "250.5"}, {"sqje", "150.5"}};
        // In the head table sl is the tax rate in percent, while in the line and stock tables it's
        // a quantity. The total includes the tax: 117 / 1.17 = 100 net, leaving 17.
        QTest::newRow("head: tax 17 percent taken out of the total")
            << "JHGL001" << QVariantMap{{"zjje", "117"}, {"sl", "17"}} << QVariantMap{{"bhsje", "100"}, {"zzs", "17"}};
        // 100 / 1.13 = 88.49557... is rounded to 88.4956, and the tax is 11.5044, so the two
        // rounded parts still add up to the total of 100.
        QTest::newRow("head: tax 13 percent, four places")
            << "JHGL001" << QVariantMap{{"zjje", "100"}, {"sl", "13"}} << QVariantMap{{"bhsje", "88.4956"}, {"zzs", "11.5044"}};
        QTest::newRow("head: no tax") << "JHGL001" << QVariantMap{{"zjje", "50"}, {"sl", "0"}}
                                      << QVariantMap{{"bhsje", "50"}, {"zzs", "0"}};
        // se is the tax of the whole line, 60 * 17 / 117 = 8.7179, while bhsje and zzs split the
        // price of one piece: 6 / 1.17 = 5.1282 and 0.8718. Ten times the rounded 0.8718 would be
        // 8.718, so the line tax can't be derived from the rounded piece tax.
        QTest::newRow("line: amounts and tax at 17 percent")
            << "JHGL002" << QVariantMap{{"sl", "10"}, {"jhdj", "6"}, {"xsdj", "7.8"}, {"zzsl", "17"}}
            << QVariantMap{{"jhje", "60"}, {"xsje", "78"}, {"se", "8.7179"}, {"bhsje", "5.1282"}, {"zzs", "0.8718"}, {"sl_wr", "10"}};
        // 5 ordered less 6 received gives -1; the open quantity isn't cut off at 0, so a surplus
        // stays visible.
        QTest::newRow("line: order line received beyond the order")
            << "JHGL002" << QVariantMap{{"sl", "5"}, {"sl_yr", "6"}} << QVariantMap{{"sl_wr", "-1"}};
        // The divisor 1 + (-100) / 100 is 0. The row must still be stored, with the three tax
        // columns null and the plain amount 1 * 10 = 10 intact.
        QTest::newRow("line: a tax rate of -100 leaves the tax empty instead of failing")
            << "JHGL002" << QVariantMap{{"sl", "1"}, {"jhdj", "10"}, {"zzsl", "-100"}}
            << QVariantMap{{"jhje", "10"}, {"se", "NULL"}, {"bhsje", "NULL"}, {"zzs", "NULL"}};
        QTest::newRow("write-off at cost") << "KCGL002" << QVariantMap{{"bssl", "2"}, {"jhdj", "12.5"}} << QVariantMap{{"jhje", "25"}};
        // 3 * 4.4 = 13.2; using the old stock of 10 would give 44.
        QTest::newRow("move: the moved quantity at cost, not the old stock")
            << "KCGL003" << QVariantMap{{"sl", "10"}, {"trsl", "3"}, {"jhdj", "4.4"}} << QVariantMap{{"jhje", "13.2"}};
        // The book value stays on the book quantity, 10 * 2.5 = 25. The difference is counted less
        // book, 12 - 10 = 2, worth 2 * 2.5 = 5; in the loss case below the same rule gives
        // negative figures.
        QTest::newRow("stocktake surplus") << "KCGL005" << QVariantMap{{"sl", "10"}, {"sl_pd", "12"}, {"jhdj", "2.5"}}
                                           << QVariantMap{{"jhje", "25"}, {"sl_yk", "2"}, {"ykje", "5"}};
        QTest::newRow("stocktake loss") << "KCGL005" << QVariantMap{{"sl", "10"}, {"sl_pd", "7.5"}, {"jhdj", "3"}}
                                        << QVariantMap{{"jhje", "30"}, {"sl_yk", "-2.5"}, {"ykje", "-7.5"}};
        // A count that was never entered is null and makes the difference null. A counted 0 is
        // something else: it would give -4 and -12 here.
        QTest::newRow("stocktake line not counted has no difference")
            << "KCGL005" << QVariantMap{{"sl", "4"}, {"jhdj", "3"}} << QVariantMap{{"jhje", "12"}, {"sl_yk", "NULL"}, {"ykje", "NULL"}};
    }
    void computedColumns()
    {
        QFETCH(QString, table);
        QFETCH(QVariantMap, values);
        QFETCH(QVariantMap, expected);
        // Each row in a shop of its own, so that heads never share a number.
        values.insert("SOFT_ZFDMC", QString::fromUtf8(QTest::currentDataTag()));
        const qint64 id = insertRow(table, values);
        SqlQuery q;
        // The columns are selected in the key order of the expected map, and the loop below walks
        // the same map, so result column i belongs to the current entry.
        q.run("SELECT " + expected.keys().join(", ") + " FROM " + table + " WHERE id = ?", {id});
        QVERIFY(q.next());
        int i = 0;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it, ++i)
            QVERIFY2(sameValue(q.value(i), it.value().toString()),
                     qPrintable(QString("%1 = %2, expected %3").arg(it.key(), q.value(i).toString(), it.value().toString())));
    }

    // A posting that changes quantity and cost in one statement reads the
    // stock value as it stood before the statement (the moving average of a
    // receipt relies on it), and the value follows the new quantity and cost.
    // SQLite divides two whole numbers as integers (110 / 20 = 5), so the
    // division is written with "* 1.0".
    void stockValueFollowsAnUpdate()
    {
        // The stock value starts at 10 * 5 = 50. The update gives (50 + 60) / (10 + 10) = 5.5 as
        // the new cost and 20 as the new quantity, so the value becomes 110. If the division saw
        // the quantity already raised to 20, it would give 110 / 30 = 3.67.
        const qint64 id = insertRow("KCGL001", {{"pjmc", "机油滤清器"}, {"sl", "10"}, {"jhdj", "5"}, {"SOFT_ZFDMC", "MORVIX"}});
        Sql::exec("UPDATE KCGL001 SET jhdj = ROUND((jhje + ?) * 1.0 / (sl + ?), 2), sl = sl + ? WHERE id = ?", {"60", "10", "10", id});
        SqlQuery q;
        q.run("SELECT sl, jhdj, jhje FROM KCGL001 WHERE id = ?", {id});
        QVERIFY(q.next());
        QCOMPARE(q.dec(0), Decimal::fromString("20"));
        QCOMPARE(q.dec(1), Decimal::fromString("5.5"));
        QCOMPARE(q.dec(2), Decimal::fromString("110"));
    }

    void defaults_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        // The expected NULL cases are links to another row that don't exist yet and counts not yet
        // entered, where 0 would read as a real value. The computed amounts in the list check that
        // the defaults they're built from yield 0 and not null.
        const QList<std::tuple<const char *, const char *, const char *>> cases = {
            {"JHGL001", "rk_bs", "0"},  {"JHGL001", "dh_bs", "0"},   {"JHGL001", "wx_bs", "0"},   {"JHGL001", "js_bs", "0"},
            {"JHGL001", "sqje", "0"},   {"JHGL001", "gysmc", ""},    {"JHGL002", "rk_bs", "0"},   {"JHGL002", "sl_kt", "0"},
            {"JHGL002", "sl_yr", "0"},  {"JHGL002", "ck_dd", "0"},   {"JHGL002", "ck_bs", "0"},   {"JHGL002", "glth_id", "NULL"},
            {"JHGL002", "jhje", "0"},   {"KCGL001", "ck_bs", "0"},   {"KCGL001", "qckc_bs", "0"}, {"KCGL001", "jjkc_bs", "0"},
            {"KCGL001", "glkc_id", "NULL"}, {"KCGL001", "sl", "0"},  {"KCGL001", "jhje", "0"},    {"KCGL004", "rk_bs", "0"},
            {"KCGL004", "gxkc", "0"},   {"KCGL004", "zmzje", "0"},   {"KCGL005", "sl_pd", "NULL"}, {"KCGL005", "sl_pd_s", "NULL"},
            {"WXGL006", "mr", "0"},     {"WXGL006", "glid", "NULL"}, {"WXGL010", "bcjk", "0"},     {"WXGL026", "glid_wx", "NULL"},
        };
        for (const auto &[table, column, expected] : cases)
            QTest::newRow(qPrintable(QString("%1.%2").arg(table, column))) << table << column << expected;
    }
    // Only the shop is given on insert, so the value read back can come from nothing but the
    // column's default or its computation.
    void defaults()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        // Each row in a shop of its own, so that heads never share a number.
        const qint64 id = insertRow(table, {{"SOFT_ZFDMC", table + "." + column}});
        const QVariant v = Sql::scalar("SELECT " + column + " FROM " + table + " WHERE id = ?", {id});
        QVERIFY2(sameValue(v, expected), qPrintable(QString("got '%1'").arg(v.toString())));
    }

    void archiveTwinsMatchTheirTables_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("archive");
        QTest::newRow("heads") << "JHGL001" << "JHGL004";
        QTest::newRow("lines") << "JHGL002" << "JHGL005";
    }
    void archiveTwinsMatchTheirTables()
    {
        QFETCH(QString, current);
        QFETCH(QString, archive);
        const QList<Column> cur = columnsOf(current);
        const QList<Column> arc = columnsOf(archive);
        // The order of the names matters as much as the names: INSERT ... SELECT * matches columns
        // by position, so a swapped pair would put values into the wrong columns.
        QCOMPARE(namesOf(arc), namesOf(cur));
        QStringList computed;
        for (const Column &c : cur) {
            if (c.generated)
                computed << c.name;
        }
        // Guards the next check: if the current table reported no computed column, finding none in
        // the archive would prove nothing about the twins. The archive must have plain ones, since
        // neither engine accepts a copied value for a generated column.
        QVERIFY(!computed.isEmpty());
        for (const Column &c : arc)
            QVERIFY2(!c.generated, qPrintable(c.name + " is computed in the archive"));

        // The history transfer copies whole rows: every value arrives, the id
        // included, and the computed amounts are kept as they were.
        const qint64 id = insertRow(current, {{"ywdh", "RK-20240101-901"}, {"SOFT_ZFDMC", "MORVIX"}, {"sl", "17"}, {"bz", "整行复制"}});
        Sql::exec("INSERT INTO " + archive + " SELECT * FROM " + current + " WHERE id = ?", {id});
        SqlQuery a, c;
        c.run("SELECT * FROM " + current + " WHERE id = ?", {id});
        a.run("SELECT * FROM " + archive + " WHERE id = ?", {id});
        QVERIFY(c.next());
        QVERIFY(a.next());
        // Two nulls are matched first, because sameValue recognises null only by the text NULL,
        // whereas a null turned into text is empty.
        for (int i = 0; i < cur.size(); ++i) {
            QVERIFY2((c.value(i).isNull() && a.value(i).isNull()) || sameValue(a.value(i), c.value(i).toString()),
                     qPrintable(cur[i].name));
        }
    }

    // explicitId is set for the archive table, whose rows bring their id along from the current
    // table instead of getting a new one.
    void headNumbersAreUniquePerShop_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("explicitId");
        QTest::newRow("purchase heads") << "JHGL001" << false;
        QTest::newRow("archived purchase heads") << "JHGL004" << true;
        QTest::newRow("stocktaking heads") << "KCGL004" << false;
    }
    void headNumbersAreUniquePerShop()
    {
        QFETCH(QString, table);
        QFETCH(bool, explicitId);
        const QString number = table + "-0001";
        // Starts well away from the low ids that the archive copy test brings in and from 9001,
        // which purchaseViews uses.
        int nextId = 5000;
        auto add = [&](const QString &shop) {
            QVariantMap v{{"ywdh", number}, {"SOFT_ZFDMC", shop}};
            // The counter moves on with every attempt, refused ones included, so the second insert
            // has a fresh id and can only fail on its number.
            if (explicitId)
                v.insert("id", nextId++);
            return insertRow(table, v);
        };
        add("MORVIX");
        QVERIFY_THROWS_EXCEPTION(DbError, add("MORVIX"));
        add("分店"); // another shop may use the same number
        // Two rows, one per shop, also show that the refused insert left nothing behind.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM " + table + " WHERE ywdh = ?", {number}).toInt(), 2);
    }

    void purchaseViews()
    {
        const QString shop = "VIEWSHOP";
        // The extra values are merged last and replace the defaults of the same name. The state
        // goes into rk_bs, where the cases below treat 2 and 4 as done and 1 as parked.
        auto head = [&](const QString &table, const QString &number, const QString &state, const QVariantMap &more = {}) {
            QVariantMap v{{"ywdh", number}, {"SOFT_ZFDMC", shop}, {"rk_bs", state}, {"gysmc", "东风配件"}, {"zjje", "100"}};
            v.insert(more);
            return insertRow(table, v);
        };
        auto line = [&](const QString &table, const QString &number, const QVariantMap &more = {}) {
            QVariantMap v{{"ywdh", number}, {"SOFT_ZFDMC", shop}, {"pjmc", "刹车片"}, {"sl", "10"}, {"sl_kt", "7"}, {"jhdj", "10"}, {"ycdj", "12"}};
            v.insert(more);
            return insertRow(table, v);
        };
        head("JHGL001", "RK-V-1", "2");
        const qint64 l1 = line("JHGL002", "RK-V-1");
        line("JHGL002", "RK-V-1", {{"sl_kt", "10"}});
        head("JHGL001", "RK-V-2", "1"); // parked
        line("JHGL002", "RK-V-2");
        head("JHGL001", "RD-V-3", "4", {{"sfje", "100"}}); // approved and paid
        line("JHGL002", "RD-V-3");
        head("JHGL001", "DH-V-4", "2"); // an order owes nothing
        line("JHGL002", "DH-V-4");
        // The archive computes nothing, so both the amounts and the ids must be supplied here; in
        // the current tables the database fills them in.
        head("JHGL004", "RK-V-0", "2", {{"id", 9001}, {"yfje", "100"}, {"sqje", "100"}});
        line("JHGL005", "RK-V-0", {{"id", 9101}});

        auto count = [&](const QString &view) {
            return Sql::scalar("SELECT COUNT(*) FROM " + view + " WHERE SOFT_ZFDMC = ?", {shop}).toInt();
        };
        // Lines of done documents only, current, archived and both.
        QCOMPARE(count("VIEW_JHGL001_JOIN_JHGL002"), 4);
        // The 4 current lines are two of RK-V-1 and one each of RD-V-3 and DH-V-4; the parked
        // RK-V-2 drops out. With the one archived line the combined view has 5.
        QCOMPARE(count("VIEW_JHGL004_JOIN_JHGL005"), 1);
        QCOMPARE(count("VIEW_JHGL001_2_ALL_JHGL004_5"), 5);
        QCOMPARE(count("VIEW_JHGL001_JOIN_JHGL002_TJ"), 4);
        QCOMPARE(count("VIEW_JHGL004_JOIN_JHGL005_TJ"), 1);
        QCOMPARE(count("VIEW_JHGL001_2_ALL_JHGL004_5_TJ"), 5);
        // Every line and every head, whatever the state.
        QCOMPARE(count("VIEW_JHGL002_ALL_JHGL005"), 6);
        // Here the parked document counts: 4 current heads and 1 archived give 5, just as 5
        // current lines and 1 archived gave 6 above.
        QCOMPARE(count("VIEW_JHGL001_ALL_JHGL004"), 5);
        QCOMPARE(count("VIEW_JHGL001_001_TJ"), 4);
        QCOMPARE(count("VIEW_JHGL004_004_TJ"), 1);
        QCOMPARE(count("VIEW_JHGL001_ALL_JHGL004_TJ"), 5);

        // A joined line carries its own id, its head's columns and the view's amounts.
        SqlQuery q;
        // Looking up by the id of the first line must find that line and not its head. The
        // supplier is set only on the head, so it proves the join. The view's figures are 10 - 7 =
        // 3, 10 * 12 = 120 and 10 * 10 = 100.
        q.run("SELECT ywdh, gysmc, sl_yt, ycje, jhje, se FROM VIEW_JHGL001_JOIN_JHGL002 WHERE id = ?", {l1});
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("RK-V-1"));
        QCOMPARE(q.text(1), QString("东风配件"));
        QCOMPARE(q.dec(2), Decimal::fromString("3"));
        QCOMPARE(q.dec(3), Decimal::fromString("120"));
        QCOMPARE(q.dec(4), Decimal::fromString("100"));

        // The payables list: done receipts, transfers in and returns that still owe.
        SqlQuery open;
        open.run("SELECT ywdh FROM VIEW_JHGL001 WHERE SOFT_ZFDMC = ? ORDER BY id", {shop});
        QStringList numbers;
        while (open.next())
            numbers << open.text(0);
        // RK-V-2 is parked, RD-V-3 is paid in full with 100 - 100 = 0, DH-V-4 is an order and
        // RK-V-0 is in the archive, so a single head is left.
        QCOMPARE(numbers, QStringList({"RK-V-1"}));
        // The settlement tick is written through the view.
        Sql::exec("UPDATE VIEW_JHGL001 SET js_bs = 1 WHERE SOFT_ZFDMC = ? AND ywdh = ?", {shop, "RK-V-1"});
        // Read from the table itself, to show that the write went through the view to the stored
        // row. The count after it makes sure no other head of the shop was ticked. SQLite views
        // accept writes only through a trigger, so this also covers that path.
        QCOMPARE(Sql::scalar("SELECT js_bs FROM JHGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?", {shop, "RK-V-1"}).toInt(), 1);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL001 WHERE SOFT_ZFDMC = ? AND js_bs = 1", {shop}).toInt(), 1);
    }

    // The leading columns are in lower case, as indexesOf returns them, and in key order. A lookup
    // by number alone and one by shop and number are separate rows, because an index that starts
    // with the shop doesn't serve a search by number alone.
    void lookupsHaveIndexes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("leading");
        QTest::addColumn<bool>("unique");
        QTest::newRow("purchase head number") << "JHGL001" << QStringList{"soft_zfdmc", "ywdh"} << true;
        QTest::newRow("purchase head date") << "JHGL001" << QStringList{"soft_zfdmc", "ywrq"} << false;
        QTest::newRow("purchase head state") << "JHGL001" << QStringList{"soft_zfdmc", "rk_bs"} << false;
        QTest::newRow("purchase line number") << "JHGL002" << QStringList{"ywdh"} << false;
        QTest::newRow("purchase line of its head") << "JHGL002" << QStringList{"soft_zfdmc", "ywdh"} << false;
        QTest::newRow("lines taken over from an order") << "JHGL002" << QStringList{"soft_zfdmc", "ywdh_dh"} << false;
        QTest::newRow("returned receipt line") << "JHGL002" << QStringList{"glth_id"} << false;
        QTest::newRow("purchase history of a part") << "JHGL002" << QStringList{"soft_zfdmc", "pjmc"} << false;
        QTest::newRow("archived head number") << "JHGL004" << QStringList{"soft_zfdmc", "ywdh"} << true;
        QTest::newRow("archived head date") << "JHGL004" << QStringList{"soft_zfdmc", "ywrq"} << false;
        QTest::newRow("archived line number") << "JHGL005" << QStringList{"ywdh"} << false;
        QTest::newRow("archived history of a part") << "JHGL005" << QStringList{"soft_zfdmc", "pjmc"} << false;
        QTest::newRow("stock by name") << "KCGL001" << QStringList{"soft_zfdmc", "pjmc"} << false;
        QTest::newRow("stock by code") << "KCGL001" << QStringList{"soft_zfdmc", "pjbm"} << false;
        QTest::newRow("stock by name initials") << "KCGL001" << QStringList{"soft_zfdmc", "pjmc_jm"} << false;
        QTest::newRow("stock by Wubi initials") << "KCGL001" << QStringList{"soft_zfdmc", "pjmc_wbjm"} << false;
        QTest::newRow("stock row made by a move") << "KCGL001" << QStringList{"glkc_id"} << false;
        QTest::newRow("write-offs by date") << "KCGL002" << QStringList{"bsrq"} << false;
        QTest::newRow("write-offs of a stock row") << "KCGL002" << QStringList{"glkc_id"} << false;
        QTest::newRow("moves by date") << "KCGL003" << QStringList{"bsrq"} << false;
        QTest::newRow("moves of a stock row") << "KCGL003" << QStringList{"glkc_id"} << false;
        QTest::newRow("stocktake number") << "KCGL004" << QStringList{"soft_zfdmc", "ywdh"} << true;
        QTest::newRow("stocktake date") << "KCGL004" << QStringList{"soft_zfdmc", "ywrq"} << false;
        QTest::newRow("stocktake line number") << "KCGL005" << QStringList{"ywdh"} << false;
        QTest::newRow("stocktake line of a stock row") << "KCGL005" << QStringList{"glkc_id"} << false;
        QTest::newRow("repair value list") << "WXGL006" << QStringList{"soft_zfdmc", "lb"} << false;
        QTest::newRow("repair receipts by date") << "WXGL010" << QStringList{"soft_zfdmc", "skrq"} << false;
        QTest::newRow("follow-up calls of an order") << "WXGL026" << QStringList{"glid_wx"} << false;
        QTest::newRow("document lock key") << "TempTable" << QStringList{"ywdh", "soft_zfdmc"} << true;
    }
    void lookupsHaveIndexes()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, leading);
        QFETCH(bool, unique);
        bool found = false;
        for (const Index &ix : indexesOf(table)) {
            // The index may have further columns after the wanted ones: (soft_zfdmc, ywrq, id)
            // serves soft_zfdmc, ywrq. A shorter index gives a shorter list and so doesn't match.
            // Where uniqueness isn't asked for, a unique index is accepted as well.
            if (ix.columns.mid(0, leading.size()) == leading && (!unique || ix.unique))
                found = true;
        }
        QVERIFY2(found, qPrintable(QString("no %1index on %2 (%3)").arg(unique ? "unique " : "", table, leading.join(", "))));
    }

    // The bulk price change offers the selling prices of the stock table,
    // each under its caption, and nothing else.
    void priceFieldsComeWithTheDatabase()
    {
        SqlQuery q;
        // Sorted by id, so the comparison below fixes the order of the entries as well as their
        // content.
        q.run("SELECT jgzd, jgmc FROM FZ003 ORDER BY id");
        QStringList rows;
        while (q.next())
            rows << q.text(0) + "=" + q.text(1);
        QCOMPARE(rows, QStringList({"xsdj=销售单价", "pfdj=批发单价", "dbdj=调拨单价", "ycdj=原厂单价", "wbdj=外币单价"}));
        const QStringList stock = namesOf(columnsOf("KCGL001"));
        // The part before the equals sign must be a real column of the stock table; renaming a
        // price column there without changing these rows fails here.
        for (const QString &r : rows)
            QVERIFY(stock.contains(r.section('=', 0, 0)));
    }
};

// Supplies main() with an application object and runs the class. As the class is declared in this
// source file and not in a header, the generated moc code has to be included after it.
QTEST_MAIN(TestSchemaB)
#include "tst_schema_b.moc"

// Search conditions, text and date filters and number formats, checked
// against rows on this run's engine.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/Dialect.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/ListSource.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/SearchClause.h"

#include <QLineEdit>
#include <QTest>

using namespace TestSupport;

namespace {

// The table texts below hold the mark `{{ID}}`, which is no SQL. They have to pass through the
// dialect of the open database here, not go straight to Sql::exec.
void createTable(const QString &ddl)
{
    Sql::exec(Dialect::of(Db::database()).expandDdl(ddl));
}

// The tags of the rows of `table` that meet the condition, sorted.
QStringList tagsWhere(const QString &table, const SqlCondition &c, const QString &alias = QString())
{
    // With alias `k` the query reads from `tst_search k` and selects `k.tag`, so a condition built
    // with the same prefix resolves. The alias has to be the one given to the condition.
    const QString from = alias.isEmpty() ? table : table + QLatin1Char(' ') + alias;
    const QString tag = alias.isEmpty() ? QStringLiteral("tag") : alias + QStringLiteral(".tag");
    SqlQuery q;
    // The three-argument arg() replaces all marks in one pass, so a percent sign inside the
    // condition text is not taken for a mark. The searched values are bound in the order of their
    // question marks.
    q.run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1").arg(tag, from, c.text()), c.values());
    QStringList out;
    while (q.next())
        out << q.text(0);
    return out;
}

// The rows are near misses of each other, and many expected lists below depend on that. Changing a
// code, name or initial here can alter the result of several searches, so check them against each
// row before editing.
void fillParts()
{
    createTable(QStringLiteral(
        "CREATE TABLE tst_search (id {{ID}}, tag TEXT, SOFT_ZFDMC TEXT DEFAULT '', pjbm TEXT DEFAULT '', "
        "hhm TEXT DEFAULT '', xmbh TEXT DEFAULT '', pjmc TEXT DEFAULT '', pjmc_jm TEXT DEFAULT '', "
        "pjmc_wbjm TEXT DEFAULT '', xmmc TEXT DEFAULT '', xmmc_jm TEXT DEFAULT '')"));
    const QString ins = QStringLiteral("INSERT INTO tst_search (tag, SOFT_ZFDMC, pjbm, hhm, xmbh, pjmc, pjmc_jm, pjmc_wbjm, xmmc, xmmc_jm) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Sql::exec(ins, {"r1", "S", "AB100", "H-77", "X01", "刹车片", "SCP", "RLT", "换机油", "HJY"});
    Sql::exec(ins, {"r2", "S", "100AB", "77-H", "Y20", "前刹车片总成", "QSCPZC", "URLT", "机油滤芯", "JYLX"});
    Sql::exec(ins, {"r3", "S", "X-AB-9", "", "", "50%折扣件", "50%ZKJ", "", "", ""});
    // r4 and r7 are a pair: the code A_B1 holds a real underscore, while AXB5 would also match A_B
    // if the underscore acted as a wildcard.
    Sql::exec(ins, {"r4", "S", "A_B1", "", "", "O'Ring 密封圈", "O'RINGMFQ", "", "", ""});
    Sql::exec(ins, {"r5", "OTHER", "AB999", "77", "X0", "刹车片", "SCP", "RLT", "换机油", "HJY"});
    // The code is lower case and the name itself starts with Latin letters, so r6 shows both that
    // case is ignored and that the name column is searched beside its initials.
    Sql::exec(ins, {"r6", "S", "ab200", "", "", "scp车片", "SCPCP", "", "", ""});
    // 5000件 holds 50 but no percent sign. It would join r3 in a search for 50% if the percent sign
    // were not escaped.
    Sql::exec(ins, {"r7", "S", "AXB5", "", "", "5000件", "5000J", "", "", ""});
}

// Name and initials of b begin with those of a, which separates exact from fuzzy matching. The
// name of c is the one with an underscore.
void fillNames()
{
    createTable("CREATE TABLE tst_names (id {{ID}}, tag TEXT, mc TEXT, mc_jm TEXT, mc_wbjm TEXT)");
    const QString ins = QStringLiteral("INSERT INTO tst_names (tag, mc, mc_jm, mc_wbjm) VALUES (?, ?, ?, ?)");
    Sql::exec(ins, {"a", "张三", "ZS", "XD"});
    Sql::exec(ins, {"b", "张三丰", "ZSF", "XDD"});
    Sql::exec(ins, {"c", "李_四", "L_S", "SL"});
}

// The dates are text and compare as text. The empty d0 sorts before all dates, and d3 with its
// time sorts after the bare 2024-03-31, so a plain comparison with the last day would lose it.
void fillDates()
{
    createTable("CREATE TABLE tst_dates (id {{ID}}, tag TEXT, rq TEXT DEFAULT '')");
    const QString ins = QStringLiteral("INSERT INTO tst_dates (tag, rq) VALUES (?, ?)");
    Sql::exec(ins, {"d0", ""});
    Sql::exec(ins, {"d1", "2024-03-01"});
    Sql::exec(ins, {"d2", "2024-03-15"});
    Sql::exec(ins, {"d3", "2024-03-31 18:30:00"});
    Sql::exec(ins, {"d4", "2024-04-01"});
}

} // namespace

// The tables are filled once and then only read, so the search and filter slots can share them. A
// slot that inserts or changes rows would alter the expected lists of the others.
class TestSearchClause : public QObject {
    Q_OBJECT
private slots:
    // The order matters: createTable() works on the current database, so the database must be
    // opened before the tables are filled.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        fillParts();
        fillNames();
        fillDates();
    }
    void cleanupTestCase() { m_db.reset(); }

    void buildSearchClause_data()
    {
        // The kind travels as a plain int, which QTest can store without a metatype declaration,
        // and buildSearchClause() casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("bmcxsz");
        QTest::addColumn<QString>("mccxsz");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        const int code = int(SearchKind::PartCode), name = int(SearchKind::PartName);
        // AB100 and ab200 start with AB. X-AB-9 only contains it, and AB999 of r5 falls to the
        // shop condition.
        QTest::newRow("code starts") << code << "S" << "" << "AB" << QStringList{"r1", "r6"};
        QTest::newRow("code starts, lower case typed") << code << "S" << "" << "ab" << QStringList{"r1", "r6"};
        QTest::newRow("code ends") << code << "E" << "" << "AB" << QStringList{"r2"};
        QTest::newRow("code M contains") << code << "M" << "" << "AB" << QStringList{"r1", "r2", "r3", "r6"};
        // A setting other than S or E searches anywhere in the text, as M does. The rows further
        // down with an empty setting rely on the same fallback.
        QTest::newRow("code other value contains") << code << "X" << "" << "ab" << QStringList{"r1", "r2", "r3", "r6"};
        QTest::newRow("typed underscore is no wildcard") << code << "S" << "" << "A_B" << QStringList{"r4"};
        QTest::newRow("typed percent is no wildcard") << name << "" << "M" << "50%" << QStringList{"r3"};
        QTest::newRow("name ends: name, pinyin end") << name << "" << "E" << "scp" << QStringList{"r1"};
        // The wubi initials are matched from their start even when the setting asks for the end:
        // RLT starts with RL but does not end with it, and URLT merely contains it.
        QTest::newRow("name ends: wubi starts") << name << "" << "E" << "RL" << QStringList{"r1"};
        // 刹车片 and scp车片 end with the typed text. 前刹车片总成 has it in the middle, so r2 stays out.
        QTest::newRow("name ends: the name itself") << name << "" << "E" << "车片" << QStringList{"r1", "r6"};
        QTest::newRow("name starts") << name << "" << "S" << "scp" << QStringList{"r1", "r6"};
        QTest::newRow("name contains") << name << "" << "M" << "scp" << QStringList{"r1", "r2", "r6"};
        QTest::newRow("quote typed") << name << "" << "M" << "O'R" << QStringList{"r4"};
        QTest::newRow("item name by initials, starts") << int(SearchKind::ItemName) << "" << "S" << "jy" << QStringList{"r2"};
        QTest::newRow("item name by initials, contains") << int(SearchKind::ItemName) << "" << "" << "jy" << QStringList{"r1", "r2"};
        QTest::newRow("item name itself") << int(SearchKind::ItemName) << "" << "E" << "机油" << QStringList{"r1"};
        // Part numbers follow the code setting, not the name setting: 77-H starts with 77, H-77
        // ends with it. The bare 77 of r5 would match both ways but is in the other shop.
        QTest::newRow("part number starts") << int(SearchKind::PartNumber) << "S" << "" << "77" << QStringList{"r2"};
        QTest::newRow("part number ends") << int(SearchKind::PartNumber) << "E" << "" << "77" << QStringList{"r1"};
        QTest::newRow("item code contains") << int(SearchKind::ItemCode) << "" << "" << "0" << QStringList{"r1", "r2"};
        QTest::newRow("no match") << code << "S" << "" << "ZZZ" << QStringList{};
    }
    void buildSearchClause()
    {
        QFETCH(int, kind);
        QFETCH(QString, bmcxsz);
        QFETCH(QString, mccxsz);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        // The first member is the shop code, compared with SOFT_ZFDMC. Its S has nothing to do
        // with the S that means "starts with" in the two settings after it.
        const SearchSettings s{QStringLiteral("S"), bmcxsz, mccxsz};
        // r5 belongs to another shop and matches every name test: the shop
        // condition must hold for all the alternatives.
        QCOMPARE(tagsWhere("tst_search", BuildSearchClause(SearchKind(kind), typed, s)), expected);
        // The same search with prefixed columns must find the same rows, so a column left without
        // its prefix or given a wrong one would show here.
        QCOMPARE(tagsWhere("tst_search", BuildSearchClause(SearchKind(kind), typed, s, "k"), "k"), expected);
    }

    // This overload takes the shop from the login and the match setting from the parameters.
    // Neither is put back afterwards, so a later slot that reads them has to set its own values.
    void searchClauseReadsLoginAndParameters()
    {
        LoginContext().ShopCode = QStringLiteral("OTHER");
        setParameter("bmcxsz", "S");
        QLineEdit edit;
        edit.setText(QStringLiteral("ab9"));
        QCOMPARE(tagsWhere("tst_search", BuildSearchClause(SearchKind::PartCode, &edit)), QStringList{"r5"});
        // AB999 starts with ab9 but does not end with it. The empty result shows that the
        // parameter is read again on each call, not kept from the first one.
        setParameter("bmcxsz", "E");
        QCOMPARE(tagsWhere("tst_search", BuildSearchClause(SearchKind::PartCode, &edit)), QStringList{});
    }

    void textFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("initials");
        QTest::addColumn<QStringList>("expected");
        const int none = int(Initials::None), py = int(Initials::Pinyin), all = int(Initials::PinyinAndWubi);
        QTest::newRow("exact name") << "张三" << true << none << QStringList{"a"};
        QTest::newRow("fuzzy name") << "张三" << false << none << QStringList{"a", "b"};
        // Exact matching applies to initials too: zs equals ZS of a, but not ZSF of b.
        QTest::newRow("exact initials, any case") << "zs" << true << py << QStringList{"a"};
        QTest::newRow("fuzzy initials") << "zs" << false << py << QStringList{"a", "b"};
        QTest::newRow("initials not asked for") << "zs" << true << none << QStringList{};
        QTest::newRow("wubi not asked for") << "xd" << false << py << QStringList{};
        QTest::newRow("wubi asked for") << "xd" << false << all << QStringList{"a", "b"};
        // Empty text means no condition, even with exact set. It is not a search for rows whose
        // name is empty.
        QTest::newRow("empty text: every row") << "" << true << all << QStringList{"a", "b", "c"};
        // Typed as a wildcard, the underscore would match all three names; taken literally it is
        // found in 李_四 alone.
        QTest::newRow("wildcard typed, fuzzy") << "_" << false << all << QStringList{"c"};
    }
    void textFilter()
    {
        QFETCH(QString, typed);
        QFETCH(bool, exact);
        QFETCH(int, initials);
        QFETCH(QStringList, expected);
        // Just `mc` is passed. The columns `mc_jm` and `mc_wbjm` are derived from it, so a table
        // used with initials needs columns named that way.
        QCOMPARE(tagsWhere("tst_names", TextFilter("mc", typed, exact, Initials(initials))), expected);
    }

    void dateFilter_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("both: range with both ends") << "2024-03-01" << "2024-03-31" << QStringList{"d1", "d2", "d3"};
        // A lone first date picks a single day and does not open a range, otherwise d3 and d4
        // would follow.
        QTest::newRow("first only: that day") << "2024-03-15" << "" << QStringList{"d2"};
        QTest::newRow("first only: a stamp on that day") << "2024-03-31" << "" << QStringList{"d3"};
        // A lone second date is an upper limit, and the row without a date meets it because empty
        // text sorts first.
        QTest::newRow("second only: up to that day") << "" << "2024-03-15" << QStringList{"d0", "d1", "d2"};
        QTest::newRow("none: everything") << "" << "" << QStringList{"d0", "d1", "d2", "d3", "d4"};
    }
    void dateFilter()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, expected);
        DateRangeFilter f;
        // An unticked box still gets a valid date, earlier than all dated rows. If the filter used
        // it by mistake, the range 2024-03-15 to 2020-01-01 would be empty and the test would
        // fail.
        f.reset(QDate::fromString(first.isEmpty() ? "2020-01-01" : first, Qt::ISODate),
                QDate::fromString(second.isEmpty() ? "2020-01-01" : second, Qt::ISODate));
        // Both ticks are set after reset(), so the case does not depend on the state reset()
        // leaves.
        f.first()->setChecked(!first.isEmpty());
        f.second()->setChecked(!second.isEmpty());
        QCOMPARE(tagsWhere("tst_dates", f.condition("rq")), expected);
    }

    void conditionsCombine()
    {
        const SqlCondition a = SqlCondition::equals("a", 1);
        const SqlCondition b = SqlCondition::equals("b", 2);
        const SqlCondition c = SqlCondition::equals("c", 3);
        // Each combination brings its own brackets, which keeps the OR together inside the AND.
        // The values follow the question marks from left to right: 1, 2, 3.
        const SqlCondition x = a && (b || c);
        QCOMPARE(x.text(), QString("(a = ? AND (b = ? OR c = ?))"));
        QCOMPARE(x.values(), QVariantList({1, 2, 3}));
        // An empty condition stands for all rows: it drops out of an AND, but makes a whole OR
        // empty, since "all rows or a" is again all rows. Its text 1=1 can therefore follow WHERE
        // directly.
        QCOMPARE((a && SqlCondition()).text(), a.text());
        QVERIFY((SqlCondition() || a).isEmpty());
        QCOMPARE(SqlCondition().text(), QString("1=1"));
        QCOMPARE((!SqlCondition()).text(), QString("1=0"));
        // An empty list matches no row. It becomes 1=0 because `IN ()` is not valid in standard
        // SQL.
        QCOMPARE(SqlCondition::in("a", {}).text(), QString("1=0"));
        QCOMPARE(SqlCondition::in("a", {1, 2}).text(), QString("a IN (?,?)"));
    }

    void identifiersAreChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "pjmc" << true;
        QTest::newRow("qualified") << "k.pjmc_jm" << true;
        QTest::newRow("blank inside") << "a b" << false;
        QTest::newRow("quote") << "x'--" << false;
        QTest::newRow("statement") << "a;DROP TABLE SJWH004" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("expression") << "UPPER(a)" << false;
    }
    // A column name cannot be bound like a value and becomes part of the statement, so it is
    // checked when the condition is built. The result is dropped here because only the exception
    // counts.
    void identifiersAreChecked()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        bool threw = false;
        try {
            SqlCondition::contains(name, "x");
        } catch (const DbError &) {
            threw = true;
        }
        QCOMPARE(threw, !ok);
    }

    // The number of values must equal the number of question marks. Two marks with one value throw
    // at once, before a query is run.
    void rawChecksItsValues()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, SqlCondition::raw("a = ? AND b = ?", {1}));
        QCOMPARE(SqlCondition::raw("a = ?", {1}).values(), QVariantList({1}));
    }

    void orderLists_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("ok");
        QTest::newRow("id asc") << "id ASC" << true;
        QTest::newRow("two columns") << "pjmc, id asc" << true;
        QTest::newRow("no direction") << "pjmc,id" << true;
        QTest::newRow("desc") << "ywdh,id desc" << true;
        QTest::newRow("statement") << "id; DELETE FROM SJWH004" << false;
        QTest::newRow("comment") << "id ASC -- x" << false;
        QTest::newRow("subquery") << "(SELECT 1)" << false;
    }
    // The check is tested twice, directly and through sql(), which must refuse a bad list instead
    // of leaving it out. A good list appears at the end exactly as written. No statement runs, so
    // the table `t` need not exist.
    void orderLists()
    {
        QFETCH(QString, order);
        QFETCH(bool, ok);
        QCOMPARE(ListSource::isOrderList(order), ok);
        ListSource s;
        s.from = "t";
        s.orderBy = order;
        if (ok)
            QVERIFY(s.sql().endsWith(" ORDER BY " + order));
        else
            QVERIFY_THROWS_EXCEPTION(DbError, s.sql());
    }

    void numberFormat_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two decimals") << "1234.5" << "0.00" << "1234.50";
        QTest::newRow("thousands") << "1234.5" << ",0.00" << "1,234.50";
        // The second section formats negative numbers and brings its own minus, so the number goes
        // in without its sign; otherwise two would appear.
        QTest::newRow("money negative section") << "-1234.5" << "￥,0.00;-￥,0.00" << "-￥1,234.50";
        QTest::newRow("money positive") << "1234567.891" << "￥,0.00;-￥,0.00" << "￥1,234,567.89";
        QTest::newRow("money zero") << "0" << "￥,0.00;-￥,0.00" << "￥0.00";
        // Halves move away from zero: 0.005 becomes 0.01 and -0.005 becomes -0.01. The values are
        // parsed from text as Decimal, so they do not pass through a binary fraction.
        QTest::newRow("half away from zero") << "0.005" << "0.00" << "0.01";
        QTest::newRow("negative half away from zero") << "-0.005" << "0.00" << "-0.01";
        // The sign is dropped when rounding leaves zero: -0.004 gives 0.00, not -0.00.
        QTest::newRow("negative rounds to zero") << "-0.004" << "0.00" << "0.00";
        QTest::newRow("one section, negative") << "-7" << "0.00" << "-7.00";
        // Without a negative section the minus goes before the whole result, ahead of the currency
        // sign.
        QTest::newRow("currency sign with one section") << "-5" << "￥0.00" << "-￥5.00";
        QTest::newRow("empty pattern") << "12.5" << "" << "12.5";
        // Digits marked # vanish when not needed, and the point with them, so 3 stays 3. In 0.5
        // the leading zero is still written, while a plain zero gives empty text.
        QTest::newRow("optional decimals") << "3" << "#.##" << "3";
        QTest::newRow("optional whole") << "0.5" << "#.##" << "0.5";
        QTest::newRow("optional whole of a negative") << "-0.5" << "#.##" << "-0.5";
        QTest::newRow("zero shows nothing") << "0" << "#.##" << "";
        QTest::newRow("zero section") << "0" << "0.00;-0.00;零" << "零";
        QTest::newRow("suffix") << "5" << "0.0 元" << "5.0 元";
        QTest::newRow("grouping") << "1000000" << "#,##0" << "1,000,000";
        QTest::newRow("quoted literal") << "2" << "\"共\"0\"件\"" << "共2件";
    }
    void numberFormat()
    {
        QFETCH(QString, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        // The parse result is dereferenced without a check, so each value in the table must be a
        // readable number.
        QCOMPARE(FormatNumber(*Decimal::parse(value), pattern), expected);
    }

private:
    // Owns the test database from initTestCase() until cleanupTestCase() releases it.
    std::unique_ptr<FreshDatabase> m_db;
};

// The slots create widgets such as QLineEdit, which need the application object this macro sets up
// first. The moc file is included because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(TestSearchClause)
#include "tst_searchclause.moc"

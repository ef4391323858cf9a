// Clearing of business data: the stock options, the nineteen boxes (the
// shop's rows only, the insurance register), the whole clearing (business
// tables emptied, the configuration kept, the set opens and logs in again,
// opening flags reset), one transaction per button.
#include "TestSupport.h"

#include "shell/LoginOps.h"
#include "shell/admin/ClearingOps.h"
#include "shell/admin/TForm_sjwh_qcywsj.h"
#include "core/common/LoginContext.h"
#include "core/data/ContainsMirrors.h"
#include "core/data/Db.h"
#include "core/data/DbError.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

using namespace TestSupport;

namespace {
// Every fixture row belongs to one of these two shops. The tests clear through kShop, and kOther's
// rows show whether a button reached too far.
const QString kShop = QStringLiteral("MORVIX");
const QString kOther = QStringLiteral("NORTH");

// The table name and condition are spliced into the SQL and only the values are bound, so callers
// pass fixed text. Without a condition the count covers every shop.
int rows(const QString &table, const QString &cond = QStringLiteral("1=1"), const QVariantList &values = {})
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, cond), values).toInt();
}

// The name doubles as part number. The fixed price 12.5 is what stockOptions() counts afterwards
// to see that zeroing the quantity left prices alone.
void addStock(const QString &shop, const QString &name, int quantity)
{
    Sql::exec("INSERT INTO KCGL001 (SOFT_ZFDMC, pjbm, pjmc, sl, jhdj) VALUES (?, ?, ?, ?, 12.5)", {shop, name, name, quantity});
}

// Both shops get the same document numbers, so only SOFT_ZFDMC tells their rows apart. One call
// adds four heads and four lines to the XSGL tables, one repair document with a row in each of its
// four line tables, and one vehicle marked bx_bs = '1'.
void addDocuments(const QString &shop)
{
    for (const char *n : {"XS0001", "DB0001", "BJ0001", "TH0001"}) {
        Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC) VALUES (?, ?)", {QString::fromLatin1(n), shop});
        Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC) VALUES (?, ?)", {QString::fromLatin1(n), shop});
    }
    Sql::exec("INSERT INTO WXGL001 (ywdh, SOFT_ZFDMC) VALUES ('WX0001', ?)", {shop});
    // A table name cannot be a bound value, hence the text substitution.
    for (const char *t : {"WXGL002", "WXGL003", "WXGL004", "WXGL005"})
        Sql::exec(QStringLiteral("INSERT INTO %1 (ywdh, SOFT_ZFDMC) VALUES ('WX0001', ?)").arg(QLatin1String(t)), {shop});
    Sql::exec("INSERT INTO KHGL003 (cphm, khmc, bx_bs, SOFT_ZFDMC) VALUES ('京A1', '张三', '1', ?)", {shop});
}

// The tables of the database, upper case, as the catalogue lists them.
QStringList databaseTables()
{
    // PostgreSQL and SQLite keep their catalogues in different places. PostgreSQL also folds
    // unquoted names to lower case, so the result is put in upper case before it is compared.
    SqlQuery q;
    if (onPostgres())
        q.run("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'");
    else
        q.run("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    QStringList out;
    while (q.next()) {
        // The search mirrors follow their tables by triggers; clearing a
        // table clears its mirror.
        if (!ContainsMirrors::isMirrorTable(q.text(0)))
            out << q.text(0).toUpper();
    }
    out.sort();
    return out;
}

QStringList upper(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << n.toUpper();
    return out;
}

// Makes any DELETE that reaches a row of the table fail. The trigger works per row, so the table
// must hold a matching row first; an empty table would still clear without error.
void refuseDelete(const QString &table)
{
    if (onPostgres()) {
        // OR REPLACE is needed because allowDelete() drops only the trigger. The function stays in
        // the database and a second test defines it again.
        Sql::exec("CREATE OR REPLACE FUNCTION test_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused by test'; END; "
                  "$$ LANGUAGE plpgsql");
        Sql::exec(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION test_refuse()").arg(table));
    } else {
        Sql::exec(QStringLiteral("CREATE TRIGGER tr_refuse BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                      .arg(table));
    }
}

void allowDelete(const QString &table)
{
    // PostgreSQL requires the table in DROP TRIGGER, while SQLite's grammar has no ON part there.
    Sql::exec(QStringLiteral("DROP TRIGGER tr_refuse") + (onPostgres() ? QStringLiteral(" ON ") + table : QString()));
}
} // namespace

// All tests share one database and one login. Qt Test runs the slots in the order declared, and
// init() before each test and each data row. It empties only the business tables, so a test that
// adds rows elsewhere must remove them itself.
class TestClearing : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        // clearAllKeepsConfiguration() logs this user in again after everything was cleared.
        addUser({"店长", "boss", "*qx17@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // The tests compare absolute counts, such as 0 or 1 log rows in SJWH005, so leftovers of
        // an earlier test would break them.
        for (const QString &t : Clearing::businessTables())
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(t));
    }

    // Every table of the schema is either emptied or kept by name: a new
    // table must be placed in one of the two lists.
    void everyTableIsClassified()
    {
        // Sorting keeps duplicates, so a table named in both lists appears twice and fails the
        // comparison, as does a listed table that the schema no longer has.
        QStringList listed = upper(Clearing::businessTables() + Clearing::keptTables());
        listed.sort();
        QCOMPARE(databaseTables(), listed);
        for (const QString &t : Clearing::businessTables())
            QVERIFY2(!upper(Clearing::keptTables()).contains(t.toUpper()), qPrintable(t));
    }

    // The column "onHand" is the sum of the quantities left from 5, 0 and -2: without the zero row
    // 5 - 2 = 3, without the negative row 5 + 0 = 5, and 0 when all rows are deleted or set to
    // zero.
    void stockOptions_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("onHand");
        QTest::newRow("all") << int(Clearing::StockOption::DeleteAll) << QStringList{} << 0;
        QTest::newRow("zero") << int(Clearing::StockOption::DeleteZero) << QStringList{"负", "正"} << 3;
        QTest::newRow("negative") << int(Clearing::StockOption::DeleteNegative) << QStringList{"正", "零"} << 5;
        QTest::newRow("set zero") << int(Clearing::StockOption::SetZero) << QStringList{"负", "正", "零"} << 0;
    }
    void stockOptions()
    {
        QFETCH(int, option);
        QFETCH(QStringList, left);
        QFETCH(int, onHand);
        addStock(kShop, "正", 5);
        addStock(kShop, "零", 0);
        addStock(kShop, "负", -2);
        // A zero row of the other shop would match "all" and "zero" if the shop were not part of
        // the condition.
        addStock(kOther, "零", 0);
        TForm_sjwh_qcywsj w;
        // Option values count from 0 and the radio buttons from 1, so option 0 is R_1.
        child<QRadioButton>(&w, QStringLiteral("R_%1").arg(option + 1))->setChecked(true);
        MessageSpy spy;
        clickButton(&w, "Btn_kcsj");
        QCOMPARE(spy.shown.first().text, QStringLiteral("您确定要[") + Clearing::stockCaption(Clearing::StockOption(option))
                                             + QStringLiteral("]吗？"));
        QCOMPARE(spy.lastText(), QStringLiteral("数据清除成功！"));
        SqlQuery q;
        q.run("SELECT pjmc FROM KCGL001 WHERE SOFT_ZFDMC = ? ORDER BY pjmc", {kShop});
        QStringList names;
        while (q.next())
            names << q.text(0);
        // Both lists are sorted here because the database's collation may order Chinese text
        // differently from Qt.
        left.sort();
        names.sort();
        QCOMPARE(names, left);
        // SUM over no rows is NULL; COALESCE makes it the 0 expected after deleting everything.
        QCOMPARE(Sql::scalar("SELECT COALESCE(SUM(sl), 0) FROM KCGL001 WHERE SOFT_ZFDMC = ?", {kShop}).toInt(), onHand);
        QCOMPARE(rows("KCGL001", "SOFT_ZFDMC = ?", {kOther}), 1);
        // Zeroing keeps the prices.
        if (Clearing::StockOption(option) == Clearing::StockOption::SetZero)
            QCOMPARE(rows("KCGL001", "jhdj = 12.5"), 4);
        // Setting to zero is logged with its own wording, trailing space included; the other three
        // options log their caption.
        const QString logged = option == int(Clearing::StockOption::SetZero) ? QStringLiteral("更新库存数据为 0 ")
                                                                             : Clearing::stockCaption(Clearing::StockOption(option));
        QCOMPARE(rows("SJWH005", "ms = ? AND cz = '清除数据'", {logged}), 1);
    }

    // The boxes clear the shop's rows of their kind only.
    void boxes()
    {
        addDocuments(kShop);
        addDocuments(kOther);
        Sql::exec("INSERT INTO bxmain (ch) VALUES ('京A1')");
        Sql::exec("INSERT INTO BXGL003 (mc) VALUES ('车损险')");
        TForm_sjwh_qcywsj w;
        MessageSpy spy;
        // Nothing ticked: nothing changes, success all the same.
        clickButton(&w, "Btn_sjxx");
        QCOMPARE(spy.lastText(), QStringLiteral("数据清除成功！"));
        // Four documents for each of two shops.
        QCOMPARE(rows("XSGL001"), 8);

        for (const char *b : {"C_1", "C_16", "C_19"})
            child<QCheckBox>(&w, QLatin1String(b))->setChecked(true);
        clickButton(&w, "Btn_sjxx");
        // The spy also holds the messages of the first click, so the question is found from the
        // end: next to last, just before the success message.
        QCOMPARE(spy.shown.at(spy.shown.size() - 2).text, QStringLiteral("您确定要清除你所选定的数据吗？"));
        QCOMPARE(spy.lastText(), QStringLiteral("数据清除成功！"));
        // Sales: only "XS" of this shop.
        QCOMPARE(rows("XSGL001", "SOFT_ZFDMC = ? AND ywdh = 'XS0001'", {kShop}), 0);
        QCOMPARE(rows("XSGL002", "SOFT_ZFDMC = ? AND ywdh = 'XS0001'", {kShop}), 0);
        // The numbers starting with DB, BJ and TH stay, 4 - 1 = 3, which shows that the sales box
        // selects by prefix as well as by shop.
        QCOMPARE(rows("XSGL001", "SOFT_ZFDMC = ?", {kShop}), 3);
        QCOMPARE(rows("XSGL001", "SOFT_ZFDMC = ?", {kOther}), 4);
        // Repair: heads and every line table of this shop; no line left without its head.
        for (const char *t : {"WXGL001", "WXGL002", "WXGL003", "WXGL004", "WXGL005"}) {
            QCOMPARE(rows(QLatin1String(t), "SOFT_ZFDMC = ?", {kShop}), 0);
            QCOMPARE(rows(QLatin1String(t), "SOFT_ZFDMC = ?", {kOther}), 1);
        }
        // Insurance: the register is emptied, the kinds and the vehicles stay,
        // this shop's vehicles lose their mark.
        QCOMPARE(rows("bxmain"), 0);
        QCOMPARE(rows("BXGL003"), 1);
        QCOMPARE(rows("KHGL003"), 2);
        // The one mark left is the other shop's.
        QCOMPARE(rows("KHGL003", "bx_bs = '1'"), 1);
        QCOMPARE(rows("KHGL003", "bx_bs = '0' AND SOFT_ZFDMC = ?", {kShop}), 1);
        // One log row for each ticked box.
        QCOMPARE(rows("SJWH005", "ms IN ('清除销售数据', '清除维修数据', '清除保险车辆资料')"), 3);
        Sql::exec("DELETE FROM BXGL003");
    }

    // A failing box undoes the boxes before it: one transaction per button.
    void failingBoxChangesNothing()
    {
        addDocuments(kShop);
        // Gives the refusing trigger a row of this shop to fire on.
        Sql::exec("INSERT INTO KHGL001 (mc, SOFT_ZFDMC) VALUES ('张三', ?)", {kShop});
        refuseDelete("KHGL001");
        TForm_sjwh_qcywsj w;
        for (const char *b : {"C_1", "C_14", "C_16"})
            child<QCheckBox>(&w, QLatin1String(b))->setChecked(true);
        MessageSpy spy;
        clickButton(&w, "Btn_sjxx");
        // Must come before the checks: a failed check returns from the test at once, and a trigger
        // left behind would make later deletes on this table fail too.
        allowDelete("KHGL001");
        QVERIFY(spy.lastText().contains(QStringLiteral("refused by test")));
        // All four heads are back although C_1 was ticked as well, and the log below is empty, so
        // no box is recorded as cleared.
        QCOMPARE(rows("XSGL001"), 4);
        QCOMPARE(rows("KHGL001"), 1);
        QCOMPARE(rows("WXGL001"), 1);
        QCOMPARE(rows("SJWH005"), 0);
        // The screen must be usable again after an error, not only after success.
        QVERIFY(w.isEnabled());
    }

    // The whole clearing: every business table of every shop is emptied,
    // the configuration is kept, the set opens and logs in again, and the
    // opening data can be entered anew.
    void clearAllKeepsConfiguration()
    {
        addDocuments(kShop);
        addDocuments(kOther);
        addStock(kShop, "正", 5);
        Sql::exec("INSERT INTO WXGL021 (id, ywdh, SOFT_ZFDMC) VALUES (99, 'WX0099', ?)", {kShop});
        Sql::exec("INSERT INTO KHGL001 (mc, SOFT_ZFDMC) VALUES ('张三', ?)", {kOther});
        Sql::exec("INSERT INTO JCDA002 (lx, mc, SOFT_ZFDMC) VALUES ('车型', '轿车', ?)", {kShop});
        Sql::exec("INSERT INTO FZ002 (name, bs, SOFT_ZFDMC) VALUES ('a.jpg', '1', ?)", {kShop});
        Sql::exec("INSERT INTO WXGL009 (xm, SOFT_ZFDMC) VALUES ('李四', ?)", {kShop});
        Sql::exec("INSERT INTO SJWH003 (SOFT_ZFDMC, csh_kc, csh_ysk, csh_yfk, csh_jzrq) VALUES (?, 'Y', 'Y', 'Y', '2026-01-01')",
                  {kOther});
        // Sets the flags in every row, for both shops, so that finding 'N' later proves a reset.
        Sql::exec("UPDATE SJWH003 SET csh_kc = 'Y', csh_ysk = 'Y', csh_yfk = 'Y', csh_jzrq = '2026-01-01'");
        // Counted after the fixtures are in and before the clearing, to be compared table by table
        // below.
        QHash<QString, int> kept;
        for (const QString &t : Clearing::keptTables())
            kept.insert(t, rows(t));
        // Guards against an empty comparison: if the kept tables had no rows, 0 == 0 would prove
        // nothing.
        QVERIFY(kept.value("SJWH004") > 0);

        TForm_sjwh_qcywsj w;
        // The caption counts the tables while the screen is disabled.
        QStringList progress;
        bool enabledWhileWorking = false;
        connect(&w, &QWidget::windowTitleChanged, this, [&](const QString &title) {
            if (title != QStringLiteral("清除业务数据")) {
                progress << title;
                // Sampled inside the signal, while the clearing is still running; a single enabled
                // moment is enough to leave the flag set.
                enabledWhileWorking = enabledWhileWorking || w.isEnabled();
            }
        });
        MessageSpy spy;
        // Only the first question is answered No; the second click goes through.
        spy.answers << false;
        clickButton(&w, "Btn_delall");
        QCOMPARE(rows("XSGL001"), 8); // No: nothing happens
        clickButton(&w, "Btn_delall");
        QCOMPARE(spy.shown.last().text, QStringLiteral("数据库己被清空,您可以重新录入数据！"));
        // Index 0 is the question answered No, index 1 the same question on the second click.
        QCOMPARE(spy.shown.at(1).text,
                 QStringLiteral("此操作将清除库中所有数据，且数据不能恢复！\n\n您确定要清空整个数据库吗？？？"));
        QCOMPARE(w.windowTitle(), QStringLiteral("清除业务数据"));
        // One caption per business table, numbered from 1.
        QCOMPARE(progress.size(), Clearing::businessTables().size());
        QCOMPARE(progress.first(), QStringLiteral("正在清除数据...1"));
        QVERIFY(!enabledWhileWorking);
        QVERIFY(w.isEnabled());

        for (const QString &t : Clearing::businessTables()) {
            // The log is emptied too, but the clearing then writes its own entry, so exactly one
            // row is expected there.
            if (t != QStringLiteral("SJWH005"))
                QVERIFY2(rows(t) == 0, qPrintable(t));
        }
        QCOMPARE(rows("SJWH005"), 1);
        QCOMPARE(rows("SJWH005", "ms = '清除所有业务记录' AND cz = '清除数据'"), 1);
        for (const QString &t : Clearing::keptTables()) {
            if (t != QStringLiteral("tarn_session"))
                QVERIFY2(rows(t) == kept.value(t), qPrintable(t));
        }
        // Comparing with the full row count shows that no shop's row was passed over.
        QCOMPARE(rows("SJWH003", "csh_kc = 'N' AND csh_ysk = 'N' AND csh_yfk = 'N' AND csh_jzrq = ''"), rows("SJWH003"));
        QCOMPARE(SystemParameters().csh_kc, QStringLiteral("N"));

        // The set opens again and its users log in.
        const QString locator = Db::locatorOf(Db::kConn);
        Db::close(Db::kConn);
        Db::open(Db::kConn, locator);
        QVERIFY(LoginOps::authenticate("店长", "boss").has_value());
        // init() does not reach tables outside the business list, so these rows are removed by
        // hand. JCDA002 loses only the row added above.
        Sql::exec("DELETE FROM SJWH003 WHERE SOFT_ZFDMC = ?", {kOther});
        Sql::exec("DELETE FROM JCDA002 WHERE mc = '轿车'");
        Sql::exec("DELETE FROM FZ002");
        Sql::exec("DELETE FROM WXGL009");
    }

    // A failure part way leaves every table as it was.
    void failingClearAllChangesNothing()
    {
        addDocuments(kShop);
        // The trigger needs a row here to refuse, otherwise the clearing would succeed.
        Sql::exec("INSERT INTO bxmain (ch) VALUES ('京A1')");
        refuseDelete("bxmain");
        TForm_sjwh_qcywsj w;
        MessageSpy spy;
        clickButton(&w, "Btn_delall");
        allowDelete("bxmain");
        QVERIFY(spy.lastText().contains(QStringLiteral("refused by test")));
        // With one shop's documents, 4 heads and 1 repair line are the full starting counts.
        QCOMPARE(rows("XSGL001"), 4);
        QCOMPARE(rows("WXGL003"), 1);
        QCOMPARE(rows("bxmain"), 1);
        // The progress caption must not remain after a failure.
        QCOMPARE(w.windowTitle(), QStringLiteral("清除业务数据"));
    }
};

// Supplies main(). The .moc include below is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TestClearing)
#include "tst_clearing.moc"

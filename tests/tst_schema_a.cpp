// The schema of the shell, master-data and repair tables on the engine of
// this run: tables and columns, computed columns, defaults, keys, archive
// twins and their views, seed rows, the built-in administrator's rights and
// the Wubi character table.
#include "TestSupport.h"

#include "shell/LoginOps.h"
#include "shell/admin/RightsCatalogue.h"
#include "core/common/Permissions.h"
#include "core/data/ChinaWbM.h"
#include "core/data/Db.h"
#include "core/data/Migrations.h"
#include "core/data/Settings.h"
#include "core/data/Transaction.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace TestSupport;

namespace {

// Returns the column names of a table or view in the order the engine reports them. The order
// matters: archiveTwinsMatch() compares two of these lists position by position. Names are
// lowercased because engines differ in how they fold unquoted identifiers such as SOFT_ZFDMC.
QStringList columnsOf(const QString &table)
{
    SqlQuery q;
    // The condition is false for any row, so the result is empty but still describes its columns.
    // This works on an empty table and on a view alike.
    q.run(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0"));
    const QSqlRecord r = q.raw().record();
    QStringList cols;
    for (int i = 0; i < r.count(); ++i)
        cols << r.fieldName(i).toLower();
    return cols;
}

// Inserts one row with the given columns (names from the test's own tables)
// and returns its id.
qint64 insertRow(const QString &table, const QVariantMap &values)
{
    // The three lists are filled in one pass over the map, so column n, marker n and bind n belong
    // together. QVariantMap iterates in key order, not in the order the test wrote the pairs. At
    // least one pair is needed: an empty map would give "INSERT INTO t () VALUES ()".
    QStringList cols, marks;
    QVariantList binds;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        binds << it.value();
    }
    // The id comes back from the INSERT itself through RETURNING, so no second query has to find
    // the row. The three-argument arg() replaces its places in one go, so text put in for %1 is
    // not searched for %2.
    return Sql::insertReturningId(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING id")
                                      .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                  binds);
}

// Table and column are spliced into the text because SQL cannot bind identifiers; only the id is
// bound. Callers pass names from the test tables.
QVariant valueOf(const QString &table, const QString &column, qint64 id)
{
    return Sql::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table), {id});
}

// Builds the number from its written digits, so an expected value such as 19.5 never passes
// through a binary floating-point type.
Decimal dec(const char *text) { return Decimal::fromString(QString::fromLatin1(text)); }

// Returns void because QVERIFY leaves a function by a plain return. The QFile closes when it goes
// out of scope, which flushes the content to disk before the caller hands the path to the
// dictionary reader.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot named x_data supplies
// the rows for x. That order matters here: archiveTwinsMatch() leaves committed rows in the shared
// database, while computedColumnsRefuseWrites(), which expects empty tables, runs before it.
class TestSchemaA : public QObject {
    Q_OBJECT
    // One database serves the tests that only read the schema or undo what
    // they write (a transaction that is never committed, or their own
    // clean-up); a test that needs a pristine database drops it and makes
    // its own with fresh().
    std::unique_ptr<FreshDatabase> m_shared;
    // Callers run this before they create their own FreshDatabase, so the shared one is gone
    // before the second appears. Nothing has to be restored afterwards: the next init() finds the
    // pointer empty and builds a new shared database.
    void fresh() { m_shared.reset(); }

private slots:
    void initTestCase() { initEnvironment(); }
    // Qt Test calls this before each test function and again before each data row. A database is
    // built only when none is held, so the rows of the reading tests share one, while a test that
    // calls fresh() costs a new shared database for the row that follows it.
    void init()
    {
        if (!m_shared)
            m_shared = std::make_unique<FreshDatabase>();
    }
    // Runs once after the last test and drops the shared database while the test application still
    // exists. If the last test had called fresh(), reset() on the empty pointer would do nothing.
    void cleanupTestCase() { m_shared.reset(); }

    // Every table carries the columns its screens read and write.
    void tablesHaveTheirColumns_data()
    {
        // The second field is a list of names separated by single spaces, in any letter case.
        // Views are listed beside tables because columnsOf() reads both the same way.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("JCDA001") << "JCDA001" << "id pjbm pjmc pjmc_jm pjmc_wbjm cx cx_jm tycx cd dw pjfl ycbm hhm ckjj cksj zdsj zgjj bz gg ck hw sl ycdj pfdj dbdj wbdj kcsx kcxx SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("JCDA002") << "JCDA002" << "id lx mc bs mc_mr ck_bs SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("JCDA003") << "JCDA003" << "id pjmc pjmc_jm pjmc_wbjm SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("JCDA004") << "JCDA004" << "id ygxm ygxm_jm ygbh bm yglb csrq xb xl sfzh sjhm rzsj lzsj zw ygxz gwzt gzdh jtdh jbgz jj jbf qtfy kcfy gzzh dzyx yb jg zz bz ywy_bs yfje SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("JCDA005") << "JCDA005" << "id khbm khmc khmc_jm khmc_wbjm yszk fsrq ywy bz yhje ssje jkrq skr sqje SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("JCDA006") << "JCDA006" << "id gysbm gysmc gysmc_jm gysmc_wbjm yfzk fsrq ywy bz yhje sfje fkrq fkr sqje SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("KHGL001") << "KHGL001" << "id bm mc mc_jm mc_wbjm dh cz xm yb dz lb qy yx wz yh zh sh xyed yck bz xyed_bs tzwl_bs khgys_bs SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("KHGL002") << "KHGL002" << "id bm mc mc_jm mc_wbjm dh cz xm yb dz lb qy yx wz yh zh sh bz tzwl_bs khgys_bs SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("KHGL003") << "KHGL003"
                                 << "id cphm cphm_jm cphm_wbjm cx cx_jm cp cxfl yc syxz xslc fdjh vinh cjh dph khmc khmc_jm khmc_wbjm khbm dh cz yb dz lxr sj email khh zh sh yck xyed xyed_bs tzwl "
                                    "jsy jsydh sfzh jszh bxgs bdh sbcs ccbh ccrq ccrq_bs gcrq gcrq_bs clbz sr sr_ts sr_bs sr_tx bxrq bxrq_ts bxrq_bs bxrq_tx cjrq cjrq_ts cjrq_bs cjrq_tx "
                                    "jqx jqx_ts jqx_bs jqx_tx jzns jzns_ts jzns_bs jzns_tx bx_bs SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("KCJC001") << "KCJC001" << "id glkc_id pjbm pjmc pjmc_jm pjmc_wbjm cx cx_jm tycx cd dw pjfl gg ycbm hhm ck hw kcsx kcxx sl qcsl jhdj xsdj ycdj pfdj dbdj wbdj bz SOFT_ZFDMC sys_Code sys_Name jcrq nf yf jhje xsje ycje pfje dbje wbje";
        QTest::newRow("WXGL001") << "WXGL001"
                                 << "id ywdh wx_bs rk_bs ywrq ywsj sgdh jcrq jcsj zdy cphm cphm_jm khbh khmc khmc_jm cx cxfl cp fdjh vinh dph syxz csyc dh lxr dz yb wxlb wxfs jcr sxr ylb lc xcbylc ywgr khcs gzzd "
                                    "hfrq hfrq_bs hfbs hkrq hkrq_bs fkfs fplx zph jsrq jssj skr bz spy bxgs sbcs wxxm_bzje wxxm_nbje wxxm_bzje_dd wxxm_zk wxxm_sl wxxm_jsje wxxm_tcje "
                                    "wxll_jhje wxll_xsje wxll_xsje_dd wxll_zk wxll_sl wxll_jsje fjfy_je fjfy_zk fjfy_jsje wx_je wx_zk wx_sl wx_jsje wx_se khjs_je khjs_je_yh khjs_je_yjk khjs_je_dsjke "
                                    "bxjs_je sbjs_je bxjs_je_yjk sbjs_je_yjk wx_jsje_dd wx_yhje_dd wx_jsje_dd_true wx_se_dd khjs_je_dd bxjs_je_dd sbjs_je_dd js_bs "
                                    "wx_sqje wx_jsje_true wx_jsje_yjk khjs_je_true khjs_je_sq bxjs_je_sq sbjs_je_sq wx_lr SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("WXGL002") << "WXGL002" << "id ywdh glxm_id xz_bs xm_add xmbh xmmc xmmc_jm gz bzgs bzdj kddj nbgs nbdj splb khjs bxjs sbjs xmjd wxbz tcbl zxr xz_dy bzje kdje nbje tcje SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("WXGL003") << "WXGL003"
                                 << "id ywdh dd_bs cl_add glkc_id pjbm pjmc pjmc_jm pjmc_wbjm cx cd dw sl jhdj xsdj ck hw splb khjs bxjs sbjs pjbm_dd pjmc_dd pjmc_jm_dd pjmc_wbjm_dd cx_dd cd_dd "
                                    "sl_dd xsdj_dd splb_dd khjs_dd bxjs_dd sbjs_dd lly xmjd rk_bs sl_1 cksj xz_dy jhje xsje xsje_dd sl_x SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("WXGL004") << "WXGL004" << "id ywdh fj_add fymc fymc_jm je splb khjs bxjs sbjs xz_dy SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("WXGL005") << "WXGL005" << "id ywdh mc scfj SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("WXGL006") << "WXGL006" << "id lb mc bs mr glid SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("WXGL007") << "WXGL007" << "id xmfl xmbh xmmc xmmc_jm xmmc_wbjm gz bz SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("WXGL008") << "WXGL008" << "id glid flbh wxcxfl bzgs bzdj nbgs nbdj SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("WXGL009") << "WXGL009" << "id gh xm xm_jm xb csrq jg sfzh dh sj dx jt zz wxbz tcbl lb bz SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("WXGL011") << "WXGL011" << "id xmbh xmmc xmmc_jm xmmc_wbjm wxcxfl gz bzgs bzdj nbgs nbdj bz SOFT_ZFDMC sys_Code sys_Name";
        QTest::newRow("WXGL013") << "WXGL013" << "id yysj ysj khmc khmc_jm cphm cphm_jm yyr lxdh wxxm djr djrq bz yybs";
        QTest::newRow("view of heads") << "VIEW_WXGL001_JOIN_WXGL021" << "id ywdh rk_bs cphm jsrq wx_jsje_true wx_sqje SOFT_ZFDMC";
        QTest::newRow("view of labour") << "VIEW_WXGL002_ALL_WXGL022" << "id ywdh xz_bs bzje nbje tcje SOFT_ZFDMC";
        QTest::newRow("view of parts") << "VIEW_WXGL003_ALL_WXGL023" << "id ywdh dd_bs xsje xsje_dd sl_x SOFT_ZFDMC";
        QTest::newRow("view of fees") << "VIEW_WXGL004_ALL_WXGL024" << "id ywdh fymc je splb SOFT_ZFDMC";
        QTest::newRow("last labour price") << "VIEW_WXGL001_WXGL002_SCBZDJ" << "id SOFT_ZFDMC cphm glxm_id bzdj";
        QTest::newRow("last part price") << "VIEW_WXGL001_WXGL003_SCXSDJ" << "id SOFT_ZFDMC cphm glkc_id xsdj";
    }
    void tablesHaveTheirColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        // The comparison goes one way: a listed column must exist, but an extra one in the table
        // is no failure. WXGL003, for example, also has pjlr, which computedColumns() reads and
        // the list above does not name.
        QStringList have = columnsOf(table);
        for (const QString &c : columns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(have.contains(c.toLower()), qPrintable(table + QStringLiteral(" lacks ") + c));
        // removeDuplicates() returns how many entries it removed, so 0 means the names are
        // distinct. They are already lowercase here, so two columns that differ only in case would
        // count as a duplicate. The call changes the list and therefore comes last.
        QCOMPARE(have.removeDuplicates(), 0);
    }

    // A second start applies nothing and seeds nothing twice.
    void secondStartChangesNothing()
    {
        // Needs a database of its own because it is opened a second time below, and the counts
        // must come from one untouched start.
        fresh();
        FreshDatabase fdb;
        {
            // The handle lives only inside this block, so no QSqlDatabase copy is held when
            // Db::open() opens the same connection name again.
            QSqlDatabase db = Db::database(Db::kConn);
            QCOMPARE(Migrations::currentVersion(db), Migrations::latestVersion());
        }
        const int versions = Sql::scalar("SELECT COUNT(*) FROM schema_version").toInt();
        const int seeds = Sql::scalar("SELECT COUNT(*) FROM JCDA002").toInt();
        // Without this check the comparison after the second start could pass as 0 == 0 on a
        // database that was never seeded.
        QVERIFY(seeds > 0);
        // Opening the same locator under the same connection name stands for the second program
        // start. apply() is then called once more directly, and its result of 0 shows that the
        // opening left no migration pending.
        Db::open(Db::kConn, fdb.locator());
        QSqlDatabase db = Db::database(Db::kConn);
        QCOMPARE(Migrations::apply(db), 0);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM schema_version").toInt(), versions);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JCDA002").toInt(), seeds);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH001").toInt(), 1);
    }

    // Columns the database computes: a row is inserted with the inputs, the
    // computed columns are compared, then one input is changed and the
    // computed columns follow it.
    void computedColumns_data()
    {
        // Amounts are written as text and become Decimal in the test function. The last map needs
        // only the columns worth checking after the change; an unchanged one may be listed to show
        // that it does not depend on the changed input.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("inputs");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<QString>("changeColumn");
        QTest::addColumn<QString>("changeValue");
        QTest::addColumn<QVariantMap>("expectedAfter");

        // 1.5 x 80 = 120, 1.5 x 100 = 150 and 1.2 x 50 = 60. The commission is 60 x 0.1 = 6, taken
        // from nbje and not from bzje, which would give 12. With bzgs at 2 the first two become
        // 160 and 200, while nbje and tcje stay.
        QTest::newRow("labour amounts and commission")
            << "WXGL002"
            << QVariantMap{{"bzgs", "1.5"}, {"bzdj", "80"}, {"kddj", "100"}, {"nbgs", "1.2"}, {"nbdj", "50"}, {"tcbl", "0.1"}}
            << QVariantMap{{"bzje", "120"}, {"kdje", "150"}, {"nbje", "60"}, {"tcje", "6"}}
            << "bzgs" << "2"
            << QVariantMap{{"bzje", "160"}, {"kdje", "200"}, {"nbje", "60"}, {"tcje", "6"}};
        // 1.2345 x 1.0001 = 1.23462345 is stored as 1.23, and 0.3333 x 3 = 0.9999 as 1. The
        // commission is about 0.15 whether it starts from 0.9999 or from the rounded 1, so this
        // row does not tell the two apart.
        QTest::newRow("labour with fractions rounds to cents")
            << "WXGL002"
            << QVariantMap{{"bzgs", "1.2345"}, {"bzdj", "1.0001"}, {"nbgs", "0.3333"}, {"nbdj", "3"}, {"tcbl", "0.15"}}
            << QVariantMap{{"bzje", "1.23"}, {"nbje", "1"}, {"tcje", "0.15"}}
            << "tcbl" << "0"
            << QVariantMap{{"tcje", "0"}};
        // 1.5 x 10.01 = 15.015 becomes 15.02. The negative price gives -15.02, where rounding
        // halves upwards would give -15.01. After the change 0.5 x 0.0099 = 0.00495 rounds to 0;
        // had the price itself been cut to 0.01 on storing, the product 0.005 would have become
        // 0.01. So the unit price has to keep four decimals.
        QTest::newRow("labour half cents away from zero")
            << "WXGL002"
            << QVariantMap{{"bzgs", "1.5"}, {"bzdj", "10.01"}, {"kddj", "-10.01"}, {"nbgs", "0.5"}, {"nbdj", "0.03"}, {"tcbl", "0.5"}}
            << QVariantMap{{"bzje", "15.02"}, {"kdje", "-15.02"}, {"nbje", "0.02"}, {"tcje", "0.01"}}
            << "nbdj" << "0.0099"
            << QVariantMap{{"nbje", "0"}, {"tcje", "0"}};
        // 3 x 12.34 = 37.02, 3 x 20 = 60, and pjlr is the difference 22.98. The _dd amount has its
        // own quantity and price, 2 x 25.5 = 51. sl_x is sl minus sl_1: 3 - 1 = 2, then 3 - 5 =
        // -2, so it goes below zero and is not held at 0.
        QTest::newRow("part amounts and quantity to issue")
            << "WXGL003"
            << QVariantMap{{"sl", "3"}, {"jhdj", "12.34"}, {"xsdj", "20"}, {"sl_dd", "2"}, {"xsdj_dd", "25.5"}, {"sl_1", "1"}}
            << QVariantMap{{"jhje", "37.02"}, {"xsje", "60"}, {"pjlr", "22.98"}, {"xsje_dd", "51"}, {"sl_x", "2"}}
            << "sl_1" << "5"
            << QVariantMap{{"sl_x", "-2"}, {"xsje", "60"}};
        // Part amounts are not rounded to cents as the labour amounts are: 0.25 x 0.3 stays 0.075.
        // The quantity left is 0.1 - 0.1 = 0 at first and 0.25 - 0.1 = 0.15 after the change.
        QTest::newRow("issued part line")
            << "WXGL003"
            << QVariantMap{{"sl", "0.1"}, {"xsdj", "0.3"}, {"jhdj", "0.2"}, {"sl_1", "0.1"}}
            << QVariantMap{{"xsje", "0.03"}, {"jhje", "0.02"}, {"pjlr", "0.01"}, {"sl_x", "0"}, {"xsje_dd", "0"}}
            << "sl" << "0.25"
            << QVariantMap{{"sl_x", "0.15"}, {"xsje", "0.075"}};
        // Three payers add up: 100 + 50 + 30 = 180 due, 40 + 50 + 0 = 90 received, 90 open. wx_lr
        // is 180 - 70 = 110. sbjs_je_yjk is left out of the insert and has to count as 0, or the
        // sums would have no value. Receiving 100 instead of 40 lifts the received total to 150
        // and leaves the 30 of the third payer.
        QTest::newRow("order open amounts")
            << "WXGL001"
            << QVariantMap{{"ywdh", "WX-1"}, {"khjs_je", "100"}, {"khjs_je_yjk", "40"}, {"bxjs_je", "50"}, {"bxjs_je_yjk", "50"},
                           {"sbjs_je", "30"}, {"wxll_jhje", "70"}}
            << QVariantMap{{"khjs_je_true", "100"}, {"khjs_je_sq", "60"}, {"bxjs_je_sq", "0"}, {"sbjs_je_sq", "30"},
                           {"wx_jsje_true", "180"}, {"wx_jsje_yjk", "90"}, {"wx_sqje", "90"}, {"wx_lr", "110"}}
            << "khjs_je_yjk" << "100"
            << QVariantMap{{"khjs_je_sq", "0"}, {"wx_jsje_yjk", "150"}, {"wx_sqje", "30"}};
        // A single cent, 1234.56 - 1234.55, has to stay visible as open, and paying it has to
        // bring the open amount to 0.
        QTest::newRow("order paid in cents")
            << "WXGL001"
            << QVariantMap{{"ywdh", "WX-2"}, {"khjs_je", "1234.56"}, {"khjs_je_yjk", "1234.55"}}
            << QVariantMap{{"khjs_je_sq", "0.01"}, {"wx_sqje", "0.01"}, {"wx_jsje_true", "1234.56"}}
            << "khjs_je_yjk" << "1234.56"
            << QVariantMap{{"khjs_je_sq", "0"}, {"wx_sqje", "0"}};
        // 3000 + 500 + 200.5 + 100 - 150.25 = 3650.25. kcfy is the one input that is subtracted,
        // so setting it to 0 raises the result to 3800.5.
        QTest::newRow("wage due")
            << "JCDA004"
            << QVariantMap{{"ygxm", "张三"}, {"jbgz", "3000"}, {"jj", "500"}, {"jbf", "200.5"}, {"qtfy", "100"}, {"kcfy", "150.25"}}
            << QVariantMap{{"yfje", "3650.25"}}
            << "kcfy" << "0"
            << QVariantMap{{"yfje", "3800.5"}};
        // sqje is yszk less yhje less ssje. Here 1000 - 0 - 0 = 1000, then 1000 - 950 = 50, with
        // the discount column left out of the insert and counting as 0.
        QTest::newRow("opening receivable")
            << "JCDA005"
            << QVariantMap{{"yszk", "1000"}}
            << QVariantMap{{"sqje", "1000"}}
            << "ssje" << "950"
            << QVariantMap{{"sqje", "50"}};
        // The discount settles a debt as a payment does: 1000 - 50 - 950 = 0. Taking it back
        // reopens 50.
        QTest::newRow("opening receivable settled with discount")
            << "JCDA005"
            << QVariantMap{{"yszk", "1000"}, {"yhje", "50"}, {"ssje", "950"}}
            << QVariantMap{{"sqje", "0"}}
            << "yhje" << "0"
            << QVariantMap{{"sqje", "50"}};
        // The payable side follows the same pattern with sfje as the paid amount: 880.8 - 0.8 =
        // 880, and 880 paid leaves 0.
        QTest::newRow("opening payable")
            << "JCDA006"
            << QVariantMap{{"yfzk", "880.8"}, {"yhje", "0.8"}}
            << QVariantMap{{"sqje", "880"}}
            << "sfje" << "880"
            << QVariantMap{{"sqje", "0"}};
        // One quantity is multiplied by six prices: 4 x 2.5 = 10, 4 x 3.75 = 15, and so on down to
        // 4 x 0.5 = 2. A negative stock keeps its sign in the amounts: -2 x 3.75 = -7.5.
        QTest::newRow("month-end stock copy")
            << "KCJC001"
            << QVariantMap{{"sl", "4"}, {"jhdj", "2.5"}, {"xsdj", "3.75"}, {"ycdj", "4"}, {"pfdj", "3"}, {"dbdj", "2.75"}, {"wbdj", "0.5"}}
            << QVariantMap{{"jhje", "10"}, {"xsje", "15"}, {"ycje", "16"}, {"pfje", "12"}, {"dbje", "11"}, {"wbje", "2"}}
            << "sl" << "-2"
            << QVariantMap{{"jhje", "-5"}, {"xsje", "-7.5"}};
    }
    void computedColumns()
    {
        QFETCH(QString, table);
        QFETCH(QVariantMap, inputs);
        QFETCH(QVariantMap, expected);
        QFETCH(QString, changeColumn);
        QFETCH(QString, changeValue);
        QFETCH(QVariantMap, expectedAfter);
        Transaction tx; // never committed: the row goes again
        QVariantMap values;
        // Order number and employee name are the only text inputs in the data; the rest is bound
        // as Decimal. A new row that needs another text column has to add its name to this
        // condition, or the text would be parsed as a number.
        for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
            values.insert(it.key(), it.key() == QStringLiteral("ywdh") || it.key() == QStringLiteral("ygxm")
                                        ? it.value()
                                        : Decimal::fromString(it.value().toString()).toVariant());
        const qint64 id = insertRow(table, values);
        // Both sides are written with four decimals, so 120 and 120.00 compare equal. An amount
        // that should have been rounded to cents but was not still shows: 1.2346 differs from
        // 1.2300.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(Decimal::fromVariant(valueOf(table, it.key(), id)).toString(4), Decimal::fromString(it.value().toString()).toString(4));
        // Only the one input is written. The computed columns are read again afterwards with the
        // same id, inside the same transaction, so a change in them can come only from the
        // database.
        Sql::exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(table, changeColumn),
                  {Decimal::fromString(changeValue).toVariant(), id});
        for (auto it = expectedAfter.cbegin(); it != expectedAfter.cend(); ++it)
            QCOMPARE(Decimal::fromVariant(valueOf(table, it.key(), id)).toString(4), Decimal::fromString(it.value().toString()).toString(4));
    }

    // The program never writes computed columns: the database refuses.
    void computedColumnsRefuseWrites_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("open amount of an order") << "WXGL001" << "wx_sqje";
        QTest::newRow("quantity to issue") << "WXGL003" << "sl_x";
        QTest::newRow("labour amount") << "WXGL002" << "bzje";
        QTest::newRow("wage due") << "JCDA004" << "yfje";
    }
    void computedColumnsRefuseWrites()
    {
        // No Transaction is opened here on purpose of the count at the end: some engines,
        // PostgreSQL among them, refuse further statements in a transaction after one has failed.
        QFETCH(QString, table);
        QFETCH(QString, column);
        bool refused = false;
        try {
            // The value 1 is a valid number for these columns, so its type gives the engine no
            // reason to reject the insert.
            Sql::exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), {dec("1").toVariant()});
        } catch (const DbError &) {
            refused = true;
        }
        QVERIFY(refused);
        // The tables must still be empty at this point. That holds because computedColumns() rolls
        // its rows back and the test that leaves rows behind is declared later.
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), 0);
    }

    // Defaults that inserts rely on when they leave a column out.
    void defaults_data()
    {
        // The expected value is compared as text. An empty expected text means that the column
        // holds an empty string, which is different from NULL.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("order state") << "WXGL001" << "rk_bs" << "0";
        QTest::newRow("follow-up not done") << "WXGL001" << "hfbs" << "0";
        QTest::newRow("settlement tick") << "WXGL001" << "js_bs" << "0";
        QTest::newRow("received so far") << "WXGL001" << "khjs_je_yjk" << "0";
        QTest::newRow("labour line real") << "WXGL002" << "xz_bs" << "0";
        QTest::newRow("labour line printed") << "WXGL002" << "xz_dy" << "1";
        QTest::newRow("part line not issued") << "WXGL003" << "rk_bs" << "0";
        QTest::newRow("part quantity issued") << "WXGL003" << "sl_1" << "0";
        QTest::newRow("part line printed") << "WXGL003" << "xz_dy" << "1";
        QTest::newRow("part line kind") << "WXGL003" << "dd_bs" << "0";
        QTest::newRow("fee line printed") << "WXGL004" << "xz_dy" << "1";
        QTest::newRow("appointment open") << "WXGL013" << "yybs" << "0";
        QTest::newRow("warehouse class") << "JCDA002" << "ck_bs" << "0";
        QTest::newRow("value not default") << "JCDA002" << "mc_mr" << "0";
        QTest::newRow("customer credit off") << "KHGL001" << "xyed_bs" << "";
        QTest::newRow("customer not a supplier") << "KHGL001" << "khgys_bs" << "0";
        QTest::newRow("vehicle insurance reminder off") << "KHGL003" << "bxrq_bs" << "0";
        QTest::newRow("vehicle reminder days") << "KHGL003" << "sr_ts" << "0";
        QTest::newRow("employee not a salesman") << "JCDA004" << "ywy_bs" << "0";
        QTest::newRow("month copy not stamped") << "KCJC001" << "jcrq" << "";
    }
    void defaults()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        Transaction tx; // never committed
        // Appointments carry no shop code: give them their booker instead.
        const QString given = table == QStringLiteral("WXGL013") ? QStringLiteral("yyr") : QStringLiteral("SOFT_ZFDMC");
        // One column is given because the INSERT needs at least one. The column under test is left
        // out, so what is read back can come only from its default.
        const qint64 id = insertRow(table, {{given, QStringLiteral("MORVIX")}});
        const QVariant v = valueOf(table, column, id);
        // This has to come before the text comparison: a null QVariant also converts to an empty
        // string, so a missing default would otherwise pass in the rows that expect an empty text.
        QVERIFY(!v.isNull());
        QCOMPARE(v.toString(), expected);
    }

    // One number per shop in every head table, current and archived.
    void numberUniquePerShop_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("current heads") << "WXGL001";
        QTest::newRow("archived heads") << "WXGL021";
    }
    void numberUniquePerShop()
    {
        QFETCH(QString, table);
        // The rows below are committed and counted over the whole table, so the test cannot share
        // a database with others.
        fresh();
        FreshDatabase fdb;
        // The archive table does not number its rows, so the id has to be supplied there, while
        // the current table assigns it. WXGL021 gets "(id, ywdh, SOFT_ZFDMC) VALUES (?, ?, ?)" and
        // WXGL001 gets "(ywdh, SOFT_ZFDMC) VALUES (?, ?)".
        const QString ins = QStringLiteral("INSERT INTO %1 (%2ywdh, SOFT_ZFDMC) VALUES (%3?, ?)")
                                .arg(table, table == QStringLiteral("WXGL021") ? QStringLiteral("id, ") : QString(),
                                     table == QStringLiteral("WXGL021") ? QStringLiteral("?, ") : QString());
        // Builds the binds in the order of the markers above, with the id first and only for the
        // archive table. For the current table the id argument is ignored.
        auto values = [&](int id, const char *shop) {
            QVariantList v;
            if (table == QStringLiteral("WXGL021"))
                v << id;
            v << QStringLiteral("WX-20240315-001") << QString::fromLatin1(shop);
            return v;
        };
        Sql::exec(ins, values(1, "MORVIX"));
        Sql::exec(ins, values(2, "OTHER"));
        bool refused = false;
        try {
            // The id is a new one, 3, so in the archive table the id key cannot be the cause of
            // the refusal. Only the number and the shop repeat those of the first row.
            Sql::exec(ins, values(3, "MORVIX"));
        } catch (const DbError &) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), 2);
    }

    // The archive twins have the columns of their current tables in the same
    // order, so the history transfer copies whole rows; the computed values
    // arrive as stored values and the archive keeps the row's id.
    void archiveTwinsMatch_data()
    {
        // "computed" names the column compared after the move and "value" its expected content:
        // 99.5 - 20 = 79.5, 2 x 45.5 = 91 and 2 - 0.5 = 1.5. For fees it is a plain column. The
        // checklist row has an empty value, which skips that comparison.
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("computed");
        QTest::addColumn<QString>("value");
        QTest::newRow("heads") << "WXGL001" << "WXGL021"
                               << QVariantMap{{"ywdh", "WX-20240315-001"}, {"khjs_je", "99.5"}, {"khjs_je_yjk", "20"}} << "wx_sqje" << "79.5";
        QTest::newRow("labour") << "WXGL002" << "WXGL022" << QVariantMap{{"ywdh", "WX-20240315-001"}, {"bzgs", "2"}, {"bzdj", "45.5"}} << "bzje" << "91";
        QTest::newRow("parts") << "WXGL003" << "WXGL023" << QVariantMap{{"ywdh", "WX-20240315-001"}, {"sl", "2"}, {"sl_1", "0.5"}} << "sl_x" << "1.5";
        QTest::newRow("fees") << "WXGL004" << "WXGL024" << QVariantMap{{"ywdh", "WX-20240315-001"}, {"je", "12.5"}} << "je" << "12.5";
        QTest::newRow("checklist") << "WXGL005" << "WXGL025" << QVariantMap{{"ywdh", "WX-20240315-001"}, {"mc", "f3"}, {"scfj", "√"}} << "id" << "";
    }
    void archiveTwinsMatch()
    {
        QFETCH(QString, current);
        QFETCH(QString, archive);
        QFETCH(QVariantMap, row);
        QFETCH(QString, computed);
        QFETCH(QString, value);
        // This test commits its rows in the shared database, so it first clears both tables of
        // whatever an earlier run or data row left there.
        Sql::exec(QStringLiteral("DELETE FROM ") + current);
        Sql::exec(QStringLiteral("DELETE FROM ") + archive);
        // Comparing the lists also compares the order. INSERT ... SELECT * matches columns by
        // position, so two swapped columns of the same type would be filled with each other's
        // values without an error.
        QCOMPARE(columnsOf(archive), columnsOf(current));
        // Move a row as the history transfer does: whole and by position.
        insertRow(current, {{QStringLiteral("ywdh"), QStringLiteral("WX-20240315-000")}});
        QVariantMap values = row;
        values.insert(QStringLiteral("SOFT_ZFDMC"), QStringLiteral("MORVIX"));
        // The row inserted just before takes the earlier id. This one is therefore second in its
        // own table but first in the emptied archive, so an archive that numbered rows itself
        // could be told apart by the lookups by id below.
        const qint64 id = insertRow(current, values);
        // Copy first, then delete: once the source row is gone, the archive holds the only copy.
        // SELECT * also reads the computed columns, and the archive has to accept them as ordinary
        // values, which the current table would refuse.
        Sql::exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE id = ?").arg(archive, current), {id});
        Sql::exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(current), {id});
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ?").arg(archive), {id}).toInt(), 1);
        QCOMPARE(valueOf(archive, QStringLiteral("ywdh"), id).toString(), QStringLiteral("WX-20240315-001"));
        if (!value.isEmpty())
            QCOMPARE(Decimal::fromVariant(valueOf(archive, computed, id)), Decimal::fromString(value));
        // The stored value stays when its inputs change: the archive computes nothing.
        if (current == QStringLiteral("WXGL003")) {
            // In the current table this change would make sl_x 2 - 2 = 0. In the archive it has to
            // stay at the 1.5 that was copied.
            Sql::exec(QStringLiteral("UPDATE WXGL023 SET sl_1 = ? WHERE id = ?"), {dec("2").toVariant(), id});
            QCOMPARE(Decimal::fromVariant(valueOf(archive, computed, id)), Decimal::fromString(value));
        }
        // Copying the same row again is refused: the archive id is a key.
        Sql::exec(QStringLiteral("INSERT INTO %1 (ywdh, SOFT_ZFDMC) VALUES ('WX-20240315-009', 'MORVIX')").arg(current));
        bool refused = false;
        try {
            // The first copy stores the id and the second brings it again. In WXGL021 the key on
            // number and shop would also refuse the second copy; in the line tables the id is what
            // repeats.
            Sql::exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE ywdh = 'WX-20240315-009'").arg(archive, current));
            Sql::exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE ywdh = 'WX-20240315-009'").arg(archive, current));
        } catch (const DbError &) {
            refused = true;
        }
        QVERIFY(refused);
    }

    // The views show current and archived orders together, and give the
    // newest labour and part line of a plate for the last price.
    void viewsJoinCurrentAndArchived()
    {
        // The counts below cover whole views, so rows left by archiveTwinsMatch() in the shared
        // database would change them.
        fresh();
        FreshDatabase fdb;
        // Two orders belong to the first plate, one of them from 2023 and due for the archive, and
        // one to the second plate. The order in which these rows are inserted gives them rising
        // ids, which the "last price" queries rely on.
        Sql::exec("INSERT INTO WXGL001 (ywdh, cphm, rk_bs, SOFT_ZFDMC) VALUES ('WX-2023-00001', ?, '5', 'MORVIX')", {QStringLiteral("京A12345")});
        Sql::exec("INSERT INTO WXGL001 (ywdh, cphm, rk_bs, SOFT_ZFDMC) VALUES ('WX-2024-00001', ?, '1', 'MORVIX')", {QStringLiteral("京A12345")});
        Sql::exec("INSERT INTO WXGL001 (ywdh, cphm, rk_bs, SOFT_ZFDMC) VALUES ('WX-2024-00002', ?, '1', 'MORVIX')", {QStringLiteral("京B00001")});
        Sql::exec("INSERT INTO WXGL002 (ywdh, glxm_id, bzgs, bzdj, SOFT_ZFDMC) VALUES ('WX-2023-00001', 7, 1, 80, 'MORVIX')");
        Sql::exec("INSERT INTO WXGL002 (ywdh, glxm_id, bzgs, bzdj, SOFT_ZFDMC) VALUES ('WX-2024-00001', 7, 1, 95, 'MORVIX')");
        Sql::exec("INSERT INTO WXGL002 (ywdh, glxm_id, bzgs, bzdj, SOFT_ZFDMC) VALUES ('WX-2024-00002', 7, 1, 60, 'MORVIX')");
        // Part 42 is used in the 2023 order and in the order of the second plate, but not in the
        // newer order of the first plate. Its last price on the first plate can therefore come
        // only from the archive.
        Sql::exec("INSERT INTO WXGL003 (ywdh, glkc_id, sl, xsdj, SOFT_ZFDMC) VALUES ('WX-2023-00001', 42, 1, 19.5, 'MORVIX')");
        Sql::exec("INSERT INTO WXGL003 (ywdh, glkc_id, sl, xsdj, SOFT_ZFDMC) VALUES ('WX-2024-00002', 42, 1, 25, 'MORVIX')");
        Sql::exec("INSERT INTO WXGL004 (ywdh, fymc, je, SOFT_ZFDMC) VALUES ('WX-2023-00001', ?, 50, 'MORVIX')", {QStringLiteral("拖车费")});
        Sql::exec("INSERT INTO WXGL004 (ywdh, fymc, je, SOFT_ZFDMC) VALUES ('WX-2024-00001', ?, 20, 'MORVIX')", {QStringLiteral("洗车费")});
        // The settled order of 2023 goes to the archive, whole rows.
        for (const char *n : {"1", "2", "3", "4"}) {
            // The table pairs differ in one digit: "1" gives WXGL001 and WXGL021, "4" gives
            // WXGL004 and WXGL024. Copying before deleting matters here too, and the delete keeps
            // the order from appearing twice in the views.
            const QString cur = QStringLiteral("WXGL00") + QLatin1String(n);
            const QString arc = QStringLiteral("WXGL02") + QLatin1String(n);
            Sql::exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE ywdh = 'WX-2023-00001'").arg(arc, cur));
            Sql::exec(QStringLiteral("DELETE FROM %1 WHERE ywdh = 'WX-2023-00001'").arg(cur));
        }

        // Two current orders and one archived make 3. A row present on both sides would give 4, so
        // this also shows that the move left no copy behind.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM VIEW_WXGL001_JOIN_WXGL021 WHERE SOFT_ZFDMC = 'MORVIX'").toInt(), 3);
        QCOMPARE(Sql::scalar("SELECT ywdh FROM VIEW_WXGL001_JOIN_WXGL021 WHERE cphm = ? AND rk_bs = '5'", {QStringLiteral("京A12345")}).toString(),
                 QStringLiteral("WX-2023-00001"));
        // The 2023 line now exists only in the archive table, so its amount, 1 x 80, is read there
        // as a stored value.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT bzje FROM VIEW_WXGL002_ALL_WXGL022 WHERE ywdh = 'WX-2023-00001'")), dec("80"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM VIEW_WXGL003_ALL_WXGL023").toInt(), 2);
        // 50 from the archived fee line plus 20 from the current one.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT SUM(je) FROM VIEW_WXGL004_ALL_WXGL024 WHERE SOFT_ZFDMC = 'MORVIX'")), dec("70"));

        // Labour item 7 on 京A12345: the archived line and the newer current one.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM VIEW_WXGL001_WXGL002_SCBZDJ WHERE SOFT_ZFDMC = 'MORVIX' AND cphm = ? AND glxm_id = 7",
                             {QStringLiteral("京A12345")}).toInt(), 2);
        // The highest id counts as the newest line. That works across current and archived rows
        // only because the archive keeps the ids; renumbered rows would no longer sort by age.
        const char *lastLabour = "SELECT bzdj FROM VIEW_WXGL001_WXGL002_SCBZDJ WHERE SOFT_ZFDMC = 'MORVIX' AND cphm = ? AND glxm_id = 7 "
                                 "ORDER BY id DESC LIMIT 1";
        // The first plate has prices 80 and 95 for item 7, and the later line wins. The second
        // plate has its own 60, so a view that lost the plate would show up in one of these two
        // checks.
        QCOMPARE(Decimal::fromVariant(Sql::scalar(lastLabour, {QStringLiteral("京A12345")})), dec("95"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar(lastLabour, {QStringLiteral("京B00001")})), dec("60"));
        // Stock row 42: its last price on each plate, archived or current.
        const char *lastPart = "SELECT xsdj FROM VIEW_WXGL001_WXGL003_SCXSDJ WHERE SOFT_ZFDMC = 'MORVIX' AND cphm = ? AND glkc_id = 42 "
                               "ORDER BY id DESC LIMIT 1";
        // No newer line hides the archived one, so the price of 2023 is returned.
        QCOMPARE(Decimal::fromVariant(Sql::scalar(lastPart, {QStringLiteral("京A12345")})), dec("19.5"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar(lastPart, {QStringLiteral("京B00001")})), dec("25"));
    }

    // A new shop starts with its warehouses, payment methods and invoice type.
    void seedRows()
    {
        fresh();
        FreshDatabase fdb;
        SqlQuery q;
        // Ordering by id makes the list follow the order in which the rows were seeded, so the
        // comparison below checks that order as well.
        q.run("SELECT mc, bs, mc_mr, ck_bs FROM JCDA002 WHERE SOFT_ZFDMC = 'MORVIX' AND lx = ? ORDER BY id", {QStringLiteral("仓库")});
        QStringList warehouses;
        while (q.next())
            warehouses << q.text(0) + QLatin1Char('/') + q.text(1) + QLatin1Char('/') + q.text(2) + QLatin1Char('/') + q.text(3);
        // Each entry reads name/bs/mc_mr/ck_bs. The first warehouse is the default and has bs 0
        // and class 0; the other two have bs 1 and a class code of their own.
        QCOMPARE(warehouses, QStringList({QStringLiteral("配件库/0/1/0"), QStringLiteral("三包库/1/0/SBK"), QStringLiteral("残次库/1/0/CCK")}));
        // Exactly one default of each kind that has one.
        for (const QString &kind : {QStringLiteral("仓库"), QStringLiteral("付款方式"), QStringLiteral("发票类型")})
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JCDA002 WHERE SOFT_ZFDMC = 'MORVIX' AND lx = ? AND mc_mr = '1'", {kind}).toInt(), 1);
        // The default payment method has bs 1, and exactly one method has bs 0, so the default is
        // not that one. These queries do not filter by shop, so a second seeded shop with the same
        // rows would change the count.
        QCOMPARE(Sql::scalar("SELECT bs FROM JCDA002 WHERE lx = ? AND mc_mr = '1'", {QStringLiteral("付款方式")}).toString(), QStringLiteral("1"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JCDA002 WHERE lx = ? AND bs = '0'", {QStringLiteral("付款方式")}).toInt(), 1);
        QCOMPARE(Sql::scalar("SELECT bs FROM JCDA002 WHERE lx = ? AND mc_mr = '1'", {QStringLiteral("发票类型")}).toString(), QStringLiteral("0"));
        // The shop's parameter and company rows, one each.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH003 WHERE SOFT_ZFDMC = 'MORVIX'").toInt(), 1);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH002 WHERE SOFT_ZFDMC = 'MORVIX'").toInt(), 1);
        // Nothing else is seeded into the business tables.
        for (const char *table : {"JCDA001", "JCDA003", "JCDA004", "KHGL001", "KHGL002", "KHGL003", "WXGL001", "WXGL006", "WXGL009", "WXGL011"})
            QCOMPARE(Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toInt(), 0);
    }

    // The built-in administrator holds every right the user screen grants.
    void builtinAdministratorHoldsEveryRight_data()
    {
        QTest::addColumn<QString>("code");
        // The code serves as row name and as data, so a failure names the right that is lacking.
        for (const char *c : {"qx1", "qx19", "qx998", "qx1103", "qx960", "qx503", "qx826", "qx1008", "qx999", "qx854", "qx600", "qx275"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void builtinAdministratorHoldsEveryRight()
    {
        QFETCH(QString, code);
        LoginOps::createBuiltinAdministrator(QStringLiteral("root-pw")); // once: it exists afterwards
        // nzgly = 'Y' marks the built-in account. Its rights are read back from the table, so the
        // checks below look at what was stored and not at what was passed in.
        const QString rights = Sql::scalar("SELECT yhqx FROM SJWH004 WHERE nzgly = 'Y'").toString();
        QCOMPARE(rights, AllRightsString());
        QVERIFY(HasPermission(rights, code));
        QVERIFY(!HasPermission(rights, QStringLiteral("qx853"))); // no box offers it
    }

    // Checks the catalogue and the text made from it against each other. The form is
    // "*qx1@,*qx2@": the marks give a code a start and an end, so "*qx1@" is not part of "*qx19@"
    // although "qx1" is part of "qx19".
    void permissionCodeList()
    {
        QStringList codes;
        for (const RightBox &b : RightsCatalogue())
            codes << b.code;
        // Done on a copy because removeDuplicates() changes its list, and the order of codes is
        // needed intact for the comparisons below.
        QCOMPARE(QStringList(codes).removeDuplicates(), 0);
        QStringList tokens;
        for (const QString &c : codes)
            tokens << QStringLiteral("*") + c + QStringLiteral("@");
        QCOMPARE(AllRightsString(), tokens.join(','));
        // Anchored at both ends: the prefix, then a number without a leading zero. A code such as
        // qx01 or one with a trailing space would fail.
        const QRegularExpression form(QStringLiteral("^qx[1-9][0-9]*$"));
        for (const QString &c : codes)
            QVERIFY2(form.match(c).hasMatch(), qPrintable(c));
        // First and last follow the order of the catalogue, not the size of the number: qx275
        // closes the list although qx1103 is in it. A box added at the end has to be reflected
        // here.
        QCOMPARE(codes.first(), QStringLiteral("qx1"));
        QCOMPARE(codes.last(), QStringLiteral("qx275"));
        // Fixes the separators as well as the order: a comma with no space after it.
        QVERIFY(AllRightsString().startsWith(QStringLiteral("*qx1@,*qx2@,*qx3@,")));
    }

    // The character table from a dictionary: single characters only, the
    // full (longest) code of each, comments, words and wildcard codes left out.
    void wubiDictionaryRead_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("code");
        // The file offers a, aaa and aaaa for this character, and the longest one is taken.
        QTest::newRow("short code then full code") << "工" << "aaaa";
        QTest::newRow("first-level short code with another letter") << "以" << "nywy";
        QTest::newRow("three-letter full code") << "中" << "khk";
        // hbaj and hwwj are equally long with weights 37700 and 37701.5. The heavier one wins
        // although it comes later in the alphabet, and the weight has to be read with its
        // fraction.
        QTest::newRow("equal length, heavier wins") << "齰" << "hwwj";
        // Both codes have three letters and weight 0, so the alphabet decides. pwu stands first in
        // the file, which shows that file order does not.
        QTest::newRow("equal length and weight, alphabetical") << "㓁" << "pqb";
        // zzpp has four letters and would win by length, but it contains z and is dropped before
        // the lengths are compared.
        QTest::newRow("wildcard code ignored") << "匚" << "agn";
        // This character takes two QChar units in UTF-16, so a test for a single character by
        // QString length 1 would wrongly drop it.
        QTest::newRow("character beyond the basic plane") << "𠀀" << "gkj";
        QTest::newRow("commented-out code ignored") << "合" << "wgkf";
        QTest::newRow("entry without a weight") << "好" << "vbg";
    }
    void wubiDictionaryRead()
    {
        QFETCH(QString, character);
        QFETCH(QString, code);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wubi.dict.yaml"));
        // The file is written anew for each data row into a temporary directory that QTemporaryDir
        // removes when the row ends.
        writeFile(path, smallDictionary());
        const QHash<QString, QString> codes = ChinaWbM::readDictionary(path);
        // value() returns an empty string for a character that is not in the table, so a dropped
        // entry fails here as well as a wrong code.
        QCOMPARE(codes.value(character), code);
        // Words, header lines and bad codes never become rows.
        QVERIFY(!codes.contains(QStringLiteral("工人")));
        QVERIFY(!codes.contains(QStringLiteral("name: wubi86")));
        // The code of this entry is in capital letters, which the reader does not accept.
        QVERIFY(!codes.contains(QStringLiteral("坏")));
        // Nine characters in the small dictionary have a usable code. The exact count also catches
        // stray keys that the checks above do not name.
        QCOMPARE(codes.size(), 9);
    }

    // Filling: one pass adds every character; a second adds nothing; a code
    // already in the table stays.
    void wubiTableFilled()
    {
        fresh();
        FreshDatabase fdb;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wubi.dict.yaml"));
        writeFile(path, smallDictionary());
        // The code is deliberately shorter than the aaaa of the dictionary, so the check further
        // down can tell a kept code from an overwritten one.
        Sql::exec("INSERT INTO ChinaWbM (CH_HZ, CH_WBJM) VALUES (?, ?)", {QStringLiteral("工"), QStringLiteral("aaa")});
        QSqlDatabase db = Db::database(Db::kConn);
        // Nine characters in the dictionary less the one already present leaves 8 added and 9 rows
        // in all.
        QCOMPARE(ChinaWbM::fill(db, path), 8);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM ChinaWbM").toInt(), 9);
        QCOMPARE(Sql::scalar("SELECT CH_WBJM FROM ChinaWbM WHERE CH_HZ = ?", {QStringLiteral("中")}).toString(), QStringLiteral("khk"));
        QCOMPARE(Sql::scalar("SELECT CH_WBJM FROM ChinaWbM WHERE CH_HZ = ?", {QStringLiteral("工")}).toString(), QStringLiteral("aaa"));
        QCOMPARE(ChinaWbM::fill(db, path), 0);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM ChinaWbM").toInt(), 9);
        // A missing dictionary adds nothing and is no error.
        QCOMPARE(ChinaWbM::fill(db, dir.filePath(QStringLiteral("missing.yaml"))), 0);
    }

    // Opening a database fills an empty table from the installation's
    // dictionary; a filled one is left alone, and without a dictionary the
    // table stays empty until one is installed.
    void wubiTableFilledOnOpen()
    {
        fresh();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wubi.dict.yaml"));
        writeFile(path, smallDictionary());
        // A failing QCOMPARE returns from the function at once, so the setting is put back by a
        // guard and not by a last statement. Otherwise databases opened by later tests would be
        // pointed at this test's file. As it is declared after the directory, it runs before the
        // directory is removed.
        const auto noDictionaryAgain = qScopeGuard([] { InstallSettings::instance().setValue(QStringLiteral("Wubi/dictionary"), QString()); });
        {
            FreshDatabase fdb; // the test installation has no dictionary
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM ChinaWbM").toInt(), 0);
            // Set only after the database was created, so its first opening had no dictionary. The
            // next opening finds an empty table and a dictionary, and fills in the nine
            // characters.
            InstallSettings::instance().setValue(QStringLiteral("Wubi/dictionary"), path);
            Db::open(Db::kConn, fdb.locator());
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM ChinaWbM").toInt(), 9);
            // Leaves the table incomplete but not empty. ChinaWbM::fill() would add the lacking
            // character again, so a count of 8 after the next opening shows that a table with rows
            // is not filled at all.
            Sql::exec("DELETE FROM ChinaWbM WHERE CH_HZ = ?", {QStringLiteral("中")});
            Db::open(Db::kConn, fdb.locator());
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM ChinaWbM").toInt(), 8);
        }
        {
            FreshDatabase fdb; // a new database with the dictionary installed
            // No extra Db::open() is needed here: with the setting in place beforehand, creating
            // the database already fills the table.
            QCOMPARE(Sql::scalar("SELECT CH_WBJM FROM ChinaWbM WHERE CH_HZ = ?", {QStringLiteral("以")}).toString(), QStringLiteral("nywy"));
        }
    }

    // The dictionary the installation ships: a few well-known characters.
    void installedDictionary()
    {
        const QString path = QStringLiteral("/usr/share/rime-data/wubi86.dict.yaml");
        // scripts/ installs the package; without it the shipped dictionary is untested, so that fails.
        QVERIFY2(QFile::exists(path), "the rime-data-wubi package is not installed (scripts/ set the machine up)");
        const QHash<QString, QString> codes = ChinaWbM::readDictionary(path);
        // A lower bound and not an exact count, because the number of entries depends on the
        // installed package. It still catches a reader that stops early or drops most lines.
        QVERIFY(codes.size() > 20000);
        QCOMPARE(codes.value(QStringLiteral("工")), QStringLiteral("aaaa"));
        QCOMPARE(codes.value(QStringLiteral("中")), QStringLiteral("khk"));
        QCOMPARE(codes.value(QStringLiteral("的")), QStringLiteral("rqyy"));
        QCOMPARE(codes.value(QStringLiteral("以")), QStringLiteral("nywy"));
        QCOMPARE(codes.value(QStringLiteral("汽")), QStringLiteral("irnn"));
    }

private:
    // The header ends at the "..." line. The entries after it are separated by tabs: text, code,
    // then an optional weight and an optional fourth field that plays no part in the expected
    // codes. Adding a usable character here changes the counts of 9 and 8 in the three tests that
    // read this dictionary.
    static QByteArray smallDictionary()
    {
        return QStringLiteral(
                   "# Rime dictionary: test\n"
                   "---\n"
                   "name: wubi86\n"
                   "columns:\n"
                   "  - text\n"
                   "  - code\n"
                   "...\n"
                   "\n"
                   "工\ta\t99454797\taa\n"
                   "工\taaa\t551000000\n"
                   "工\taaaa\t551000000\n"
                   "以\tc\t418261033\tny\n"
                   "以\tnyw\t884000000\n"
                   "以\tnywy\t884000000\n"
                   "中\tk\t563673763\tkh\n"
                   "中\tkhk\t2720000000\n"
                   "齰\thbaj\t37700\n"
                   "齰\thwwj\t37701.5\n"
                   "㓁\tpwu\t0\n"
                   "㓁\tpqb\t0\n"
                   "匚\tagn\t3550000\n"
                   "匚\tzzpp\t645\n"
                   "𠀀\tgkj\t10\n"
                   "合\twgkf\t100\n"
                   "#合\twgkz\t99\n"
                   "工人\taawy\t5000\n"
                   "坏\tABCD\t1\n"
                   "好\tvbg\n")
            .toUtf8();
    }
};

// Supplies main() with the application object and runs the class. The .moc file has to be included
// after the class because Q_OBJECT is used in a .cpp file and the generated code needs the full
// definition.
QTEST_MAIN(TestSchemaA)
#include "tst_schema_a.moc"

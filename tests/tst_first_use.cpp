// What a shop meets on first use: a new database and a new account set
// carry the shop's parameter and company rows with the designed defaults,
// so the first print goes to the preview; an older database without them
// gets them when it is opened; Qt's own dialogs and menus speak Chinese.
#include "TestSupport.h"

#include "masterdata/TForm_khgl_clda.h"
#include "masterdata/VehicleOps.h"
#include "report/ReportPrinter.h"
#include "shell/TForm_main.h"
#include "shell/admin/AccountSetOps.h"
#include "shell/admin/SystemParameterOps.h"
#include "core/common/LoginContext.h"
#include "core/common/QtTranslations.h"
#include "core/data/Migrations.h"
#include "core/data/TData.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

using namespace TestSupport;

namespace {

int rowsOf(const char *table)
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SOFT_ZFDMC = 'MORVIX'").arg(QLatin1String(table))).toInt();
}

// Prints the vehicle list of the business database once and returns how
// the report went out.
QList<ReportPrinter::Mode> printVehicleList()
{
    VehicleRow v;
    v.cphm = QStringLiteral("京A1");
    v.khmc = QStringLiteral("张三");
    VehicleOps::save(v);
    QList<ReportPrinter::Mode> modes;
    ReportPrinter::setOutputHandler([&](const RenderedReport &, ReportPrinter::Mode mode) {
        modes << mode;
        return true;
    });
    TForm_khgl_clda list;
    list.FormShow();
    QTest::mouseClick(child<QAbstractButton>(&list, "Btn_cx"), Qt::LeftButton);
    QTest::mouseClick(child<QAbstractButton>(&list, "BtnPr"), Qt::LeftButton);
    ReportPrinter::setOutputHandler({});
    return modes;
}

const QString kVehicleRights = QStringLiteral("*qx888@,*qx893@");

} // namespace

class TestFirstUse : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    void cleanup() { ResetLoginState(); }

    // The built-in database is made with one parameter row and one company
    // row of the shop; the login reads the designed defaults from them.
    void newDatabaseHoldsTheShopsRows()
    {
        FreshDatabase fdb;
        QCOMPARE(rowsOf("SJWH003"), 1);
        QCOMPARE(rowsOf("SJWH002"), 1);
        addUser({"店长", "boss", kVehicleRights});
        loginAs("店长", "boss");
        TForm_main main;
        main.xtcs_fresh();
        const SystemParametersData &p = SystemParameters();
        QCOMPARE(p.printpreview, QString("Y"));
        QCOMPARE(p.dysz, QString("BG"));
        QCOMPARE(p.djbhsz, QString("3"));
        QCOMPARE(p.rkjgbz, QString("FJJRK"));
        QCOMPARE(p.jqmhsz, QString("M"));
        QCOMPARE(p.print_dydk, QString("LPT1"));
        QCOMPARE(p.rkppbz, SystemParameterOps::buildMatchText(MatchFlags{}));
        QCOMPARE(SystemParameterOps::parseMatchText(p.rkppbz), MatchFlags{});
        QCOMPARE(p.csh_kc, QString("N"));
        QCOMPARE(p.rzsz_kg, QString("0"));
        QCOMPARE(p.bl_xsdj, Decimal());
        QCOMPARE(ReportPrinter::modeFromParameters(), ReportPrinter::Mode::Preview);
        QCOMPARE(printVehicleList(), QList<ReportPrinter::Mode>({ReportPrinter::Mode::Preview}));
    }

    // A set made on the account-set screen has the rows too: its first
    // print is previewed, not sent to a printer that may not exist.
    void firstPrintOfANewSetIsPreviewed()
    {
        FreshDatabase fdb;
        fdb.alsoDrop(AccountSetOps::locatorFor("TARNDB1"));
        const AccountSet set = AccountSetOps::create(QStringLiteral("分店")).set;
        TData::switchBusiness(AccountSetOps::locatorFor(set.sjk));
        QVERIFY(TData::isCurrentBusiness(AccountSetOps::locatorFor(set.sjk)));
        QCOMPARE(rowsOf("SJWH003"), 1);
        QCOMPARE(rowsOf("SJWH002"), 1);
        addUser({"店员", "pw", kVehicleRights});
        loginAs("店员", "pw");
        SystemParameters() = SystemParametersData(); // nothing left over from another set
        TForm_main main;
        main.xtcs_fresh();
        QCOMPARE(SystemParameters().printpreview, QString("Y"));
        QCOMPARE(printVehicleList(), QList<ReportPrinter::Mode>({ReportPrinter::Mode::Preview}));
        TData::openBuiltin();
    }

    // A database made before the rows existed gets them when it is opened;
    // a shop that has its rows keeps them as they are.
    void olderDatabaseGetsTheRowsOnOpening_data()
    {
        QTest::addColumn<bool>("hadRows");
        QTest::newRow("without rows") << false;
        QTest::newRow("with its own rows") << true;
    }
    void olderDatabaseGetsTheRowsOnOpening()
    {
        QFETCH(bool, hadRows);
        FreshDatabase fdb;
        // As the database was before this version: no shop rows, or its own.
        const int version = 45;
        Sql::exec("DELETE FROM SJWH003");
        Sql::exec("DELETE FROM SJWH002");
        if (hadRows) {
            Sql::exec("INSERT INTO SJWH003 (SOFT_ZFDMC, printpreview, djbhsz) VALUES ('MORVIX', 'N', '1')");
            Sql::exec("INSERT INTO SJWH002 (SOFT_ZFDMC, dwmc) VALUES ('MORVIX', '顺达汽修')");
        }
        Sql::exec("DELETE FROM schema_version WHERE version = ?", {version});
        TData::openBuiltin();
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM schema_version WHERE version = ?", {version}).toInt(), 1);
        QCOMPARE(rowsOf("SJWH003"), 1);
        QCOMPARE(rowsOf("SJWH002"), 1);
        QCOMPARE(Sql::scalar("SELECT printpreview FROM SJWH003").toString(), QString(hadRows ? "N" : "Y"));
        QCOMPARE(Sql::scalar("SELECT djbhsz FROM SJWH003").toString(), QString(hadRows ? "1" : "3"));
        QCOMPARE(Sql::scalar("SELECT dwmc FROM SJWH002").toString(), QString(hadRows ? "顺达汽修" : ""));
        // Opening again adds nothing.
        TData::openBuiltin();
        QCOMPARE(rowsOf("SJWH003"), 1);
        QCOMPARE(rowsOf("SJWH002"), 1);
    }

    // Qt's own texts (standard buttons, the edit menu of a text box, the
    // file dialog) come in Chinese from the installation's translations.
    void standardDialogsSpeakChinese()
    {
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
        QVERIFY(LoadQtTranslations(QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("取消"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), QString("确定"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QString("撤消(&U)"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QString("粘贴(&P)"));
        QVERIFY(QCoreApplication::translate("QFileDialog", "File &name:").startsWith(QString("文件名")));
    }
};

QTEST_MAIN(TestFirstUse)
#include "tst_first_use.moc"

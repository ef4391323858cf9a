// The start of the main window: parameters, company data, pictures, rights.
#include "TestSupport.h"

#include "shell/MainBackground.h"
#include "shell/TForm_main.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/Settings.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QTest>

using namespace TestSupport;

// Checks what the main window takes from the database and the login when it starts, plus the
// run-date texts and the standard message boxes. The tests that need rows open a FreshDatabase,
// add a user and log in before they build a TForm_main, then call its refresh methods directly or
// show it. Results are read back from LoginContext, SystemParameters and CompanyInfo, which
// outlive a single window, or from the window's background and the log table. Because that state
// is shared, a test sets the values it depends on itself.
class TestMainWindowStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }

    void newestParameterRowWins()
    {
        FreshDatabase fdb;
        addUser({"张三", "pw", ""});
        loginAs("张三", "pw");
        Sql::exec("INSERT INTO SJWH003 (SOFT_ZFDMC, djbhsz, jqmhsz, bl_xsdj) VALUES ('MORVIX', '1', 'J', '1.5')");
        Sql::exec("INSERT INTO SJWH003 (SOFT_ZFDMC, djbhsz, jqmhsz, bl_xsdj) VALUES ('MORVIX', '2', 'M', '1.25')");
        // Inserted last but under another SOFT_ZFDMC. Picking by age alone would give djbhsz "3",
        // so the expected "2" proves that the shop filter applies before the newest row is taken.
        Sql::exec("INSERT INTO SJWH003 (SOFT_ZFDMC, djbhsz) VALUES ('OTHER', '3')");
        Sql::exec("INSERT INTO SJWH002 (SOFT_ZFDMC, dwmc, dh) VALUES ('MORVIX', '旧名', '1')");
        Sql::exec("INSERT INTO SJWH002 (SOFT_ZFDMC, dwmc, dh, zjxx) VALUES ('MORVIX', '新名汽修', '0571-1', '谢谢惠顾')");
        TForm_main main;
        main.xtcs_fresh();
        QCOMPARE(LoginContext().MessageCaption, QString("Orvane软件"));
        QCOMPARE(SystemParameters().djbhsz, QString("2"));
        QCOMPARE(SystemParameters().jqmhsz, QString("M"));
        QCOMPARE(SystemParameters().bl_xsdj, Decimal::fromString("1.25"));
        QCOMPARE(CompanyInfo().dwmc, QString("新名汽修"));
        QCOMPARE(CompanyInfo().zjxx, QString("谢谢惠顾"));
    }

    void noRowKeepsValues()
    {
        FreshDatabase fdb;
        addUser({"张三", "pw", ""});
        loginAs("张三", "pw");
        // Differs from the "2" that newestParameterRowWins expects, so a value left over from that
        // test cannot pass for a kept one.
        SystemParameters().djbhsz = "3";
        TForm_main main;
        main.xtcs_fresh();
        QCOMPARE(SystemParameters().djbhsz, QString("3"));
    }

    void permissionsGateMenuItems()
    {
        FreshDatabase fdb;
        // Each right stands between * and @, so a search for the whole token *qx1@ cannot hit
        // *qx11@. The mixed case of QX5 and qx11 is deliberate, as the items below are registered
        // in lower case.
        addUser({"张三", "pw", "*QX5@,*qx11@"});
        loginAs("张三", "pw");
        TForm_main main;
        QAction a1("a1"), a5("a5"), a11("a11");
        a1.setEnabled(true);
        main.addGatedItem(&a1, "qx1");
        main.addGatedItem(&a5, "qx5");
        main.addGatedItem(&a11, "qx11");
        // The items must be registered before this call, since it is what applies the user's
        // rights to them.
        main.SoftQxFresh();
        QVERIFY(!a1.isEnabled()); // *qx1@ is not inside *qx11@
        QVERIFY(a5.isEnabled());  // case ignored
        QVERIFY(a11.isEnabled());
    }

    void showWritesLoginLogOnlyWhenSwitchedOn()
    {
        FreshDatabase fdb;
        addUser({"张三", "pw", ""});
        loginAs("张三", "pw");
        // Both halves use the same database, so the counts add up: 0 after the first window, and
        // exactly 1 after the second shows that only the switched-on start wrote a row.
        setParameter("rzsz_kg", "0");
        {
            TForm_main main;
            main.show();
        }
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), 0);
        setParameter("rzsz_kg", "1");
        {
            TForm_main main;
            main.show();
        }
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), 1);
        QCOMPARE(Sql::scalar("SELECT yh FROM SJWH005").toString(), QString("张三"));
    }

    void picturesPerWorkstation()
    {
        FreshDatabase fdb;
        addUser({"张三", "pw", ""});
        loginAs("张三", "pw");
        const QString folder = InstallSettings::instance().dataPath("Picture");
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        // The table holds only the bare name, while the file on disk carries a prefix: bs '1' with
        // shop.png is read from QJTPshop.png, bs '2' with tex.png from BJTPtex.png.
        QVERIFY(img.save(QDir(folder).filePath("QJTPshop.png")));
        img.fill(Qt::blue);
        QVERIFY(img.save(QDir(folder).filePath("BJTPtex.png")));
        const QString me = LoginContext().ComputerName;
        Sql::exec("INSERT INTO FZ002 (name, bs, zt, c_name, c_ip, SOFT_ZFDMC) VALUES ('shop.png', '1', '1', ?, '', 'MORVIX')", {me});
        // Newer than this workstation's row and with zt '5', which tiles. If rows of other
        // machines counted, the placement below would be Tile instead of Center.
        Sql::exec("INSERT INTO FZ002 (name, bs, zt, c_name, c_ip, SOFT_ZFDMC) VALUES ('shop.png', '1', '5', 'other-pc', '10.9.9.9', 'MORVIX')");
        // Leaves c_name empty and gives only the address, so the texture is found through c_ip
        // alone.
        Sql::exec("INSERT INTO FZ002 (name, bs, zt, c_name, c_ip, SOFT_ZFDMC) VALUES ('tex.png', '2', '', '', ?, 'MORVIX')", {LoginContext().ComputerIP});
        TForm_main main;
        main.xtcs_fresh();
        QVERIFY(!main.background()->picture().isNull());
        QCOMPARE(main.background()->placement(), MainBackground::Placement::Center);
        QVERIFY(!main.background()->texture().isNull());

        // A newer row of this workstation tiles; a row whose file is missing
        // keeps the previous picture and says nothing.
        Sql::exec("INSERT INTO FZ002 (name, bs, zt, c_name, c_ip, SOFT_ZFDMC) VALUES ('shop.png', '1', '5', ?, '', 'MORVIX')", {me});
        main.xtcs_fresh();
        QCOMPARE(main.background()->placement(), MainBackground::Placement::Tile);
        MessageSpy msgs;
        // No QJTPgone.png was saved, so this newest row matches the workstation but has nothing to
        // load.
        Sql::exec("INSERT INTO FZ002 (name, bs, zt, c_name, c_ip, SOFT_ZFDMC) VALUES ('gone.png', '1', '2', ?, '', 'MORVIX')", {me});
        main.xtcs_fresh();
        QVERIFY(!main.background()->picture().isNull());
        QCOMPARE(msgs.shown.size(), 0);
        // No row at all clears the picture.
        Sql::exec("DELETE FROM FZ002 WHERE bs = '1'");
        main.xtcs_fresh();
        QVERIFY(main.background()->picture().isNull());
    }

    void ownDocumentsFilter()
    {
        FreshDatabase fdb;
        UserSpec own{"自己", "pw", ""};
        own.ownDocumentsOnly = "N";
        addUser(own);
        // Leaves ownDocumentsOnly at its default. Logging in as this user second also shows that
        // the filter is set anew at each login and does not stay at OwnOnly.
        addUser({"全部", "pw", ""});
        loginAs("自己", "pw");
        QCOMPARE(LoginContext().OwnDocumentsFilter, LoginContextData::DocumentsFilter::OwnOnly);
        loginAs("全部", "pw");
        QCOMPARE(LoginContext().OwnDocumentsFilter, LoginContextData::DocumentsFilter::All);
    }

    void runDateTexts()
    {
        // A one-digit month and day show the zero padding: 7 March 2026 must give 20260307, not
        // 202637. The clock has to be fixed before TakeRunDate, which takes the date from it.
        Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(23, 59)));
        TakeRunDate();
        QCOMPARE(LoginContext().StartDateText, QString("20260307"));
        QCOMPARE(LoginContext().StartMonthText, QString("202603"));
        QCOMPARE(LoginContext().StartYearText, QString("2026"));
        Clock::clearFixed();
    }

    // Each row gives the text passed in, the kind of box ("2" asks yes/no, "1" has only OK) and
    // the text expected on screen. The same code can stand for different texts by kind, as "1"
    // does. "0" with yes/no and "随便" have no standard text and come out unchanged.
    void standardMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1 ok") << "1" << "1" << "数据保存成功！";
        QTest::newRow("1 yes/no") << "1" << "2" << "您确定要删除此条记录吗？";
        QTest::newRow("2 ok") << "2" << "1" << "数据修改成功！";
        QTest::newRow("2 yes/no") << "2" << "2" << "确认删除记录  是-删除  否-不删除";
        QTest::newRow("3 ok") << "3" << "1" << "不能为空！";
        QTest::newRow("3 yes/no") << "3" << "2" << "您确认删除所有记录吗？";
        QTest::newRow("0 ok") << "0" << "1" << "数据保存失败,请检查您是否输入了非法字符如:单引号 ' 等！";
        QTest::newRow("0 yes/no") << "0" << "2" << "0";
        QTest::newRow("other") << "随便" << "1" << "随便";
    }
    void standardMessages()
    {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        MessageSpy msgs;
        // Queued for both kinds, but it only matters for yes/no: there the call returns false,
        // while an OK box returns true regardless.
        msgs.answers << false;
        const bool r = ShowMessageBox(text, MsgIcon::Information, kind == "2" ? MsgButtons::YesNo : MsgButtons::Ok);
        QCOMPARE(msgs.lastText(), shown);
        QCOMPARE(msgs.shown.last().yesNo, kind == "2");
        QCOMPARE(r, kind != "2"); // No was answered to the question
    }
};

// Supplies main(), which creates the application object that the widgets need and then runs the
// private slots. The moc include after it is required because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TestMainWindowStart)
#include "tst_mainwindow_start.moc"

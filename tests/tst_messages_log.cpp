// Standard message boxes through the message seam, and the system log.

#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"

#include <QTest>

using namespace TestSupport;
using Icon = Seams::MessageIcon;
// QTest keeps table values in QVariants, so the enum has to be a known metatype before
// addColumn<Icon> and QFETCH(Icon, ...) compile. The macro must stand at global scope, outside the
// class.
Q_DECLARE_METATYPE(Seams::MessageIcon)

class TestMessagesLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    // Runs after each test function and each data row, also when a comparison has returned early,
    // so a fixed time cannot leak into the next test.
    void cleanup() { Clock::clearFixed(); }

    void messageBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("answer"); // the person's answer to a Yes/No box
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<Icon>("shownIcon");
        QTest::addColumn<bool>("yesNo");
        QTest::addColumn<bool>("result");
        // Standard texts of the OK box.
        QTest::newRow("saved") << "1" << "1" << "1" << true << "数据保存成功！" << Icon::Information << false << true;
        QTest::newRow("changed") << "2" << "1" << "1" << true << "数据修改成功！" << Icon::Information << false << true;
        QTest::newRow("empty") << "3" << "2" << "1" << true << "不能为空！" << Icon::Warning << false << true;
        QTest::newRow("save failed") << "0" << "3" << "1" << true
                                     << "数据保存失败,请检查您是否输入了非法字符如:单引号 ' 等！" << Icon::Critical << false << true;
        // Kind "0" still turns code "1" into the OK text; with kind "2" the same code becomes the
        // delete question.
        QTest::newRow("any kind but 2 is OK") << "1" << "1" << "0" << true << "数据保存成功！" << Icon::Information << false << true;
        // Standard texts of the Yes/No box.
        // A Yes/No box asks, so it shows the question mark whatever icon was named.
        QTest::newRow("delete yes") << "1" << "1" << "2" << true << "您确定要删除此条记录吗？" << Icon::Question << true << true;
        QTest::newRow("delete no") << "1" << "1" << "2" << false << "您确定要删除此条记录吗？" << Icon::Question << true << false;
        // In an OK box icon "2" gives Icon::Warning, as the row "empty" shows; with kind "2" the
        // same icon must come out as Icon::Question.
        QTest::newRow("question named warning") << "删除后不能恢复，确定要删除吗？" << "2" << "2" << true
                                                << "删除后不能恢复，确定要删除吗？" << Icon::Question << true << true;
        QTest::newRow("question named error") << "是否继续？" << "3" << "2" << false << "是否继续？" << Icon::Question << true << false;
        QTest::newRow("delete record") << "2" << "" << "2" << true << "确认删除记录  是-删除  否-不删除" << Icon::Question << true << true;
        QTest::newRow("delete all") << "3" << "" << "2" << false << "您确认删除所有记录吗？" << Icon::Question << true << false;
        QTest::newRow("0 asked as it is") << "0" << "1" << "2" << true << "0" << Icon::Question << true << true;
        // Icons: anything but 1, 2, 3 is a question mark.
        QTest::newRow("icon 4") << "注意" << "4" << "1" << true << "注意" << Icon::Question << false << true;
        QTest::newRow("icon empty") << "注意" << "" << "1" << true << "注意" << Icon::Question << false << true;
        // Other texts unchanged.
        QTest::newRow("own text") << "单号己存在！" << "1" << "1" << true << "单号己存在！" << Icon::Information << false << true;
        QTest::newRow("own question") << "是否保存？" << "" << "2" << false << "是否保存？" << Icon::Question << true << false;
        // Codes are compared without trimming: " 1" is not the code "1", so it is shown as typed,
        // blank included.
        QTest::newRow("code with blank") << " 1" << "1" << "1" << true << " 1" << Icon::Information << false << true;
        QTest::newRow("code 4 unchanged") << "4" << "1" << "2" << true << "4" << Icon::Question << true << true;
    }
    void messageBox()
    {
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(QString, kind);
        QFETCH(bool, answer);
        QFETCH(QString, shownText);
        QFETCH(Icon, shownIcon);
        QFETCH(bool, yesNo);
        QFETCH(bool, result);

        // The login context outlives a row, so it is reset before the caption under test is set.
        ResetLoginState();
        LoginContext().MessageCaption = "Orvane软件";
        MessageSpy msgs;
        // The answer has to be queued before the call, because ShowMessageBox returns the result
        // of the box within that call.
        msgs.answers << answer;
        QCOMPARE(ShowMessageBox(text, icon, kind), result);
        // Checked before first(), which must not be called on an empty list; a failing QCOMPARE
        // leaves the function here.
        QCOMPARE(msgs.shown.size(), 1);
        const Seams::MessageRequest &r = msgs.shown.first();
        QCOMPARE(r.text, shownText);
        QCOMPARE(r.icon, shownIcon);
        QCOMPARE(r.yesNo, yesNo);
        QCOMPARE(r.caption, QString("Orvane软件"));
    }

    void captionFollowsLogin()
    {
        FreshDatabase fdb;
        MessageSpy msgs;
        ShowMessageBox("1", "1", "1");
        // The rows of messageBox ran earlier in this process and set a caption, so an empty one
        // here also shows that nothing of theirs is left.
        QCOMPARE(msgs.shown.last().caption, QString()); // before the parameters are loaded
        addUser({"张三", "pw", ""});
        // The test assigns no caption itself; the one expected below has to arrive with the login.
        loginAs("张三", "pw");
        ShowMessageBox("1", "1", "1");
        QCOMPARE(msgs.shown.last().caption, QString("Orvane软件"));
    }

    void logWrittenWhenSwitchedOn()
    {
        FreshDatabase fdb;
        addUser({"张三", "pw", "", "MORVIX", "ZS01"});
        loginAs("张三", "pw");
        LoginContext().ComputerName = "WS-3";
        LoginContext().ComputerIP = "192.0.2.7";
        setParameter("rzsz_kg", "1");
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9)));

        // The quotes in O'Brien would end an SQL string literal if the text were pasted into the
        // statement; ms must hold them unchanged.
        WriteSystemLog("删除单号[XS-20240315-001]的配件'O'Brien'", "删除");

        SqlQuery q;
        q.run("SELECT sj, yh, jssm, ms, cz, SOFT_ZFDMC, sys_Code, sys_Name FROM SJWH005");
        QVERIFY(q.next());
        QCOMPARE(q.text("sj"), QString("2024-03-15 14:05:09"));
        QCOMPARE(q.text("yh"), QString("张三"));
        QCOMPARE(q.text("jssm"), QString("WS-3(192.0.2.7)"));
        QCOMPARE(q.text("ms"), QString("删除单号[XS-20240315-001]的配件'O'Brien'"));
        QCOMPARE(q.text("cz"), QString("删除"));
        // MORVIX and ZS01 are the fourth and fifth values given to addUser above, so the entry
        // takes them from the logged-in user.
        QCOMPARE(q.text("SOFT_ZFDMC"), QString("MORVIX"));
        QCOMPARE(q.text("sys_Code"), QString("ZS01"));
        QCOMPARE(q.text("sys_Name"), QString("张三"));
        // One call writes exactly one row.
        QVERIFY(!q.next());

        // A second entry is a second row, in its own time.
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59)));
        WriteSystemLog("用户[张三]退出系统", "退出");
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), 2);
        // The two entries differ in cz, which is how the second one is picked out without relying
        // on row order.
        QCOMPARE(Sql::scalar("SELECT sj FROM SJWH005 WHERE cz = ?", {QString("退出")}).toString(), QString("2024-03-15 23:59:59"));
    }

    // Only exactly "1" switches the log on. When it is off the routine does
    // not touch the database at all: even a missing table raises nothing.
    void logSwitchedOff_data()
    {
        QTest::addColumn<QString>("switchValue");
        QTest::newRow("0") << "0";
        QTest::newRow("empty") << "";
        // "11" and " 1" would switch the log on if the value were matched by its beginning or
        // trimmed first.
        QTest::newRow("11") << "11";
        QTest::newRow("blank before") << " 1";
        QTest::newRow("Y") << "Y";
    }
    void logSwitchedOff()
    {
        QFETCH(QString, switchValue);
        FreshDatabase fdb;
        addUser({"张三", "pw", ""});
        loginAs("张三", "pw");
        setParameter("rzsz_kg", switchValue);
        WriteSystemLog("作废单号[WX-1]", "作废");
        // The count has to come before the DROP, while the table can still be read.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), 0);
        Sql::exec("DROP TABLE SJWH005");
        // No check follows: a DbError from a statement on the dropped table would escape the
        // function and fail the test.
        WriteSystemLog("作废单号[WX-1]", "作废");
    }

    // Counterpart of logSwitchedOff: the same missing table with the switch at "1" must raise
    // DbError. So the silence there comes from the switch and not from errors being swallowed.
    void failedInsertReachesTheCaller()
    {
        FreshDatabase fdb;
        addUser({"张三", "pw", ""});
        loginAs("张三", "pw");
        setParameter("rzsz_kg", "1");
        Sql::exec("DROP TABLE SJWH005");
        QVERIFY_THROWS_EXCEPTION(DbError, WriteSystemLog("删除记录", "删除"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated .moc has to be included at
// the end, after the class.
QTEST_MAIN(TestMessagesLog)
#include "tst_messages_log.moc"

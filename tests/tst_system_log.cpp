// The system log viewer and its settings: time and user filters, deleting
// and clearing under the delete switch and the rights, and the switches.
#include "TestSupport.h"

#include "shell/admin/SystemLogOps.h"
#include "shell/admin/TForm_sjwh_xtrz.h"
#include "shell/admin/TForm_sjwh_xtrz_sz.h"
#include "core/common/InputBoxPwd.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/ListGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace TestSupport;

namespace {
// Stores one log row. The time also goes into ms, which tells the rows apart, and cz is always 登录,
// so rows written by the code under test can be found by another cz. A row belongs to MORVIX
// unless the caller names another shop.
void entry(const QString &when, const QString &user, const QString &shop = "MORVIX")
{
    Sql::exec("INSERT INTO SJWH005 (sj, yh, jssm, ms, cz, SOFT_ZFDMC) VALUES (?, ?, 'pc(1.2.3.4)', ?, '登录', ?)",
              {when, user, "entry " + when, shop});
}
// Flattens the grid to "sj yh" strings in row order, so a single comparison checks which entries
// are listed and how they are sorted.
QStringList listed(TForm_sjwh_xtrz &s)
{
    auto *grid = child<ListGrid>(&s, "GridEh_xtrz");
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->listModel()->text(r, "sj") + " " + grid->listModel()->text(r, "yh");
    return out;
}
} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, so each case
// starts from the same five entries whatever the one before it deleted. A function ending in _data
// supplies the rows for the function of the same name.
class TestSystemLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }
    // The entries sit on the edges of the fixed day: one second before it, its first second, the
    // morning, its last second, and the following midnight. A bound that is off by one second
    // therefore changes a count. The last entry also belongs to another shop.
    void init()
    {
        m_db = std::make_unique<FreshDatabase>();
        addUser({"admin", "root", "", "MORVIX", "", "N", "Y"});
        addUser({"管理员", "pw", "*qx10@,*qx11@,*qx12@"});
        addUser({"查看者", "pw", ""});
        // The screen opens on the current day, so without a fixed clock the seeded dates would
        // match only on 2026-05-20.
        Clock::setFixed(QDateTime(QDate(2026, 5, 20), QTime(15, 0)));
        entry("2026-05-19 23:59:59", "张三");
        entry("2026-05-20 00:00:00", "张三");
        entry("2026-05-20 08:30:00", "李四");
        entry("2026-05-20 23:59:59", "张三丰");
        entry("2026-05-21 00:00:00", "张三", "OTHER");
    }
    // The fixed time is held outside this object, so it has to be lifted here or it would stay in
    // force after the test.
    void cleanup()
    {
        Clock::clearFixed();
        m_db.reset();
    }

    // The list is newest first, and both ends of the day are included: 00:00:00 and 23:59:59 are
    // listed, while the entries one second outside are not. The value "J" in jqmhsz makes the
    // exact match button the preset one.
    void opensOnTodaysEntries()
    {
        loginAs("管理员", "pw");
        setParameter("jqmhsz", "J");
        TForm_sjwh_xtrz s;
        s.FormShow();
        QCOMPARE(listed(s), QStringList({"2026-05-20 23:59:59 张三丰", "2026-05-20 08:30:00 李四", "2026-05-20 00:00:00 张三"}));
        QCOMPARE(child<QLabel>(&s, "L_num")->text(), QString("共计 3 个事件"));
        QVERIFY(child<QRadioButton>(&s, "R_jq")->isChecked());
    }

    // With only the lower time ticked the filter is an equality, so just the 00:00:00 entry
    // matches. With only the upper one ticked, the entry of the 19th joins the three of the 20th
    // and makes 4. Exact 张三 finds 3 across all days and shops, and fuzzy adds 张三丰. A typed % is
    // taken literally, and no user name contains one.
    void filters_data()
    {
        QTest::addColumn<bool>("from");
        QTest::addColumn<bool>("to");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("count");
        QTest::newRow("range") << true << true << "" << true << 3;
        QTest::newRow("only from: that very second") << true << false << "" << true << 1;
        QTest::newRow("only to: everything up to it") << false << true << "" << true << 4;
        QTest::newRow("none: every shop's entries") << false << false << "" << true << 5;
        QTest::newRow("user exact") << false << false << "张三" << true << 3;
        QTest::newRow("user fuzzy") << false << false << "张三" << false << 4;
        QTest::newRow("user with wildcard typed") << false << false << "%" << false << 0;
    }
    void filters()
    {
        QFETCH(bool, from);
        QFETCH(bool, to);
        QFETCH(QString, user);
        QFETCH(bool, exact);
        QFETCH(int, count);
        loginAs("管理员", "pw");
        TForm_sjwh_xtrz s;
        s.FormShow();
        // Only the ticks change here. The dates and times stay as FormShow() set them, which is
        // the whole fixed day.
        child<DateCheckEdit>(&s, "rq_1")->setChecked(from);
        child<DateCheckEdit>(&s, "rq_2")->setChecked(to);
        child<QLineEdit>(&s, "yhmc")->setText(user);
        child<QRadioButton>(&s, exact ? "R_jq" : "R_mh")->setChecked(true);
        QVERIFY(s.Btn_cxClick());
        QCOMPARE(child<ListGrid>(&s, "GridEh_xtrz")->rowCount(), count);
    }

    // The user filter is set to 李四, who has one entry that day. A count that stays at 3 therefore
    // shows that the refused query never touched the list, not merely that it found the same rows.
    void badTimeKeepsTheList()
    {
        loginAs("管理员", "pw");
        MessageSpy msgs;
        TForm_sjwh_xtrz s;
        s.FormShow();
        child<QLineEdit>(&s, "sj_2")->setText("25:00:00");
        child<QLineEdit>(&s, "yhmc")->setText("李四");
        QVERIFY(!s.Btn_cxClick());
        QCOMPARE(msgs.lastText(), QString("你输入的日期或时间格式不正确,请重新输入!"));
        QCOMPARE(child<ListGrid>(&s, "GridEh_xtrz")->rowCount(), 3);
    }

    // Deleting needs both the switch and the rights, so each is taken away once while the other is
    // present. The export button follows the user alone and stays enabled for 管理员 with the switch
    // off.
    void deleteSwitchAndRights_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("switchValue");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("switch off, rights held") << "管理员" << "0" << false;
        QTest::newRow("switch on, rights held") << "管理员" << "1" << true;
        QTest::newRow("switch on, no rights") << "查看者" << "1" << false;
    }
    void deleteSwitchAndRights()
    {
        QFETCH(QString, user);
        QFETCH(QString, switchValue);
        QFETCH(bool, enabled);
        loginAs(user, "pw");
        setParameter("rzsz_sc", switchValue);
        TForm_sjwh_xtrz s;
        s.FormShow();
        QCOMPARE(child<QPushButton>(&s, "Btn_del")->isEnabled(), enabled);
        QCOMPARE(child<QPushButton>(&s, "Btn_delall")->isEnabled(), enabled);
        QCOMPARE(child<QPushButton>(&s, "Btn_xls")->isEnabled(), user == "管理员");
    }

    // Both actions leave a trace in the log they change. Of the four MORVIX entries, the one of 李四
    // goes and a 删除 entry is written; clearing then removes the shop's entries and adds its own
    // record, so exactly one remains.
    void deleteOneAndClearTheShop()
    {
        loginAs("管理员", "pw");
        setParameter("rzsz_sc", "1");
        // The log has to be switched on, or the entries about deleting and clearing would not be
        // written.
        setParameter("rzsz_kg", "1");
        MessageSpy msgs;
        TForm_sjwh_xtrz s;
        s.FormShow();
        auto *grid = child<ListGrid>(&s, "GridEh_xtrz");
        grid->setCurrentRow(1); // 李四
        // The answer is queued before the click because the question is asked, and answered,
        // inside it.
        msgs.answers << true;
        s.Btn_delClick();
        QCOMPARE(msgs.shown.first().text, QString("是否要删除此项系统日志?"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE yh = '李四'").toInt(), 0);
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 WHERE cz = '删除'").toString(), QString("用户[管理员]删除系统日志"));

        msgs.answers << true;
        s.Btn_delallClick();
        // Only the own shop's entries go; the clearing itself is logged.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE SOFT_ZFDMC = 'OTHER'").toInt(), 1);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE SOFT_ZFDMC = 'MORVIX'").toInt(), 1);
        // The clearing record survives, so it must be written after the rows are deleted.
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 WHERE SOFT_ZFDMC = 'MORVIX'").toString(), QString("用户[管理员]清空所有系统日志"));
    }

    void settingsWithoutParameterRowCreateIt()
    {
        loginAs("管理员", "pw");
        // A parameter row removed by hand: the settings create it again.
        Sql::exec("DELETE FROM SJWH003");
        MessageSpy msgs;
        TForm_sjwh_xtrz_sz dlg;
        child<QRadioButton>(&dlg, "kg_k")->setChecked(true);
        child<QRadioButton>(&dlg, "sc_y")->setChecked(true);
        dlg.Btn_setClick();
        QCOMPARE(msgs.lastText(), QString("系统日志设置保存成功！"));
        // Both switches are joined into one value, so "11" means that each was stored as 1.
        QCOMPARE(Sql::scalar("SELECT rzsz_kg || rzsz_sc FROM SJWH003").toString(), QString("11"));
        QCOMPARE(SystemParameters().rzsz_kg, QString("1"));

        // Switching the log off takes effect at once.
        TForm_sjwh_xtrz_sz off;
        // The dialog reads the stored switches when it is constructed; no FormShow() call is
        // needed.
        QVERIFY(child<QRadioButton>(&off, "kg_k")->isChecked());
        child<QRadioButton>(&off, "kg_g")->setChecked(true);
        off.Btn_setClick();
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH003").toInt(), 1);
        // The seeded entries are still there, so the check compares with the count just before the
        // call and not with zero.
        const int before = Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt();
        WriteSystemLog("删除[x]", "删除");
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005").toInt(), before);
    }

    // The password asked for is that of the user admin from init(), not that of the logged-in 管理员.
    void settingsNeedTheAdministratorsPassword()
    {
        loginAs("管理员", "pw");
        ModalSpy modal;
        MessageSpy msgs;
        TForm_sjwh_xtrz s;
        // The inner lambda runs only when the dialog opens, after typePassword() has returned, so
        // it copies pw instead of referring to it.
        auto typePassword = [](const QString &pw) {
            return [pw](QWidget *w) {
                child<QLineEdit>(w, "Edit")->setText(pw);
                return int(QDialog::Accepted);
            };
        };
        modal.script << typePassword("wrong");
        s.openSettings();
        QCOMPARE(modal.shown, QStringList({"InputPasswordDialog"}));
        QCOMPARE(msgs.shown.size(), 0); // nothing happens, nothing is said
        // Two steps are queued: one fills in the password dialog, the other closes the settings
        // dialog with 0 so that openSettings() can return.
        modal.script << typePassword("root") << [](QWidget *) { return 0; };
        s.openSettings();
        QCOMPARE(modal.shown.last(), QString("TForm_sjwh_xtrz_sz"));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestSystemLog)
#include "tst_system_log.moc"

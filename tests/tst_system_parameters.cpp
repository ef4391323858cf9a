// The parameter screen: each tab saved and reloaded, the stored codes of its
// controls, the refusals, and the numbering lock once a document exists.
#include "TestSupport.h"

#include "shell/TForm_main.h"
#include "shell/admin/SystemParameterOps.h"
#include "shell/admin/TForm_sjwh_xtcs.h"
#include "core/common/LoginContext.h"
#include "core/common/PasswordHash.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QApplication>
#include <QTest>

using namespace TestSupport;

namespace {
// Reads the shop's newest row. A column without a value comes back as an empty string, which is
// how the tests recognise a column that was not written. The name is joined into the text because
// SQL placeholders can stand for values but not for columns.
QString param(const QString &column)
{
    // Column names come from the test's fixed text.
    return Sql::scalar("SELECT " + column + " FROM SJWH003 WHERE SOFT_ZFDMC = 'MORVIX' ORDER BY id DESC LIMIT 1").toString();
}
// Works for tick boxes and radio buttons alike through their common base class. Checking one radio
// button releases the others of its group, so the tests only ever name the one they want.
void check(QWidget *screen, const QString &name, bool on) { child<QAbstractButton>(screen, name)->setChecked(on); }
} // namespace

// The cases share one pattern: build the screen, call FormShow() to load the stored values, set
// controls by object name, save one tab, then read the column from SJWH003 or SJWH002. Reading the
// table directly checks the stored code itself, which a reload through the screen alone could not
// do.
class TestSystemParameters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }

    // With both tables emptied, the first successful save has to insert a row. The later checks
    // for a count of 1 after a save and 0 after a refusal depend on that.
    void init()
    {
        m_db = std::make_unique<FreshDatabase>();
        addUser({"管理员", "pw", ""});
        loginAs("管理员", "pw");
        // Most cases start from a shop whose rows were removed, where the
        // screen shows its own defaults; newDatabaseStoresWhatTheScreenShows
        // starts from the rows a new database is made with.
        Sql::exec("DELETE FROM SJWH003");
        Sql::exec("DELETE FROM SJWH002");
    }
    // Releases the database before the next init() builds one. Without this, the assignment there
    // would construct the new database while the old one still existed.
    void cleanup() { m_db.reset(); }

    // The first save inserts the shop's row and the second, from another tab, must find and update
    // it, so the count stays at 1. The two tabs own different columns of that row, and neither may
    // overwrite the other's.
    void issueTabInsertsThenOtherTabUpdatesSameRow()
    {
        MessageSpy msgs;
        TForm_sjwh_xtcs s;
        s.FormShow();
        check(&s, "R_yxsl", true);
        check(&s, "cbjmm_bs", true);
        QVERIFY(s.saveTab(TForm_sjwh_xtcs::IssueTab));
        QCOMPARE(msgs.lastText(), QString("数据保存成功！"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH003").toInt(), 1);
        QCOMPARE(param("ckslsz"), QString("Y"));
        QCOMPARE(param("cbjmm_bs"), QString("1"));
        // No control for this column was touched, so a save writes everything its tab shows and
        // not only what was changed.
        QCOMPARE(param("ckmrjdsz"), QString("K"));
        // Only the issue tab's columns were written.
        QCOMPARE(param("djbhsz"), QString());
        // The row also records the logged-in user who saved it.
        QCOMPARE(param("sys_Name"), QString("管理员"));

        // Columns the new row was never given keep their designed defaults.
        QVERIFY(child<QRadioButton>(&s, "R_nyr")->isChecked());
        QVERIFY(child<QRadioButton>(&s, "R_yes")->isChecked());
        QCOMPARE(child<QLineEdit>(&s, "print_dydk")->text(), QString("LPT1"));
        check(&s, "R_ny", true);
        QVERIFY(s.saveTab(TForm_sjwh_xtcs::OtherTab));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH003").toInt(), 1);
        QCOMPARE(param("djbhsz"), QString("2"));
        QCOMPARE(param("print_dydk"), QString("LPT1"));
        QCOMPARE(param("print_zzhs"), QString("15"));
        QCOMPARE(param("printpreview"), QString("Y"));
        // Written by the issue tab earlier; saving the other tab has left it alone.
        QCOMPARE(param("ckslsz"), QString("Y"));
    }

    // The rule is stored as the text of an SQL condition. Each ticked box adds one comparison, in
    // the fixed order pjbm, pjmc, cx, cd, ck, and the shop comparison and 1=1 close it. Ticking
    // code, name and warehouse thus gives three comparisons followed by that ending.
    void matchRule_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("stored");
        QTest::newRow("code name warehouse") << QStringList{"pjbm", "pjmc", "ck"}
                                             << "a.pjbm=b.pjbm and a.pjmc=b.pjmc and a.ck=b.ck and a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1";
        // The double space before a.SOFT_ZFDMC belongs to the stored text. The comparison is
        // exact, so tidying it here would make the case fail.
        QTest::newRow("name only") << QStringList{"pjmc"} << "a.pjmc=b.pjmc and  a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1";
        QTest::newRow("all") << QStringList{"pjbm", "pjmc", "cx", "cd", "ck"}
                             << "a.pjbm=b.pjbm and a.pjmc=b.pjmc and a.cx=b.cx and a.cd=b.cd and a.ck=b.ck and a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1";
    }
    void matchRule()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QString, stored);
        MessageSpy msgs;
        TForm_sjwh_xtcs s;
        s.FormShow();
        // All five boxes are set, the unticked ones too, so the result does not depend on the
        // screen's defaults.
        for (const QString &b : QStringList{"pjbm", "pjmc", "cx", "cd", "ck"})
            check(&s, b, ticked.contains(b));
        QVERIFY(s.saveTab(TForm_sjwh_xtcs::ReceiptTab));
        QCOMPARE(param("rkppbz"), stored);
        // Read back as the same flags.
        TForm_sjwh_xtcs again;
        again.FormShow();
        for (const QString &b : QStringList{"pjbm", "pjmc", "cx", "cd", "ck"})
            QCOMPARE(child<QCheckBox>(&again, b)->isChecked(), ticked.contains(b));
    }

    // The refusal comes before anything is written: the table was empty and stays empty.
    void partNameIsRequired()
    {
        MessageSpy msgs;
        TForm_sjwh_xtcs s;
        s.FormShow();
        check(&s, "pjmc", false);
        QVERIFY(!s.saveTab(TForm_sjwh_xtcs::ReceiptTab));
        QCOMPARE(msgs.lastText(), QString("入库匹配标准中【配件名称】为必选项!"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH003").toInt(), 0);
    }

    // Each ticked part adds its letter, X for labour, C for parts and Q for fees, always in that
    // order, so parts and fees give "CQ". With nothing ticked the stored value is "0", not an
    // empty text.
    void taxBase_data()
    {
        QTest::addColumn<bool>("labour");
        QTest::addColumn<bool>("parts");
        QTest::addColumn<bool>("fees");
        QTest::addColumn<QString>("stored");
        QTest::newRow("all") << true << true << true << "XCQ";
        QTest::newRow("parts fees") << false << true << true << "CQ";
        QTest::newRow("labour fees") << true << false << true << "XQ";
        QTest::newRow("labour") << true << false << false << "X";
        QTest::newRow("none") << false << false << false << "0";
    }
    void taxBase()
    {
        QFETCH(bool, labour);
        QFETCH(bool, parts);
        QFETCH(bool, fees);
        QFETCH(QString, stored);
        MessageSpy msgs;
        TForm_sjwh_xtcs s;
        s.FormShow();
        check(&s, "wxxm", labour);
        check(&s, "wxcl", parts);
        check(&s, "fjfy", fees);
        QVERIFY(s.saveTab(TForm_sjwh_xtcs::RepairTab));
        QCOMPARE(param("wxslxmsz"), stored);
    }

    // The column holds the opposite of the tick. A ticked box is stored as "0", and a stored "1"
    // shows as unticked. Both directions are checked, because a reversal made in only one of them
    // would flip the setting on each load and save.
    void roundingBoxIsInverted()
    {
        MessageSpy msgs;
        {
            TForm_sjwh_xtcs s;
            s.FormShow();
            check(&s, "wx_num_bs", true);
            QVERIFY(s.saveTab(TForm_sjwh_xtcs::RepairTab));
            QCOMPARE(param("wx_num_bs"), QString("0"));
        }
        // Changes the row that the save above inserted, behind the screen's back, so the next
        // screen has to load the opposite value.
        Sql::exec("UPDATE SJWH003 SET wx_num_bs = '1'");
        TForm_sjwh_xtcs s;
        s.FormShow();
        QVERIFY(!child<QCheckBox>(&s, "wx_num_bs")->isChecked());
    }

    // The code "ABC" belongs to none of the choices, so the screen falls back to R_fjjrk. Saving
    // then replaces the unknown code with FJJRK in the same row, even though the user changed
    // nothing.
    void unknownCostingShowsNonAverageAndSavesIt()
    {
        MessageSpy msgs;
        // The row is given the name-only match rule so that pjmc is ticked after loading. Without
        // that tick the receipt tab would refuse to save.
        Sql::exec("INSERT INTO SJWH003 (SOFT_ZFDMC, rkjgbz, rkppbz) VALUES ('MORVIX', 'ABC', 'a.pjmc=b.pjmc and  a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1')");
        TForm_sjwh_xtcs s;
        s.FormShow();
        QVERIFY(child<QRadioButton>(&s, "R_fjjrk")->isChecked());
        QVERIFY(s.saveTab(TForm_sjwh_xtcs::ReceiptTab));
        QCOMPARE(param("rkjgbz"), QString("FJJRK"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH003").toInt(), 1);
    }

    // A ratio is checked when its tab is saved, whether it was set past the
    // box's own key filter or typed key by key ("1-2" stays "1-2" and is
    // refused, never stored as 12).
    void ratiosMustBeNumbers_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::addColumn<QString>("typed");
        // What the box holds before saving, which differs from the typed text when the key filter
        // drops characters.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");
        QTest::newRow("decimal") << false << "1.35" << "1.35" << true << "1.35";
        QTest::newRow("negative") << false << "-0.5" << "-0.5" << true << "-0.5";
        // An empty ratio is accepted and stored as 0.
        QTest::newRow("empty") << false << "" << "" << true << "0";
        QTest::newRow("range") << false << "1-2" << "1-2" << false << "";
        QTest::newRow("dashes") << false << "--" << "--" << false << "";
        QTest::newRow("dot") << false << "." << "." << false << "";
        QTest::newRow("range typed") << true << "1-2" << "1-2" << false << "";
        // Once the point is there, a typed minus is dropped, so "1.5-" leaves 1.5. A second point
        // is dropped as well and the digits close up, turning "1.2.5" into 1.25.
        QTest::newRow("minus after the point typed") << true << "1.5-" << "1.5" << true << "1.5";
        QTest::newRow("second point typed") << true << "1.2.5" << "1.25" << true << "1.25";
        QTest::newRow("negative typed") << true << "-0.5" << "-0.5" << true << "-0.5";
        QTest::newRow("letters typed") << true << "a1b" << "1" << true << "1";
    }
    void ratiosMustBeNumbers()
    {
        QFETCH(bool, byKeys);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        MessageSpy msgs;
        TForm_sjwh_xtcs s;
        s.FormShow();
        auto *edit = child<QLineEdit>(&s, "bl_xsdj");
        if (byKeys)
            QTest::keyClicks(edit, typed);
        else
            edit->setText(typed);
        // Checked before saving, so a failure here points to the key filter and a later one to the
        // check made by saveTab().
        QCOMPARE(edit->text(), shown);
        QCOMPARE(s.saveTab(TForm_sjwh_xtcs::ReceiptTab), accepted);
        if (accepted) {
            // Read through Decimal, so the comparison does not hang on how the database writes the
            // number. For refused rows the stored column of the data is empty and not used.
            QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT bl_xsdj FROM SJWH003")).toString(), stored);
        } else {
            QCOMPARE(msgs.lastText(), QString("【销售单价比率】必须是数字!"));
            QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH003").toInt(), 0);
        }
    }

    // The box is emptied after a save, so the second save is the case of an empty password box. It
    // has to mean "keep the old one"; otherwise every later save of this tab would wipe the
    // password.
    void passwordsAreHashedAndKeptWhenEmpty()
    {
        MessageSpy msgs;
        TForm_sjwh_xtcs s;
        s.FormShow();
        child<QLineEdit>(&s, "cbjmm")->setText("cost-123");
        QVERIFY(s.saveTab(TForm_sjwh_xtcs::IssueTab));
        // The stored text is kept to compare with after the second save. Equal text shows that the
        // column was left as it was and that the empty entry was not hashed over it.
        const QString stored = param("cbjmm");
        QVERIFY(stored != "cost-123");
        QVERIFY(PasswordHash::verify("cost-123", stored));
        QCOMPARE(child<QLineEdit>(&s, "cbjmm")->text(), QString()); // never shown
        QVERIFY(s.saveTab(TForm_sjwh_xtcs::IssueTab));
        QCOMPARE(param("cbjmm"), stored);
    }

    void companyDataSavedAndReloaded()
    {
        MessageSpy msgs;
        TForm_main main; // the screen reloads the parameters through it
        TForm_sjwh_xtcs s;
        s.FormShow();
        // A name of blanks alone counts as empty and is refused, and no company row is created.
        child<QLineEdit>(&s, "dwmc")->setText("   ");
        QVERIFY(!s.saveTab(TForm_sjwh_xtcs::CompanyTab));
        QCOMPARE(msgs.lastText(), QString("【单位名称】不能为空!"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH002").toInt(), 0);

        child<QLineEdit>(&s, "dwmc")->setText("顺达汽修");
        // The single quotes show that the text reaches the table and comes back unchanged, and
        // does not end an SQL string early.
        child<QLineEdit>(&s, "zjxx")->setText("谢谢惠顾 'OK'");
        QVERIFY(s.saveTab(TForm_sjwh_xtcs::CompanyTab));
        QCOMPARE(msgs.lastText(), QString("数据保存成功！"));
        QCOMPARE(msgs.shown.last().icon, Seams::MessageIcon::Information); // tells, asks nothing
        QCOMPARE(CompanyInfo().dwmc, QString("顺达汽修"));
        // The second save updates the row made by the first, so the count stays at 1. The text in
        // zjxx was not touched and is still there afterwards.
        child<QLineEdit>(&s, "dwmc")->setText("顺达汽修二店");
        QVERIFY(s.saveTab(TForm_sjwh_xtcs::CompanyTab));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH002").toInt(), 1);
        QCOMPARE(CompanyInfo().dwmc, QString("顺达汽修二店"));
        QCOMPARE(CompanyInfo().zjxx, QString("谢谢惠顾 'OK'"));

        // Parameters saved here reach SystemParameters at once.
        check(&s, "R_jq", true);
        QVERIFY(s.saveTab(TForm_sjwh_xtcs::OtherTab));
        QCOMPARE(SystemParameters().jqmhsz, QString("J"));
    }

    // Saves four tabs from one screen, then checks the result twice: by the codes in the table and
    // by what a newly built screen shows. The inner block destroys the first screen, so the second
    // can only show what it loaded.
    void everyTabRoundTrips()
    {
        MessageSpy msgs;
        {
            TForm_sjwh_xtcs s;
            s.FormShow();
            check(&s, "R_xshhrk", true);
            check(&s, "R_xrwz", true);
            check(&s, "R_rk_pjbm", true);
            check(&s, "rk_dydj", true);
            check(&s, "R_sx", true);
            child<QLineEdit>(&s, "bl_pfdj")->setText("1.2");
            QVERIFY(s.saveTab(TForm_sjwh_xtcs::ReceiptTab));
            check(&s, "R_cbjnc", true);
            check(&s, "R_lhcx", true);
            check(&s, "R_xshhck", true);
            check(&s, "R_jd_pjbm", true);
            check(&s, "ck_jjxsz", true);
            child<QLineEdit>(&s, "cbjjs")->setText("5");
            QVERIFY(s.saveTab(TForm_sjwh_xtcs::IssueTab));
            check(&s, "wxcxfl", true);
            check(&s, "khmc", true);
            check(&s, "wxjsdprint", false);
            check(&s, "R_ys_2", true);
            child<QLineEdit>(&s, "wx_nbgsbl")->setText("0.8");
            QVERIFY(s.saveTab(TForm_sjwh_xtcs::RepairTab));
            check(&s, "R_bm_1", true);
            check(&s, "R_mc_2", true);
            check(&s, "R_tz", true);
            check(&s, "R_no", true);
            check(&s, "print_tz", false);
            child<QLineEdit>(&s, "print_dydk")->setText("LPT2");
            // Picks the size by its position in the list; the table stores the entry's text, here
            // 大号字体, not the index.
            child<QComboBox>(&s, "print_btdx")->setCurrentIndex(1);
            QVERIFY(s.saveTab(TForm_sjwh_xtcs::OtherTab));
        }
        // Pairs each column with the code its control should have produced, such as MC for the
        // ticked khmc or "0" for the unticked print_tz.
        const QList<QPair<QString, QString>> expected = {
            {"rksfsh", "1"}, {"rkjgbz", "XRWZ"}, {"rkmrjdsz", "B"}, {"rk_dydj", "1"}, {"rk_kcsxsz", "SX"},
            {"ckjgsz", "Y"}, {"ckcxsz", "1"}, {"cksfsh", "1"}, {"ckmrjdsz", "B"}, {"ck_jjxsz", "1"},
            {"wxcxfl", "1"}, {"wxjdsz", "MC"}, {"wxjsdprint", "0"}, {"wxjsdprint_ys", "2"},
            {"bmcxsz", "S"}, {"mccxsz", "E"}, {"dysz", "TZ"}, {"printpreview", "N"}, {"print_tz", "0"},
            {"print_dydk", "LPT2"}, {"print_btdx", "大号字体"}};
        // The message carries the column and the value found, since a plain failure inside the
        // loop would not tell which pair was wrong.
        for (const auto &e : expected)
            QVERIFY2(param(e.first) == e.second, qPrintable(e.first + "=" + param(e.first)));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT bl_pfdj FROM SJWH003")), Decimal::fromString("1.2"));
        // A fresh screen shows what was saved.
        TForm_sjwh_xtcs s;
        s.FormShow();
        for (const QString &b : QStringList{"R_xshhrk", "R_xrwz", "R_rk_pjbm", "R_sx", "R_cbjnc", "R_lhcx", "R_xshhck", "R_jd_pjbm", "khmc",
                                 "R_ys_2", "R_bm_1", "R_mc_2", "R_tz", "R_no"})
            QVERIFY2(child<QAbstractButton>(&s, b)->isChecked(), qPrintable(b));
        // A reloaded number is shown with two decimals: 1.2 comes back as "1.20" and 5 as "5.00".
        // The table check above compares Decimal values instead, where such zeros do not matter.
        QCOMPARE(child<QLineEdit>(&s, "bl_pfdj")->text(), QString("1.20"));
        QCOMPARE(child<QLineEdit>(&s, "cbjjs")->text(), QString("5.00"));
        QCOMPARE(child<QComboBox>(&s, "print_btdx")->currentText(), QString("大号字体"));
    }

    // The lock is checked from both sides. On an empty database the buttons are enabled; after one
    // document row a new screen disables all four. The tab can still be saved, and the locked
    // choice is written along with the other settings.
    void numberingLockedOnceADocumentExists()
    {
        MessageSpy msgs;
        {
            TForm_sjwh_xtcs s;
            s.FormShow();
            QVERIFY(child<QRadioButton>(&s, "R_nyr")->isEnabled());
        }
        // One row for the shop in XSGL001 is enough for anyDocumentExists() to report a document.
        Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC) VALUES ('XS-20260101-001', 'MORVIX')");
        QVERIFY(SystemParameterOps::anyDocumentExists());
        TForm_sjwh_xtcs s;
        s.FormShow();
        for (const QString &b : QStringList{"R_nyr", "R_ny", "R_n", "R_sl"})
            QVERIFY(!child<QRadioButton>(&s, b)->isEnabled());
        QVERIFY(s.saveTab(TForm_sjwh_xtcs::OtherTab));
        QCOMPARE(param("djbhsz"), QString("3")); // the value the disabled buttons show
    }

    // A new database holds the shop's parameter and company rows, and they
    // are what the screen shows without any row: saving every tab unchanged
    // changes no stored value.
    void newDatabaseStoresWhatTheScreenShows()
    {
        // The rows deleted by init() are needed here, so the database is built again with the same
        // user and login. The old one is released first because a plain assignment would build the
        // new one while it still existed.
        m_db.reset();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"管理员", "pw", ""});
        loginAs("管理员", "pw");
        // Starts at 0 so that a non-zero value afterwards proves that a row was found; the id of
        // the parameters is used in the same way.
        qint64 companyId = 0;
        SystemParameterOps::loadCompany(&companyId);
        QVERIFY(companyId != 0);
        qint64 id = 0;
        const QHash<QString, QVariant> stored = SystemParameterOps::loadParameters(&id);
        QVERIFY(id != 0);
        QCOMPARE(stored.value("printpreview").toString(), QString("Y"));
        // A default MatchFlags has to yield the very text a new database stores, or saving an
        // untouched receipt tab would change the rule.
        QCOMPARE(stored.value("rkppbz").toString(), SystemParameterOps::buildMatchText(MatchFlags{}));

        MessageSpy msgs;
        TForm_sjwh_xtcs s;
        s.FormShow();
        // Taken before any save, as the picture of the screen with its rows present. It is
        // compared at the end with a screen that has no parameter row.
        const QMap<QString, QString> shown = controlStates(&s);
        for (auto tab : {TForm_sjwh_xtcs::ReceiptTab, TForm_sjwh_xtcs::IssueTab, TForm_sjwh_xtcs::RepairTab, TForm_sjwh_xtcs::OtherTab})
            QVERIFY(s.saveTab(tab));
        qint64 after = 0;
        const QHash<QString, QVariant> saved = SystemParameterOps::loadParameters(&after);
        // The same id shows that the four saves updated the existing row and did not add a newer
        // one.
        QCOMPARE(after, id);
        // Goes through every column loaded at the start and compares as text, so a change of the
        // variant's type alone is no failure. The message names the column that differs.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QVERIFY2(saved.value(it.key()).toString() == it.value().toString(), qPrintable(it.key()));

        // Only the parameter row is removed. The company row stays, so the company fields are
        // loaded in both screens and any difference comes from the parameter defaults.
        Sql::exec("DELETE FROM SJWH003");
        TForm_sjwh_xtcs bare;
        bare.FormShow();
        QCOMPARE(controlStates(&bare), shown);
    }

    // Enter moves to the next field and Left to the previous one; on tick
    // boxes and radio buttons Enter moves on without changing the choice.
    void enterAndLeftMoveBetweenFields()
    {
        TForm_sjwh_xtcs s;
        s.show();
        // Keyboard focus exists only in an active window, so the test waits for activation before
        // it asks which field has the focus. Without it focusWidget() could be null.
        QApplication::setActiveWindow(&s);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        auto focusName = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        QCOMPARE(focusName(), QString("dwmc"));
        // The key goes to whichever widget has the focus at that moment, so each step starts where
        // the one before it ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), QString("ywmc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), QString("dwdz"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(focusName(), QString("ywmc"));

        // The page has to be shown first, because a widget on a hidden page cannot take the focus.
        child<QTabWidget>(&s, "RzPageControl1")->setCurrentIndex(2);
        child<QRadioButton>(&s, "R_jzsl")->setFocus();
        // A group of radio buttons is one field, as with Tab: the next group.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), QString("R_cbjbc"));
        // Enter has moved on to the next group, and the choice in the group it left is still the
        // same.
        QVERIFY(child<QRadioButton>(&s, "R_jzsl")->isChecked());
        child<QCheckBox>(&s, "cbjmm_bs")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), QString("cbjmm"));
        QVERIFY(!child<QCheckBox>(&s, "cbjmm_bs")->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(focusName(), QString("cbjmm_bs"));
    }

private:
    // Every named choice, tick box, edit and list of the screen with what it shows.
    static QMap<QString, QString> controlStates(QWidget *screen)
    {
        // Keyed by object name, so two screens can be compared with ==. A control present in only
        // one of them counts as a difference too. Unnamed widgets are skipped, as they would all
        // share the empty key.
        QMap<QString, QString> out;
        // The base class covers radio buttons and tick boxes together, and isCheckable() leaves
        // out ordinary push buttons, which have no state to compare.
        for (auto *b : screen->findChildren<QAbstractButton *>())
            if (b->isCheckable() && !b->objectName().isEmpty())
                out.insert(b->objectName(), b->isChecked() ? "1" : "0");
        for (auto *e : screen->findChildren<QLineEdit *>())
            if (!e->objectName().isEmpty())
                out.insert(e->objectName(), e->text());
        for (auto *c : screen->findChildren<QComboBox *>())
            if (!c->objectName().isEmpty())
                out.insert(c->objectName(), c->currentText());
        return out;
    }

    // Owns the database of the current test. Most cases use the one from init();
    // newDatabaseStoresWhatTheScreenShows() replaces it halfway.
    std::unique_ptr<FreshDatabase> m_db;
};

// Supplies main() with a QApplication, which the widgets need. The moc file has to be included
// below the class because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TestSystemParameters)
#include "tst_system_parameters.moc"

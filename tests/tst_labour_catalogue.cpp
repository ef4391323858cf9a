// The labour catalogue: internal hours and prices by the shop's ratios, the
// item dialog (initials, refusals, new and changed items, hand-back of a new
// item to a test double of the labour picker) and the catalogue screen with
// its search and delete, driven offscreen and checked in the database.
#include "TestSupport.h"

#include "repair/LabourItemOps.h"
#include "repair/LabourItemTarget.h"
#include "repair/TForm_wxgl_wxxmdy_jdb.h"
#include "repair/TForm_wxgl_wxxmdy_jdb_add.h"
#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace TestSupport;

namespace {

// Sets the text from code, which makes QLineEdit emit textChanged but not textEdited. Where a test
// needs the coupled boxes to follow, it uses type() instead.
void setText(QWidget *w, const QString &name, const QString &text) { child<QLineEdit>(w, name)->setText(text); }
QString text(QWidget *w, const QString &name) { return child<QLineEdit>(w, name)->text(); }
void click(QWidget *w, const QString &name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
// Types into a box as the user does (so the coupled boxes follow).
void type(QWidget *w, const QString &name, const QString &typed)
{
    auto *box = child<QLineEdit>(w, name);
    box->setFocus();
    // The first key replaces the selected text; without this, "60" typed over "45" would be mixed
    // into the old price. An empty string sends no key at all, so the old text would stay.
    box->selectAll();
    // Key clicks are made from single ASCII characters, so one character outside that range sends
    // the whole text down the other path.
    bool ascii = true;
    for (QChar c : typed)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(box, typed);
        return;
    }
    // Chinese text comes from the input method as one edit.
    box->setText(typed);
    // setText() does not emit textEdited, so it is emitted here by hand for the slots that react
    // to a user's edit.
    emit box->textEdited(typed);
}

Decimal dec(const QString &t) { return Decimal::parse(t).value(); }

// Writes a row straight into the table, past the dialog and its checks. The initials are stored as
// well because the search by initials needs them; columns not named here get their defaults.
qint64 item(const QString &code, const QString &name, const QString &shop = QStringLiteral("MORVIX"))
{
    return Sql::insertReturningId("INSERT INTO WXGL011 (xmbh, xmmc, xmmc_jm, SOFT_ZFDMC) VALUES (?, ?, ?, ?) RETURNING id",
                                  {code, name, PinyinInitials(name), shop});
}

QStringList gridNames(const ListGrid *grid)
{
    QStringList out;
    // isOpen() is tested before rowCount(), so a list that has not been opened gives no names.
    for (int r = 0; grid->isOpen() && r < grid->rowCount(); ++r)
        out << grid->listModel()->text(r, "xmmc");
    return out;
}

// The labour picker as the item dialog sees it.
class PickerDouble : public LabourItemTarget {
public:
    // Keeps what arrives in order, so a test can check both that nothing was handed over and which
    // item was.
    void receiveLabourItem(const LabourItem &item) override { received << item; }
    QList<LabourItem> received;
};

} // namespace

// All tests share one database, made before the first and dropped after the last. init() empties
// the item and category tables and restores both ratios before each test and data row, so no test
// may count on items left by another. Users, the character codes and the labour lines in WXGL002
// are not reset.
class TestLabourCatalogue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx842@"});
        loginAs("店长", "boss");
        // The table is cut down to the three characters of 换机油, so that the code expected in
        // savesNewItem depends on these rows alone.
        Sql::exec("DELETE FROM ChinaWbM");
        const QString ins = "INSERT INTO ChinaWbM (CH_HZ, CH_WBJM) VALUES (?, ?)";
        Sql::exec(ins, {"换", "RQMD"});
        Sql::exec(ins, {"机", "SMN"});
        Sql::exec(ins, {"油", "IMG"});
        // Codes cached before the rows changed must not be used, so the cache is dropped after the
        // last insert.
        InvalidateWubiCache();
    }
    void cleanupTestCase()
    {
        m_db.reset();
        InvalidateWubiCache();
    }
    void init()
    {
        Sql::exec("DELETE FROM WXGL011");
        Sql::exec("DELETE FROM WXGL006");
        // Restored each time because internalFollowsStandard sets the price ratio to 0. Hours go
        // by 0.8 and prices by 0.5 in the expected values below.
        setParameter("wx_nbgsbl", "0.8");
        setParameter("wx_nbdjbl", "0.5");
    }

    void internalValue_data()
    {
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("internal");
        QTest::newRow("2.5 h at 0.8") << "2.5" << "0.8" << "2.00";
        // A ratio of 0 is a real ratio and gives 0; it does not mean "not set, take the standard
        // value".
        QTest::newRow("ratio 0") << "120" << "0" << "0";
        // 3.33 * 0.5 = 1.665. Cutting off or rounding half to even would both give 1.66, so this
        // row fixes rounding half up.
        QTest::newRow("half a cent rounds up") << "3.33" << "0.5" << "1.67";
        // The ratio is not capped at 1: 100 * 1.2 = 120.
        QTest::newRow("ratio above 1") << "100" << "1.2" << "120";
        QTest::newRow("no hours") << "0" << "0.8" << "0";
    }
    void internalValue()
    {
        QFETCH(QString, standard);
        QFETCH(QString, ratio);
        QFETCH(QString, internal);
        QCOMPARE(LabourItemOps::InternalValue(dec(standard), dec(ratio)), dec(internal));
    }

    // Typing the standard values fills the internal ones by the ratios;
    // typed internal values are kept.
    void internalFollowsStandard()
    {
        TForm_wxgl_wxxmdy_jdb_add dlg;
        dlg.show();
        // 2.5 * 0.8 = 2, shown with two decimals. The price below goes by the other ratio: 45 *
        // 0.5 = 22.50.
        type(&dlg, "bzgs", "2.5");
        QCOMPARE(text(&dlg, "nbgs"), QString("2.00"));
        type(&dlg, "bzdj", "45");
        QCOMPARE(text(&dlg, "nbdj"), QString("22.50"));
        type(&dlg, "nbgs", "1.75");
        QCOMPARE(text(&dlg, "nbgs"), QString("1.75"));

        // Changed while the dialog is open: the ratio in force at the time of typing counts, so 60
        // * 0 replaces the earlier 22.50.
        setParameter("wx_nbdjbl", "0");
        type(&dlg, "bzdj", "60");
        QCOMPARE(text(&dlg, "nbdj"), QString("0.00"));
    }

    // A new item from the catalogue: initials made, stored, the question to
    // clear, the dialog stays open for the next item.
    void savesNewItem()
    {
        // Of the three rows only 机修 has both the trade category and the login's shop, hence the
        // single entry expected in gz.
        Sql::exec("INSERT INTO WXGL006 (lb, mc, SOFT_ZFDMC) VALUES ('维修工种', '机修', 'MORVIX'), "
                  "('车型分类', '轿车', 'MORVIX'), ('维修工种', '别店工种', 'OTHER')");
        MessageSpy msgs;
        // One answer for each of the two saves: No keeps the inputs, Yes clears them.
        msgs.answers << false << true;
        QList<qint64> saved;
        TForm_wxgl_wxxmdy_jdb_add dlg;
        QObject::connect(&dlg, &TForm_wxgl_wxxmdy_jdb_add::saved, [&](qint64 id) { saved << id; });
        dlg.show();
        QCOMPARE(child<QComboBox>(&dlg, "gz")->count(), 1);
        setText(&dlg, "xmbh", "X01");
        // Typed rather than set, so that the initials box follows the name.
        type(&dlg, "xmmc", "换机油");
        QCOMPARE(text(&dlg, "xmmc_jm"), QString("HJY"));
        child<QComboBox>(&dlg, "gz")->setEditText("机修");
        child<QComboBox>(&dlg, "wxcxfl")->setEditText("轿车");
        type(&dlg, "bzgs", "2.5");
        type(&dlg, "bzdj", "40");
        setText(&dlg, "bz", "含滤芯");
        click(&dlg, "RzBitBtn1");

        QCOMPARE(msgs.texts(), QStringList({"数据保存成功,是否清空所填写的内容! 是-清空   否-不清空"}));
        QCOMPARE(saved.size(), 1);
        QVERIFY(dlg.isVisible());
        QCOMPARE(text(&dlg, "xmmc"), QString("换机油")); // No: kept
        SqlQuery q;
        q.run("SELECT id, xmbh, xmmc, xmmc_jm, xmmc_wbjm, wxcxfl, gz, bzgs, bzdj, nbgs, nbdj, bz, SOFT_ZFDMC, sys_Name "
              "FROM WXGL011");
        QVERIFY(q.next());
        // The signal must carry the id of the stored row, not just tell that a save took place.
        QCOMPARE(q.integer(0), saved.first());
        QCOMPARE(q.text(1), QString("X01"));
        QCOMPARE(q.text(2), QString("换机油"));
        QCOMPARE(q.text(3), QString("HJY"));
        // The first letters of the codes put in by initTestCase: RQMD, SMN and IMG give RSI.
        QCOMPARE(q.text(4), QString("RSI"));
        QCOMPARE(q.text(5), QString("轿车"));
        QCOMPARE(q.text(6), QString("机修"));
        QCOMPARE(q.dec(7), dec("2.5"));
        QCOMPARE(q.dec(8), dec("40"));
        // The internal values were never typed here: 2.5 * 0.8 = 2 hours and 40 * 0.5 = 20 as the
        // price.
        QCOMPARE(q.dec(9), dec("2"));
        QCOMPARE(q.dec(10), dec("20"));
        QCOMPARE(q.text(11), QString("含滤芯"));
        QCOMPARE(q.text(12), QString("MORVIX"));
        QCOMPARE(q.text(13), QString("店长"));

        // The next save is another item; Yes empties the inputs.
        setText(&dlg, "xmbh", "X02");
        // The kept inputs are saved again under the new code. Two rows afterwards show that the
        // dialog inserted a second item instead of changing the one it had just stored.
        click(&dlg, "RzBitBtn1");
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM WXGL011").toInt(), 2);
        QCOMPARE(text(&dlg, "xmmc"), QString());
        QCOMPARE(text(&dlg, "bzgs"), QString());
    }

    void refusesBadInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Two spaces, not an empty text: a name of blanks counts as empty. The hours are valid, so
        // the name is the sole reason to refuse.
        QTest::newRow("blank name") << "  " << "bzgs" << "1" << "[项目名称]不能为空!";
        // "-" and "-." can begin a number but are not numbers. Each row spoils one box, so the
        // message must name that box.
        QTest::newRow("hours a minus") << "换机油" << "bzgs" << "-" << "无效的标准工时,请重新输入!";
        QTest::newRow("price minus point") << "换机油" << "bzdj" << "-." << "无效的标准单价,请重新输入!";
        QTest::newRow("internal hours a minus") << "换机油" << "nbgs" << "-" << "无效的内部工时,请重新输入!";
        QTest::newRow("internal price minus point") << "换机油" << "nbdj" << "-." << "无效的内部单价,请重新输入!";
    }
    void refusesBadInput()
    {
        QFETCH(QString, name);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        MessageSpy msgs;
        PickerDouble picker;
        TForm_wxgl_wxxmdy_jdb_add dlg;
        // In picker mode a wrongly accepted item would turn up in the double as well as in the
        // table, and both are checked.
        dlg.setOpener(TForm_wxgl_wxxmdy_jdb_add::Opener::LabourPicker, &picker);
        dlg.show();
        setText(&dlg, "xmmc", name);
        setText(&dlg, box, typed);
        click(&dlg, "RzBitBtn1");
        // Exactly one message: a refused save neither goes on to further complaints nor reports
        // success.
        QCOMPARE(msgs.texts(), QStringList{message});
        QVERIFY(picker.received.isEmpty());
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM WXGL011").toInt(), 0);
    }

    // A new item saved in picker mode goes to the picker, without a
    // question, and the dialog closes.
    void handsNewItemToPicker()
    {
        MessageSpy msgs;
        // Declared before the dialog and so destroyed after it, since the dialog is given a
        // pointer to it.
        PickerDouble picker;
        bool listRefreshed = false;
        TForm_wxgl_wxxmdy_jdb_add dlg;
        QObject::connect(&dlg, &TForm_wxgl_wxxmdy_jdb_add::saved, [&] { listRefreshed = true; });
        dlg.setOpener(TForm_wxgl_wxxmdy_jdb_add::Opener::LabourPicker, &picker);
        dlg.show();
        type(&dlg, "xmmc", "换机油");
        type(&dlg, "bzgs", "1");
        type(&dlg, "bzdj", "30");
        click(&dlg, "RzBitBtn1");
        QVERIFY(msgs.shown.isEmpty());
        // In picker mode the item goes to the picker alone; the saved signal, which a list would
        // refresh on, is not emitted.
        QVERIFY(!listRefreshed);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(picker.received.size(), 1);
        const LabourItem got = picker.received.first();
        QCOMPARE(got.xmmc, QString("换机油"));
        QCOMPARE(got.bzdj, dec("30"));
        // 30 * 0.5 = 15: the item handed over carries the internal price that followed from the
        // typed one.
        QCOMPARE(got.nbdj, dec("15"));
        // The id handed over must be that of the stored row, so the picker can refer to the
        // catalogue item.
        QCOMPARE(Sql::scalar("SELECT xmmc FROM WXGL011 WHERE id = ?", {got.id}).toString(), QString("换机油"));
    }

    void pickerModeWithoutPickerStoresNothing()
    {
        MessageSpy msgs;
        TForm_wxgl_wxxmdy_jdb_add dlg;
        // With nobody to take the item, the save must stop before the insert. The name is valid,
        // so the message cannot come from the blank name check.
        dlg.setOpener(TForm_wxgl_wxxmdy_jdb_add::Opener::LabourPicker, nullptr);
        dlg.show();
        setText(&dlg, "xmmc", "换机油");
        click(&dlg, "RzBitBtn1");
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM WXGL011").toInt(), 0);
    }

    void catalogueSearch_data()
    {
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("names");
        // The item of shop OTHER is listed too: the catalogue is not limited to the login's shop.
        QTest::newRow("all, newest first") << true << "" << "" << QStringList{"别店项目", "换刹车片", "换机油滤芯", "换机油"};
        QTest::newRow("exact name") << true << "换机油" << "" << QStringList{"换机油"};
        // Lower case matches the stored HJY, and the name box also searches the initials. 换机油滤芯
        // has longer initials, so an exact search leaves it out.
        QTest::newRow("exact initials") << true << "hjy" << "" << QStringList{"换机油"};
        QTest::newRow("fuzzy name part") << false << "机油" << "" << QStringList{"换机油滤芯", "换机油"};
        QTest::newRow("fuzzy initials part") << false << "HJ" << "" << QStringList{"换机油滤芯", "换机油"};
        QTest::newRow("exact code") << true << "" << "B1" << QStringList{"换刹车片"};
        // Both conditions must hold, and the code is matched by part as well: "A" finds A1 and A2.
        QTest::newRow("fuzzy code and name") << false << "机油" << "A" << QStringList{"换机油滤芯", "换机油"};
    }
    void catalogueSearch()
    {
        QFETCH(bool, exact);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QStringList, names);
        // The order of these inserts matters, as the unfiltered search expects them back in
        // reverse.
        item("A1", "换机油");
        item("A2", "换机油滤芯");
        item("B1", "换刹车片");
        item("C1", "别店项目", "OTHER");
        TForm_wxgl_wxxmdy_jdb screen;
        screen.show();
        // Showing the screen reads nothing; the list is opened by the search button.
        QVERIFY(!screen.grid()->isOpen());
        child<QRadioButton>(&screen, exact ? "R_jq" : "R_mh")->setChecked(true);
        setText(&screen, "xmmc", name);
        setText(&screen, "xmbh", code);
        click(&screen, "Btn_cx");
        QCOMPARE(gridNames(screen.grid()), names);
    }

    // Changing an item from the list closes the dialog without a question
    // and the list shows the change; delete asks first and leaves labour
    // lines alone.
    void changeAndDelete()
    {
        const qint64 id = item("A1", "换机油");
        item("B1", "换刹车片");
        // A labour line that refers to the item by id but holds its own copy of the name, to be
        // compared after the change and the delete.
        Sql::exec("INSERT INTO WXGL002 (ywdh, glxm_id, xmbh, xmmc, bzgs, bzdj, SOFT_ZFDMC) "
                  "VALUES ('WX-1', ?, 'A1', '换机油', 1, 30, 'MORVIX')",
                  {id});
        MessageSpy msgs;
        ModalSpy modal;
        // Runs on the item dialog when the screen opens it. QVERIFY and QCOMPARE leave a function
        // with a plain return, which a lambda returning int cannot do, hence qFatal. The result is
        // 1, the value of QDialog::Accepted, only if the save closed the dialog.
        modal.script << [](QWidget *w) {
            if (text(w, "xmmc") != "换机油")
                qFatal("the chosen item must be shown");
            setText(w, "xmmc", "更换机油");
            click(w, "RzBitBtn1");
            return w->isVisible() ? 0 : 1;
        };
        TForm_wxgl_wxxmdy_jdb screen;
        screen.show();
        click(&screen, "Btn_cx");
        // Newest first puts B1 in row 0 and the item to change, inserted earlier, in row 1.
        screen.grid()->setCurrentRow(1);
        emit screen.grid()->rowActivated(1);
        QCOMPARE(modal.shown, QStringList({"TForm_wxgl_wxxmdy_jdb_add"}));
        QVERIFY(msgs.shown.isEmpty());
        // The new name shows without another click on the search button, and the item keeps its
        // place.
        QCOMPARE(gridNames(screen.grid()), QStringList({"换刹车片", "更换机油"}));

        // No to the first delete, which must leave both items, then Yes to the second.
        msgs.answers << false << true;
        screen.grid()->setCurrentRow(1);
        click(&screen, "Btn_3");
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM WXGL011").toInt(), 2);
        click(&screen, "Btn_3");
        QCOMPARE(msgs.texts(), QStringList({"您确定要删除此条记录吗？", "您确定要删除此条记录吗？"}));
        QCOMPARE(gridNames(screen.grid()), QStringList({"换刹车片"}));
        // The line still has the name from before the change, so neither the change nor the delete
        // reached it. The query has no condition and relies on this test being the only one that
        // fills WXGL002.
        QCOMPARE(Sql::scalar("SELECT xmmc FROM WXGL002").toString(), QString("换机油"));
    }

    // A new item from the screen shows in its list.
    void newItemListed()
    {
        item("A1", "换机油");
        MessageSpy msgs;
        // Answers the question to clear the inputs that follows a save in catalogue mode.
        msgs.answers << true;
        ModalSpy modal;
        // Returns 0, as when the user closes the dialog after saving. The new item must be listed
        // all the same, so the refresh cannot depend on the dialog being accepted.
        modal.script << [](QWidget *w) {
            setText(w, "xmmc", "换刹车片");
            click(w, "RzBitBtn1");
            return 0;
        };
        TForm_wxgl_wxxmdy_jdb screen;
        screen.show();
        click(&screen, "Btn_cx");
        click(&screen, "Btn_1");
        QCOMPARE(gridNames(screen.grid()), QStringList({"换刹车片", "换机油"}));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestLabourCatalogue)
#include "tst_labour_catalogue.moc"

// The value lists (JCDA002) and their screen "基本信息设置": adding, editing
// and deleting entries of every page, the checks of the flag, rate and
// default edits, the one-default rule (also with two workstations at once),
// the built-in warehouses, and the refresh of the opening document screen.
#include "TestSupport.h"

#include "masterdata/TForm_jcda_jbxxsz.h"
#include "masterdata/ValueListConsumer.h"
#include "masterdata/ValueListOps.h"
#include "shell/ScreenRegistry.h"
#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "toolkit/ListGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <latch>
#include <thread>

using namespace TestSupport;

namespace {

// A document screen underneath that counts the reloads of its lists.
class ConsumerDouble : public ValueListConsumer {
public:
    int refreshed = 0;
    void refreshValueLists() override { ++refreshed; }
};

// Looks the button up by its object name and sends it a real mouse event, so the slots run as they
// do for a user. The slots have finished when the click returns, so any answer to a question must
// be queued in the MessageSpy beforehand.
void click(QWidget *w, const QString &name)
{
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

// Aims at the middle of column 0 in the given row. The row must exist. Scrolling comes first
// because the rectangle of a row out of sight lies outside the viewport, and the click would then
// miss it. The single click goes ahead of the double one, as with a real mouse.
void doubleClickRow(ListGrid *grid, int row)
{
    const QModelIndex i = grid->model()->index(row, 0);
    grid->scrollTo(i);
    const QPoint p = grid->visualRect(i).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
}

void clickRow(ListGrid *grid, int row)
{
    const QModelIndex i = grid->model()->index(row, 0);
    grid->scrollTo(i);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
}

// Reads the table itself in id order, which is the order of insertion, over all shops and with
// duplicates kept. Comparing it with gridNames() shows whether the screen read its list again
// after a write.
QStringList names(const QString &kind)
{
    QStringList out;
    SqlQuery q;
    q.run("SELECT mc FROM JCDA002 WHERE lx = ? ORDER BY id", {kind});
    while (q.next())
        out << q.text(0);
    return out;
}

QStringList gridNames(ListGrid *grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->listModel()->text(r, "mc");
    return out;
}

// Joins the marked names of shop MORVIX, so comparing with one name checks both which entry is the
// default and that it is the only one: two defaults would give "甲,乙", none gives an empty text.
QString defaults(const QString &kind)
{
    QStringList out;
    SqlQuery q;
    q.run("SELECT mc FROM JCDA002 WHERE SOFT_ZFDMC = 'MORVIX' AND lx = ? AND mc_mr = '1' ORDER BY id", {kind});
    while (q.next())
        out << q.text(0);
    return out.join(",");
}

int count(const QString &sql, const QVariantList &values = {})
{
    return Sql::scalar(sql, values).toInt();
}

} // namespace

// Qt Test runs each private slot as a test, once per row of the matching _data slot, with init()
// before and cleanup() after every row. The tests share m_db, the seeded rows kept in m_seeds, and
// the screen held by m_screen; what one test writes to the value lists is undone before the next.
class TestValueLists : public QObject {
    Q_OBJECT
private slots:
    // One database for the program; each test starts from the value lists
    // a new database holds and an empty system log.
    void initTestCase()
    {
        initEnvironment();
        // The database has to be there before the user, the parameter and the login, which all
        // work on it.
        m_db = std::make_unique<FreshDatabase>();
        // The shop MORVIX and the code ZS01 come back later: plainKinds() looks for them in the
        // stamp of saved rows, and defaults() filters on the shop.
        addUser({"张三", "pw", "", "MORVIX", "ZS01"});
        setParameter("rzsz_kg", "1");
        loginAs("张三", "pw");
        SqlQuery q;
        // The id is left out, so rows put back by init() get their ids from the database. Reading
        // in id order keeps the seeds in sequence, which tests rely on when they address a grid
        // row by number.
        q.run("SELECT lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC, sys_Code, sys_Name FROM JCDA002 ORDER BY id");
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < 8; ++c)
                row << q.value(c);
            m_seeds << row;
        }
    }
    void init()
    {
        // Runs before each data row, not just each test. Ids can differ from one run to the next,
        // so a test that needs an id has to look it up.
        Sql::exec("DELETE FROM JCDA002");
        Sql::exec("DELETE FROM SJWH005");
        for (const QVariantList &row : m_seeds)
            Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC, sys_Code, sys_Name) VALUES (?, ?, ?, ?, ?, ?, ?, ?)", row);
    }
    // Frees the screen before init() rewrites the tables under it. Tests that build their screen
    // on the stack leave m_screen empty, and the reset then does nothing.
    void cleanup() { m_screen.reset(); }
    void cleanupTestCase() { m_db.reset(); }

    // ---- pure checks --------------------------------------------------

    void zeroOrOne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("empty") << "" << false;
        // This and the next row are the number 1 when converted, yet both are refused: the text
        // has to be exactly "0" or "1", without trimming.
        QTest::newRow("01") << "01" << false;
        QTest::newRow("blank 1") << " 1" << false;
    }
    void zeroOrOne()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QCOMPARE(ValueListOps::isZeroOrOne(text), ok);
    }

    void rate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // An empty rate is allowed and means that none was given; a text that is not empty needs
        // at least one digit, which is why "17." and ".5" pass while "." and "-." do not.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("17") << "17" << true;
        QTest::newRow("17.5") << "17.5" << true;
        QTest::newRow("17.") << "17." << true;
        QTest::newRow(".5") << ".5" << true;
        QTest::newRow("negative") << "-3" << true;
        QTest::newRow("dot alone") << "." << false;
        QTest::newRow("minus alone") << "-" << false;
        QTest::newRow("minus dot") << "-." << false;
        QTest::newRow("two dots") << "1.2.3" << false;
        QTest::newRow("minus inside") << "1-2" << false;
        QTest::newRow("letters") << "abc" << false;
        // Only plain decimal notation counts, so a comma or an exponent is refused even where a
        // number parser might take it.
        QTest::newRow("thousands comma") << "1,7" << false;
        QTest::newRow("exponent") << "1e2" << false;
    }
    void rate()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QCOMPARE(ValueListOps::isRate(text), ok);
    }

    void builtInWarehouse_data()
    {
        QTest::addColumn<QString>("bs");
        QTest::addColumn<QString>("ckBs");
        QTest::addColumn<bool>("builtIn");
        // Either sign is enough to make a warehouse built in: flag 1 with class 0 does, and so
        // does flag 0 with class CCK. Only when both are absent may the entry be deleted.
        QTest::newRow("parts store") << "0" << "0" << false;
        QTest::newRow("flag 1") << "1" << "SBK" << true;
        QTest::newRow("flag 1 plain class") << "1" << "0" << true;
        QTest::newRow("class CCK only") << "0" << "CCK" << true;
        // The flag is judged by its numeric value: an empty text, "x" and "0.0" all count as not
        // set.
        QTest::newRow("empty flag") << "" << "0" << false;
        QTest::newRow("text flag") << "x" << "0" << false;
        QTest::newRow("flag 0.0") << "0.0" << "0" << false;
    }
    void builtInWarehouse()
    {
        QFETCH(QString, bs);
        QFETCH(QString, ckBs);
        QFETCH(bool, builtIn);
        QCOMPARE(ValueListOps::isBuiltInWarehouse(bs, ckBs), builtIn);
    }

    // ---- plain kinds --------------------------------------------------

    void plainKinds_data()
    {
        // The key is the stem of the object names on a tab: "cx" leads to the edit cx, the grid
        // GridEh_cx and the buttons Btn_save_cx, Btn_edit_cx and Btn_del_cx. Page and tab are
        // positions counted from 0.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pageButton");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("tab");
        QTest::newRow("car model") << "车型" << "cx" << "Btn_pjzd" << 0 << 0;
        QTest::newRow("return reason") << "退货原因" << "thyy" << "Btn_pjzd" << 0 << 10;
        QTest::newRow("department") << "部门" << "bm" << "Btn_ygzd" << 1 << 0;
        QTest::newRow("education") << "学历" << "xl" << "Btn_ygzd" << 1 << 5;
        QTest::newRow("region") << "区域" << "qy" << "Btn_khzd" << 2 << 1;
    }
    // Add (twice the same name), refuse an empty name, edit the row chosen
    // by a double click, delete after the question; the operator's stamp
    // is written and nothing is logged.
    void plainKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(QString, pageButton);
        QFETCH(int, page);
        QFETCH(int, tab);
        MessageSpy msgs;
        auto *w = openScreen();
        click(w, pageButton);
        QCOMPARE(child<QStackedWidget>(w, "Pages")->currentIndex(), page);
        // Each page has its own tab widget, so it is taken from the page now showing.
        auto *tabs = qobject_cast<QTabWidget *>(child<QStackedWidget>(w, "Pages")->currentWidget());
        QCOMPARE(tabs->currentIndex(), 0);
        tabs->setCurrentIndex(tab);
        // Ties the position in the data row to the kind; a tab that was moved fails here and not
        // later with a puzzling list.
        QCOMPARE(tabs->tabText(tab), kind);

        auto *name = child<QLineEdit>(w, key);
        auto *grid = child<ListGrid>(w, "GridEh_" + key);
        // The edit of a new screen is empty, so this save must be refused. The count of 0 also
        // confirms that the seeds hold nothing of this kind, on which the full lists compared
        // below depend.
        click(w, "Btn_save_" + key);
        QCOMPARE(msgs.lastText(), "请输入您要保存的[" + kind + "]名称!");
        QCOMPARE(count("SELECT COUNT(*) FROM JCDA002 WHERE lx = ?", {kind}), 0);

        // The blanks around the name are deliberate: they must reach the table untrimmed.
        name->setText(" 甲 ");
        click(w, "Btn_save_" + key);
        name->setText("乙");
        click(w, "Btn_save_" + key);
        // A second click with the same text adds a second entry, because names of a plain kind
        // need not be unique.
        click(w, "Btn_save_" + key);
        QCOMPARE(names(kind), QStringList({" 甲 ", "乙", "乙"}));
        QCOMPARE(gridNames(grid), QStringList({" 甲 ", "乙", "乙"}));
        QCOMPARE(count("SELECT COUNT(*) FROM JCDA002 WHERE lx = ? AND SOFT_ZFDMC = 'MORVIX' AND sys_Code = 'ZS01' AND sys_Name = '张三'", {kind}), 3);
        QCOMPARE(name->text(), QString("乙")); // the edits keep their text

        // The double click both chooses the record and loads its name into the edit. The edit is
        // then cleared to show that changing refuses an empty name too, with a different message
        // from adding.
        doubleClickRow(grid, 0);
        QCOMPARE(name->text(), QString(" 甲 "));
        name->clear();
        click(w, "Btn_edit_" + key);
        QCOMPARE(msgs.lastText(), "[" + kind + "]不能为空!");
        name->setText("丙");
        click(w, "Btn_edit_" + key);
        QCOMPARE(names(kind), QStringList({"丙", "乙", "乙"}));

        // Queued before the click, since the question is asked and answered while the click is
        // running. With No the list must stay as it was.
        msgs.answers << false;
        click(w, "Btn_del_" + key);
        QCOMPARE(msgs.lastText(), QString("您确定要删除此条记录吗？"));
        QVERIFY(msgs.shown.last().yesNo);
        QCOMPARE(names(kind), QStringList({"丙", "乙", "乙"}));
        // No answer is queued this time, and the spy then answers Yes, so the first row goes. The
        // other tests that delete without queuing an answer rely on the same.
        click(w, "Btn_del_" + key);
        QCOMPARE(names(kind), QStringList({"乙", "乙"}));
        QCOMPARE(gridNames(grid), QStringList({"乙", "乙"}));
        QCOMPARE(count("SELECT COUNT(*) FROM SJWH005"), 0);
        // Only the shop's entries of this kind are listed.
        QVERIFY(!gridNames(grid).contains("现金"));
    }

    // Edit and delete act on the row the user chose, even when the list was
    // read again meanwhile and another record now stands at that row number.
    void editAndDeleteActOnTheChosenRow()
    {
        MessageSpy msgs;
        // The fields are kind, name, flag and default mark. The entries are stored before the
        // screen opens, so its first reading already shows them.
        for (const char *n : {"A", "B", "C"})
            ValueListOps::add({"单位", n, {}, {}});
        auto *w = openScreen();
        auto *grid = child<ListGrid>(w, "GridEh_dw");
        auto *name = child<QLineEdit>(w, "dw");
        doubleClickRow(grid, 2); // C
        QCOMPARE(name->text(), QString("C"));
        // Another workstation removes A; an entry added here reads the list again.
        Sql::exec("DELETE FROM JCDA002 WHERE lx = '单位' AND mc = 'A'");
        name->setText("D");
        // Saving reads the list again: C moves from row 2 to row 1 and D takes row 2. An edit that
        // went by the old row number would now change D, so the choice has to follow the record.
        click(w, "Btn_save_dw");
        QCOMPARE(gridNames(grid), QStringList({"B", "C", "D"}));
        QCOMPARE(grid->currentRow(), 1); // still on C
        name->setText("C2");
        click(w, "Btn_edit_dw");
        QCOMPARE(names("单位"), QStringList({"B", "C2", "D"}));
        click(w, "Btn_del_dw");
        QCOMPARE(names("单位"), QStringList({"B", "D"}));
        // The chosen record is gone: nothing is chosen, so a second press
        // asks for a choice and deletes nothing, and so does an edit.
        QCOMPARE(grid->currentRow(), -1);
        // Remembers how many messages have appeared, the delete question included, so that
        // mid(asked) below leaves just those of the next two clicks.
        const int asked = msgs.shown.size();
        click(w, "Btn_del_dw");
        name->setText("X");
        click(w, "Btn_edit_dw");
        QCOMPARE(msgs.texts().mid(asked), QStringList({"请先选择您要删除的记录!", "请先选择您要修改的记录!"}));
        QCOMPARE(names("单位"), QStringList({"B", "D"}));
        // A click chooses a row.
        clickRow(grid, 1);
        click(w, "Btn_del_dw");
        QCOMPARE(names("单位"), QStringList({"B"}));
    }

    // ---- payment methods, invoice types, warehouses --------------------

    void markedInputRefused_data()
    {
        // The last column names the edit that must get the focus after the refusal, so the user
        // lands on the wrong value. Warehouses have no flag edit on the screen, hence their empty
        // flag.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("payment flag 2") << "fkfs" << "2" << "0" << "[标识]只能为 1 或 0 " << "fkfs_bs";
        QTest::newRow("payment flag empty") << "fkfs" << "" << "0" << "[标识]只能为 1 或 0 " << "fkfs_bs";
        QTest::newRow("payment mark empty") << "fkfs" << "1" << "" << "[是否默认]只能为 1 或 0 " << "fkfs_mc_mr";
        QTest::newRow("payment mark 5") << "fkfs" << "0" << "5" << "[是否默认]只能为 1 或 0 " << "fkfs_mc_mr";
        QTest::newRow("invoice rate dot") << "fplx" << "." << "0" << "[税率]填写的不正确,请重新输入!" << "fplx_bs";
        QTest::newRow("invoice rate letters") << "fplx" << "abc" << "0" << "[税率]填写的不正确,请重新输入!" << "fplx_bs";
        QTest::newRow("invoice rate two dots") << "fplx" << "1.2.3" << "0" << "[税率]填写的不正确,请重新输入!" << "fplx_bs";
        QTest::newRow("invoice mark 2") << "fplx" << "17" << "2" << "[是否默认]只能为 1 或 0 " << "fplx_mc_mr";
        QTest::newRow("warehouse mark empty") << "ck" << "" << "" << "[默认]只能为 1 或 0 " << "ck_mc_mr";
    }
    // Refused on adding and on editing, and nothing is written.
    void markedInputRefused()
    {
        QFETCH(QString, key);
        QFETCH(QString, flag);
        QFETCH(QString, mark);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        MessageSpy msgs;
        auto *w = openScreen();
        // Qt reports a focus widget only for an active window, so the focus check below would fail
        // if the test did not wait for activation.
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *grid = child<ListGrid>(w, "GridEh_" + key);
        const int before = count("SELECT COUNT(*) FROM JCDA002");
        const QString dump = tableText();
        // A record must be chosen first, or the edit button would ask for a choice and never reach
        // the check of the values. The double click also fills the edits, so the bad input has to
        // be set after it.
        doubleClickRow(grid, 0);
        child<QLineEdit>(w, key)->setText("新项");
        if (key != "ck")
            child<QLineEdit>(w, key + "_bs")->setText(flag);
        // setText() goes past the filter on typed keys, so text that could not be typed still
        // reaches the check made on saving.
        child<QLineEdit>(w, key + "_mc_mr")->setText(mark);
        click(w, "Btn_save_" + key);
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, focus));
        click(w, "Btn_edit_" + key);
        // Two messages for two clicks: the refusal comes alone, with no question about the default
        // after it.
        QCOMPARE(msgs.shown.size(), 2);
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(count("SELECT COUNT(*) FROM JCDA002"), before);
        // The count alone would miss a changed row, so the contents are compared as well.
        QCOMPARE(tableText(), dump);
    }

    void invoiceRates_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::newRow("empty") << "";
        QTest::newRow("seventeen") << "17";
        QTest::newRow("with fraction") << "13.5";
    }
    // A number or nothing is stored as typed, on adding and on editing.
    void invoiceRates()
    {
        QFETCH(QString, rate);
        MessageSpy msgs;
        auto *w = openScreen();
        child<QLineEdit>(w, "fplx")->setText("专用发票");
        child<QLineEdit>(w, "fplx_bs")->setText(rate);
        child<QLineEdit>(w, "fplx_mc_mr")->setText("0");
        click(w, "Btn_save_fplx");
        // With mark 0 the existing default is not touched, so neither a refusal nor a question may
        // appear.
        QCOMPARE(msgs.shown.size(), 0);
        QCOMPARE(Sql::scalar("SELECT bs FROM JCDA002 WHERE lx = '发票类型' AND mc = '专用发票'").toString(), rate);
        auto *grid = child<ListGrid>(w, "GridEh_fplx");
        // Row 1 is the entry just added; the seeded invoice type stands in row 0.
        doubleClickRow(grid, 1);
        QCOMPARE(child<QLineEdit>(w, "fplx_bs")->text(), rate);
        // Adding a digit keeps each rate valid and different from before: empty becomes "1", "17"
        // becomes "171" and "13.5" becomes "13.51".
        child<QLineEdit>(w, "fplx_bs")->setText(rate + "1");
        click(w, "Btn_edit_fplx");
        QCOMPARE(msgs.shown.size(), 0);
        QCOMPARE(Sql::scalar("SELECT bs FROM JCDA002 WHERE lx = '发票类型' AND mc = '专用发票'").toString(), rate + "1");
    }

    void keysOfFlagEdits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // The filter on the flag and mark edits passes digits and drops the rest: "1a.-0" leaves
        // "10" and "0.5" leaves "05". It limits neither the length nor the digits to 0 and 1, so
        // the check on saving is still needed.
        QTest::newRow("payment flag") << "fkfs_bs" << "1a.-0" << "10";
        QTest::newRow("payment mark") << "fkfs_mc_mr" << "x1 " << "1";
        QTest::newRow("invoice mark") << "fplx_mc_mr" << "0.5" << "05";
        QTest::newRow("warehouse mark") << "ck_mc_mr" << "-1" << "1";
        // The rate edit also takes one dot, and a minus as long as no dot has been typed: "1.2.3"
        // leaves "1.23" and "3.-1" leaves "3.1". "-5-" gets through here, as the filter does not
        // judge the text as a whole.
        QTest::newRow("rate second dot refused") << "fplx_bs" << "1.2.3" << "1.23";
        QTest::newRow("rate minus before dot") << "fplx_bs" << "-5-" << "-5-";
        QTest::newRow("rate minus after dot refused") << "fplx_bs" << "3.-1" << "3.1";
        QTest::newRow("rate letters refused") << "fplx_bs" << "1x7%" << "17";
    }
    void keysOfFlagEdits()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        auto *w = openScreen();
        auto *e = child<QLineEdit>(w, edit);
        // Sent as key presses because the filter acts on keys; setText() would skip it.
        QTest::keyClicks(e, typed);
        QCOMPARE(e->text(), kept);
        // Backspace must pass the filter, or a mistyped digit could not be removed.
        QTest::keyClick(e, Qt::Key_Backspace);
        kept.chop(1);
        QCOMPARE(e->text(), kept);
    }

    void oneDefault_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("oldDefault");
        QTest::newRow("payment") << "fkfs" << "付款方式" << "1" << "现金";
        QTest::newRow("invoice") << "fplx" << "发票类型" << "13" << "普通发票";
        QTest::newRow("warehouse") << "ck" << "仓库" << "" << "配件库";
    }
    // With a default present: adding another with mark 1 asks; No keeps the
    // old default and stores the new one with 0, Yes makes the new one the
    // only default. Editing the default itself asks nothing; editing another
    // entry asks the edit question.
    void oneDefault()
    {
        QFETCH(QString, key);
        QFETCH(QString, kind);
        QFETCH(QString, flag);
        QFETCH(QString, oldDefault);
        MessageSpy msgs;
        auto *w = openScreen();
        // Fills the edits for an entry that is to become the default, and leaves the flag alone
        // for warehouses, which have no such edit.
        auto fill = [&](const QString &name) {
            child<QLineEdit>(w, key)->setText(name);
            if (key != "ck")
                child<QLineEdit>(w, key + "_bs")->setText(flag);
            child<QLineEdit>(w, key + "_mc_mr")->setText("1");
        };
        // The rest of the test assumes exactly one seeded default; without it the first save would
        // ask nothing.
        QCOMPARE(defaults(kind), oldDefault);

        fill("甲");
        msgs.answers << false;
        click(w, "Btn_save_" + key);
        QCOMPARE(msgs.lastText(), kind + "中己经有一个默认值,你是把新增项设为默认值还是保留还有默认值?\n\n是-新增项设为默认值  否-保留还有默认值");
        QVERIFY(msgs.shown.last().yesNo);
        QCOMPARE(defaults(kind), oldDefault);
        // The mark typed was 1, but the answer No stores 0: the entry is kept, only its claim to
        // be the default is dropped.
        QCOMPARE(Sql::scalar("SELECT mc_mr FROM JCDA002 WHERE lx = ? AND mc = '甲'", {kind}).toString(), QString("0"));

        fill("乙");
        msgs.answers << true;
        click(w, "Btn_save_" + key);
        QCOMPARE(defaults(kind), QString("乙"));
        if (!flag.isEmpty())
            QCOMPARE(Sql::scalar("SELECT bs FROM JCDA002 WHERE lx = ? AND mc = '乙'", {kind}).toString(), flag);
        else // a new warehouse is a parts store, its flag untouched
            QCOMPARE(Sql::scalar("SELECT bs || '/' || ck_bs FROM JCDA002 WHERE lx = ? AND mc = '乙'", {kind}).toString(), QString("0/0"));

        // Editing the default itself with mark 1: no question.
        auto *grid = child<ListGrid>(w, "GridEh_" + key);
        // The row is searched by name, since the seeds before it differ in number from kind to
        // kind. The double click loads the stored mark 1, so only the name needs changing.
        const int row = gridNames(grid).indexOf("乙");
        doubleClickRow(grid, row);
        child<QLineEdit>(w, key)->setText("乙2");
        const int shown = msgs.shown.size();
        click(w, "Btn_edit_" + key);
        QCOMPARE(msgs.shown.size(), shown);
        QCOMPARE(defaults(kind), QString("乙2"));

        // Editing 甲 to the default: No keeps 乙2, Yes moves the mark.
        doubleClickRow(grid, gridNames(grid).indexOf("甲"));
        // The double click loaded the stored mark 0, so 1 has to be entered to bring up the
        // question.
        child<QLineEdit>(w, key + "_mc_mr")->setText("1");
        msgs.answers << false;
        click(w, "Btn_edit_" + key);
        QCOMPARE(msgs.lastText(), kind + "中己经有一个默认值,您是否把你正在修改的此项设为默认值?\n\n是-设为默认值  否-不设为默认值");
        QCOMPARE(defaults(kind), QString("乙2"));
        QCOMPARE(Sql::scalar("SELECT mc_mr FROM JCDA002 WHERE lx = ? AND mc = '甲'", {kind}).toString(), QString("0"));
        // Entered once more so the second try does not depend on what the edit shows after No. The
        // record is still chosen, so no new double click is needed.
        child<QLineEdit>(w, key + "_mc_mr")->setText("1");
        msgs.answers << true;
        click(w, "Btn_edit_" + key);
        QCOMPARE(defaults(kind), QString("甲"));
    }

    // A default of another shop is not this shop's default: no question.
    void defaultsArePerShop()
    {
        MessageSpy msgs;
        // The seeded default keeps its mark and only changes shop. This happens before the screen
        // opens, so the screen starts with no default of its own.
        Sql::exec("UPDATE JCDA002 SET SOFT_ZFDMC = 'OTHER' WHERE lx = '付款方式'");
        auto *w = openScreen();
        child<QLineEdit>(w, "fkfs")->setText("支票");
        child<QLineEdit>(w, "fkfs_bs")->setText("1");
        child<QLineEdit>(w, "fkfs_mc_mr")->setText("1");
        click(w, "Btn_save_fkfs");
        QCOMPARE(msgs.shown.size(), 0);
        QCOMPARE(defaults("付款方式"), QString("支票"));
        // The search for an old default and the clearing of it must both stay within the shop, so
        // the other shop's mark survives.
        QCOMPARE(count("SELECT COUNT(*) FROM JCDA002 WHERE SOFT_ZFDMC = 'OTHER' AND mc_mr = '1' AND lx = '付款方式'"), 1);
    }

    // Another workstation stores a default between this one's look and its
    // save: the save, marked default, still leaves exactly one.
    void defaultStoredMeanwhileIsCleared()
    {
        QVERIFY(ValueListOps::hasDefault("付款方式"));
        Sql::exec("UPDATE JCDA002 SET mc_mr = '0' WHERE lx = '付款方式'");
        // At this look there is no default, so a screen would save without asking. The row
        // inserted next makes that answer out of date.
        QVERIFY(!ValueListOps::hasDefault("付款方式"));
        Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, SOFT_ZFDMC) VALUES ('付款方式', '别处', '1', '1', 'MORVIX')");
        // add() has to clear other defaults whenever the mark is 1, and not depend on an earlier
        // hasDefault(). Otherwise both 别处 and 此处 would be marked here.
        ValueListOps::add({"付款方式", "此处", "1", "1"});
        QCOMPARE(defaults("付款方式"), QString("此处"));
    }

    // Several workstations mark defaults of one kind at the same moment:
    // afterwards exactly one entry is the default.
    void concurrentDefaults()
    {
        constexpr int kThreads = 6;
        constexpr int kEach = 8;
        const Locator loc = *Locator::parse(m_db->locator());
        // One place per thread, sized before they start, so each writes its own without a lock.
        // The texts are checked after the join, because the test macros belong in the main thread.
        std::vector<QString> errors(kThreads);
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is copied because the loop goes on changing it; what is taken by
            // reference stays alive until the join.
            threads.emplace_back([&, t] {
                const QString conn = QStringLiteral("workstation_%1").arg(t);
                try {
                    // Each thread opens a connection under its own name, since Qt allows a
                    // connection to be used only in the thread that created it.
                    QSqlDatabase db = Db::openRaw(conn, loc);
                    // Holds the threads until all six are connected, so that their writes really
                    // overlap.
                    start.arrive_and_wait();
                    for (int i = 0; i < kEach; ++i) {
                        // Each round marks a default twice, once by adding and once by updating,
                        // which gives 6 x 8 x 2 = 96 competing changes in all.
                        const qint64 id = ValueListOps::add({"仓库", QStringLiteral("库%1_%2").arg(t).arg(i), {}, "1"}, conn);
                        ValueListOps::update(id, {"仓库", QStringLiteral("库%1_%2改").arg(t).arg(i), {}, "1"}, conn);
                    }
                    db.close();
                } catch (const DbError &e) {
                    errors[t] = e.text();
                }
                // Stands outside the try block so that the handle db is already destroyed; Qt
                // warns when a connection is removed while a handle still uses it.
                QSqlDatabase::removeDatabase(conn);
            });
        }
        for (auto &th : threads)
            th.join();
        for (const QString &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e));
        // Three seeded warehouses and 6 x 8 = 48 new ones make 51, so no addition was lost or
        // doubled while the threads competed.
        QCOMPARE(count("SELECT COUNT(*) FROM JCDA002 WHERE lx = '仓库'"), 3 + kThreads * kEach);
        QCOMPARE(count("SELECT COUNT(*) FROM JCDA002 WHERE lx = '仓库' AND mc_mr = '1'"), 1);
    }

    // ---- warehouses ---------------------------------------------------

    void builtInWarehousesAreKept()
    {
        MessageSpy msgs;
        auto *w = openScreen();
        auto *grid = child<ListGrid>(w, "GridEh_ck");
        QCOMPARE(gridNames(grid), QStringList({"配件库", "三包库", "残次库"}));
        QCOMPARE(grid->listModel()->text(1, "ck_bs"), QString("SBK"));
        for (int row : {1, 2}) {
            clickRow(grid, row);
            click(w, "Btn_del_ck");
            QCOMPARE(msgs.lastText(), QString("标识为SBK和CCK是系统内置仓库,不能删除!"));
            // It is a notice and not a question, so there is no answer that could let the deletion
            // through.
            QVERIFY(!msgs.shown.last().yesNo);
        }
        QCOMPARE(names("仓库"), QStringList({"配件库", "三包库", "残次库"}));
        // The operation refuses too, whatever the screen does.
        const qint64 sbk = Sql::scalar("SELECT id FROM JCDA002 WHERE ck_bs = 'SBK'").toLongLong();
        QCOMPARE(ValueListOps::remove(sbk), ValueListOps::RemoveResult::BuiltInWarehouse);
        // An id without a record is reported as a result of its own, apart from a refusal.
        QCOMPARE(ValueListOps::remove(999999), ValueListOps::RemoveResult::Missing);

        child<QLineEdit>(w, "ck")->setText("二号库");
        child<QLineEdit>(w, "ck_mc_mr")->setText("0");
        click(w, "Btn_save_ck");
        // The new warehouse follows the three seeded ones, so it is row 3. Deleting it shows that
        // the protection does not cover every warehouse.
        clickRow(grid, 3);
        click(w, "Btn_del_ck");
        QCOMPARE(msgs.lastText(), QString("您确定要删除此条记录吗？"));
        QCOMPARE(names("仓库"), QStringList({"配件库", "三包库", "残次库"}));
    }

    // ---- opening and closing --------------------------------------------

    void refreshOnClose_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("refreshed");
        for (const char *m : {"RKD", "RDB", "RDH", "RTH", "XSD", "BJD", "DBD", "THD"})
            QTest::newRow(m) << m << 1;
        QTest::newRow("main menu") << "" << 0;
        // The code must match exactly, case included: an unknown code or "xsd" opens the screen
        // normally but reloads nothing on closing, even though an opener was given.
        QTest::newRow("unknown code") << "XYZ" << 0;
        QTest::newRow("lower case") << "xsd" << 0;
    }
    void refreshOnClose()
    {
        QFETCH(QString, mode);
        QFETCH(int, refreshed);
        // Declared outside the inner block so that it outlives the screen, which keeps a pointer
        // to it, and can still be read after the screen is destroyed.
        ConsumerDouble opener;
        {
            TForm_jcda_jbxxsz w;
            w.setOpenMode(mode, &opener);
            QCOMPARE(w.openMode(), mode);
            w.show();
            QCOMPARE(opener.refreshed, 0);
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(!w.isVisible());
            QCOMPARE(opener.refreshed, refreshed);
            // A second close of a screen already closed must not reload the opener again.
            w.close();
        }
        QCOMPARE(opener.refreshed, refreshed); // once, not again when freed
    }

    // An entry added on the screen is what the opener reads when it reloads.
    void openerReadsTheNewEntry()
    {
        struct Reader : ValueListConsumer {
            QStringList models;
            void refreshValueLists() override
            {
                SqlQuery q;
                q.run("SELECT mc FROM JCDA002 WHERE SOFT_ZFDMC = ? AND lx = '车型' ORDER BY id", {LoginContext().ShopCode});
                // Emptied first, so the list holds just the latest reading even if the reload is
                // called more than once.
                models.clear();
                while (q.next())
                    models << q.text(0);
            }
        } opener;
        MessageSpy msgs;
        TForm_jcda_jbxxsz w;
        w.setOpenMode("XSD", &opener);
        w.show();
        child<QLineEdit>(&w, "cx")->setText("捷达");
        click(&w, "Btn_save_cx");
        // Closing triggers the reload. The seeds hold no car model, so the one name expected below
        // can only come from the save above.
        w.close();
        QCOMPARE(opener.models, QStringList({"捷达"}));
    }

    // The menu item opens the screen; showing it again starts on the parts
    // page, and each page button shows its first tab.
    void pagesAndMenu()
    {
        QVERIFY(ScreenRegistry::instance().has("TForm_jcda_jbxxsz"));
        ModalSpy modal;
        QList<int> seen; // page, customer tab after its button, page and tab when shown again
        // The script stands in for the user while the screen is open modally. It only collects
        // values, because QCOMPARE returns without a value on failure, which a function returning
        // int does not allow.
        modal.script << [&](QWidget *w) {
            w->show();
            click(w, "Btn_khzd");
            seen << child<QStackedWidget>(w, "Pages")->currentIndex();
            auto *kh = child<QTabWidget>(w, "PageControl_kh");
            // Moves away from the first tab, so the second press of the button has something to
            // put back.
            kh->setCurrentIndex(1);
            click(w, "Btn_khzd");
            seen << kh->currentIndex();
            w->hide();
            w->show();
            seen << child<QStackedWidget>(w, "Pages")->currentIndex() << child<QTabWidget>(w, "PageControl_pj")->currentIndex();
            w->close();
            return 0;
        };
        QVERIFY(ScreenRegistry::instance().open("TForm_jcda_jbxxsz"));
        QCOMPARE(modal.shown, QStringList({"TForm_jcda_jbxxsz"}));
        // Page 2 after the customer button, tab 0 after pressing it again, then page 0 and tab 0
        // once the screen is hidden and shown.
        QCOMPARE(seen, QList<int>({2, 0, 0, 0}));
    }

private:
    // The screen belongs to m_screen, so the pointer returned is good until cleanup() or the next
    // call, which replaces it.
    TForm_jcda_jbxxsz *openScreen()
    {
        m_screen = std::make_unique<TForm_jcda_jbxxsz>();
        m_screen->show();
        return m_screen.get();
    }
    // Puts the table into one text, a line per row in id order, so that one comparison finds an
    // added, removed or changed entry. Shop and operator stamp are not part of it.
    static QString tableText()
    {
        QStringList out;
        SqlQuery q;
        q.run("SELECT id, lx, mc, bs, mc_mr, ck_bs FROM JCDA002 ORDER BY id");
        while (q.next())
            out << QStringList({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)}).join("|");
        return out.join("\n");
    }

    std::unique_ptr<FreshDatabase> m_db;
    QList<QVariantList> m_seeds;
    // Declared after m_db, so it is destroyed before it should both still be set.
    std::unique_ptr<TForm_jcda_jbxxsz> m_screen;
};

// Supplies main() with the application object that the widgets need. The moc output is included
// below because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestValueLists)
#include "tst_value_lists.moc"

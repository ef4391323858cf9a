// Workshop tools: the register and its dialog, lending (the claim of a free
// tool, also by two workstations at once), return, deletion of lendings and
// tools with their log entries, the return history and the printed lists,
// driven offscreen and checked in the database.
#include "TestSupport.h"

#include "services/TForm_gjgl_gjdj.h"
#include "services/TForm_gjgl_gjdj_add.h"
#include "services/TForm_gjgl_gjjy.h"
#include "services/TForm_gjgl_gjjy_add.h"
#include "services/TForm_gjgl_gjjy_ghls.h"
#include "services/ToolOps.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "shell/ScreenRegistry.h"
#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "core/data/Db.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace TestSupport;

// Checks inside the scripted modal windows, which return a result and so
// cannot use QCOMPARE.
#define CHECK(c) \
    do { \
        if (!(c)) \
            qFatal("check failed: %s", #c); \
    } while (0)
#define CHECK_EQ(a, b) CHECK((a) == (b))

namespace {

const QString kAllRights = QStringLiteral("*qx857@,*qx858@,*qx859@,*qx860@,*qx861@,*qx862@,*qx863@,*qx864@,*qx865@,"
                                          "*qx866@,*qx867@,*qx868@");
const QDate kToday(2024, 3, 15);


qint64 addTool(const QString &bh, const QString &mc, const QString &zt, const QString &shop = QStringLiteral("MORVIX"))
{
    return Sql::insertReturningId("INSERT INTO GJGL001 (bh, mc, mc_jm, zt, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?) RETURNING id",
                                  {bh, mc, PinyinInitials(mc), zt, shop});
}

// zt|zjjyr|zjjyrq of a tool.
QString toolState(qint64 id)
{
    SqlQuery q;
    q.run("SELECT zt, zjjyr, zjjyrq FROM GJGL001 WHERE id = ?", {id});
    return q.next() ? q.text(0) + "|" + q.text(1) + "|" + q.text(2) : QStringLiteral("(gone)");
}

int count(const QString &sql, const QVariantList &values = {}) { return Sql::scalar(sql, values).toInt(); }

ToolOps::Lending lending(qint64 tool, const QString &mc, const QString &borrower = QStringLiteral("李四"))
{
    ToolOps::Lending l;
    l.glid = tool;
    l.bh = QStringLiteral("B-") + mc;
    l.mc = mc;
    l.rq = QDate(2024, 3, 10);
    l.jbr = QStringLiteral("王五");
    l.jyr = borrower;
    l.jyts = QStringLiteral("3");
    l.bz = QStringLiteral("急用");
    return l;
}

qint64 lendOrFail(qint64 tool, const QString &mc)
{
    qint64 id = 0;
    if (ToolOps::lend(lending(tool, mc), &id) != ToolOps::LendResult::Lent)
        qFatal("tool not lent");
    return id;
}

QStringList column(const ListGrid *grid, const QString &field)
{
    QStringList out;
    for (int r = 0; grid->isOpen() && r < grid->rowCount(); ++r)
        out << grid->listModel()->text(r, field);
    return out;
}

// Typing Chinese text as an input method delivers it.
void typeText(QLineEdit *edit, const QString &text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(edit, &e);
}

void activate(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w))
        qFatal("window not active");
}

// Renames a table so that statements on it fail, and back.
class BrokenTable {
public:
    explicit BrokenTable(const char *table) : m_table(QString::fromLatin1(table))
    {
        Sql::exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_off").arg(m_table));
    }
    ~BrokenTable() { Sql::exec(QStringLiteral("ALTER TABLE %1_off RENAME TO %1").arg(m_table)); }

private:
    QString m_table;
};

} // namespace

class TestTools : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kAllRights});
        addUser({"学徒", "x", "*qx857@,*qx863@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
        setParameter("jqmhsz", "J");
        useWubiCodes({{"扳", "RWRC"}, {"手", "RTGH"}});
        for (const char *name : {"王五", "李四"})
            Sql::exec("INSERT INTO WXGL009 (xm, lb, SOFT_ZFDMC) VALUES (?, '修理工', 'MORVIX')", {QString::fromUtf8(name)});
    }
    void cleanupTestCase()
    {
        m_db.reset();
        InvalidateWubiCache();
    }
    void init()
    {
        for (const char *table : {"GJGL001", "GJGL002", "GJGL003", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        Clock::setFixed(QDateTime(kToday, QTime(9, 30)));
        loginAs("店长", "boss");
    }
    void cleanup()
    {
        Clock::clearFixed();
        ReportPrinter::setOutputHandler({});
    }

    // ---- the state table ------------------------------------------------

    void lendByState_data()
    {
        QTest::addColumn<QVariant>("state");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("after");
        const int lent = int(ToolOps::LendResult::Lent);
        const int refused = int(ToolOps::LendResult::NotFree);
        QTest::newRow("free") << QVariant("空闲") << lent << "借出|李四|2024-03-10";
        QTest::newRow("empty") << QVariant("") << lent << "借出|李四|2024-03-10";
        QTest::newRow("never set") << QVariant() << lent << "借出|李四|2024-03-10";
        QTest::newRow("repair") << QVariant("维修") << refused << "维修||";
        QTest::newRow("lent") << QVariant("借出") << refused << "借出||";
        QTest::newRow("inspection") << QVariant("送检") << refused << "送检||";
        QTest::newRow("lost") << QVariant("丢失") << refused << "丢失||";
    }
    void lendByState()
    {
        QFETCH(QVariant, state);
        QFETCH(int, result);
        const qint64 tool = addTool("B1", "扳手", "x");
        Sql::exec("UPDATE GJGL001 SET zt = ? WHERE id = ?", {state.isValid() ? state : QVariant(QMetaType(QMetaType::QString)), tool});
        qint64 id = 0;
        QCOMPARE(int(ToolOps::lend(lending(tool, "扳手"), &id)), result);
        QTEST(toolState(tool), "after");
        QCOMPARE(count("SELECT COUNT(*) FROM GJGL002"), result == int(ToolOps::LendResult::Lent) ? 1 : 0);
        if (result != int(ToolOps::LendResult::Lent))
            return;
        SqlQuery q;
        q.run("SELECT glid, bh, mc, mc_jm, mc_wbjm, rq, jbr, jyr, jyts, zt, bz, ghbs, SOFT_ZFDMC, sys_Name FROM GJGL002 WHERE id = ?",
              {id});
        QVERIFY(q.next());
        QCOMPARE(q.integer("glid"), tool);
        QCOMPARE(q.text("mc_jm"), QString("BS"));
        QCOMPARE(q.text("mc_wbjm"), QString("RR"));
        QCOMPARE(q.text("rq"), QString("2024-03-10"));
        QCOMPARE(q.text("zt"), QString("借出"));
        QCOMPARE(q.text("ghbs"), QString("0"));
        QCOMPARE(q.text("SOFT_ZFDMC"), QString("MORVIX"));
        QCOMPARE(q.text("sys_Name"), QString("店长"));
    }

    void lendRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("borrower");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank name") << "  " << true << "李四" << "借用工具名称不能为空!";
        QTest::newRow("no tool chosen") << "扳手" << false << "李四" << "请在[名称]框中查询出要借出的工具!";
        QTest::newRow("blank borrower") << "扳手" << true << " " << "请输入[借用人]!";
    }
    void lendRefusals()
    {
        QFETCH(QString, name);
        QFETCH(bool, chosen);
        QFETCH(QString, borrower);
        const qint64 tool = addTool("B1", "扳手", "空闲");
        ToolOps::Lending l = lending(chosen ? tool : 0, name, borrower);
        QTEST(ToolOps::messageFor(ToolOps::lend(l)), "message");
        QCOMPARE(toolState(tool), QString("空闲||"));
        QCOMPARE(count("SELECT COUNT(*) FROM GJGL002"), 0);
    }

    // The register and lending operations refuse what their dialogs' boxes
    // refuse, with the boxes' texts, whoever calls them: a text longer than
    // its box (the remark boxes take any length), an amount beyond the money
    // limit. Nothing is written when refused.
    void operationsCheckWhatDialogsCheck_data()
    {
        QTest::addColumn<QString>("operation"); // register, edit, lend
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        const QString longText(201, QChar(0x6273));
        const QString fullText(200, QChar(0x6273));
        const QString limit = QStringLiteral("超出允许范围(最大99,999,999,999.9999)!");
        QTest::newRow("register, long code") << "register" << "bh" << longText << "[编号]不能超过200个字符!";
        QTest::newRow("register, long name") << "register" << "mc" << longText << "[名称]不能超过200个字符!";
        QTest::newRow("register, long warranty") << "register" << "bxq" << QString(201, '1') << "[保修期]不能超过200个字符!";
        QTest::newRow("register, long supplier") << "register" << "ghs" << longText << "[供货商]不能超过200个字符!";
        QTest::newRow("register, long keeper") << "register" << "bgy" << longText << "[保管员]不能超过200个字符!";
        QTest::newRow("register, long period") << "register" << "jczq" << QString(201, '7') << "[检测周期]不能超过200个字符!";
        QTest::newRow("register, quantity beyond") << "register" << "sl" << "100000000000" << "[数量]" + limit;
        QTest::newRow("register, value beyond") << "register" << "jz" << "-100000000000" << "[总价值]" + limit;
        QTest::newRow("register, full name") << "register" << "mc" << fullText << "";
        QTest::newRow("register, long remark") << "register" << "bz" << QString(500, QChar(0x6273)) << "";
        QTest::newRow("edit, long name") << "edit" << "mc" << longText << "[名称]不能超过200个字符!";
        QTest::newRow("edit, value beyond") << "edit" << "jz" << "100000000000" << "[总价值]" + limit;
        QTest::newRow("edit, fine") << "edit" << "ghs" << "五金店" << "";
        QTest::newRow("lend, long code") << "lend" << "bh" << longText << "[编号]不能超过200个字符!";
        QTest::newRow("lend, long name") << "lend" << "mc" << longText << "[名称]不能超过200个字符!";
        QTest::newRow("lend, long borrower") << "lend" << "jyr" << longText << "[借用人]不能超过200个字符!";
        QTest::newRow("lend, long days") << "lend" << "jyts" << QString(201, '3') << "[借用天数]不能超过200个字符!";
        QTest::newRow("lend, long handler") << "lend" << "jbr" << longText << "[经办人]不能超过200个字符!";
        QTest::newRow("lend, full borrower") << "lend" << "jyr" << fullText << "";
        QTest::newRow("lend, long remark") << "lend" << "bz" << QString(500, QChar(0x6273)) << "";
    }
    void operationsCheckWhatDialogsCheck()
    {
        QFETCH(QString, operation);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        const qint64 stored = addTool("B1", "扳手", "空闲");
        const auto snapshot = [] {
            return rowsText("SELECT id, bh, mc, zt, sl, jz, ghs, zjjyr, (SELECT COUNT(*) FROM GJGL002),"
                            " (SELECT COUNT(*) FROM GJGL003) FROM GJGL001 ORDER BY id");
        };
        const QString before = snapshot();
        const QString refused = refusalOf([&] {
            if (operation == QLatin1String("lend")) {
                ToolOps::Lending l = lending(stored, "扳手");
                QString *texts[] = {&l.bh, &l.mc, &l.jyr, &l.jyts, &l.jbr, &l.bz};
                const QStringList names{"bh", "mc", "jyr", "jyts", "jbr", "bz"};
                *texts[names.indexOf(field)] = value;
                QCOMPARE(int(ToolOps::lend(l)), int(ToolOps::LendResult::Lent));
            } else {
                ToolOps::Tool t;
                t.id = operation == QLatin1String("edit") ? stored : 0;
                t.bh = "G-02";
                t.mc = "锤子";
                t.sl = Decimal(1);
                QString *texts[] = {&t.bh, &t.mc, &t.bxq, &t.ghs, &t.bgy, &t.jczq, &t.bz};
                const QStringList names{"bh", "mc", "bxq", "ghs", "bgy", "jczq", "bz"};
                if (field == QLatin1String("sl"))
                    t.sl = Decimal::fromString(value);
                else if (field == QLatin1String("jz"))
                    t.jz = Decimal::fromString(value);
                else
                    *texts[names.indexOf(field)] = value;
                QCOMPARE(int(ToolOps::save(t)), int(ToolOps::SaveResult::Saved));
            }
        });
        QCOMPARE(refused, refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(snapshot(), before);
            return;
        }
        // Accepted: the value is stored whole.
        const QString table = operation == QLatin1String("lend") ? QStringLiteral("GJGL002") : QStringLiteral("GJGL001");
        // The one lending, the edited tool, or the new tool beside the stored one.
        const QString where = operation == QLatin1String("lend")   ? QStringLiteral("1 = 1")
                            : operation == QLatin1String("edit") ? QStringLiteral("id = %1").arg(stored)
                                                                   : QStringLiteral("id <> %1").arg(stored);
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(field, table, where)).toString(), value);
    }

    // Several workstations lend the same free tool at the same moment: one
    // lending is written, every other is refused.
    void concurrentLendOfOneTool()
    {
        const qint64 tool = addTool("B1", "扳手", "空闲");
        WubiInitials("扳手"); // the Wubi table is read once, here, not by the workstations
        constexpr int kThreads = 6;
        std::vector<int> results(kThreads, -1);
        const auto errors = RunOnWorkstations(m_db->locator(), kThreads, [&](int t, const QString &conn) {
            results[size_t(t)] = int(ToolOps::lend(lending(tool, "扳手", QStringLiteral("借用人%1").arg(t)), nullptr, conn));
        });
        for (const QString &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e));
        QCOMPARE(std::count(results.begin(), results.end(), int(ToolOps::LendResult::Lent)), 1);
        QCOMPARE(std::count(results.begin(), results.end(), int(ToolOps::LendResult::NotFree)), kThreads - 1);
        QCOMPARE(count("SELECT COUNT(*) FROM GJGL002"), 1);
        // The tool names the borrower of the one lending written.
        QCOMPARE(Sql::scalar("SELECT zjjyr FROM GJGL001 WHERE id = ?", {tool}).toString(),
                 Sql::scalar("SELECT jyr FROM GJGL002").toString());
    }

    // Return: the lending is marked returned, the tool free with the
    // lending's borrower and date, one row in the return log; asking again
    // (a double click, another workstation) writes nothing more.
    void returnFreesToolOnce()
    {
        const qint64 tool = addTool("B1", "扳手", "");
        const qint64 id = lendOrFail(tool, "扳手");
        Sql::exec("UPDATE GJGL001 SET zt = '维修' WHERE id = ?", {tool}); // set by hand meanwhile
        QVERIFY(ToolOps::returnLending(id));
        QCOMPARE(toolState(tool), QString("空闲|李四|2024-03-10"));
        SqlQuery q;
        q.run("SELECT ghbs, ghrq, ghjbr FROM GJGL002 WHERE id = ?", {id});
        QVERIFY(q.next());
        QCOMPARE(q.text(0) + "|" + q.text(1) + "|" + q.text(2), QString("1|2024-03-15|店长"));
        SqlQuery h;
        h.run("SELECT bh, mc, mc_jm, mc_wbjm, rq, jbr, jyr, jyts, bz, ghrq, SOFT_ZFDMC, sys_Name FROM GJGL003");
        QVERIFY(h.next());
        QStringList row;
        for (int i = 0; i < 12; ++i)
            row << h.text(i);
        QCOMPARE(row, QStringList({"B-扳手", "扳手", "BS", "RR", "2024-03-10", "王五", "李四", "3", "急用", "2024-03-15",
                                   "MORVIX", "店长"}));
        QVERIFY(!h.next());

        Clock::setFixed(QDateTime(kToday.addDays(1), QTime(8, 0)));
        QVERIFY(!ToolOps::returnLending(id));
        QCOMPARE(count("SELECT COUNT(*) FROM GJGL003"), 1);
        QCOMPARE(Sql::scalar("SELECT ghrq FROM GJGL002 WHERE id = ?", {id}).toString(), QString("2024-03-15"));
    }

    // Deleting an outstanding lending frees the tool, clears its last
    // borrower and date, logs the deletion and logs no return.
    void deleteLendingFreesTool_data()
    {
        QTest::addColumn<QString>("handSet");
        QTest::newRow("still lent") << "";
        QTest::newRow("set to repair meanwhile") << "维修";
    }
    void deleteLendingFreesTool()
    {
        QFETCH(QString, handSet);
        const qint64 tool = addTool("B1", "扳手", "空闲");
        const qint64 id = lendOrFail(tool, "扳手");
        if (!handSet.isEmpty())
            Sql::exec("UPDATE GJGL001 SET zt = ? WHERE id = ?", {handSet, tool});
        MessageSpy msgs;
        TForm_gjgl_gjjy w;
        w.show();
        QCOMPARE(column(w.grid(), "mc"), QStringList({"扳手"}));
        clickButton(&w, "BtnDel");
        QCOMPARE(msgs.texts(), QStringList({"您确定要删除此条记录吗？"}));
        QCOMPARE(toolState(tool), QString("空闲||"));
        QCOMPARE(count("SELECT COUNT(*) FROM GJGL002 WHERE id = ?", {id}), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM GJGL003"), 0);
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005").toString(), QString("删除工具借用中工具名称为[扳手]的工具"));
        QCOMPARE(w.grid()->rowCount(), 0);
    }

    // No on the question changes nothing.
    void deleteAnsweredNo()
    {
        const qint64 tool = addTool("B1", "扳手", "空闲");
        lendOrFail(tool, "扳手");
        MessageSpy msgs;
        msgs.answers << false;
        TForm_gjgl_gjjy w;
        w.show();
        clickButton(&w, "BtnDel");
        QCOMPARE(toolState(tool), QString("借出|李四|2024-03-10"));
        QCOMPARE(count("SELECT COUNT(*) FROM GJGL002"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM SJWH005"), 0);
    }

    // A deletion and its log entry are one: when the log cannot be written
    // the row stays, and the reverse.
    void deleteAndLogTogether()
    {
        const qint64 tool = addTool("B1", "扳手", "空闲");
        const qint64 lent = lendOrFail(tool, "扳手");
        {
            BrokenTable log("SJWH005");
            QVERIFY_THROWS_EXCEPTION(DbError, ToolOps::removeLending(lent));
            QVERIFY_THROWS_EXCEPTION(DbError, ToolOps::removeTool(tool));
        }
        QCOMPARE(toolState(tool), QString("借出|李四|2024-03-10"));
        QCOMPARE(count("SELECT COUNT(*) FROM GJGL002"), 1);
        QVERIFY(ToolOps::removeTool(tool));
        QCOMPARE(toolState(tool), QString("(gone)"));
        QCOMPARE(count("SELECT COUNT(*) FROM GJGL002"), 1); // its lendings stay
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005").toString(), QString("删除工具登记中工具名称为[扳手]的工具"));
        QVERIFY(!ToolOps::removeTool(tool));
        QCOMPARE(count("SELECT COUNT(*) FROM SJWH005"), 1);
    }

    // ---- the lending screen ---------------------------------------------

    // The dialog finds tools by the start of the name or its initials, refuses
    // a tool not free, and saves only a tool chosen from the results.
    void lendThroughTheDialog()
    {
        const qint64 broken = addTool("B2", "扳手大", "维修");
        const qint64 free = addTool("B1", "扳手", "");
        addTool("B3", "大扳手", "空闲");
        MessageSpy msgs;
        ModalSpy modal;
        TForm_gjgl_gjjy list;
        list.show();
        QStringList found;
        bool refusedStayed = false;
        QString chosenName;
        modal.script << [&](QWidget *w) {
            activate(w);
            auto *dlg = static_cast<TForm_gjgl_gjjy_add *>(w);
            CHECK_EQ(child<QDateEdit>(w, "rq")->date(), kToday);
            CHECK_EQ(child<QComboBox>(w, "jyr")->count(), 2);
            auto *name = child<QLineEdit>(w, "mc");
            name->setFocus();
            // An exact name typed but no tool chosen: refused.
            typeText(name, "扳手");
            child<QComboBox>(w, "jyr")->setEditText("李四");
            clickButton(w, "Btn_cx");
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, "bs");
            found = column(dlg->results(), "mc");
            CHECK(dlg->results()->isVisible());
            // Down moves into the results; the tool under repair is refused.
            QTest::keyClick(name, Qt::Key_Down);
            dlg->results()->setCurrentRow(found.indexOf("扳手大"));
            QTest::keyClick(dlg->results(), Qt::Key_Return);
            refusedStayed = dlg->results()->isVisible() && dlg->chosenTool() == 0;
            dlg->results()->setCurrentRow(found.indexOf("扳手"));
            QTest::keyClick(dlg->results(), Qt::Key_Return);
            chosenName = name->text();
            CHECK(!dlg->results()->isVisible());
            // Typing on after the choice keeps the chosen tool.
            typeText(name, "子");
            child<QLineEdit>(w, "jyts")->setText("2");
            child<QComboBox>(w, "jbr")->setEditText("王五");
            clickButton(w, "Btn_cx");
            return 0;
        };
        clickButton(&list, "BtnNew");
        QCOMPARE(found, QStringList({"扳手", "扳手大"}));
        QVERIFY(refusedStayed);
        QCOMPARE(chosenName, QString("扳手"));
        QCOMPARE(msgs.texts(), QStringList({"请在[名称]框中查询出要借出的工具!", "该工具不在空闲状态!"}));
        QCOMPARE(toolState(free), QString("借出|李四|2024-03-15"));
        QCOMPARE(toolState(broken), QString("维修||"));
        SqlQuery q;
        q.run("SELECT glid, bh, mc, jyr, jbr, jyts, rq FROM GJGL002");
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), free);
        QCOMPARE(q.text(1) + "|" + q.text(2) + "|" + q.text(3) + "|" + q.text(4) + "|" + q.text(5) + "|" + q.text(6),
                 QString("B1|扳手子|李四|王五|2|2024-03-15"));
        QCOMPARE(column(list.grid(), "mc"), QStringList({"扳手子"}));
    }

    // Esc in the lending dialog first hides the results, then closes.
    void escapeInTheLendingDialog()
    {
        addTool("B1", "扳手", "");
        TForm_gjgl_gjjy_add dlg;
        activate(&dlg);
        dlg.prepare();
        auto *name = child<QLineEdit>(&dlg, "mc");
        name->setFocus();
        typeText(name, "扳");
        QVERIFY(dlg.results()->isVisible());
        QTest::keyClick(name, Qt::Key_Escape);
        QVERIFY(!dlg.results()->isVisible());
        QVERIFY(dlg.isVisible());
        QTest::keyClick(name, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
    }

    // 归还 returns the current lending once: a second click acts on no row
    // rather than returning the next lending unasked. The returned lending
    // then shows below the next lending of the same tool.
    void returnThroughTheScreen()
    {
        const qint64 a = addTool("B1", "扳手", "");
        const qint64 b = addTool("B2", "锤子", "");
        lendOrFail(a, "扳手");
        lendOrFail(b, "锤子");
        TForm_gjgl_gjjy w;
        w.show();
        QCOMPARE(column(w.grid(), "mc"), QStringList({"锤子", "扳手"}));
        QVERIFY(!w.history()->isOpen() || w.history()->rowCount() == 0);
        clickButton(&w, "BtnEdit");
        clickButton(&w, "BtnEdit");
        QCOMPARE(column(w.grid(), "mc"), QStringList({"扳手"}));
        QCOMPARE(toolState(b), QString("空闲|李四|2024-03-10"));
        QCOMPARE(toolState(a), QString("借出|李四|2024-03-10"));
        QCOMPARE(count("SELECT COUNT(*) FROM GJGL003"), 1);

        // The same tool lent again: the earlier return shows below it.
        lendOrFail(b, "锤子");
        clickButton(&w, "Btn_cx");
        w.grid()->setCurrentRow(column(w.grid(), "mc").indexOf("锤子"));
        QCOMPARE(column(w.history(), "ghrq"), QStringList({"2024-03-15"}));
        w.grid()->setCurrentRow(column(w.grid(), "mc").indexOf("扳手"));
        QCOMPARE(w.history()->rowCount(), 0);
    }

    void rights_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("all rights") << "店长" << true;
        QTest::newRow("list only") << "学徒" << false;
    }
    // The buttons follow the rights, and a double click returns only for
    // those who may press 归还.
    void rights()
    {
        QFETCH(QString, user);
        QFETCH(bool, allowed);
        loginAs(user, user == "店长" ? "boss" : "x");
        const qint64 tool = addTool("B1", "扳手", "");
        lendOrFail(tool, "扳手");
        TForm_gjgl_gjjy w;
        w.show();
        for (const char *b : {"BtnNew", "BtnEdit", "BtnDel", "BtnXls", "BtnPr"})
            QCOMPARE(child<QPushButton>(&w, b)->isEnabled(), allowed);
        QVERIFY(child<QPushButton>(&w, "RzToolButton1")->isEnabled());
        emit w.grid()->rowActivated(0);
        QCOMPARE(toolState(tool), allowed ? QString("空闲|李四|2024-03-10") : QString("借出|李四|2024-03-10"));
        TForm_gjgl_gjdj r;
        r.show();
        for (const char *b : {"BtnNew", "BtnEdit", "BtnDel", "BtnXls", "BtnPr"})
            QCOMPARE(child<QPushButton>(&r, b)->isEnabled(), allowed);
    }

    // ---- the register ---------------------------------------------------

    // A new tool: the name is required, dates only when ticked, initials
    // written; the dialog stays open, cleared, for the next tool.
    void registerNewTools()
    {
        MessageSpy msgs;
        ModalSpy modal;
        TForm_gjgl_gjdj list;
        list.show();
        bool clearedAndOpen = false;
        modal.script << [&](QWidget *w) {
            w->show();
            CHECK_EQ(child<QComboBox>(w, "bgy")->count(), 2);
            CHECK_EQ(child<QComboBox>(w, "zt")->count(), 7);
            CHECK(!child<DateCheckEdit>(w, "gzrq")->isChecked());
            setInput(w, "mc", "   ");
            clickButton(w, "Btn_cx"); // refused
            setInput(w, "bh", "G-01");
            setInput(w, "mc", "扳手");
            child<CurrencyEdit>(w, "sl")->setText("2");
            child<CurrencyEdit>(w, "jz")->setText("1234.56");
            child<DateCheckEdit>(w, "gzrq")->setDate(QDate(2023, 1, 2));
            child<DateCheckEdit>(w, "gzrq")->setChecked(true);
            setInput(w, "bxq", "12");
            child<QComboBox>(w, "bgy")->setEditText("王五");
            clickButton(w, "Btn_cx");
            clearedAndOpen = w->isVisible() && child<QLineEdit>(w, "mc")->text().isEmpty()
                          && !child<DateCheckEdit>(w, "gzrq")->isChecked() && child<QComboBox>(w, "zt")->currentText().isEmpty();
            setInput(w, "mc", "锤子");
            clickButton(w, "Btn_cx");
            return 0;
        };
        clickButton(&list, "BtnNew");
        QVERIFY(clearedAndOpen);
        QCOMPARE(msgs.texts(), QStringList({"[名称]不能为空!"}));
        QCOMPARE(column(list.grid(), "mc"), QStringList({"锤子", "扳手"}));
        QCOMPARE(list.grid()->footerText("bh"), QString("2"));
        QCOMPARE(list.grid()->footerText("jz"), QString("1234.56"));
        SqlQuery q;
        q.run("SELECT bh, mc_jm, mc_wbjm, zt, sl, jz, gzrq, gzrq_bs, zjjc, zjjc_bs, bxq, bgy, zjjyr, SOFT_ZFDMC, sys_Name "
              "FROM GJGL001 WHERE mc = '扳手'");
        QVERIFY(q.next());
        QCOMPARE(q.text("bh"), QString("G-01"));
        QCOMPARE(q.text("mc_jm"), QString("BS"));
        QCOMPARE(q.text("mc_wbjm"), QString("RR"));
        QCOMPARE(q.text("zt"), QString());
        QCOMPARE(q.dec("sl").toString(2), QString("2.00"));
        QCOMPARE(q.dec("jz").toString(2), QString("1234.56"));
        QCOMPARE(q.text("gzrq") + "|" + q.text("gzrq_bs"), QString("2023-01-02|1"));
        QCOMPARE(q.text("zjjc") + "|" + q.text("zjjc_bs"), QString("|0"));
        QCOMPARE(q.text("bxq"), QString("12"));
        QCOMPARE(q.text("bgy"), QString("王五"));
        QCOMPARE(q.text("SOFT_ZFDMC"), QString("MORVIX"));
        QCOMPARE(q.text("sys_Name"), QString("店长"));
    }

    // Editing keeps what the user did not change (quantity and value to the
    // last stored decimal, dates, last borrower) and closes the dialog.
    void editKeepsStoredValues()
    {
        const qint64 tool = addTool("G-01", "扳手", "空闲");
        Sql::exec("UPDATE GJGL001 SET sl = 1.5, jz = 99.1234, gzrq = '2023-01-02', gzrq_bs = '1', zjjyr = '李四', "
                  "zjjyrq = '2024-01-01', sys_Name = '别人' WHERE id = ?",
                  {tool});
        ModalSpy modal;
        TForm_gjgl_gjdj list;
        list.show();
        bool closed = false;
        modal.script << [&](QWidget *w) {
            w->show();
            CHECK_EQ(child<QComboBox>(w, "zt")->currentText(), QString("空闲"));
            CHECK(child<DateCheckEdit>(w, "gzrq")->isChecked());
            CHECK(!child<DateCheckEdit>(w, "zjjc")->isChecked());
            child<QComboBox>(w, "zt")->setCurrentText("维修");
            clickButton(w, "Btn_cx");
            closed = !w->isVisible();
            return 0;
        };
        emit list.grid()->rowActivated(0);
        QVERIFY(closed);
        SqlQuery q;
        q.run("SELECT zt, sl, jz, gzrq, gzrq_bs, zjjyr, zjjyrq, sys_Name FROM GJGL001 WHERE id = ?", {tool});
        QVERIFY(q.next());
        QCOMPARE(q.text("zt"), QString("维修"));
        QCOMPARE(q.dec("sl").toString(), QString("1.5"));
        QCOMPARE(q.dec("jz").toString(), QString("99.1234"));
        QCOMPARE(q.text("gzrq") + "|" + q.text("gzrq_bs"), QString("2023-01-02|1"));
        QCOMPARE(q.text("zjjyr") + "|" + q.text("zjjyrq") + "|" + q.text("sys_Name"), QString("李四|2024-01-01|别人"));
        QCOMPARE(column(list.grid(), "zt"), QStringList({"维修"}));
    }

    void search_data()
    {
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("all") << true << "" << "" << QStringList{"大扳手", "扳手"};
        QTest::newRow("exact name") << true << "扳手" << "" << QStringList{"扳手"};
        QTest::newRow("exact initials") << true << "bs" << "" << QStringList{"扳手"};
        QTest::newRow("exact wubi") << true << "rr" << "" << QStringList{"扳手"};
        QTest::newRow("exact part") << true << "扳" << "" << QStringList{};
        QTest::newRow("fuzzy part") << false << "扳" << "" << QStringList{"大扳手", "扳手"};
        QTest::newRow("fuzzy initials") << false << "BS" << "" << QStringList{"大扳手", "扳手"};
        QTest::newRow("exact code") << true << "" << "G-01" << QStringList{"扳手"};
        QTest::newRow("fuzzy code") << false << "" << "G-0" << QStringList{"大扳手", "扳手"};
    }
    void search()
    {
        QFETCH(bool, exact);
        QFETCH(QString, name);
        QFETCH(QString, code);
        Sql::exec("INSERT INTO GJGL001 (bh, mc, mc_jm, mc_wbjm, SOFT_ZFDMC) VALUES ('G-01', '扳手', 'BS', 'RR', 'MORVIX')");
        Sql::exec("INSERT INTO GJGL001 (bh, mc, mc_jm, mc_wbjm, SOFT_ZFDMC) VALUES ('G-02', '大扳手', 'DBS', 'DRR', 'MORVIX')");
        TForm_gjgl_gjdj w;
        w.show();
        QVERIFY(child<QRadioButton>(&w, "R_jq")->isChecked());
        child<QRadioButton>(&w, exact ? "R_jq" : "R_mh")->setChecked(true);
        setInput(&w, "mc", name);
        setInput(&w, "bh", code);
        clickButton(&w, "Btn_cx");
        QTEST(column(w.grid(), "mc"), "found");
        clickButton(&w, "Btn_qc");
        QCOMPARE(child<QLineEdit>(&w, "mc")->text(), QString());
    }

    // ---- return history and printing ---------------------------------

    void returnHistory()
    {
        const qint64 tool = addTool("B1", "扳手", "");
        const qint64 other = addTool("B2", "锤子", "");
        QVERIFY(ToolOps::returnLending(lendOrFail(tool, "扳手")));
        Clock::setFixed(QDateTime(kToday.addDays(2), QTime(9, 0)));
        QVERIFY(ToolOps::returnLending(lendOrFail(tool, "扳手")));
        QVERIFY(ToolOps::returnLending(lendOrFail(other, "锤子")));
        lendOrFail(tool, "扳手");

        MessageSpy msgs;
        ModalSpy modal;
        TForm_gjgl_gjjy list;
        list.show();
        QStringList firstQuery, oneDay;
        int afterDelete = -1;
        modal.script << [&](QWidget *w) {
            auto *h = static_cast<TForm_gjgl_gjjy_ghls *>(w);
            firstQuery = column(h->grid(), "ghrq");
            auto *from = child<DateCheckEdit>(w, "rq1");
            CHECK_EQ(from->date(), kToday.addDays(2).addMonths(-1));
            from->setDate(kToday);
            from->setChecked(true);
            clickButton(w, "Btn_cx");
            oneDay = column(h->grid(), "ghrq");
            h->RzBitBtn1Click();
            afterDelete = h->grid()->rowCount();
            return 0;
        };
        clickButton(&list, "RzToolButton1");
        QCOMPARE(firstQuery, QStringList({"2024-03-17", "2024-03-15"}));
        QCOMPARE(oneDay, QStringList({"2024-03-15"}));
        QCOMPARE(afterDelete, 0);
        QCOMPARE(count("SELECT COUNT(*) FROM GJGL003"), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM SJWH005"), 0);
    }

    void printLists_data()
    {
        QTest::addColumn<bool>("lending");
        QTest::newRow("register") << false;
        QTest::newRow("lending") << true;
    }
    // The printout shows the rows of the list as filtered, with the company block.
    void printLists()
    {
        QFETCH(bool, lending);
        CompanyInfo().dwmc = "好修车行";
        CompanyInfo().zjxx = "谢谢惠顾";
        lendOrFail(addTool("B1", "扳手", ""), "扳手");
        lendOrFail(addTool("B2", "锤子", ""), "锤子");
        QStringList printed;
        QString tmpl;
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            tmpl = r.title;
            for (const auto &page : r.pages)
                for (const auto &item : page.items)
                    printed << item.text;
            return true;
        });
        std::unique_ptr<ToolListScreen> w;
        if (lending)
            w = std::make_unique<TForm_gjgl_gjjy>();
        else
            w = std::make_unique<TForm_gjgl_gjdj>();
        w->show();
        setInput(w.get(), "mc", "锤子");
        clickButton(w.get(), "Btn_cx");
        clickButton(w.get(), "BtnPr");
        QVERIFY(printed.contains("锤子"));
        QVERIFY(!printed.contains("扳手"));
        QVERIFY(printed.contains(lending ? "好修车行工具借用清单" : "好修车行工具登记清单"));
        QVERIFY(printed.join("\n").contains("***谢谢惠顾***"));
    }

    void openedFromTheMenu()
    {
        for (const char *key : {"TForm_gjgl_gjdj", "TForm_gjgl_gjjy"})
            QVERIFY(ScreenRegistry::instance().has(QString::fromLatin1(key)));
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestTools)
#include "tst_tools.moc"

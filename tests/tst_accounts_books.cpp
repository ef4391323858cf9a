// Expenses and other income: one screen pair over ZYGL005 for both kinds:
// the search, saving new and changed entries, deletion with its log entry,
// the printed list and the rights of each kind.
#include "TestSupport.h"

#include "accounts/MoneyBookOps.h"
#include "accounts/TForm_zwgl_fykz.h"
#include "accounts/TForm_zwgl_qtsr.h"
#include "core/common/LoginContext.h"
#include "report/ReportPrinter.h"
#include "shell/ScreenRegistry.h"
#include "toolkit/Export.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace TestSupport;

namespace {

// init() pins the clock to this day, so entry dates counted back from it stay inside or outside
// the search's default week whenever the tests run.
const QDate kToday(2024, 7, 10);

// A simulated mouse click rather than a direct slot call, so a button disabled for lack of a right
// does not react.
void click(QWidget *w, const QString &name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }

// Goes through MoneyBookOps::save instead of a plain INSERT, so the row gets its kind and pinyin
// initials as a real entry does. The amount must be readable as a number, since the parse result
// is dereferenced unchecked. Returns the id, which a later change can use.
qint64 addEntry(const MoneyBook &book, const QString &name, const QString &amount, const QDate &day,
                const QString &method = QStringLiteral("现金"))
{
    MoneyEntry e;
    e.fymc = name;
    e.je = *Decimal::parse(amount);
    e.zffs = method;
    e.rq = day;
    return MoneyBookOps::save(book, e);
}

// Names in the order the list holds its rows, so comparing them checks the sorting as well as the
// selection.
QStringList names(const ListGrid *g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->listModel()->text(r, "fymc");
    return out;
}

// Any kind but SR gives the expenses screen. The income screen comes back as its base class, which
// lets one test body drive both through the same control names.
std::unique_ptr<TForm_zwgl_fykz> screenOf(const QString &kind)
{
    if (kind == QLatin1String("SR"))
        return std::make_unique<TForm_zwgl_qtsr>();
    return std::make_unique<TForm_zwgl_fykz>();
}

} // namespace

// Tests with a kind column run once per kind on the same steps. Users and parameters are set up
// once for the whole run, while entries and log rows are cleared before each test.
class TestAccountsBooks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx245@,*qx246@,*qx247@,*qx248@,*qx249@,*qx250@,*qx251@,*qx252@,*qx253@,*qx254@,*qx255@,*qx256@"});
        addUser({"会计", "x", "*qx245@,*qx246@,*qx251@,*qx256@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    // Several tests read ZYGL005 or SJWH005 without a WHERE clause and rely on both tables
    // starting empty. The login is repeated because rights() leaves another user logged in.
    void init()
    {
        for (const char *t : {"ZYGL005", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
        loginAs("店长", "boss");
    }
    // Qt Test calls this after a failed check too. The print handler refers to a local variable of
    // print(), so it must not outlive that test.
    void cleanup()
    {
        Clock::clearFixed();
        ReportPrinter::setOutputHandler({});
    }

    // Row source for the other _data slots. There is no kinds() slot, so Qt Test does not run it
    // by itself.
    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("expenses") << "ZC";
        QTest::newRow("other income") << "SR";
    }

    // The search by name (text or pinyin initials), method and dates; the
    // other kind never shows.
    void search_data() { kinds_data(); }
    void search()
    {
        QFETCH(QString, kind);
        auto w = screenOf(kind);
        const MoneyBook book = w->book();
        const MoneyBook other = kind == "ZC" ? MoneyBook::otherIncome() : MoneyBook::expenses();
        addEntry(book, "房租", "3000", kToday.addDays(-3));
        addEntry(book, "水电费", "420.5", kToday.addDays(-10), "转帐");
        // Dated today and containing 房租, this entry would match the date search and the name
        // search below if the kind were not part of the condition.
        addEntry(other, "房租收入", "100", kToday);
        w->FormShow();
        QCOMPARE(w->grid()->objectName(), book.grid);
        // Showing the screen does not query; the list stays closed until 查询 is clicked.
        QVERIFY(!w->grid()->isOpen());
        click(w.get(), "Btn_cx"); // the last seven days, ticked
        QCOMPARE(names(w->grid()), QStringList{"房租"});
        click(w.get(), "RzBitBtn1"); // 清除: dates unticked
        QVERIFY(!child<DateCheckEdit>(w.get(), "rq1")->isChecked());
        click(w.get(), "Btn_cx");
        // The entry saved last comes first although its date is the earlier one (06-30 against
        // 07-07), so the order does not follow the entry date.
        QCOMPARE(names(w->grid()), QStringList({"水电费", "房租"}));
        QCOMPARE(w->grid()->footerText("je"), QString("￥3,420.50"));
        QCOMPARE(w->grid()->footerText("rq"), QString("记录数(2)"));
        // Lower-case sd has to find the initials SDF of 水电费, which are stored in capitals.
        child<QLineEdit>(w.get(), "fymc")->setText("sd");
        click(w.get(), "Btn_cx");
        QCOMPARE(names(w->grid()), QStringList{"水电费"});
        child<QLineEdit>(w.get(), "fymc")->setText("租");
        // 租 fits only 房租, paid in 现金, and 转 fits only 水电费, paid by 转帐. The empty result shows that
        // both conditions must hold together.
        child<QComboBox>(w.get(), "zffs")->setEditText("转");
        click(w.get(), "Btn_cx");
        QCOMPARE(names(w->grid()), QStringList());
    }

    // A new entry saved while the list is empty opens the list with every
    // entry of the kind, the new one first; the dialog stays open, cleared.
    void newEntryOpensTheList_data() { kinds_data(); }
    void newEntryOpensTheList()
    {
        QFETCH(QString, kind);
        auto w = screenOf(kind);
        // Forty days back is outside the default week, so this entry appears after the save only
        // if the list opens without the date limit.
        addEntry(w->book(), "旧", "1", kToday.addDays(-40));
        w->FormShow();
        MessageSpy msgs;
        ModalSpy modal;
        bool stayedOpen = false;
        QString caption, cleared;
        modal.script << [&](QWidget *d) {
            // A dialog never shown would report isVisible() as false whatever the save did, and
            // stayedOpen would mean nothing.
            d->show();
            caption = d->windowTitle() + "|" + d->objectName();
            // In the dialog RzBitBtn1 saves, while on the screen the same name clears the search.
            // This first click with an empty name must produce the refusal expected as the first
            // message below.
            click(d, "RzBitBtn1");
            child<QLineEdit>(d, "fymc")->setText("办公用品");
            child<CurrencyEdit>(d, "je")->setText("88.8");
            child<QComboBox>(d, "jbr")->setEditText("小王");
            click(d, "RzBitBtn1");
            stayedOpen = d->isVisible();
            cleared = child<QLineEdit>(d, "fymc")->text() + "|" + child<QDateEdit>(d, "rq")->date().toString("yyyy-MM-dd");
            return 0;
        };
        // The script has to be queued before this click, because the click opens the dialog that
        // the script operates.
        click(w.get(), "BtnNew");
        const MoneyBook &book = w->book();
        QCOMPARE(caption, book.dialogCaption() + "|" + book.dialogClass);
        QCOMPARE(msgs.texts(), QStringList({book.emptyNameMessage(), "数据保存成功!"}));
        QVERIFY(stayedOpen);
        QCOMPARE(cleared, QString("|2024-07-10"));
        QCOMPARE(names(w->grid()), QStringList({"办公用品", "旧"}));
        SqlQuery q;
        q.run("SELECT bs, fymc_jm, je, jbr, rq, SOFT_ZFDMC FROM ZYGL005 WHERE fymc = '办公用品'");
        QVERIFY(q.next());
        // Kind, initials and shop were not typed in the dialog; the save has to supply them.
        QCOMPARE(QStringList({q.text(0), q.text(1), q.dec(2).toString(2), q.text(3), q.text(4), q.text(5)}),
                 QStringList({kind, "BGYP", "88.80", "小王", "2024-07-10", "MORVIX"}));
    }

    // Changing keeps the date and recomputes the initials; deleting logs.
    void changeAndDelete_data() { kinds_data(); }
    void changeAndDelete()
    {
        QFETCH(QString, kind);
        auto w = screenOf(kind);
        addEntry(w->book(), "房租", "3000", QDate(2024, 7, 1));
        w->FormShow();
        // The entry is nine days old, so the default week would hide it and leave BtnEdit without
        // a row. Clearing the search unticks the dates.
        click(w.get(), "RzBitBtn1");
        click(w.get(), "Btn_cx");
        MessageSpy msgs;
        ModalSpy modal;
        modal.script << [&](QWidget *d) {
            // Only the name is changed; the amount and the date checked below must survive from
            // the stored entry.
            child<QLineEdit>(d, "fymc")->setText("水费");
            click(d, "RzBitBtn1");
            return 0;
        };
        click(w.get(), "BtnEdit");
        QCOMPARE(Sql::scalar("SELECT fymc_jm FROM ZYGL005").toString(), QString("SF"));
        QCOMPARE(Sql::scalar("SELECT rq FROM ZYGL005").toString(), QString("2024-07-01"));
        QCOMPARE(Sql::scalar("SELECT je FROM ZYGL005").toDouble(), 3000.0);
        QCOMPARE(names(w->grid()), QStringList{"水费"});
        click(w.get(), "BtnDelete");
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM ZYGL005").toInt(), 0);
        // logText holds a placeholder for the entry's name, and the log must carry the changed
        // name, not 房租.
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005").toString(), w->book().logText.arg("水费"));
    }

    // 打印 prints fyzk.grf with the list's rows and the kind's title.
    void print_data() { kinds_data(); }
    void print()
    {
        QFETCH(QString, kind);
        auto w = screenOf(kind);
        addEntry(w->book(), "房租", "3000", kToday);
        addEntry(w->book(), "杂费", "0.1", kToday);
        w->FormShow();
        click(w.get(), "Btn_cx");
        RenderedReport printed;
        // The handler receives the rendered report in place of a printer and keeps a copy, so that
        // the checks can run after the click returns.
        ReportPrinter::setOutputHandler([&](const RenderedReport &d, ReportPrinter::Mode) {
            printed = d;
            return true;
        });
        click(w.get(), "BtnPrint");
        QCOMPARE(printed.fileName, QString("fyzk.grf"));
        // value(0) yields an empty default when nothing was printed, so the test fails on a
        // comparison instead of an index out of range.
        QVERIFY(printed.pages.value(0).textsOf("lbTitle").value(0).endsWith(w->book().printTitle));
        QCOMPARE(printed.pages.value(0).textsOf("f_fymc"), QStringList({"杂费", "房租"}));
        QCOMPARE(printed.pages.value(0).textsOf("lbSum"), QStringList{"合计：￥3,000.10，共2笔"});
    }

    void exportsTheList_data() { kinds_data(); }
    void exportsTheList()
    {
        QFETCH(QString, kind);
        auto w = screenOf(kind);
        addEntry(w->book(), "房租", "3000", kToday);
        w->FormShow();
        click(w.get(), "Btn_cx");
        MessageSpy msgs;
        FileSpy files;
        const QString path = dataFolder() + "/book.csv";
        files.answers << path;
        // Picks the filter text by the number of the format, which works only while the filter
        // list and ExportFormat keep the same order.
        files.filterAnswers << ExportFileFilter().split(";;").at(int(ExportFormat::Csv));
        click(w.get(), "BtnXls");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains(w->book().nameLabel));
        QVERIFY(text.contains("房租"));
        // Windows does not delete a file that is still open, so it is closed before the removal.
        f.close();
        QFile::remove(path);
    }

    // The menu's screens of the accounts are registered under their class
    // names; the other-income screen is the book screen over its own kind.
    void registeredScreens()
    {
        for (const char *key : {"TForm_zwgl_gzhs_zfgz", "TForm_zwgl_gzhs_gzzfcx", "TForm_zwgl_gdzc_zclb", "TForm_zwgl_gdzc_zcjscx",
                                "TForm_zwgl_fykz", "TForm_zwgl_qtsr", "TForm_tjbb_zjlsz"})
            QVERIFY2(ScreenRegistry::instance().has(QString::fromLatin1(key)), key);
        std::unique_ptr<QWidget> w(ScreenRegistry::instance().create("TForm_zwgl_qtsr", {}));
        QCOMPARE(w->objectName(), QString("TForm_zwgl_qtsr"));
        QCOMPARE(w->windowTitle(), QString("其它收入"));
        QVERIFY(w->findChild<ListGrid *>("GridEh_qtsr"));
    }

    // The user may add but not export expenses, and export but not add income. A screen that asked
    // for the other kind's rights would therefore fail here. The login comes before the screens
    // are built so that they see this user's rights.
    void rights()
    {
        loginAs("会计", "x");
        TForm_zwgl_fykz expenses;
        expenses.FormShow();
        QVERIFY(child<QPushButton>(&expenses, "BtnNew")->isEnabled());
        for (const char *b : {"BtnEdit", "BtnDelete", "BtnPrint", "BtnXls"})
            QVERIFY2(!child<QPushButton>(&expenses, b)->isEnabled(), b);
        TForm_zwgl_qtsr income;
        income.FormShow();
        QVERIFY(child<QPushButton>(&income, "BtnXls")->isEnabled());
        for (const char *b : {"BtnNew", "BtnEdit", "BtnDelete", "BtnPrint"})
            QVERIFY2(!child<QPushButton>(&income, b)->isEnabled(), b);
    }

    // The save refuses what the entry dialog refuses, with the dialog's
    // texts, whoever calls it: neither a new entry nor a change is written.
    void saveRefusesWhatTheDialogRefuses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("note");
        // An empty refusal means the save must succeed.
        QTest::addColumn<QString>("refusal");
        const QString limit = QStringLiteral("超出允许范围(最大99,999,999,999.9999)!");
        // One character over the limit, against exactly 200 in the next text. The character takes
        // three bytes in UTF-8, so the accepted row also shows that characters are counted, not
        // bytes.
        const QString longText(201, QChar(0x5239));
        const QString full(200, QChar(0x5239));
        QTest::newRow("expense, no name") << "ZC" << "" << "10" << "现金" << "" << "[费用名称]不能为空!";
        QTest::newRow("income, blank name") << "SR" << "  " << "10" << "现金" << "" << "[收入名称]不能为空!";
        QTest::newRow("expense, long name") << "ZC" << longText << "10" << "现金" << "" << "[费用名称]不能超过200个字符!";
        QTest::newRow("income, long method") << "SR" << "房租" << "10" << longText << "" << "[支付方式]不能超过200个字符!";
        QTest::newRow("expense, long note") << "ZC" << "房租" << "10" << "现金" << longText << "[备注]不能超过200个字符!";
        // 100,000,000,000 is just 0.0001 above the largest amount allowed; the row with full boxes
        // saves that largest amount itself.
        QTest::newRow("expense, beyond") << "ZC" << "房租" << "100000000000" << "现金" << "" << "[支付金额]" + limit;
        QTest::newRow("income, beyond below") << "SR" << "房租" << "-100000000000" << "现金" << "" << "[收入金额]" + limit;
        QTest::newRow("expense, full boxes") << "ZC" << full << "99999999999.9999" << full << full << "";
        QTest::newRow("income, negative") << "SR" << "退款" << "-5" << "现金" << "" << "";
    }
    void saveRefusesWhatTheDialogRefuses()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(QString, method);
        QFETCH(QString, note);
        QFETCH(QString, refusal);
        const MoneyBook book = kind == QLatin1String("SR") ? MoneyBook::otherIncome() : MoneyBook::expenses();
        const qint64 kept = addEntry(book, QStringLiteral("水费"), QStringLiteral("12.5"), kToday);
        // Condenses the table into one string: an added row changes the count, and an altered
        // name, method or amount changes the other parts.
        const auto table = [] {
            return Sql::scalar(QStringLiteral("SELECT CAST(COUNT(*) AS TEXT) || '/' || MAX(fymc) || '/' || MAX(zffs) || '/' "
                                              "|| CAST(SUM(je) AS TEXT) FROM ZYGL005"))
                .toString();
        };
        const QString before = table();
        // Id 0 saves a new entry and kept changes the existing one, so each data row tests both
        // paths.
        for (const qint64 id : {qint64(0), kept}) {
            MoneyEntry e;
            e.id = id;
            e.fymc = name;
            e.je = Decimal::fromString(amount);
            e.zffs = method;
            e.jbr = QStringLiteral("出纳");
            e.rq = kToday;
            e.bz = note;
            // Stays empty when save does not throw, so a single comparison covers both refused and
            // accepted rows.
            QString refused;
            try {
                MoneyBookOps::save(book, e);
            } catch (const DbError &err) {
                refused = err.text();
            }
            QCOMPARE(refused, refusal);
            // After a refusal the table must be as before. After a success the amount is read
            // back: a new entry is found by the highest id, a changed one by its own.
            if (!refusal.isEmpty())
                QCOMPARE(table(), before);
            else
                QCOMPARE(MoneyBookOps::load(book, id == 0 ? Sql::scalar("SELECT MAX(id) FROM ZYGL005").toLongLong() : id).je,
                         e.je);
        }
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestAccountsBooks)
#include "tst_accounts_books.moc"

// Fixed assets: the register and its dialog, the disposal that moves an
// asset out of the register in one transaction, the disposal list, rights
// and printing, driven offscreen and checked in the database.
#include "TestSupport.h"
#include "FailureInjection.h"

#include "accounts/FixedAssetOps.h"
#include "accounts/TForm_zwgl_gdzc_zcjscx.h"
#include "accounts/TForm_zwgl_gdzc_zclb.h"
#include "core/common/LoginContext.h"
#include "report/ReportPrinter.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace TestSupport;

namespace {

// The day the clock is fixed to in init(), and so the date the dialogs are expected to offer.
const QDate kToday(2024, 6, 3);
// Everything the manager account may do here. The trainee account gets only qx235 and qx242 from
// this list, which is what rights() builds on.
const QString kRights = QStringLiteral("*qx234@,*qx235@,*qx236@,*qx237@,*qx238@,*qx239@,*qx240@,*qx241@,*qx242@,*qx243@,*qx244@");

// Goes through child, so a misspelt button name ends the program instead of passing unnoticed.
void click(QWidget *w, const QString &name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
void setText(QWidget *w, const QString &name, const QString &text) { child<QLineEdit>(w, name)->setText(text); }

// Derives the number from the name, so 电脑 becomes ZC-电脑, the number sold() repeats. The id is left
// as AssetRow sets it, which makes save add a row; the returned id is what dispose needs. The
// amount must be a valid number, as the parse result is dereferenced.
qint64 addAsset(const QString &name, const QString &amount = QStringLiteral("1000"))
{
    AssetRow a;
    a.rzrq = QDate(2023, 1, 10);
    a.zcbh = QStringLiteral("ZC-") + name;
    a.zcmc = name;
    a.ggxh = QStringLiteral("型号");
    a.gjje = *Decimal::parse(amount);
    a.dqzk = QStringLiteral("在用");
    return FixedAssetOps::save(a);
}

int count(const char *table) { return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }

// A disposal matching addAsset("电脑") in number, name and model. Tests that dispose of that asset
// directly start from this and change single fields if needed.
AssetDisposal sold()
{
    AssetDisposal d;
    d.zcbh = QStringLiteral("ZC-电脑");
    d.zcmc = QStringLiteral("电脑");
    d.ggxh = QStringLiteral("型号");
    d.jsrq = kToday;
    d.jsfs = QStringLiteral("卖出");
    d.sdje = *Decimal::parse("350.5");
    return d;
}

} // namespace

// The test functions share one database, opened once, and init() empties the tables they write.
// Each test can therefore count rows from zero and does not depend on the order in which the tests
// run.
class TestAccountsAssets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The steps build on each other: settings, database, users, login. The parameter comes
        // last because it is written for the shop of the login.
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kRights});
        addUser({"学徒", "x", "*qx235@,*qx242@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    // Qt runs this before each test function and before each data row. The login is repeated
    // because rights() leaves the trainee logged in, and the clock is fixed first so that the
    // login already happens on the test's day.
    void init()
    {
        for (const char *t : {"ZYGL003", "ZYGL004", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
        loginAs("店长", "boss");
    }
    // Runs after a failed test as well. The print handler refers to a local variable of
    // printsTheGrid, so it must not stay installed for later tests.
    void cleanup()
    {
        Clock::clearFixed();
        ReportPrinter::setOutputHandler({});
    }

    // The disposal writes the disposal row and removes the asset.
    void disposalMovesTheAsset()
    {
        const qint64 id = addAsset(QStringLiteral("电脑"));
        // A second asset shows that the disposal removes only the row of the given id.
        addAsset(QStringLiteral("桌子"));
        FixedAssetOps::dispose(id, sold());
        QCOMPARE(count("ZYGL003"), 1);
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT zcmc FROM ZYGL003")).toString(), QString("桌子"));
        SqlQuery q;
        q.run(QStringLiteral("SELECT zcbh, zcmc, jsrq, jsfs, sdje, SOFT_ZFDMC FROM ZYGL004"));
        QVERIFY(q.next());
        // The amount went in as 350.5 and is formatted to two places for the comparison, giving
        // 350.50. sold() names no shop; MORVIX is the shop of the logged-in user.
        QCOMPARE(QStringList({q.text(0), q.text(1), q.text(2), q.text(3), q.dec(4).toString(2), q.text(5)}),
                 QStringList({"ZC-电脑", "电脑", "2024-06-03", "卖出", "350.50", "MORVIX"}));
        // A second disposal of the same asset finds it gone and writes nothing.
        QVERIFY_THROWS_EXCEPTION(DbError, FixedAssetOps::dispose(id, sold()));
        // Still the one row of the first disposal, so the refused second call left none behind.
        QCOMPARE(count("ZYGL004"), 1);
    }

    // When the register row cannot be deleted, the disposal row written
    // just before is taken back: the asset is neither lost nor doubled.
    void failedDisposalLosesNothing()
    {
        const qint64 id = addAsset(QStringLiteral("电脑"));
        // Makes the deletion of this one asset fail, by a condition on the old row. It stays in
        // scope to the end of the function, so the attempt through the dialog meets the same
        // failure. It has to be gone before the next init() empties ZYGL003, which still holds
        // that asset.
        FailureInjection failure(QStringLiteral("ZYGL003"), QStringLiteral("DELETE"), QStringLiteral("OLD.zcmc = '电脑'"));
        QVERIFY_THROWS_EXCEPTION(DbError, FixedAssetOps::dispose(id, sold()));
        QCOMPARE(count("ZYGL003"), 1);
        QCOMPARE(count("ZYGL004"), 0);

        // Through the dialog: the error is shown and the list keeps the asset.
        MessageSpy msgs;
        ModalSpy modal;
        TForm_zwgl_gdzc_zclb list;
        list.FormShow();
        // Scripts are queued before the click that opens the dialog, because the modal handler
        // runs inside that click.
        modal.script << [&](QWidget *d) {
            click(d, "RzBitBtn1");
            return 0;
        };
        click(&list, "Btn_Js");
        // Only a part of the text is compared: the marker that identifies the injected failure
        // within the database's message.
        QVERIFY(msgs.lastText().contains(QStringLiteral("注入的故障")));
        QCOMPARE(count("ZYGL003"), 1);
        QCOMPARE(count("ZYGL004"), 0);
        QCOMPARE(list.grid()->rowCount(), 1);
    }

    // The disposal dialog from the list: filled from the asset, saved, the
    // list loses the asset and the disposal list shows it.
    void disposeFromTheList()
    {
        addAsset(QStringLiteral("桌子"));
        // Added last so that it heads the list and is the asset the disposal button acts on.
        addAsset(QStringLiteral("电脑"));
        ModalSpy modal;
        TForm_zwgl_gdzc_zclb list;
        list.FormShow();
        QCOMPARE(list.grid()->text("zcmc"), QString("电脑")); // newest first
        QString shown;
        // The inputs are copied out and compared after the click. QCOMPARE leaves its function
        // with a plain return, which a handler returning int cannot contain.
        modal.script << [&](QWidget *d) {
            shown = child<QLineEdit>(d, "zcbh")->text() + "|" + child<QLineEdit>(d, "zcmc")->text() + "|" +
                    child<QDateEdit>(d, "jsrq")->date().toString("yyyy-MM-dd");
            child<QComboBox>(d, "jsfs")->setEditText("卖出");
            child<CurrencyEdit>(d, "sdje")->setText("120");
            click(d, "RzBitBtn1");
            return 0;
        };
        click(&list, "Btn_Js");
        QCOMPARE(shown, QString("ZC-电脑|电脑|2024-06-03"));
        QCOMPARE(list.grid()->rowCount(), 1);
        QCOMPARE(list.grid()->text("zcmc"), QString("桌子"));

        // Its answer queue stays empty, so the question asked by BtnDelete below is answered Yes.
        MessageSpy msgs;
        TForm_zwgl_gdzc_zcjscx disposals;
        disposals.FormShow();
        QCOMPARE(disposals.grid()->rowCount(), 1);
        QCOMPARE(disposals.grid()->text("jsfs"), QString("卖出"));
        // The single disposal of 120 makes up the whole total, shown with currency sign and two
        // decimals.
        QCOMPARE(disposals.grid()->footerText("sdje"), QString("￥120.00"));
        // Deleting the disposal logs it and does not bring the asset back.
        click(&disposals, "BtnDelete");
        QCOMPARE(count("ZYGL004"), 0);
        // The remaining asset is 桌子; a count of 2 would mean that the deleted disposal had put 电脑
        // back.
        QCOMPARE(count("ZYGL003"), 1);
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT ms FROM SJWH005")).toString(), QString("删除资产减少中资产名称为[电脑]记录"));
    }

    // A new asset: the name is required; after saving the dialog stays open
    // with empty inputs and today's date; changing keeps the entry date.
    void newAndChangedAsset()
    {
        MessageSpy msgs;
        ModalSpy modal;
        TForm_zwgl_gdzc_zclb list;
        list.FormShow();
        bool stayedOpen = false;
        QString afterSave;
        modal.script << [&](QWidget *d) {
            // Shown by hand, since isVisible() further down can tell an open dialog from a closed
            // one only if the window was visible before.
            d->show();
            child<QDateEdit>(d, "rzrq")->setDate(QDate(2024, 1, 2));
            setText(d, "zcbh", "A-1");
            // The name is still empty, so this click yields the first of the two expected
            // messages. The number and date entered above stay in place for the second attempt.
            click(d, "RzBitBtn1");
            setText(d, "zcmc", "叉车");
            child<CurrencyEdit>(d, "gjje")->setText("25000");
            child<QComboBox>(d, "dqzk")->setEditText("在用");
            click(d, "RzBitBtn1");
            stayedOpen = d->isVisible();
            // Read after the save: an empty name, and the fixed day instead of the 2024-01-02
            // entered for the saved asset.
            afterSave = child<QLineEdit>(d, "zcmc")->text() + "|" + child<QDateEdit>(d, "rzrq")->date().toString("yyyy-MM-dd");
            return 0;
        };
        click(&list, "BtnNew");
        QCOMPARE(msgs.texts(), QStringList({"[资产名称]不能为空!", "数据保存成功!"}));
        QVERIFY(stayedOpen);
        QCOMPARE(afterSave, QString("|2024-06-03"));
        QCOMPARE(list.grid()->rowCount(), 1);
        QCOMPARE(list.grid()->footerText("gjje"), QString("￥25,000.00"));

        // Only the storage place is changed, so the other columns compared below must come back as
        // first saved, the entry date 2024-01-02 among them.
        modal.script << [&](QWidget *d) {
            setText(d, "cfwz", "仓库");
            click(d, "RzBitBtn1");
            return 0;
        };
        click(&list, "BtnEdit");
        SqlQuery q;
        q.run(QStringLiteral("SELECT rzrq, zcbh, zcmc, cfwz, dqzk FROM ZYGL003"));
        QVERIFY(q.next());
        QCOMPARE(QStringList({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)}),
                 QStringList({"2024-01-02", "A-1", "叉车", "仓库", "在用"}));
        // One row means that the change rewrote the asset instead of adding another.
        QCOMPARE(count("ZYGL003"), 1);
    }

    void deleteLogsTheName()
    {
        addAsset(QStringLiteral("电脑"));
        MessageSpy msgs;
        TForm_zwgl_gdzc_zclb list;
        list.FormShow();
        // A single No is queued. The first click uses it up and the asset stays; the second finds
        // the queue empty, gets Yes and deletes.
        msgs.answers << false;
        click(&list, "BtnDelete");
        QCOMPARE(count("ZYGL003"), 1);
        click(&list, "BtnDelete");
        QCOMPARE(count("ZYGL003"), 0);
        QCOMPARE(list.grid()->rowCount(), 0);
        QCOMPARE(Sql::scalar(QStringLiteral("SELECT ms FROM SJWH005")).toString(), QString("删除资产列表中资产名称为[电脑]记录"));
    }

    void printsTheGrid()
    {
        addAsset(QStringLiteral("电脑"), QStringLiteral("1234.5"));
        TForm_zwgl_gdzc_zclb list;
        list.FormShow();
        RenderedReport printed;
        // Takes the place of the real output and keeps a copy of the rendered report, so that its
        // pages can be examined after the click.
        ReportPrinter::setOutputHandler([&](const RenderedReport &d, ReportPrinter::Mode) {
            printed = d;
            return true;
        });
        click(&list, "BtnPrint");
        // value(0) gives an empty page if nothing was rendered, so the comparison fails instead of
        // reading past the end.
        QCOMPARE(printed.pages.value(0).textsOf("lbTitle"), QStringList{"资产列表"});
        QVERIFY(printed.pages.value(0).hasText("电脑"));
        // The amount 1234.5 must appear as the grid shows it, with thousands separator and two
        // decimals.
        QVERIFY(printed.pages.value(0).hasText("￥1,234.50"));
    }

    void rights()
    {
        // Logs in before the windows are created, so that they are opened under the trainee's
        // rights.
        loginAs("学徒", "x");
        TForm_zwgl_gdzc_zclb list;
        list.FormShow();
        // The button name doubles as the failure message, which tells which of them was enabled.
        for (const char *b : {"BtnNew", "BtnEdit", "BtnDelete", "Btn_Js", "BtnPrint", "BtnXls"})
            QVERIFY2(!child<QPushButton>(&list, b)->isEnabled(), b);
        TForm_zwgl_gdzc_zcjscx disposals;
        disposals.FormShow();
        for (const char *b : {"BtnDelete", "BtnXls"})
            QVERIFY2(!child<QPushButton>(&disposals, b)->isEnabled(), b);
        // A double click changes nothing without the right to change.
        addAsset(QStringLiteral("电脑"));
        // The asset was added after the list had loaded; without a reload there would be no row 0
        // to activate.
        list.grid()->reload();
        ModalSpy modal;
        // Emitting the signal stands in for the double click. An empty record in the spy proves
        // that no dialog was opened.
        emit list.grid()->rowActivated(0);
        QVERIFY(modal.shown.isEmpty());
    }

    // Saving and disposing refuse what their dialogs refuse, with the
    // dialogs' texts, whoever calls them: nothing is written or removed.
    void operationsRefuseWhatTheDialogsRefuse_data()
    {
        // The field names are keys of this test, not always columns. Asset and disposal share
        // zcbh, zcmc and ggxh, so the disposal's are written jsbh, jsmc and jsxh; the prefix js,
        // or the name sdje, selects the disposal. An empty refusal means that the value must be
        // accepted.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        const QString limit = QStringLiteral("超出允许范围(最大99,999,999,999.9999)!");
        // One character over the limit, and below it exactly at the limit. The character takes
        // three bytes in UTF-8, so the accepted text of 200 characters is 600 bytes long: the
        // limit counts characters.
        const QString longText(201, QChar(0x5239));
        const QString full(200, QChar(0x5239));
        QTest::newRow("asset, no name") << "zcmc" << "" << "[资产名称]不能为空!";
        QTest::newRow("asset, blank name") << "zcmc" << " " << "[资产名称]不能为空!";
        QTest::newRow("asset, long name") << "zcmc" << longText << "[资产名称]不能超过200个字符!";
        QTest::newRow("asset, long number") << "zcbh" << longText << "[资产编号]不能超过200个字符!";
        QTest::newRow("asset, long model") << "ggxh" << longText << "[规格型号]不能超过200个字符!";
        QTest::newRow("asset, long department") << "ssbm" << longText << "[所属部门]不能超过200个字符!";
        QTest::newRow("asset, long state") << "dqzk" << longText << "[当前状况]不能超过200个字符!";
        QTest::newRow("asset, long place") << "cfwz" << longText << "[存放位置]不能超过200个字符!";
        QTest::newRow("asset, amount beyond") << "gjje" << "100000000000" << "[购进金额]" + limit;
        QTest::newRow("asset, full name") << "zcmc" << full << "";
        QTest::newRow("asset, amount at the limit") << "gjje" << "99999999999.9999" << "";
        QTest::newRow("disposal, long number") << "jsbh" << longText << "[资产编号]不能超过200个字符!";
        QTest::newRow("disposal, long name") << "jsmc" << longText << "[资产名称]不能超过200个字符!";
        QTest::newRow("disposal, long model") << "jsxh" << longText << "[规格型号]不能超过200个字符!";
        QTest::newRow("disposal, long way") << "jsfs" << longText << "[减少方式]不能超过200个字符!";
        // The negative amount shows that the bound applies below zero too.
        QTest::newRow("disposal, amount beyond") << "sdje" << "-100000000000" << "[所得金额]" + limit;
        QTest::newRow("disposal, fine") << "sdje" << "99999999999.9999" << "";
    }
    void operationsRefuseWhatTheDialogsRefuse()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        const qint64 kept = addAsset(QStringLiteral("电脑"));
        // A short fingerprint of both tables: asset count, greatest name, sum of amounts and
        // disposal count. An added, renamed or repriced asset changes it, as does a new disposal.
        // The casts are there because the parts are joined as text.
        const auto tables = [] {
            return Sql::scalar(QStringLiteral("SELECT CAST(COUNT(*) AS TEXT) || '/' || MAX(zcmc) || '/' || CAST(SUM(gjje) AS TEXT) "
                                              "FROM ZYGL003"))
                       .toString()
                 + QLatin1Char('/') + QString::number(count("ZYGL004"));
        };
        const QString before = tables();
        const bool disposal = field == QLatin1String("sdje") || field.startsWith(QLatin1String("js"));
        // A new asset and a change of the kept one, or the disposal of it.
        const QList<qint64> ids = disposal ? QList<qint64>{kept} : QList<qint64>{0, kept};
        for (const qint64 id : ids) {
            QString refused;
            try {
                if (disposal) {
                    AssetDisposal d = sold();
                    // Points at the text field under test; a null pointer means that the value is
                    // meant for the amount.
                    QString *text = field == QLatin1String("jsbh")   ? &d.zcbh
                                  : field == QLatin1String("jsmc")   ? &d.zcmc
                                  : field == QLatin1String("jsxh")   ? &d.ggxh
                                  : field == QLatin1String("jsfs")   ? &d.jsfs
                                                                     : nullptr;
                    if (text)
                        *text = value;
                    else
                        d.sdje = Decimal::fromString(value);
                    FixedAssetOps::dispose(id, d);
                } else {
                    // Starts from the valid stored asset, so that the one replaced field is the
                    // only possible cause of a refusal. The id set next decides between adding and
                    // changing.
                    AssetRow a = FixedAssetOps::load(kept);
                    a.id = id;
                    QString *text = field == QLatin1String("zcmc")   ? &a.zcmc
                                  : field == QLatin1String("zcbh")   ? &a.zcbh
                                  : field == QLatin1String("ggxh")   ? &a.ggxh
                                  : field == QLatin1String("ssbm")   ? &a.ssbm
                                  : field == QLatin1String("dqzk")   ? &a.dqzk
                                  : field == QLatin1String("cfwz")   ? &a.cfwz
                                                                     : nullptr;
                    if (text)
                        *text = value;
                    else
                        a.gjje = Decimal::fromString(value);
                    FixedAssetOps::save(a);
                }
            } catch (const DbError &e) {
                refused = e.text();
            }
            QCOMPARE(refused, refusal);
            // Accepted values do change the tables, so the fingerprint is compared only after a
            // refusal.
            if (!refusal.isEmpty())
                QCOMPARE(tables(), before);
        }
        // An accepted disposal must keep its amount to the last of the four decimals. For accepted
        // assets the kept row plus the one added with id 0 make 2.
        if (refusal.isEmpty() && disposal)
            QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sdje FROM ZYGL004")), Decimal::fromString(value));
        else if (refusal.isEmpty())
            QCOMPARE(count("ZYGL003"), 2);
    }

private:
    // Held by pointer because the database can be opened only after initEnvironment() has run; a
    // plain member would be constructed too early.
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestAccountsAssets)
#include "tst_accounts_assets.moc"

// Urgent parts: the urgent-part dialogs of the sales order, quotation and
// transfer (one class driven by the kind) writing the line, the register
// row and the head together (a document of urgent lines alone survives a
// recall); the edit dialog; urgent lines never touching stock on posting,
// void and line delete; the register's filters, delete, print and
// export; the stock-in (the rest fetched and not sold, claimed once, also
// by two workstations at the same moment).
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "sales/SalesCompanions.h"
#include "sales/SalesDocumentOps.h"
#include "sales/TForm_xsgl_bjd.h"
#include "sales/TForm_xsgl_dbd.h"
#include "sales/TForm_xsgl_jjcl.h"
#include "sales/TForm_xsgl_xsd.h"
#include "sales/TForm_xsgl_xsd_jj.h"
#include "shell/ScreenRegistry.h"
#include "stock/StockPosting.h"
#include "stock/UrgentRegisterOps.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/ListGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace TestSupport;

namespace {

// The shop every fixture helper stamps into SOFT_ZFDMC. The screens opened here must find rows
// stored under it, while the rows stamped 'OTHER' are there to be left out.
const QString kShop = QStringLiteral("MORVIX");

// For literals that are known to parse; the result is unwrapped without a check.
Decimal dec(const QString &t) { return Decimal::parse(t).value(); }
// Binds the values to the question marks in order. A missing or null result also turns into 0, so
// it suits COUNT(*) queries, which return a row even when nothing matches.
int count(const QString &sql, const QVariantList &values = {}) { return Sql::scalar(sql, values).toInt(); }
// Returns "none" when no head row exists, so that a deleted head can't be confused with one whose
// state is empty.
QString headState(const QString &number)
{
    const QVariant v = Sql::scalar("SELECT rk_bs FROM XSGL001 WHERE ywdh = ?", {number});
    return v.isValid() ? v.toString() : QStringLiteral("none");
}
Decimal stockQty(qint64 id) { return Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {id})); }

// Creates only the head, with its state in rk_bs and no lines or totals, so that later amounts and
// counts come from the operation under test.
void addHead(const QString &number, const QString &state)
{
    Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs, khmc) VALUES (?, ?, ?, '王五')", {number, kShop, state});
}

// What a screen would hand over as its head fields. The customer matches the one addHead stores,
// and the tax rate 17 has to come back as zzsl on the line.
SalesHead head()
{
    SalesHead h;
    h.ywrq = QStringLiteral("2024-03-15");
    h.khmc = QStringLiteral("王五");
    h.fkfs = QStringLiteral("现金");
    h.fplx = QStringLiteral("增值税票");
    h.taxRate = Decimal(17);
    return h;
}

// Builds a line whose fetched quantity (sl_nh) and sold quantity (sl) can differ. Cost stays at 12
// and price defaults to 20, so fetched "2" and sold "3" give a cost amount of 2 x 12 = 24 and a
// sales amount of 3 x 20 = 60.
SalesUrgentLine urgent(const QString &name, const QString &fetched, const QString &sold, const QString &price = "20")
{
    SalesUrgentLine l;
    l.pjbm = QStringLiteral("JJ-1");
    l.pjmc = name;
    l.cx = QStringLiteral("捷达");
    l.cd = QStringLiteral("德国");
    l.dw = QStringLiteral("个");
    l.sl_nh = dec(fetched);
    l.sl = dec(sold);
    l.jhdj = dec("12");
    l.xsdj = dec(price);
    l.nhrq = QStringLiteral("2024-03-15");
    l.nhr = QStringLiteral("小李");
    l.fkfs = QStringLiteral("现金");
    l.gysmc = QStringLiteral("汽配城");
    l.bz = QStringLiteral("加急");
    return l;
}

// A register row as a sales or repair document leaves it.
qint64 addRegisterRow(const QString &number, const QString &name, const QString &fetched, const QString &sold,
                      const QString &date = QStringLiteral("2024-03-15"))
{
    // Filled by position, so the order must follow the fields of UrgentRegisterEntry; a swap
    // between two text fields would still compile.
    UrgentRegisterEntry e{number, date, QStringLiteral("小李"), QStringLiteral("现金"), QString(), QStringLiteral("汽配城"),
                          QStringLiteral("JJ-1"), name, QStringLiteral("捷达"), QStringLiteral("德国"), QStringLiteral("个"),
                          dec(fetched), dec("12"), dec(sold), dec("20")};
    // The stamp "007" / "录入员" differs from the logged-in 店长 on purpose: stockIn() finds it on the
    // stock row, which shows that it was copied from the register row and not taken from the
    // login. Returns the id of the new row.
    return UrgentRegisterOps::add(e, kShop, QStringLiteral("007"), QStringLiteral("录入员"));
}


} // namespace

// All tests share one database made in initTestCase(). Each starts from tables emptied by init(),
// which is why many checks count whole tables without a WHERE clause.
class TestUrgentParts : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test. The database must exist before users,
    // parameters and base data can be stored in it, and the login needs its user.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss",
                 "*qx105@,*qx106@,*qx108@,*qx109@,*qx117@,*qx118@,*qx120@,*qx121@,*qx129@,*qx130@,*qx132@,*qx133@,"
                 "*qx163@,*qx164@,*qx165@,*qx166@,*qx167@"});
        addUser({"学徒", "x", "*qx163@,*qx167@"});
        loginAs("店长", "boss");
        // stockIn() and registerScreen() expect log rows in SJWH005 with this at "1".
        // stockInConcurrent() sets it to "0" for its run and has to put it back.
        setParameter("rzsz_kg", "1");
        // The factor from cost to proposed price: addDialog() types a cost of 10 and expects 10 x
        // 1.5 = 15.
        setParameter("bl_xsdj", "1.5");
        Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('仓库', '主库', '', '1', '0', ?)", {kShop});
        Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES ('发票类型', '普通发票', '0', '1', '0', ?)", {kShop});
        SalesCompanions::installBuilt();
    }
    void cleanupTestCase()
    {
        // The handler set in registerScreen() refers to a local list of that test. If a check
        // there fails, the test returns before it removes the handler, so it is removed here as
        // well.
        ReportPrinter::setOutputHandler({});
        m_db.reset();
    }
    // Runs before each test and again before each data row, so rows of one data set can't reach
    // the next. Base data in JCDA002 and the parameters are not reset here.
    void init()
    {
        for (const char *t : {"KCGL001", "XSGL001", "XSGL002", "XSGL003", "SJWH005", "TempTable"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // registerRights() leaves the restricted user logged in; the tests after it need the full
        // rights again.
        loginAs("店长", "boss");
    }

    // ---- operations ----------------------------------------------------

    // The line, its register row and the head are written together; a head
    // in "0" with only an urgent line is a document with lines ("1").
    void addWritesLineRegisterAndHead()
    {
        // The head starts in "0", the state of a document without lines, so the change to "1" can
        // only come from adding the urgent line.
        addHead("BJ-1", "0");
        // The last argument is the head state the caller last saw; the return value is the state
        // after the write, which the caller must keep for its next call.
        const QString state = SalesDocumentOps::addUrgentLine(SalesDocumentRef::current("BJ-1"), head(),
                                                              urgent("水泵", "2", "3"), "0");
        QCOMPARE(state, QString("1"));
        QCOMPARE(headState("BJ-1"), QString("1"));
        // The total goes by the sold quantity: 3 x 20 = 60. By the fetched quantity it would be
        // 40.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM XSGL001 WHERE ywdh = 'BJ-1'")), dec("60"));
        SqlQuery q;
        q.run("SELECT glkc_id, ck_dd, ck, hw, sl, sl_yk, sl_kt, jhdj, xsdj, zzsl, pjbz, gysmc_jj, gysmc_jj_jm, rk_bs, dw"
              " FROM XSGL002 WHERE ywdh = 'BJ-1'");
        QVERIFY(q.next());
        // Id "0" marks a line without a stock row behind it. urgentLineNeverTouchesStock() checks
        // that posting doesn't take it as a real id.
        QCOMPARE(q.text(0), QString("0"));
        QCOMPARE(q.text(1), QString("2"));
        QCOMPARE(q.text(2), QString("急件库"));
        QCOMPARE(q.text(3), QString("*JJ*"));
        // sl, sl_yk and sl_kt all start at the sold quantity 3, not at the fetched 2.
        for (int c : {4, 5, 6})
            QCOMPARE(q.dec(c), dec("3"));
        QCOMPARE(q.dec(7), dec("12"));
        QCOMPARE(q.dec(8), dec("20"));
        // Comes from head().taxRate; the urgent line itself carries no tax rate.
        QCOMPARE(q.dec(9), dec("17"));
        QCOMPARE(q.text(10), QString("加急"));
        QCOMPARE(q.text(11), QString("汽配城"));
        // The initials are worked out on writing, as the line handed in holds only the full name
        // 汽配城. Searches by initials depend on this column.
        QCOMPARE(q.text(12), QString("QPC"));
        QCOMPARE(q.text(13), QString("0"));
        QCOMPARE(q.text(14), QString("个"));
        q.run("SELECT ywdh, nhrq, nhr, fkfs, bz, gysmc_jm, pjmc_jm, cx_jm, sl_nh, sl, jhje, xsje, rk_bs, SOFT_ZFDMC FROM XSGL003");
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("BJ-1"));
        QCOMPARE(q.text(1), QString("2024-03-15"));
        QCOMPARE(q.text(2), QString("小李"));
        QCOMPARE(q.text(3), QString("现金"));
        QCOMPARE(q.text(4), QString("加急"));
        QCOMPARE(q.text(5), QString("QPC"));
        QCOMPARE(q.text(6), QString("SB"));
        QCOMPARE(q.text(7), QString("JD"));
        QCOMPARE(q.dec(8), dec("2"));
        QCOMPARE(q.dec(9), dec("3"));
        // Cost amount by the fetched quantity: 2 x 12.
        QCOMPARE(q.dec(10), dec("24"));
        // Sales amount by the sold quantity: 3 x 20. The two amounts therefore use different
        // quantities of the same row.
        QCOMPARE(q.dec(11), dec("60"));
        // "0" means not stocked in yet; UrgentRegisterOps::stockIn changes it to "1".
        QCOMPARE(q.text(12), QString("0"));
        QCOMPARE(q.text(13), kShop);
        // Exactly one register row per added line.
        QVERIFY(!q.next());
        // closing the screen with only urgent lines keeps the document
        SalesDocumentOps::closeDocument(SalesDocumentRef::current("BJ-1"), head(), "10:00:00", "1");
        QCOMPARE(headState("BJ-1"), QString("1"));
    }

    // A done document given an urgent line goes back to "1"; one awaiting
    // approval stays "3"; a head approved meanwhile refuses and keeps nothing.
    void addFollowsLineChangeRule_data()
    {
        // state is what the database holds, seen is what the screen last knew, and after is the
        // state expected once the call has returned or thrown. A row where the first two differ
        // plays a change made by somebody else.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("after");
        QTest::newRow("done") << "2" << "2" << "1";
        QTest::newRow("approved") << "4" << "4" << "1";
        QTest::newRow("awaiting approval") << "3" << "3" << "3";
        // The screen still believes "3" while the head is already "4", so the call must throw and
        // the head must stay "4".
        QTest::newRow("approved meanwhile") << "4" << "3" << "4";
    }
    void addFollowsLineChangeRule()
    {
        QFETCH(QString, state);
        QFETCH(QString, seen);
        QFETCH(QString, after);
        addHead("XS-1", state);
        // Both branches check which case they are in: success is accepted only if the seen state
        // was current, an exception only if it was outdated. A call that wrongly succeeds or
        // wrongly throws fails either way.
        try {
            SalesDocumentOps::addUrgentLine(SalesDocumentRef::current("XS-1"), head(), urgent("水泵", "1", "1"), seen);
            QVERIFY(state == seen);
        } catch (const DbError &e) {
            QVERIFY(state != seen);
            QCOMPARE(e.text(), SalesDocumentOps::approvedText());
        }
        QCOMPARE(headState("XS-1"), after);
        // On refusal both tables must be empty, so neither half of the write may remain without
        // the other.
        QCOMPARE(count("SELECT COUNT(*) FROM XSGL002"), state == seen ? 1 : 0);
        QCOMPARE(count("SELECT COUNT(*) FROM XSGL003"), state == seen ? 1 : 0);
    }

    // Editing changes the line (sl_yk, sl_kt follow sl), not its initials
    // nor the register row; a quotation line keeps what was converted.
    void editChangesLineOnly()
    {
        addHead("BJ-2", "0");
        const auto doc = SalesDocumentRef::current("BJ-2");
        // Adding moves the head from "0" to "1", which is why the edits below pass "1" as the
        // state seen.
        SalesDocumentOps::addUrgentLine(doc, head(), urgent("水泵", "4", "4"), "0");
        const qint64 line = Sql::scalar("SELECT id FROM XSGL002").toLongLong();
        // Name, quantity and price all differ from the added line, so an unchanged register row
        // can be told from an edited one.
        SalesUrgentLine e = urgent("水泵总成", "0", "5", "30");
        QCOMPARE(SalesDocumentOps::editUrgentLine(doc, head(), line, e, "1"), QString("1"));
        SqlQuery q;
        q.run("SELECT pjmc, pjmc_jm, sl, sl_yk, sl_kt, xsdj FROM XSGL002 WHERE id = ?", {line});
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("水泵总成"));
        // The initials stay those of 水泵 although the new name 水泵总成 is longer; the edit writes the
        // name only.
        QCOMPARE(q.text(1), QString("SB"));
        for (int c : {2, 3, 4})
            QCOMPARE(q.dec(c), dec("5"));
        QCOMPARE(q.dec(5), dec("30"));
        // The head total is worked out again from the edited line: 5 x 30 = 150, after 4 x 20 =
        // 80.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM XSGL001 WHERE ywdh = 'BJ-2'")), dec("150"));
        // The register still tells what was fetched and sold when the line was added: 4 at 20
        // under the old name.
        q.run("SELECT pjmc, sl, xsdj FROM XSGL003");
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("水泵"));
        QCOMPARE(q.dec(1), dec("4"));
        QCOMPARE(q.dec(2), dec("20"));
        // two already converted into a sales order: one is refused, two pass
        Sql::exec("UPDATE XSGL002 SET sl_yr = 2 WHERE id = ?", {line});
        // One is below the two already converted (sl_yr = 2), so the edit must throw and leave the
        // stored 5.
        e.sl = dec("1");
        QVERIFY_THROWS_EXCEPTION(DbError, SalesDocumentOps::editUrgentLine(doc, head(), line, e, "1"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM XSGL002 WHERE id = ?", {line})), dec("5"));
        // Exactly the converted quantity is the lowest value allowed.
        e.sl = dec("2");
        SalesDocumentOps::editUrgentLine(doc, head(), line, e, "1");
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM XSGL002 WHERE id = ?", {line})), dec("2"));
    }

    // An urgent line never changes a stock row when its document is posted
    // (it is marked posted), nor on line delete or void after posting, and
    // its register row stays. A stock row with id 0 would be the one an
    // urgent line's glkc_id "0" names.
    void urgentLineNeverTouchesStock_data()
    {
        // voidIt chooses between voiding the document and deleting its line; post tells whether
        // the stock posting runs first.
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("voidIt");
        QTest::addColumn<bool>("post");
        // Sales orders and transfers go through the posting. The quotation rows below don't, as
        // their lines are only marked by hand.
        for (const char *n : {"XS-3", "DB-3"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 post, delete").arg(QLatin1String(n)))) << QString(n) << false << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 post, void").arg(QLatin1String(n)))) << QString(n) << true << true;
        }
        QTest::newRow("BJ-3 delete") << "BJ-3" << false << false;
        QTest::newRow("BJ-3 void") << "BJ-3" << true << false;
    }
    void urgentLineNeverTouchesStock()
    {
        QFETCH(QString, number);
        QFETCH(bool, voidIt);
        QFETCH(bool, post);
        // PostgreSQL refuses an explicit value for an identity column declared GENERATED ALWAYS
        // unless the insert says OVERRIDING SYSTEM VALUE; the other database takes the plain
        // insert.
        if (onPostgres())
            Sql::exec("INSERT INTO KCGL001 (id, pjmc, sl, SOFT_ZFDMC) OVERRIDING SYSTEM VALUE VALUES (0, '零号', 10, ?)", {kShop});
        else
            Sql::exec("INSERT INTO KCGL001 (id, pjmc, sl, SOFT_ZFDMC) VALUES (0, '零号', 10, ?)", {kShop});
        addHead(number, "0");
        const auto doc = SalesDocumentRef::current(number);
        SalesDocumentOps::addUrgentLine(doc, head(), urgent("水泵", "3", "3"), "0");
        if (post) {
            // Posted twice: the first run must skip the stock row and still mark the line, the
            // second must change nothing more.
            StockPosting::postSalesIssue(SalesIssueRequest{kShop, number, Decimal(17)});
            // Had the line's glkc_id "0" been taken as a stock id, 10 - 3 = 7 would be left here.
            QCOMPARE(stockQty(0), dec("10"));
            StockPosting::postSalesIssue(SalesIssueRequest{kShop, number, Decimal(17)});
            QCOMPARE(stockQty(0), dec("10"));
            // rk_bs "1" and sl_1 = 3 record the posted quantity. These are the values a later
            // delete or void could wrongly give back to stock.
            QCOMPARE(count("SELECT COUNT(*) FROM XSGL002 WHERE rk_bs = '1' AND sl_1 = 3"), 1);
        } else {
            // marked as quoting leaves it
            Sql::exec("UPDATE XSGL002 SET rk_bs = '1', sl_1 = sl");
        }
        const qint64 line = Sql::scalar("SELECT id FROM XSGL002").toLongLong();
        // The family is looked up from the number's prefix and dereferenced at once, so the number
        // must start with a known one, as XS, DB and BJ do here.
        if (voidIt)
            SalesDocumentOps::voidDocument(doc, *SalesFamily::ofNumber(number), "1");
        else
            SalesDocumentOps::deleteLine(doc, head(), line, "1");
        QCOMPARE(count("SELECT COUNT(*) FROM XSGL002"), 0);
        // A delete or void that returned the posted quantity would show 13.
        QCOMPARE(stockQty(0), dec("10"));
        // Nor may the returned part appear as a new stock row beside the one with id 0.
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001"), 1);
        // The register row outlives its line, because the fetched part still has to be settled
        // there.
        QCOMPARE(count("SELECT COUNT(*) FROM XSGL003"), 1);
    }

    // ---- dialogs -------------------------------------------------------

    // The dialog of each kind: its name, captions, the checks in order, the
    // sold-above-fetched rule of the sales order only, the copied quantity
    // and the price by bl_xsdj; the screen's lines list shows the line.
    void addDialog_data()
    {
        // Besides the screen class, the kinds differ in the caption of the zero-quantity message
        // and in whether selling more than was fetched is refused.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("zeroText");
        QTest::addColumn<bool>("soldAboveFetchedRefused");
        QTest::newRow("sales order") << "TForm_xsgl_xsd" << "[销售数量]不能为零!" << true;
        QTest::newRow("quotation") << "TForm_xsgl_bjd" << "[报价数量]不能为零!" << false;
        QTest::newRow("transfer") << "TForm_xsgl_dbd" << "[销售数量]不能为零!" << false;
    }
    void addDialog()
    {
        QFETCH(QString, screen);
        QFETCH(QString, zeroText);
        QFETCH(bool, soldAboveFetchedRefused);
        // Held by the common base class so that one test body can drive all three screens.
        std::unique_ptr<SalesEntryScreen> w;
        if (screen == "TForm_xsgl_bjd")
            w = std::make_unique<TForm_xsgl_bjd>();
        else if (screen == "TForm_xsgl_dbd")
            w = std::make_unique<TForm_xsgl_dbd>();
        else
            w = std::make_unique<TForm_xsgl_xsd>();
        w->show();
        // The screen gives itself a number; all later queries go by it.
        const QString number = w->number();
        QVERIFY(child<QAbstractButton>(w.get(), "Btn_3")->isEnabled());
        MessageSpy msgs;
        ModalSpy modal;
        QStringList texts;
        // ModalSpy runs the queued function when a dialog opens. It must be queued before the
        // click on Btn_3, because that click returns only after the dialog has closed. Texts are
        // collected and compared afterwards, since QCOMPARE leaves its function with a plain
        // return and can't be used in a lambda that returns a value.
        modal.script << [&](QWidget *d) {
            d->show();
            texts << d->objectName() << d->windowTitle();
            auto save = [&] { QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton); };
            // Saving the empty dialog must stop at the name. Each later save fills one more box,
            // so the list of messages also proves the order of the checks.
            save();
            texts << msgs.lastText();
            typeInput(d, "pjmc", "水泵");
            save();
            texts << msgs.lastText();
            // Typing the fetched quantity copies it into the sold one, so sl must read "2" without
            // having been typed.
            typeInput(d, "sl_nh", "2");
            texts << inputText(d, "sl");
            typeInput(d, "sl", "0");
            save();
            texts << msgs.lastText();
            typeInput(d, "sl", "3");
            typeInput(d, "jhdj", "10");
            // Compared as a number so that the display format of the box doesn't matter. On a
            // mismatch the shown text goes into the list, which makes the failure readable.
            const Decimal price = child<CurrencyEdit>(d, "xsdj")->valueOrZero();
            texts << (price == dec("15") ? QStringLiteral("15") : inputText(d, "xsdj"));
            // Sold 3 against fetched 2: the sales order refuses and stays open, while quotation
            // and transfer save here.
            save();
            if (soldAboveFetchedRefused) {
                texts << msgs.lastText();
                typeInput(d, "sl", "2");
                save();
            }
            return static_cast<QDialog *>(d)->result();
        };
        QTest::mouseClick(child<QAbstractButton>(w.get(), "Btn_3"), Qt::LeftButton);
        // In the order collected: dialog name, title, name check, fetched check, copied quantity,
        // zero check, price.
        QStringList expected{screen + "_jj", "急件", "[配件名称]不能为空!", "[拿货数量]不能为零!", "2", zeroText, "15"};
        if (soldAboveFetchedRefused)
            expected << "[销售数量]不能大于[拿货数量]!";
        QCOMPARE(texts, expected);
        // The sales order had to be lowered to 2; the other kinds keep 3.
        const Decimal sold = soldAboveFetchedRefused ? dec("2") : dec("3");
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM XSGL002 WHERE ywdh = ?", {number})), sold);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM XSGL003 WHERE ywdh = ?", {number})), sold);
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT xsdj FROM XSGL002 WHERE ywdh = ?", {number})), dec("15"));
        QCOMPARE(headState(number), QString("1"));
        QVERIFY(w->hasLines());
        // The screen must take over the state returned by the write, as it passes that on as the
        // seen state of its next change.
        QCOMPARE(w->knownState(), QString("1"));

        // the edit dialog of the kind opens for the urgent line
        modal.script << [&](QWidget *d) {
            d->show();
            texts = {d->objectName(), d->windowTitle(), inputText(d, "pjmc")};
            typeInput(d, "sl", "0");
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            texts << msgs.lastText();
            typeInput(d, "sl", "1");
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            return static_cast<QDialog *>(d)->result();
        };
        // No row is picked first: the added line is the only one, and it is the current one.
        QTest::mouseClick(child<QAbstractButton>(w.get(), "Btn_4"), Qt::LeftButton);
        QCOMPARE(texts, (QStringList{screen + "_jj_edit", "急件修改", "水泵", "[数量]不能为零!"}));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM XSGL002 WHERE ywdh = ?", {number})), dec("1"));
        // The register row keeps the quantity of the add, although the line now says 1.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM XSGL003 WHERE ywdh = ?", {number})), sold);
        w->close();
        QCOMPARE(headState(number), QString("1"));
    }

    // A box whose text is no amount is refused with its caption on saving,
    // focused, and no line is written (it was saved as 0 before).
    void addDialogRefusesTextThatIsNoAmount_data()
    {
        // box is the input to spoil, typed the text put into it, and refusal the full message
        // expected. The last one is read by QTEST under its column name.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("fetched 1,2") << "sl_nh" << "1,2" << "[拿货数量]只能输入数字!";
        QTest::newRow("sold comma alone") << "sl" << "," << "[销售数量]只能输入数字!";
        // Made of digits only, so the expected message is the one about the limit and not the one
        // about numbers.
        QTest::newRow("price beyond the limit") << "xsdj" << "99999999999999" << Decimal::limitMessage("销售单价");
        QTest::newRow("cost sign alone") << "jhdj" << "-" << "[拿货单价]只能输入数字!";
    }
    void addDialogRefusesTextThatIsNoAmount()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        TForm_xsgl_xsd w;
        w.show();
        const QString number = w.number();
        MessageSpy msgs;
        ModalSpy modal;
        QString text;
        bool focused = false;
        modal.script << [&](QWidget *d) {
            d->show();
            // QApplication::focusWidget() reports a widget only while one of the program's windows
            // is active.
            QApplication::setActiveWindow(d);
            // All boxes first get valid values, so the spoiled one typed last is the only reason
            // for a refusal. The price comes after the cost, because typing a cost proposes a
            // price.
            typeInput(d, "pjmc", "水泵");
            typeInput(d, "sl_nh", "2");
            typeInput(d, "sl", "1");
            typeInput(d, "jhdj", "10");
            typeInput(d, "xsdj", "15");
            typeInput(d, box, typed);
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            text = msgs.lastText();
            // Read while the dialog is still open; once it closes, the focus is gone.
            focused = QApplication::focusWidget() == child<CurrencyEdit>(d, box);
            return static_cast<QDialog *>(d)->result();
        };
        QTest::mouseClick(child<QAbstractButton>(&w, "Btn_3"), Qt::LeftButton);
        // Compares with the data column "refusal", so that column needs no QFETCH.
        QTEST(text, "refusal");
        QVERIFY(focused);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ?", {number}).toInt(), 0);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM XSGL003 WHERE ywdh = ?", {number}).toInt(), 0);
    }

    // A document holding only an urgent line is a document with lines: a
    // recall that takes another document over keeps it, parked in "1".
    void urgentOnlyDocumentSurvivesRecall()
    {
        // The document to be recalled, with a line of its own.
        addHead("BJ-OLD", "1");
        Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, pjmc, sl, xsdj) VALUES ('BJ-OLD', ?, 0, '机油', 1, 5)", {kShop});
        TForm_xsgl_bjd w;
        w.show();
        // Kept before the recall, as number() returns BJ-OLD afterwards.
        const QString number = w.number();
        ModalSpy modal;
        modal.script << [&](QWidget *d) {
            d->show();
            typeInput(d, "pjmc", "水泵");
            // The sold quantity isn't typed; the copied 1 is enough to save the quotation line.
            typeInput(d, "sl_nh", "1");
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            return static_cast<QDialog *>(d)->result();
        };
        QTest::mouseClick(child<QAbstractButton>(&w, "Btn_3"), Qt::LeftButton);
        QCOMPARE(headState(number), QString("1"));
        QVERIFY(w.takeOverDocument("BJ-OLD"));
        QCOMPARE(w.number(), QString("BJ-OLD"));
        // The document left behind is still there, in "1" and with its line, instead of being
        // dropped as empty.
        QCOMPARE(headState(number), QString("1"));
        QCOMPARE(count("SELECT COUNT(*) FROM XSGL002 WHERE ywdh = ?", {number}), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM TempTable WHERE ywdh = ?", {number}), 0);
    }

    // ---- register ------------------------------------------------------

    void registerFilters_data()
    {
        // Empty texts mean that the filter is not set. expected joins the part names with commas
        // in id order and is empty when nothing may match.
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("state"); // UrgentRegisterFilter::State
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected"); // names in id order
        // The data column is an int, so the states are cast here and cast back when the filter is
        // filled.
        const int open = int(UrgentRegisterFilter::State::Open);
        const int stocked = int(UrgentRegisterFilter::State::Stocked);
        const int all = int(UrgentRegisterFilter::State::All);
        QTest::newRow("default: open rows") << "" << "" << "" << true << open << "" << "" << "水泵,机油,刹车片";
        QTest::newRow("stocked in") << "" << "" << "" << true << stocked << "" << "" << "滤芯";
        QTest::newRow("all") << "" << "" << "" << true << all << "" << "" << "水泵,机油,滤芯,刹车片";
        // Typed in small letters against the stored WX-9: even an exact match ignores case.
        QTest::newRow("document exact") << "" << "wx-9" << "" << true << all << "" << "" << "刹车片";
        QTest::newRow("document contains") << "" << "BJ" << "" << false << all << "" << "" << "机油";
        // In exact mode "BJ" is not equal to "BJ-1", so the list is empty. The row above finds the
        // same document by containing it.
        QTest::newRow("document contains, exact mode") << "" << "BJ" << "" << true << all << "" << "" << "";
        QTest::newRow("supplier by initials") << "qpc" << "" << "" << true << all << "" << "" << "水泵,机油,滤芯,刹车片";
        // 机油 has the initials JY, the only ones of the four parts that contain a Y.
        QTest::newRow("name by initials, contains") << "" << "" << "y" << false << all << "" << "" << "机油";
        // A start date alone means that single day, not everything from it on; otherwise the rows
        // of 03-20 and 03-30 would appear too.
        QTest::newRow("one day") << "" << "" << "" << true << all << "2024-03-10" << "" << "机油";
        // An end date alone means everything up to and including that day.
        QTest::newRow("up to a day") << "" << "" << "" << true << all << "" << "2024-03-10" << "水泵,机油";
        // Both ends belong to the range: the rows found lie exactly on 03-10 and 03-20.
        QTest::newRow("range") << "" << "" << "" << true << all << "2024-03-10" << "2024-03-20" << "机油,滤芯";
    }
    void registerFilters()
    {
        QFETCH(QString, supplier);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(bool, exact);
        QFETCH(int, state);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        // The order of these inserts gives the id order on which the expected names rely.
        addRegisterRow("XS-1", "水泵", "1", "1", "2024-03-01");
        addRegisterRow("BJ-1", "机油", "1", "1", "2024-03-10");
        addRegisterRow("DB-1", "滤芯", "1", "1", "2024-03-20");
        addRegisterRow("WX-9", "刹车片", "1", "1", "2024-03-30");
        Sql::exec("UPDATE XSGL003 SET rk_bs = '1' WHERE pjmc = '滤芯'");
        // Another shop's row under a number used here. None of the expected lists contains it, not
        // even those for all states.
        Sql::exec("INSERT INTO XSGL003 (ywdh, pjmc, SOFT_ZFDMC) VALUES ('XS-1', '别店', 'OTHER')");
        UrgentRegisterFilter f;
        f.supplier = supplier;
        f.number = number;
        f.name = name;
        f.exact = exact;
        f.state = UrgentRegisterFilter::State(state);
        // The dates are assigned only when given, as an unset end has a meaning of its own in the
        // filter.
        if (!from.isEmpty())
            f.from = QDate::fromString(from, Qt::ISODate);
        if (!to.isEmpty())
            f.to = QDate::fromString(to, Qt::ISODate);
        // Runs the condition through the same kind of source a list uses, so the shop limit, the
        // filter and the bound values are tested together.
        const ListSource src = ListSource::shopTable("XSGL003", UrgentRegisterOps::condition(f), "id ASC");
        SqlQuery q;
        q.run(src.sql(), src.where.values());
        QStringList names;
        while (q.next())
            names << q.value("pjmc").toString();
        QCOMPARE(names.join(","), expected);
    }

    // Stock-in: the rest fetched and not sold (also 0 and below zero) with
    // the register row's part columns, prices and stamp, jjkc_bs "1"; the
    // row is claimed; a second stock-in is refused and adds nothing.
    void stockIn_data()
    {
        // rest is fetched minus sold, the quantity the new stock row must carry.
        QTest::addColumn<QString>("fetched");
        QTest::addColumn<QString>("sold");
        QTest::addColumn<QString>("rest");
        QTest::newRow("part sold") << "5" << "3" << "2";
        QTest::newRow("all sold") << "3" << "3" << "0";
        // 2 - 3 = -1. Quotations may go above the fetched quantity, and the stock row takes the
        // negative rest as it is.
        QTest::newRow("quoted above fetched") << "2" << "3" << "-1";
    }
    void stockIn()
    {
        QFETCH(QString, fetched);
        QFETCH(QString, sold);
        QFETCH(QString, rest);
        const qint64 id = addRegisterRow("BJ-7", "水泵", fetched, sold);
        // Returns the id of the new stock row, which is read back below.
        const qint64 row = UrgentRegisterOps::stockIn(id, kShop, "主库");
        SqlQuery q;
        q.run("SELECT jjkc_bs, pjbm, pjmc, pjmc_jm, cx, cx_jm, cd, dw, ck, sl, jhdj, xsdj, SOFT_ZFDMC, sys_Code, sys_Name"
              " FROM KCGL001 WHERE id = ?",
              {row});
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("1"));
        QCOMPARE(q.text(1), QString("JJ-1"));
        QCOMPARE(q.text(2), QString("水泵"));
        QCOMPARE(q.text(3), QString("SB"));
        QCOMPARE(q.text(4), QString("捷达"));
        QCOMPARE(q.text(5), QString("JD"));
        QCOMPARE(q.text(6), QString("德国"));
        QCOMPARE(q.text(7), QString("个"));
        QCOMPARE(q.text(8), QString("主库"));
        QCOMPARE(q.dec(9), dec(rest));
        QCOMPARE(q.dec(10), dec("12"));
        QCOMPARE(q.dec(11), dec("20"));
        QCOMPARE(q.text(12), kShop);
        // The stamp of whoever made the register row, not that of the user logged in now.
        QCOMPARE(q.text(13), QString("007"));
        QCOMPARE(q.text(14), QString("录入员"));
        // The claim that makes the second stock-in below fail.
        QCOMPARE(Sql::scalar("SELECT rk_bs FROM XSGL003 WHERE id = ?", {id}).toString(), QString("1"));
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 WHERE cz = '急件入库'").toString(), QString("配件名称为[水泵]的急件作入库处理"));
        try {
            UrgentRegisterOps::stockIn(id, kShop, "主库");
            QFAIL("a second stock-in was accepted");
        } catch (const DbError &e) {
            QCOMPARE(e.text(), UrgentRegisterOps::alreadyStockedText());
        }
        // The refused call must not leave a second stock row behind.
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001"), 1);
        // another shop's row is not this shop's to stock in
        const qint64 other = Sql::insertReturningId("INSERT INTO XSGL003 (ywdh, pjmc, SOFT_ZFDMC) VALUES ('X', 'Y', 'OTHER') RETURNING id");
        // The id exists, but the call is made for kShop and the row belongs to 'OTHER', so it must
        // throw without adding stock.
        QVERIFY_THROWS_EXCEPTION(DbError, UrgentRegisterOps::stockIn(other, kShop, "主库"));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001"), 1);
    }

    // Workstations stocking in the same row at the same moment: exactly one
    // stock row, the others refused.
    void stockInConcurrent()
    {
        setParameter("rzsz_kg", "0");
        const qint64 id = addRegisterRow("XS-8", "水泵", "5", "1");
        constexpr int kThreads = 4;
        // Ints and not bools: std::vector<bool> packs several elements into one word, so threads
        // writing neighbouring elements would race. With ints and a fixed size, each thread writes
        // only its own slot and no lock is needed.
        std::vector<int> done(kThreads, 0);
        std::vector<QString> refused(kThreads);
        // Each thread gets its own connection name and passes it to stockIn, because a Qt SQL
        // connection may be used only in the thread that opened it. The call returns one error
        // text per thread, empty if nothing unexpected happened.
        const auto errors = RunOnWorkstations(m_db->locator(), kThreads, [&](int t, const QString &conn) {
            try {
                UrgentRegisterOps::stockIn(id, kShop, QStringLiteral("主库"), conn);
                done[size_t(t)] = 1;
            } catch (const DbError &e) {
                refused[size_t(t)] = e.text();
            }
        });
        // Restored before the checks, as a failing check returns at once and would leave "0" for
        // the tests that follow.
        setParameter("rzsz_kg", "1");
        for (const QString &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e));
        // QCOMPARE needs both sides to be of one type, hence 1L and long() against the result of
        // std::count.
        QCOMPARE(std::count(done.begin(), done.end(), 1), 1L);
        // The other three must get the ordinary "already stocked" text, not a lock or database
        // error.
        QCOMPARE(std::count(refused.begin(), refused.end(), UrgentRegisterOps::alreadyStockedText()), long(kThreads - 1));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001"), 1);
        // One stock-in's worth: 5 - 1 = 4.
        QCOMPARE(stockQty(Sql::scalar("SELECT id FROM KCGL001").toLongLong()), dec("4"));
    }

    // The register screen: rights, the default open rows, stock-in through
    // its dialog (warehouse required, confirmation), the refusal of a row
    // stocked in, delete leaving the stock row, print of the list's rows.
    void registerScreen()
    {
        // The printed title checked further down begins with this name.
        CompanyInfo().dwmc = "好修车行";
        addRegisterRow("BJ-1", "水泵", "5", "2");
        addRegisterRow("WX-1", "机油", "1", "1");
        QVERIFY(ScreenRegistry::instance().has("TForm_xsgl_jjcl"));
        MessageSpy msgs;
        ModalSpy modal;
        TForm_xsgl_jjcl w;
        w.show();
        // Both date limits start switched off, so the fixture rows dated 2024-03-15 are listed
        // whatever today's date is.
        QVERIFY(!w.m_dates->first()->isChecked());
        QVERIFY(!w.m_dates->second()->isChecked());
        QVERIFY(child<QRadioButton>(&w, "R_wrk")->isChecked());
        clickButton(&w, "Btn_cx");
        auto *grid = child<ListGrid>(&w, "GridEh_jjcl");
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->footerText("nhrq"), QString("记录数(2)"));
        // Both rows cost 12 each and 5 + 1 were fetched: 6 x 12 = 72.
        QCOMPARE(grid->footerText("jhje"), QString("￥72.00"));
        grid->setCurrentRow(0);
        // The checks in this script end in qFatal, which stops the whole test program, because
        // QVERIFY can't return out of a lambda with a result.
        modal.script << [&](QWidget *d) {
            d->show();
            if (d->objectName() != "TForm_xsgl_jjcl_rk" || d->windowTitle() != "急件入库")
                qFatal("not the stock-in dialog");
            auto *ck = child<QComboBox>(d, "ck");
            // Clears any preselected warehouse, so that the check for an empty choice is really
            // reached.
            ck->setCurrentIndex(-1);
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            if (msgs.lastText() != "请选择急件要入到的[仓库]!")
                qFatal("no warehouse accepted");
            ck->setCurrentIndex(ck->findText("主库"));
            // Answers the next confirmation with no. The click after the count has no answer
            // queued and goes through, so the spy's default is yes.
            msgs.answers << false;
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            if (count("SELECT COUNT(*) FROM KCGL001") != 0)
                qFatal("stocked in without the confirmation");
            QTest::mouseClick(child<QAbstractButton>(d, "Btn_1"), Qt::LeftButton);
            return static_cast<QDialog *>(d)->result();
        };
        clickButton(&w, "Btn_0");
        QCOMPARE(msgs.texts().at(msgs.texts().size() - 1), QString("您确定要将此急件入到库存中吗?"));
        // The rest 5 - 2 = 3 goes into the chosen warehouse.
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001 WHERE pjmc = '水泵' AND sl = 3 AND ck = '主库'"), 1);
        // the list is read again: the open rows are left
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->text("pjmc"), QString("机油"));
        // Only with all states shown can the row already stocked in be selected again.
        child<QRadioButton>(&w, "R_all")->setChecked(true);
        clickButton(&w, "Btn_cx");
        grid->setCurrentRow(0);
        QCOMPARE(grid->text("pjmc"), QString("水泵"));
        clickButton(&w, "Btn_0");
        QCOMPARE(msgs.lastText(), UrgentRegisterOps::alreadyStockedText());
        // Still one dialog in total: the refusal comes before the stock-in dialog would open.
        QCOMPARE(modal.shown.size(), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001"), 1);

        // print: the rows of the list through jj.grf, company block filled
        QStringList printed;
        // Takes the rendered pages instead of a printer and collects every text on them. Returning
        // true reports the output as done.
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            for (const auto &page : r.pages)
                for (const auto &item : page.items)
                    printed << item.text;
            return true;
        });
        // Narrows the list to one part, so the printout can show that it follows the list and not
        // the whole register.
        setInput(&w, "pjmc", "机油");
        clickButton(&w, "Btn_cx");
        QCOMPARE(grid->rowCount(), 1);
        clickButton(&w, "Btn_2");
        QVERIFY(printed.contains("机油"));
        QVERIFY(!printed.contains("水泵"));
        QVERIFY(printed.contains("好修车行急件清单"));
        ReportPrinter::setOutputHandler({});

        // delete: the register row goes, the stock row made before stays
        setInput(&w, "pjmc", "水泵");
        clickButton(&w, "Btn_cx");
        // The yes for the question asked before deleting.
        msgs.answers << true;
        clickButton(&w, "Btn_1");
        // What is left is the row of 机油.
        QCOMPARE(count("SELECT COUNT(*) FROM XSGL003"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001"), 1);
        QCOMPARE(Sql::scalar("SELECT ms FROM SJWH005 WHERE cz = '删除'").toString(), QString("删除急件处理中配件名称为[水泵]的配件"));
    }

    void registerRights()
    {
        // The login comes before the screen is built, so that its buttons follow the rights of 学徒,
        // who has only two of the codes given to 店长.
        loginAs("学徒", "x");
        TForm_xsgl_jjcl w;
        w.show();
        // QVERIFY2 prints the button's name, as the loop would otherwise not tell which one was
        // enabled.
        for (const char *b : {"Btn_0", "Btn_1", "Btn_2"})
            QVERIFY2(!child<QAbstractButton>(&w, b)->isEnabled(), b);
        QVERIFY(child<QAbstractButton>(&w, "Btn_3")->isEnabled());
        QVERIFY(child<QAbstractButton>(&w, "Btn_cx")->isEnabled());
    }

private:
    // Created in initTestCase() after the environment is ready and released in cleanupTestCase().
    // stockInConcurrent() passes its locator on so that each thread can connect to the same
    // database.
    std::unique_ptr<FreshDatabase> m_db;
};

// Supplies main() with a QApplication, which the screens need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestUrgentParts)
#include "tst_urgent_parts.moc"

// The purchase history queries: payment state three ways, the shop and kind
// of every listed document, the archive as a source, and the reprint of an
// archived document (its head, total and lines); the orders' transfer
// state, the lines tab, the pending and parked lists, and the screens.
#include "TestSupport.h"

#include "core/data/Db.h"
#include "purchasing/PendingPurchaseList.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "purchasing/PurchaseHistoryOps.h"
#include "purchasing/PurchasePrint.h"
#include "purchasing/TForm_jhgl_dhlscx.h"
#include "purchasing/TForm_jhgl_rklscx.h"
#include "report/ReportPrinter.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace TestSupport;

namespace {

// The shop of the listed documents; heads under OTHER are there to show that they stay out of its
// lists.
const QString kShop = QStringLiteral("MORVIX");

// Current heads take their id in insertion order; an archived head keeps the id given.
void addHead(const QString &table, qint64 id, const QString &number, const QString &shop, const QString &state,
             const QString &zjje, const QString &sfje, const QString &hxje = QStringLiteral("0"))
{
    // JHGL004 holds the archived heads; any other table name ends in the JHGL001 insert, where the
    // id argument is not used.
    const bool archive = table == QLatin1String("JHGL004");
    const Decimal total = Decimal::fromString(zjje);
    // What is still open after payment and write-off: for RK-000, 50 - 10 - 5 = 35. Only the
    // archive insert stores it, as sqje beside yfje = 50; the current insert leaves both columns
    // out. In these heads sl is the tax rate, while in the line tables it is a quantity.
    const Decimal owed = total - Decimal::fromString(sfje) - Decimal::fromString(hxje);
    if (archive)
        Sql::exec("INSERT INTO JHGL004 (id, ywdh, SOFT_ZFDMC, rk_bs, ywrq, ywsj, gysmc, sl, zjje, yfyf, sfje, hxje, yfje, sqje)"
                  " VALUES (?, ?, ?, ?, '2023-05-02', '09:30:00', '华通配件', 17, ?, 0, ?, ?, ?, ?)",
                  {id, number, shop, state, total.toVariant(), Decimal::fromString(sfje).toVariant(),
                   Decimal::fromString(hxje).toVariant(), total.toVariant(), owed.toVariant()});
    else
        Sql::exec("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq, ywsj, gysmc, sl, zjje, yfyf, sfje, hxje)"
                  " VALUES (?, ?, ?, '2024-03-15', '10:00:00', '华通配件', 0, ?, 0, ?, ?)",
                  {number, shop, state, total.toVariant(), Decimal::fromString(sfje).toVariant(),
                   Decimal::fromString(hxje).toVariant()});
}

QStringList listed(const PurchaseHistoryFilter &f, const QString &shop = kShop)
{
    QVariantList values;
    // documentsSql() returns the text and fills values with what its placeholders need, so the two
    // belong together. The numbers are kept in query order, so callers check the sorting too.
    const QString sql = PurchaseHistoryOps::documentsSql(shop, f, &values);
    QStringList out;
    SqlQuery q;
    q.run(sql, values);
    while (q.next())
        out << q.text(QStringLiteral("ywdh"));
    return out;
}

QStringList numbersOf(const ListGrid *grid)
{
    QStringList out;
    // Works for document lists and line lists alike, as both carry ywdh. A line list gives one
    // entry per line, so a number may repeat.
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->listModel()->text(r, QStringLiteral("ywdh"));
    return out;
}

QStringList listedSource(const ListSource &src)
{
    // Opens the source in a real grid, so the test covers what a screen would show and not only
    // the query text.
    ListGrid grid;
    grid.open(src);
    return numbersOf(&grid);
}

// Orders not, partly and wholly received, one awaiting approval, and a
// parked return, for the tests that need them (removed by removeOrders).
void addOrders()
{
    // The ids are placeholders, since current heads get their own. DH-003 has state 4 and still
    // counts as a done order like those in state 2; DH-004 in state 3 is the one awaiting
    // approval.
    addHead("JHGL001", 8, "DH-001", kShop, "2", "10", "0");
    addHead("JHGL001", 9, "DH-002", kShop, "2", "10", "0");
    addHead("JHGL001", 10, "DH-003", kShop, "4", "10", "0");
    addHead("JHGL001", 11, "DH-004", kShop, "3", "10", "0");
    addHead("JHGL001", 12, "RT-002", kShop, "1", "10", "0");
    // dh_bs carries the transfer state: 1 is partly and 2 wholly received. DH-001 is left as
    // inserted and must count as not received.
    Sql::exec("UPDATE JHGL001 SET dh_bs = '1' WHERE ywdh = 'DH-002'");
    Sql::exec("UPDATE JHGL001 SET dh_bs = '2' WHERE ywdh = 'DH-003'");
}
// Tests call this before they compare: a failing QCOMPARE returns at once, and rows left behind
// would turn up in the lists of later tests.
void removeOrders() { Sql::exec("DELETE FROM JHGL001 WHERE ywdh IN ('DH-001', 'DH-002', 'DH-003', 'DH-004', 'RT-002')"); }

} // namespace

class TestPurchaseHistory : public QObject {
    Q_OBJECT
private slots:
    // The heads made here stay for the whole run and the tests count on exactly these. Further
    // documents are added by the test that needs them and taken away again.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        // Paid in full, paid in full by a write-off, part paid, unpaid, a
        // parked one, another shop's, another kind.
        addHead("JHGL001", 1, "RK-001", kShop, "2", "100", "100");
        addHead("JHGL001", 2, "RK-002", kShop, "4", "100", "60", "40");
        addHead("JHGL001", 3, "RK-003", kShop, "2", "100", "30");
        addHead("JHGL001", 4, "RK-004", kShop, "2", "100", "0");
        addHead("JHGL001", 5, "RK-005", kShop, "1", "100", "0");
        addHead("JHGL001", 6, "RK-006", "OTHER", "2", "100", "0");
        addHead("JHGL001", 7, "RT-001", kShop, "2", "100", "0");
        // Its id is far above those of the current heads. With both sources listed it is expected
        // first, although its date in 2023 is older than theirs in 2024.
        addHead("JHGL004", 1000000, "RK-000", kShop, "2", "50", "10", "5");
        addUser({"店长", "boss", "*qx67@"});
        // The screens made further down work for the logged-in user, so the login has to come
        // before any of them.
        loginAs("店长", "boss");
    }
    void cleanupTestCase() { m_db.reset(); }

    void payState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("numbers");
        // Four of the heads are missing on purpose: RK-005 is parked, RK-006 is another shop's,
        // RT-001 is another kind and RK-000 lies in the archive, which the filter does not read
        // unless told to.
        QTest::newRow("all") << "" << QStringList{"RK-004", "RK-003", "RK-002", "RK-001"};
        // RK-002 got only 60 in money, but 60 + 40 written off covers its 100, so it counts as
        // paid and not as part paid.
        QTest::newRow("paid, written off included") << "全部付清" << QStringList{"RK-002", "RK-001"};
        QTest::newRow("part paid") << "部分付款" << QStringList{"RK-003"};
        QTest::newRow("unpaid") << "尚未付款" << QStringList{"RK-004"};
        // Text that is none of the three states must widen the list to all documents, not empty
        // it.
        QTest::newRow("other text adds no term") << "随便" << QStringList{"RK-004", "RK-003", "RK-002", "RK-001"};
    }
    void payState()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, numbers);
        PurchaseHistoryFilter f;
        f.kind = "RK";
        f.payState = state;
        QCOMPARE(listed(f), numbers);
    }

    void sourcesAndShop()
    {
        PurchaseHistoryFilter f;
        f.kind = "RK";
        f.source = HistorySource::Archive;
        QCOMPARE(listed(f), QStringList{"RK-000"});
        f.source = HistorySource::Both;
        QCOMPARE(listed(f), (QStringList{"RK-000", "RK-004", "RK-003", "RK-002", "RK-001"}));
        // Still both sources: the shop condition has to hold for the current and the archived
        // half, or RK-000 would appear here as well.
        QCOMPARE(listed(f, "OTHER"), QStringList{"RK-006"});
        f.kind = "RT";
        QCOMPARE(listed(f), QStringList{"RT-001"});
        f.kind = "DH";
        // No orders exist at this point, as addOrders() is called only inside the tests that need
        // them.
        QCOMPARE(listed(f), QStringList{});
    }

    void supplierExactAndFuzzy()
    {
        PurchaseHistoryFilter f;
        f.kind = "RK";
        f.supplier = "华通";
        // The filter compares exactly by default, and 华通 is only part of the stored 华通配件. With
        // exact off, the same text finds RK-001 to RK-004.
        QCOMPARE(listed(f), QStringList{});
        f.exact = false;
        QCOMPARE(listed(f).size(), 4);
        // The supplier text is bound as a value, so quotes and SQL words in it are just characters
        // that no supplier name contains.
        f.supplier = "' OR 1=1 --";
        QCOMPARE(listed(f), QStringList{});
    }

    // The reprint of an archived document: its head, the total as the
    // settlement printed it and the archived lines.
    void archivedReprint()
    {
        Sql::exec("INSERT INTO JHGL005 (id, ywdh, pjmc, sl, jhdj, jhje, SOFT_ZFDMC) VALUES (81, 'RK-000', '机油', 5, 10, 50, ?)",
                  {kShop});
        // RK-000 exists only in the archive, so asking the current documents must throw and not
        // hand back an empty head.
        QVERIFY_THROWS_EXCEPTION(DbError, PurchaseHistoryOps::reprintHead(kShop, "RK-000", HistorySource::Current));
        const PurchaseReprintHead h = PurchaseHistoryOps::reprintHead(kShop, "RK-000", HistorySource::Archive);
        QCOMPARE(h.ywrq, QString("2023-05-02"));
        QCOMPARE(h.ywsj, QString("09:30:00"));
        // True because addHead() stores archived heads with sl = 17.
        QVERIFY(h.vat());
        QCOMPARE(PurchasePrint::reprintRequest(kShop, h).total(), Decimal(45)); // 50 + 0 freight - 5 written off
        // Searching both sources must reach the same archived head and so give the same total.
        QCOMPARE(PurchasePrint::reprintRequest(kShop, PurchaseHistoryOps::reprintHead(kShop, "RK-000", HistorySource::Both)).total(),
                 Decimal(45));
        SqlQuery q;
        // Bound in the order shop, then number. The second next() below proves that the one
        // archived line comes back once.
        q.run(PurchaseHistoryOps::reprintLinesSql(), {kShop, "RK-000"});
        QVERIFY(q.next());
        QCOMPARE(q.text(QStringLiteral("pjmc")), QString("机油"));
        QVERIFY(!q.next());
    }


    void orderState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("numbers");
        // DH-004 is missing even from the full list: an order awaiting approval is not yet part of
        // the history.
        QTest::newRow("all") << "" << QStringList{"DH-003", "DH-002", "DH-001"};
        QTest::newRow("none received") << "全部未入" << QStringList{"DH-001"};
        QTest::newRow("part received") << "部分转入" << QStringList{"DH-002"};
        QTest::newRow("all received") << "全部己入" << QStringList{"DH-003"};
    }
    void orderState()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, numbers);
        addOrders();
        PurchaseHistoryFilter f;
        f.kind = "DH";
        f.orderState = state;
        // The result is kept and the orders are removed before the comparison, so a failing row
        // cannot spoil the next one.
        const QStringList found = listed(f);
        removeOrders();
        QCOMPARE(found, numbers);
    }

    // The twins list the current documents of the kind in one state, with
    // the lines of the one selected.
    void pendingAndParked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("orders awaiting approval") << "DH" << "3" << QStringList{"DH-004"};
        QTest::newRow("parked receipts") << "RK" << "1" << QStringList{"RK-005"};
        QTest::newRow("parked returns") << "RT" << "1" << QStringList{"RT-002"};
        // An unknown kind must give an empty list, not the parked documents of all kinds.
        QTest::newRow("no such kind") << "XX" << "1" << QStringList{};
    }
    void pendingAndParked()
    {
        QFETCH(QString, kind);
        QFETCH(QString, state);
        QFETCH(QStringList, numbers);
        addOrders();
        PendingDocumentsFilter f;
        f.kind = kind;
        f.state = state;
        const QStringList found = listedSource(PurchaseHistoryOps::pendingDocuments(kShop, f));
        // The same through the screen.
        std::unique_ptr<PendingPurchaseList> w;
        // The screens are not told the state: each class brings its own, state 3 for the first and
        // state 1 for the second. The test hands over just the kind, so equal results show that
        // the screen uses the same condition as the query.
        if (state == "3")
            w = std::make_unique<TForm_jhgl_rklscx_dsh>();
        else
            w = std::make_unique<TForm_jhgl_rklscx_zc>();
        w->setDocumentKind(kind);
        w->query();
        const QStringList shown = numbersOf(child<ListGrid>(w.get(), "GridEh_rkd"));
        removeOrders();
        QCOMPARE(found, numbers);
        QCOMPARE(shown, numbers);
    }

    // The lines tab: lines of done documents of the kind, current or archived.
    void linesOfTheKind()
    {
        // archivedReprint() leaves its line of RK-000 in the table; without this the archive would
        // list that number twice.
        Sql::exec("DELETE FROM JHGL005");
        Sql::exec("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, sl, jhdj, SOFT_ZFDMC) VALUES ('RK-001', 'P1', '机油', 2, 50, ?),"
                  " ('RK-005', 'P1', '机油', 1, 50, ?), ('RT-001', 'P1', '机油', 1, 50, ?)",
                  {kShop, kShop, kShop});
        Sql::exec("INSERT INTO JHGL005 (id, ywdh, pjbm, pjmc, sl, jhdj, jhje, SOFT_ZFDMC) VALUES (90, 'RK-000', 'P1', '机油', 5, 10, 50, ?)",
                  {kShop});
        // One filter is used to the end and each step builds on the one before, so the order of
        // the assignments matters.
        PurchaseLinesFilter f;
        f.kind = "RK";
        QCOMPARE(listedSource(PurchaseHistoryOps::lines(kShop, f)), QStringList{"RK-001"}); // RK-005 is parked
        f.source = HistorySource::Archive;
        QCOMPARE(listedSource(PurchaseHistoryOps::lines(kShop, f)), QStringList{"RK-000"});
        f.source = HistorySource::Both;
        QCOMPARE(listedSource(PurchaseHistoryOps::lines(kShop, f)), (QStringList{"RK-000", "RK-001"}));
        f.partName = "机";
        // 机 is only the beginning of 机油, so the exact comparison finds nothing; with exact off
        // both lines of the kind come back, one current and one archived.
        QCOMPARE(listedSource(PurchaseHistoryOps::lines(kShop, f)), QStringList{});
        f.exact = false;
        QCOMPARE(listedSource(PurchaseHistoryOps::lines(kShop, f)).size(), 2);
        f.kind = "RT";
        f.source = HistorySource::Current;
        QCOMPARE(listedSource(PurchaseHistoryOps::lines(kShop, f)), QStringList{"RT-001"});
        Sql::exec("DELETE FROM JHGL002");
        Sql::exec("DELETE FROM JHGL005");
    }

    // The screen's payment-state filter three ways.
    void payStateOnTheScreen_data() { payState_data(); }
    void payStateOnTheScreen()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, numbers);
        TForm_jhgl_rklscx w;
        w.setDocumentKind("RK");
        // Sets the text directly, which also allows 随便, a text that is no payment state. The list
        // is read when the button is clicked, not on this change.
        child<QComboBox>(&w, "fkzt")->setEditText(state);
        child<QPushButton>(&w, "Btn_search")->click();
        QCOMPARE(numbersOf(child<ListGrid>(&w, "GridEh_rkd")), numbers);
    }

    // The orders' history lists the orders by transfer state.
    void orderHistoryScreen()
    {
        addOrders();
        // Unlike the receipts' history, this screen is given no kind; it has to list orders by
        // itself.
        TForm_jhgl_dhlscx w;
        child<QComboBox>(&w, "djzt")->setEditText("部分转入");
        child<QPushButton>(&w, "Btn_search")->click();
        const QStringList shown = numbersOf(child<ListGrid>(&w, "GridEh_rkd"));
        removeOrders();
        QCOMPARE(shown, QStringList{"DH-002"});
    }

    // An archived document reprinted from the screen: its total as at
    // settlement (lines + freight - write-off) and its archived lines.
    void archivedReprintOnTheScreen()
    {
        Sql::exec("DELETE FROM JHGL005");
        Sql::exec("INSERT INTO JHGL005 (id, ywdh, pjmc, sl, jhdj, jhje, SOFT_ZFDMC) VALUES (91, 'RK-000', '机油', 5, 10, 50, ?)",
                  {kShop});
        setParameter("dysz", "BG");
        int printed = 0;
        // Takes the place of the real output and counts the calls. It refers to the local printed,
        // so it must be taken off again before the function ends.
        ReportPrinter::setOutputHandler([&](const RenderedReport &, ReportPrinter::Mode) {
            ++printed;
            return true;
        });
        MessageSpy messages;
        TForm_jhgl_rklscx w;
        w.setDocumentKind("RK");
        // Switches the screen to the archive before the search; otherwise RK-000 would not be in
        // the list to print.
        child<QRadioButton>(&w, "R_lsjl")->setChecked(true);
        child<QPushButton>(&w, "Btn_search")->click();
        QCOMPARE(numbersOf(child<ListGrid>(&w, "GridEh_rkd")), QStringList{"RK-000"});
        // The answer is queued before the click, because the print button asks for confirmation
        // and goes on only after a yes.
        messages.answers << true;
        child<QPushButton>(&w, "Btn_2")->click();
        ReportPrinter::setOutputHandler({});
        QCOMPARE(messages.texts().first(), QString("您确认要打印单号为[RK-000]的业务单据吗?"));
        QCOMPARE(printed, 1);
        // The handler only counts, so the contents are checked on a report built again for the
        // same document.
        const Report rep =
            PurchasePrint::report(PurchasePrint::reprintRequest(kShop, PurchaseHistoryOps::reprintHead(kShop, "RK-000", HistorySource::Archive)));
        QCOMPARE(rep.fileName(), QString("jhd_zzs.grf")); // tax rate 17
        // The head's rate decides the form: 17 selects this file. The total below is 50 + 0
        // freight - 5 written off, and the date and time are the document's own, not those of the
        // reprint.
        QCOMPARE(rep.parameter("hjje"), QString("￥45.0000"));
        QCOMPARE(rep.parameter("ywrq"), QString("2023-05-02 09:30:00"));
        QCOMPARE(rep.sectionRows("detail").rows.size(), 1);
        Sql::exec("DELETE FROM JHGL005");
    }


    // The settlement's print and the reprint of one document agree on what
    // is owed: lines + freight - write-off (the write-off printed as the
    // discount above it), not the payable yfje, which leaves the write-off in.
    void reprintOwesWhatTheSettlementPrinted()
    {
        // Starts as a parked document in state 1 with a single line of 2 x 50 = 100, so that
        // settle() has something to post.
        Sql::exec("INSERT INTO JHGL001 (ywdh, rk_bs, gysmc, fkfs, fplx, sl, ywrq, SOFT_ZFDMC)"
                  " VALUES ('RK-900', '1', '远方配件', '现金', '普通发票', 0, '2024-03-15', ?)",
                  {kShop});
        Sql::exec("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, ck, sl, jhdj, SOFT_ZFDMC) VALUES ('RK-900', 'P9', '机油', '配件库', 2, 50, ?)",
                  {kShop});
        PurchaseHead head;
        head.ywrq = "2024-03-15";
        head.gysmc = "远方配件";
        head.fkfs = "现金";
        head.fplx = "普通发票";
        PurchaseSettlement s;
        s.freight = Decimal(40);
        // The sums close exactly: 100 lines + 40 freight = 140 payable, of which 120 is paid and
        // 20 written off, leaving nothing owed. The prints must show 140 - 20 = 120.
        s.payment = Decimal(120);
        s.writeOff = Decimal(20);
        s.shownTotal = Decimal(100);
        s.time = "09:30:00";
        PurchaseDocumentOps::settle(PurchaseDocumentRef::current("RK-900"), PurchaseFamily::receipt(), head, s,
                                    PurchasePostingRules::fromParameters());
        // 140, not 120: yfje keeps the write-off in, which is why the reprint cannot simply print
        // this column.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT yfje FROM JHGL001 WHERE ywdh = 'RK-900'")), Decimal(140));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sqje FROM JHGL001 WHERE ywdh = 'RK-900'")), Decimal(0));
        // what the settlement dialog hands its print (PurchaseEntryScreen::printRequest)
        PurchasePrintRequest first;
        first.shop = kShop;
        first.number = "RK-900";
        first.linesTotal = Decimal(100);
        first.freight = s.freight;
        first.writeOff = s.writeOff;
        first.reprint = true; // the same format as the reprint's
        const Report settled = PurchasePrint::report(first);
        const Report reprinted = PurchasePrint::report(
            PurchasePrint::reprintRequest(kShop, PurchaseHistoryOps::reprintHead(kShop, "RK-900", HistorySource::Current)));
        // Total, total in words, write-off and freight must agree between both prints. The fixed
        // amounts after the loop are needed too, since two prints wrong in the same way would
        // still agree.
        for (const char *p : {"hjje", "hjje_dx", "yhje", "yfyf"})
            QCOMPARE(reprinted.parameter(QString::fromLatin1(p)), settled.parameter(QString::fromLatin1(p)));
        QCOMPARE(reprinted.parameter("hjje"), QString("￥120.0000"));
        QCOMPARE(reprinted.parameter("yhje"), QString("￥20.0000"));
        // The text form is built from the same request, so its total must be 120 as well.
        const DocumentText text = PurchasePrint::text(
            PurchasePrint::reprintRequest(kShop, PurchaseHistoryOps::reprintHead(kShop, "RK-900", HistorySource::Current)));
        QCOMPARE(text.total, Decimal(120));
        Sql::exec("DELETE FROM JHGL002 WHERE ywdh = 'RK-900'");
        Sql::exec("DELETE FROM JHGL001 WHERE ywdh = 'RK-900'");
        // Settling the receipt also touches stock, so the row for P9 has to go along with the
        // document and its line.
        Sql::exec("DELETE FROM KCGL001 WHERE pjbm = 'P9'");
    }

    // The lines printout goes out with the lines listed; 清除 empties the
    // filters and leaves the kind and the source choice.
    void linesPrintoutAndClear()
    {
        Sql::exec("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, sl, jhdj, SOFT_ZFDMC) VALUES ('RK-001', 'P1', '机油', 2, 50, ?)", {kShop});
        int printed = 0;
        ReportPrinter::setOutputHandler([&](const RenderedReport &, ReportPrinter::Mode) {
            ++printed;
            return true;
        });
        TForm_jhgl_rklscx w;
        w.setDocumentKind("RK");
        // Printing with an empty list must send nothing out. This click is covered by the count
        // below, which is 1 and not 2 after both clicks.
        child<QPushButton>(&w, "Btnmx_2")->click(); // nothing listed yet
        child<QPushButton>(&w, "BtnMx_search")->click();
        QCOMPARE(child<ListGrid>(&w, "GridEh_rkd_mx")->rowCount(), 1);
        child<QPushButton>(&w, "Btnmx_2")->click();
        // Taken off before the comparison, so that even a failure leaves no handler pointing at
        // the local printed.
        ReportPrinter::setOutputHandler({});
        QCOMPARE(printed, 1);
        // Changes the source away from its starting choice, so the check after clearing can tell a
        // choice that was kept from one that was reset.
        child<QRadioButton>(&w, "R_lsjl")->setChecked(true);
        child<QLineEdit>(&w, "gysmc")->setText("华通");
        child<QPushButton>(&w, "Btn_clear")->click();
        QCOMPARE(child<QLineEdit>(&w, "gysmc")->text(), QString());
        QVERIFY(child<QRadioButton>(&w, "R_lsjl")->isChecked());
        QCOMPARE(w.DocumentKind, QString("RK"));
        Sql::exec("DELETE FROM JHGL002");
    }

private:
    // Made in initTestCase() after the environment is ready and dropped in cleanupTestCase(), so
    // all tests work on the same database.
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestPurchaseHistory)
#include "tst_purchase_history.moc"

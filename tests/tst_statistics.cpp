// The statistics, statements and rankings: returns counted negative in the
// sums, the payment states, the three record modes over the archives, the
// settled-only repair statistics, the rankings' grouping and averages, the
// stock total, and the screens driven by their object names (footers,
// following the cursor, prints), on both engines.
#include "TestSupport.h"

#include "accounts/StatisticsOps.h"
#include "accounts/TForm_tjbb_crkdzd.h"
#include "accounts/TForm_tjbb_kczzc.h"
#include "accounts/TForm_tjbb_khphb.h"
#include "accounts/TForm_tjbb_pjphb.h"
#include "accounts/TForm_tjbb_rktjbb.h"
#include "accounts/TForm_tjbb_wxcltjbb.h"
#include "accounts/TForm_tjbb_wxtjbb.h"
#include "accounts/TForm_tjbb_wxxmtjbb.h"
#include "accounts/TForm_tjbb_xstjbb.h"
#include "core/common/LoginContext.h"
#include "purchasing/TForm_jhgl_pjmx.h"
#include "sales/TForm_xsgl_pjmx.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "toolkit/LineKindIcons.h"
#include "toolkit/ListGrid.h"
#include "toolkit/TForm_search_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QHelpEvent>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

using namespace TestSupport;

namespace {

// Every helper below writes its rows for this shop in SOFT_ZFDMC. stockTotal() also adds a row of
// another shop, to show that such a row stays out of the total.
const QString kShop = QStringLiteral("MORVIX");
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");

void click(QWidget *w, const QString &name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
// The parse result is dereferenced unchecked, so the text must be a plain ASCII decimal such as
// "100".
QVariant money(const char *text) { return Decimal::parse(QString::fromLatin1(text))->toVariant(); }

// One counter serves all the tables and is never set back between tests. It is raised before use,
// so the first row gets 1001 and no two rows numbered by it share an id. Rows added later have the
// larger id, which the "newest first" checks lean on where the dates are equal.
qint64 g_id = 1000;

// A sales head (current XSGL001 or archived XSGL006) of a state with its
// total; the archive holds the computed amounts as plain columns.
void sale(const char *table, const QString &number, const char *total, const char *paid = "0", const char *state = "2",
          const QString &day = QStringLiteral("2024-07-01"), const QString &customer = QStringLiteral("客户甲"))
{
    // Only the exact name XSGL006 selects the archive layout; any other name goes into XSGL001.
    // The total is passed positive for a return too, since the sign is taken from the TH number
    // when the statistics are computed.
    const bool archive = QLatin1String(table) == QLatin1String("XSGL006");
    const Decimal t = *Decimal::parse(QString::fromLatin1(total)), p = *Decimal::parse(QString::fromLatin1(paid));
    // The archive row needs its computed columns filled here: ysje repeats the total and sqje is
    // the open rest, so a total of 100 with 40 paid stores 60. For a current document only total
    // and paid amount are stored, and the statistics work out the rest.
    if (archive)
        Sql::exec(QStringLiteral("INSERT INTO XSGL006 (id, ywdh, rk_bs, ywrq, khmc, zjje, ysje, yisje, sqje, SOFT_ZFDMC) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {++g_id, number, QString::fromLatin1(state), day, customer, t.toVariant(), t.toVariant(), p.toVariant(),
                   (t - p).toVariant(), kShop});
    else
        Sql::exec(QStringLiteral("INSERT INTO XSGL001 (id, ywdh, rk_bs, ywrq, khmc, zjje, yisje, SOFT_ZFDMC) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {++g_id, number, QString::fromLatin1(state), day, customer, t.toVariant(), p.toVariant(), kShop});
}

// A line carries neither date, customer nor state; it belongs to a head only through the same
// ywdh, so a test has to add that head with sale() as well. The part text fills both the code and
// the name.
void saleLine(const char *table, const QString &number, const QString &part, const char *qty, const char *price,
              const char *cost = "0")
{
    const bool archive = QLatin1String(table) == QLatin1String("XSGL007");
    const Decimal q = *Decimal::parse(QString::fromLatin1(qty)), p = *Decimal::parse(QString::fromLatin1(price)),
                  c = *Decimal::parse(QString::fromLatin1(cost));
    // The archived line stores its amounts ready multiplied, xsje as quantity times price and jhje
    // as quantity times cost: 1 at 80 gives 80. The current line stores only the factors. With the
    // default cost of 0 the whole sales amount is profit.
    if (archive)
        Sql::exec(QStringLiteral("INSERT INTO XSGL007 (id, ywdh, pjbm, pjmc, cx, cd, ck, sl, xsdj, jhdj, xsje, jhje, SOFT_ZFDMC) "
                                 "VALUES (?, ?, ?, ?, '捷达', '德国', '主库', ?, ?, ?, ?, ?, ?)"),
                  {++g_id, number, part, part, q.toVariant(), p.toVariant(), c.toVariant(), (q * p).toVariant(),
                   (q * c).toVariant(), kShop});
    else
        Sql::exec(QStringLiteral("INSERT INTO XSGL002 (id, ywdh, pjbm, pjmc, cx, cd, ck, sl, xsdj, jhdj, SOFT_ZFDMC) "
                                 "VALUES (?, ?, ?, ?, '捷达', '德国', '主库', ?, ?, ?, ?)"),
                  {++g_id, number, part, part, q.toVariant(), p.toVariant(), c.toVariant(), kShop});
}

// The kind of document lies in the prefix of the number alone: the tests use RK, RD, RT (counted
// negative) and DH (never counted) with the same table and columns. The paid amount goes to sfje,
// while yfyf and hxje stay 0 and so add nothing to the sums.
void purchase(const QString &number, const char *total, const char *paid = "0", const char *state = "2")
{
    Sql::exec(QStringLiteral("INSERT INTO JHGL001 (id, ywdh, rk_bs, ywrq, gysmc, zjje, yfyf, sfje, hxje, SOFT_ZFDMC) "
                             "VALUES (?, ?, ?, '2024-07-01', '供应商乙', ?, 0, ?, 0, ?)"),
              {++g_id, number, QString::fromLatin1(state), money(total), money(paid), kShop});
}

// A repair order (current or archived) with its customer settlement.
void order(const char *table, const QString &number, const char *amount, const char *state = "5",
           const QString &plate = QStringLiteral("京A12345"), const QString &day = QStringLiteral("2024-07-02"))
{
    // State 5 is the default because the statistics take it as settled; the tests pass 1 or 4 to
    // get an order that must be left out. Only a current order gets a khcs text, the number
    // followed by 陈述, which followTheCursor() looks for.
    const bool archive = QLatin1String(table) == QLatin1String("WXGL021");
    if (archive)
        Sql::exec(QStringLiteral("INSERT INTO WXGL021 (id, ywdh, rk_bs, jsrq, cphm, khjs_je, wx_jsje_true, wx_sqje, SOFT_ZFDMC) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                  {++g_id, number, QString::fromLatin1(state), day, plate, money(amount), money(amount), kShop});
    else
        Sql::exec(QStringLiteral("INSERT INTO WXGL001 (id, ywdh, rk_bs, jsrq, cphm, khjs_je, khcs, SOFT_ZFDMC) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {++g_id, number, QString::fromLatin1(state), day, plate, money(amount), number + QStringLiteral("陈述"), kShop});
}

void orderPart(const char *table, const QString &number, const QString &part, const char *qty, const char *price,
               const QString &day = QStringLiteral("2024-07-02"))
{
    // Both layouts store a cost of 0, so the profit of a repair part equals its sales amount. The
    // archived line also needs the finished product in xsje, for instance 4 at 10 stored as 40.
    // The day goes to cksj, the line's own date, and not to the order.
    const bool archive = QLatin1String(table) == QLatin1String("WXGL023");
    const Decimal q = *Decimal::parse(QString::fromLatin1(qty)), p = *Decimal::parse(QString::fromLatin1(price));
    if (archive)
        Sql::exec(QStringLiteral("INSERT INTO WXGL023 (id, ywdh, dd_bs, pjbm, pjmc, cx, cd, ck, sl, xsdj, xsje, jhje, cksj, SOFT_ZFDMC) "
                                 "VALUES (?, ?, '0', ?, ?, '捷达', '德国', '主库', ?, ?, ?, 0, ?, ?)"),
                  {++g_id, number, part, part, q.toVariant(), p.toVariant(), (q * p).toVariant(), day, kShop});
    else
        Sql::exec(QStringLiteral("INSERT INTO WXGL003 (id, ywdh, dd_bs, pjbm, pjmc, cx, cd, ck, sl, xsdj, jhdj, cksj, SOFT_ZFDMC) "
                                 "VALUES (?, ?, '0', ?, ?, '捷达', '德国', '主库', ?, ?, 0, ?, ?)"),
                  {++g_id, number, part, part, q.toVariant(), p.toVariant(), day, kShop});
}

// Runs a source and gives its rows as "a|b|c" with money at two places.
QStringList rows(const ListSource &s, const QStringList &fields)
{
    // The source is run through a real ListGrid, so the rows come out as a screen would list them,
    // in the order of the statement.
    ListGrid grid;
    grid.open(s);
    QStringList out;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (const QString &f : fields) {
            const QVariant v = grid.listModel()->value(r, f);
            // Whatever parses as a number is shown at two places, so 3.3333333 becomes "3.33",
            // while a code such as P1 does not parse and stays as it is. Document number and
            // customer name are exempt, so that a purely numeric one would not turn into an
            // amount.
            const std::optional<Decimal> d = Decimal::parse(v.toString());
            cells << ((d && f != QLatin1String("ywdh") && f != QLatin1String("khmc")) ? d->toString(2) : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

Decimal sumOf(const ListSource &s, const QString &field)
{
    // The sum is the list model's own, taken over the opened rows and not by a second SQL
    // statement, so it covers exactly what the source lists, with the signs the source gives.
    ListGrid grid;
    grid.open(s);
    return grid.listModel()->sum(field);
}

// Clicks 明细 of a trade statistics screen: the lines window that opens must
// be the side's own window class, its list kept in its statement's order (a
// title click sorts nothing); returns the rows it lists, -1 when another
// window, none, or a sortable list opened.
template <class Window>
int linesWindowRows(QWidget *screen)
{
    // The spy and its script have to be in place before the click, because the window is handled
    // while the click is still running. The script holds rows by reference and has set it by the
    // time click() returns.
    ModalSpy modal;
    int rows = -1;
    modal.script << [&](QWidget *win) {
        win->show();
        auto *list = child<ListGrid>(win, "GridEh_pjmx");
        // qobject_cast would also accept a subclass of the expected window, so the object name is
        // compared with the class name too. If any of the three conditions fails, rows keeps its
        // -1 and the caller's comparison fails.
        if (qobject_cast<Window *>(win) && win->objectName() == QLatin1String(Window::staticMetaObject.className())
            && !list->isSortingEnabled())
            rows = list->rowCount();
        return 0;
    };
    // The number of windows is checked after the click as well: with none or more than one shown
    // the answer is -1, whatever the script found.
    click(screen, "Btn_1");
    return modal.shown.size() == 1 ? rows : -1;
}

} // namespace

// Runs the statistics sources and their screens against one database that lives for the whole run.
// Each test, and each row of a data-driven test, starts from emptied document tables and a fixed
// clock, adds its documents with the helpers above, and then reads either a StatisticsOps source
// directly or a screen operated through its object names. Tables missing from the list in init()
// keep their rows, so a test that fills one has to clear it itself.
class TestStatistics : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The order matters: the environment comes before the database, the database before the
        // user stored in it, and the user before the login. The login then holds for all the
        // tests.
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx257@,*qx258@,*qx259@,*qx260@,*qx262@,*qx263@,*qx883@,*qx884@,*qx885@"});
        loginAs("店长", "boss");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // Qt Test calls init() before each data row too, so rows left by an earlier case cannot
        // enter the sums or row counts of the next one. A test that writes to a further document
        // table needs that table added here.
        for (const char *t : {"XSGL001", "XSGL002", "XSGL006", "XSGL007", "JHGL001", "JHGL002", "JHGL004", "JHGL005",
                              "WXGL001", "WXGL002", "WXGL003", "WXGL004", "WXGL005", "WXGL021", "WXGL022", "WXGL023",
                              "WXGL024", "KCGL001"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The clock stands a few days after the sample documents of 1 and 2 July 2024, so whatever
        // asks Clock for the day gets the same answer on every run.
        Clock::setFixed(QDateTime(QDate(2024, 7, 10), QTime(9, 0)));
    }
    // Qt Test calls this after a failed test as well. The fixed clock and the print handler
    // outlive a single test, and the handler set in labourPrint() refers to local variables there,
    // so it must be gone before anything else prints.
    void cleanup()
    {
        Clock::clearFixed();
        ReportPrinter::setOutputHandler({});
    }

    // A return lowers every sum it enters: the sales and purchase heads and
    // lines, the in-out statement and the customer ranking.
    void returnLowersSums()
    {
        sale("XSGL001", "XS-1", "100");
        sale("XSGL001", "TH-1", "30");
        saleLine("XSGL002", "XS-1", "P1", "2", "50");
        saleLine("XSGL002", "TH-1", "P1", "1", "30");
        purchase("RK-1", "200");
        purchase("RT-1", "50");
        TradeHeadFilter h;
        QCOMPARE(sumOf(StatisticsOps::tradeHeads(TradeSide::sales(), h), "ysje").toString(2), QStringLiteral("70.00"));
        QCOMPARE(sumOf(StatisticsOps::tradeHeads(TradeSide::sales(), h), "zjje").toString(2), QStringLiteral("70.00"));
        QCOMPARE(sumOf(StatisticsOps::tradeHeads(TradeSide::purchase(), h), "yfje").toString(2), QStringLiteral("150.00"));
        TradeLineFilter l;
        const ListSource lines = StatisticsOps::tradeLines(TradeSide::sales(), l);
        QCOMPARE(sumOf(lines, "sl").toString(2), QStringLiteral("1.00"));
        QCOMPARE(sumOf(lines, "xsje").toString(2), QStringLiteral("70.00"));
        QCOMPARE(sumOf(StatisticsOps::statementSales(QString(), {}), "ysje").toString(2), QStringLiteral("70.00"));
        QCOMPARE(sumOf(StatisticsOps::statementPurchases(QString(), {}), "yfje").toString(2), QStringLiteral("150.00"));
        // Sale and return have the same default customer, so they fall into one group of 70.00 and
        // not into two rows.
        QCOMPARE(rows(StatisticsOps::customerRanking(false, {}), {"khmc", "xsje"}), QStringList{"客户甲|70.00"});
    }

    // The screen's footer: one return makes it lower than the sale alone.
    void footerWithReturn()
    {
        sale("XSGL001", "XS-1", "100");
        sale("XSGL001", "TH-1", "30");
        sale("XSGL001", "BJ-1", "999"); // a quotation never counts
        sale("XSGL001", "XS-2", "500", "0", "3"); // awaiting approval
        TForm_tjbb_xstjbb w;
        w.show();
        click(&w, "Btn_search");
        // Of the four documents two remain: BJ-1 is dropped by its prefix although its state is 2,
        // and XS-2 by its state although its prefix is that of a sale.
        QCOMPARE(w.grid()->rowCount(), 2);
        QCOMPARE(w.grid()->footerText("ysje"), QStringLiteral("￥70.00"));
        QCOMPARE(w.grid()->footerText("ywrq"), QStringLiteral("记录数(2)"));
        // Both documents are of the same day, and TH-1 is newer only by being entered later, with
        // the larger id.
        QCOMPARE(w.grid()->text("ywdh"), QStringLiteral("TH-1")); // newest first
    }

    // The line kind ck_dd of the sales lines is drawn as its picture, and
    // the cell tells the meaning of a sales line (not of a repair part line).
    void lineKindPicture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("stock") << "0" << "库存配件";
        QTest::newRow("face values") << "1" << "虚拟开单(打印开单值)";
        QTest::newRow("urgent") << "2" << "急件";
    }
    void lineKindPicture()
    {
        QFETCH(QString, kind);
        QFETCH(QString, meaning);
        sale("XSGL001", "XS-K", "60");
        saleLine("XSGL002", "XS-K", "P1", "1", "60");
        // saleLine() does not fill ck_dd, so the kind is set afterwards; without this the line
        // would carry no chosen value.
        Sql::exec("UPDATE XSGL002 SET ck_dd = ? WHERE ywdh = 'XS-K'", {kind});
        TForm_tjbb_xstjbb w;
        w.resize(1200, 700);
        w.show();
        click(&w, "BtnMx_search");
        ListGrid *g = w.gridMx();
        QCOMPARE(g->rowCount(), 1);
        const int c = g->columnOf("ck_dd");
        // The column has to exist before its delegate and its cell are asked for below.
        QVERIFY(c >= 0);
        QVERIFY(LineKindIcons::isOurs(g->itemDelegateForColumn(c)));
        const QModelIndex cell = g->model()->index(0, c);
        // The model still returns the plain kind; the picture comes from the column's delegate
        // alone, so code reading the list keeps getting "0", "1" or "2".
        QCOMPARE(cell.data().toString(), kind);
        QStyleOptionViewItem option;
        option.rect = g->visualRect(cell);
        // The help event is handed straight to the delegate, which avoids waiting for the mouse to
        // rest over the cell. The window was sized and shown before, so that visualRect() can give
        // the cell's place.
        QHelpEvent tip(QEvent::ToolTip, option.rect.center(), g->viewport()->mapToGlobal(option.rect.center()));
        QVERIFY(g->itemDelegateForColumn(c)->helpEvent(&tip, g, option, cell));
        QCOMPARE(QToolTip::text(), meaning);
        // The tooltip is shared by the whole application, so it is put away before the next data
        // row looks at its text.
        QToolTip::hideText();
    }

    // 部分结款 keeps the documents paid in part only, 全部结清 and 尚未结款 theirs.
    void paymentState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("part-paid") << "部分结款" << QStringList{"XS-2"};
        QTest::newRow("settled") << "全部结清" << QStringList{"XS-3"};
        QTest::newRow("unpaid") << "尚未结款" << QStringList{"XS-1"};
        QTest::newRow("any") << "" << QStringList{"XS-3", "XS-2", "XS-1"};
    }
    void paymentState()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, numbers);
        // Three totals of 100 with 0, 40 and 100 paid give one document for each payment state, so
        // a filter that is too wide or too narrow shows up as a wrong list.
        sale("XSGL001", "XS-1", "100", "0");
        sale("XSGL001", "XS-2", "100", "40");
        sale("XSGL001", "XS-3", "100", "100");
        TForm_tjbb_xstjbb w;
        w.show();
        // The state is set as the text of the box, not by index; the empty text of the last data
        // row stands for no filter.
        child<QComboBox>(&w, "fkzt")->setEditText(state);
        click(&w, "Btn_search");
        QStringList got;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            got << w.grid()->listModel()->text(r, "ywdh");
        QCOMPARE(got, numbers);
    }

    // An archived document is read by 历史记录 and 关联查询 only, on both
    // tabs of the sales screen and on the purchase-side views too.
    void recordModes_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("lineRadio");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("current") << "R_xsd_1" << "R_xsmx_1" << QStringList{"XS-NEW"};
        QTest::newRow("history") << "R_xsd_2" << "R_xsmx_2" << QStringList{"XS-OLD"};
        QTest::newRow("both") << "R_xsd_3" << "R_xsmx_3" << QStringList{"XS-NEW", "XS-OLD"};
    }
    void recordModes()
    {
        QFETCH(QString, radio);
        QFETCH(QString, lineRadio);
        QFETCH(QStringList, numbers);
        // The archived document is entered first and has the smaller ids. Head and line are
        // archived together, as the two tabs are searched separately, each with its own radio and
        // button.
        sale("XSGL006", "XS-OLD", "80");
        saleLine("XSGL007", "XS-OLD", "P1", "1", "80");
        sale("XSGL001", "XS-NEW", "60");
        saleLine("XSGL002", "XS-NEW", "P1", "1", "60");
        TForm_tjbb_xstjbb w;
        w.show();
        child<QRadioButton>(&w, radio)->setChecked(true);
        click(&w, "Btn_search");
        child<QRadioButton>(&w, lineRadio)->setChecked(true);
        click(&w, "BtnMx_search");
        QStringList heads, lines;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            heads << w.grid()->listModel()->text(r, "ywdh");
        for (int r = 0; r < w.gridMx()->rowCount(); ++r)
            lines << w.gridMx()->listModel()->text(r, "ywdh");
        // Only the heads are sorted before the comparison. The lines are compared as listed, so in
        // the combined mode XS-NEW must come before XS-OLD there.
        heads.sort();
        QCOMPARE(heads, numbers);
        QCOMPARE(lines, numbers);
    }

    // The purchase screen: kind radio 入库 keeps RK numbers; purchase orders
    // never count; 明细 opens the document's lines.
    void purchaseKindsAndLines()
    {
        purchase("RK-1", "200");
        purchase("RD-1", "20");
        purchase("DH-1", "999");
        Sql::exec(QStringLiteral("INSERT INTO JHGL002 (id, ywdh, pjbm, pjmc, sl, jhdj, SOFT_ZFDMC) VALUES (?, 'RK-1', 'P9', 'P9', 4, 50, ?)"),
                  {++g_id, kShop});
        TForm_tjbb_rktjbb w;
        w.show();
        click(&w, "Btn_search");
        // RK-1 and RD-1 are listed, DH-1 is not. The radio then leaves RK-1 alone, with its 200.
        QCOMPARE(w.grid()->rowCount(), 2);
        child<QRadioButton>(&w, "R_rk")->setChecked(true);
        click(&w, "Btn_search");
        QCOMPARE(w.grid()->rowCount(), 1);
        QCOMPARE(w.grid()->footerText("zjje"), QStringLiteral("￥200.00"));
        // This comes after the kind filter so that RK-1, the only document with a line, is the
        // only row 明细 can open; RD-1 has none and would give 0.
        QCOMPARE(linesWindowRows<TForm_jhgl_pjmx>(&w), 1); // the purchase side's own lines window
    }

    // The sales screen's 明细 opens the sales lines window itself.
    void salesLinesWindow()
    {
        sale("XSGL001", "XS-1", "100");
        saleLine("XSGL002", "XS-1", "P1", "2", "50");
        TForm_tjbb_xstjbb w;
        w.show();
        click(&w, "Btn_search");
        QCOMPARE(w.grid()->rowCount(), 1);
        QCOMPARE(linesWindowRows<TForm_xsgl_pjmx>(&w), 1);
    }

    // Typing in the party, part-name and plate boxes offers the stored names
    // through the pick list, as the other screens do.
    void pickLists_data()
    {
        // Latin input is found through the shorthand columns ending in _jm, without regard to
        // case: "ht" finds HTQP. Chinese input is found through the name or plate itself.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("offered");
        QTest::newRow("sales, customer") << "xstjbb" << "khmc" << "ht" << "华通汽配";
        QTest::newRow("sales, line customer") << "xstjbb" << "khmc_mx" << "华通" << "华通汽配";
        QTest::newRow("sales, part name") << "xstjbb" << "pjmc" << "scp" << "刹车片";
        QTest::newRow("purchase, supplier") << "rktjbb" << "gysmc" << "hd" << "宏达配件";
        QTest::newRow("purchase, line supplier") << "rktjbb" << "gysmc_mx" << "宏达" << "宏达配件";
        QTest::newRow("purchase, part name") << "rktjbb" << "pjmc" << "刹车" << "刹车片";
        QTest::newRow("statement, party") << "crkdzd" << "mc" << "华通" << "华通汽配";
        QTest::newRow("repair, plate") << "wxtjbb" << "cphm" << "京A" << "京A12345";
        QTest::newRow("repair, owner") << "wxtjbb" << "khmc" << "zs" << "张三";
        QTest::newRow("labour, item") << "wxxmtjbb" << "xmmc" << "hjy" << "换机油";
        QTest::newRow("labour, plate") << "wxxmtjbb" << "cphm" << "京A" << "京A12345";
        QTest::newRow("materials, part name") << "wxcltjbb" << "pjmc" << "刹车" << "刹车片";
        QTest::newRow("materials, plate") << "wxcltjbb" << "cphm" << "京A" << "京A12345";
    }
    void pickLists()
    {
        QFETCH(QString, screen);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, offered);
        // init() does not empty these four tables, so without this each data row would add the
        // same names again, and the check for exactly one offered name would start from leftover
        // rows. KCGL001 is already emptied there.
        for (const char *t : {"KHGL001", "KHGL002", "KHGL003", "WXGL011"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Sql::exec("INSERT INTO KHGL001 (bm, mc, mc_jm, SOFT_ZFDMC) VALUES ('K1', '华通汽配', 'HTQP', ?)", {kShop});
        Sql::exec("INSERT INTO KHGL002 (bm, mc, mc_jm, SOFT_ZFDMC) VALUES ('G1', '宏达配件', 'HDPJ', ?)", {kShop});
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, SOFT_ZFDMC) VALUES ('P1', '刹车片', 'SCP', ?)", {kShop});
        Sql::exec("INSERT INTO KHGL003 (cphm, cphm_jm, khmc, khmc_jm, SOFT_ZFDMC) VALUES ('京A12345', 'JA12345', '张三', 'ZS', ?)", {kShop});
        Sql::exec("INSERT INTO WXGL011 (xmbh, xmmc, xmmc_jm, SOFT_ZFDMC) VALUES ('X1', '换机油', 'HJY', ?)", {kShop});
        std::unique_ptr<QWidget> w;
        if (screen == "xstjbb")
            w = std::make_unique<TForm_tjbb_xstjbb>();
        else if (screen == "rktjbb")
            w = std::make_unique<TForm_tjbb_rktjbb>();
        else if (screen == "crkdzd")
            w = std::make_unique<TForm_tjbb_crkdzd>();
        else if (screen == "wxtjbb")
            w = std::make_unique<TForm_tjbb_wxtjbb>();
        else if (screen == "wxxmtjbb")
            w = std::make_unique<TForm_tjbb_wxxmtjbb>();
        else
            w = std::make_unique<TForm_tjbb_wxcltjbb>();
        w->show();
        // A widget receives the keyboard focus only in the active window, so the screen is
        // activated before setFocus() below.
        QApplication::setActiveWindow(w.get());
        // The line boxes, and the part name on the two trade screens, sit on the second tab. The
        // tab is opened first, because a box on a hidden page cannot take the focus. The part name
        // of the materials screen needs no such switch.
        if (box.endsWith("_mx") || (box == "pjmc" && (screen == "xstjbb" || screen == "rktjbb")))
            child<QTabWidget>(w.get(), "RzPageControl1")->setCurrentIndex(1);
        auto *edit = child<QLineEdit>(w.get(), box);
        edit->setFocus();
        // keyClicks() is used only for Latin text; with an empty string it sends nothing. The
        // first character decides, so "京A" takes the other branch as a whole.
        QTest::keyClicks(edit, typed.at(0).unicode() < 128 ? typed : QString());
        if (typed.at(0).unicode() >= 128) {
            edit->setText(typed);
            // setText() emits textChanged but not textEdited, which Qt keeps for input by the
            // user, so the signal is sent by hand to stand in for typing.
            emit edit->textEdited(typed);
        }
        auto *pick = w->findChild<TForm_search_grid *>();
        QVERIFY(pick);
        QVERIFY(pick->isVisible());
        QCOMPARE(pick->target(), edit);
        QCOMPARE(pick->values(), QStringList{offered});
        // Choosing replaces the typed text completely: after "ht" the box holds 华通汽配.
        pick->choose();
        QCOMPARE(edit->text(), offered);
    }

    // Orders of 100, 250 and 50 on one plate rank at 400.00; an order not
    // settled does not count.
    void customerRankingRepair()
    {
        // WX-4 would raise the first plate to 1300 if its state were ignored. WX-5 gives a second
        // group of 120, so the check also covers the grouping by plate and the larger amount
        // standing first.
        order("WXGL001", "WX-1", "100");
        order("WXGL001", "WX-2", "250");
        order("WXGL001", "WX-3", "50");
        order("WXGL001", "WX-4", "900", "1");
        order("WXGL001", "WX-5", "120", "5", QStringLiteral("京B00001"));
        TForm_tjbb_khphb w;
        w.show();
        click(&w, "Btn_cx");
        QCOMPARE(w.grid()->rowCount(), 2);
        QCOMPARE(w.grid()->text("khmc"), QStringLiteral("京A12345"));
        QCOMPARE(w.grid()->listModel()->displayText(0, w.grid()->columnOf("xsje")), QStringLiteral("400.00"));
        QCOMPARE(w.grid()->listModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("车牌号码"));
        // The title of the same khmc column changes with the radio alone, without a new query.
        // click() is used because setChecked() would not emit clicked().
        child<QRadioButton>(&w, "R_2")->click();
        QCOMPARE(w.grid()->listModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("客户名称"));
    }

    // Averages are rounded to two places; a group of quantity 0 is dropped;
    // archived lines count; unticking 仓库 joins two warehouses in one row.
    void partsRanking()
    {
        // P1 comes to 3 × 3.3333333 = 9.9999999, shown as 10.00, with the average as 3.33. P2 is
        // sold and returned in equal number, which leaves quantity 0 and nothing to divide an
        // average by. P3 shows that the archive is read.
        order("WXGL001", "WX-1", "10");
        orderPart("WXGL003", "WX-1", "P1", "3", "3.3333333");
        sale("XSGL001", "XS-1", "50");
        saleLine("XSGL002", "XS-1", "P2", "2", "25");
        sale("XSGL001", "TH-1", "50");
        saleLine("XSGL002", "TH-1", "P2", "2", "25");
        order("WXGL021", "WX-OLD", "40");
        orderPart("WXGL023", "WX-OLD", "P3", "4", "10");
        order("WXGL001", "WX-9", "1", "1"); // not settled
        orderPart("WXGL003", "WX-9", "P4", "1", "1");

        PartsRankFilter f;
        f.kind = PartsRankKind::All;
        const QStringList got = rows(StatisticsOps::partsRanking(f), {"pjbm", "sl", "xsdj", "xsje", "lr"});
        // P3 leads with 4 pieces and 40.00. The last column equals the amount because the part
        // lines have a cost of 0.
        QCOMPARE(got, QStringList({"P3|4.00|10.00|40.00|40.00", "P1|3.00|3.33|10.00|10.00"}));

        // The spy is set up before the screen, so a message raised by any of the queries below
        // would be counted; none is expected.
        MessageSpy messages;
        TForm_tjbb_pjphb w;
        w.show();
        click(&w, "Btn_cx"); // 维修 by default
        QCOMPARE(messages.shown.size(), 0);
        QCOMPARE(w.grid()->rowCount(), 2);
        Sql::exec(QStringLiteral("UPDATE WXGL021 SET rk_bs = '5'"));
        // The archived line becomes P1 as well, but in 二库. While 仓库 is ticked, P1 still makes two
        // rows, one per warehouse; once unticked they join to 3 + 3 = 6 pieces. The price of 10
        // still agrees with 30 for 3.
        Sql::exec(QStringLiteral("UPDATE WXGL023 SET ck = '二库', pjbm = 'P1', pjmc = 'P1', sl = 3, xsje = 30"));
        click(&w, "Btn_cx");
        QCOMPARE(w.grid()->rowCount(), 2);
        child<QAbstractButton>(&w, "ck")->click();
        click(&w, "Btn_cx");
        QCOMPARE(messages.shown.size(), 0);
        QCOMPARE(w.grid()->rowCount(), 1);
        QCOMPARE(w.grid()->dec("sl").toString(2), QStringLiteral("6.00"));
        // Only the column of the dropped grouping is hidden; cx is still grouped by and stays
        // visible.
        QVERIFY(w.grid()->isColumnHidden(w.grid()->columnOf("ck")));
        QVERIFY(!w.grid()->isColumnHidden(w.grid()->columnOf("cx")));
    }

    // Settled orders only, whatever the record mode, in the repair
    // statistics and the line statistics.
    void unsettledNeverCounts_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::newRow("current") << "R_1";
        QTest::newRow("history") << "R_2";
        QTest::newRow("both") << "R_3";
    }
    void unsettledNeverCounts()
    {
        QFETCH(QString, radio);
        // Each table holds one unsettled order of 100 beside a settled one, 70 current and 30
        // archived. The expected sums are therefore 70, 30 and 100, and an unsettled order
        // slipping in would add 100 to them.
        order("WXGL001", "WX-1", "100", "1");
        orderPart("WXGL003", "WX-1", "P1", "1", "100");
        order("WXGL021", "WX-2", "100", "4");
        orderPart("WXGL023", "WX-2", "P1", "1", "100");
        order("WXGL001", "WX-3", "70");
        orderPart("WXGL003", "WX-3", "P1", "1", "70");
        order("WXGL021", "WX-4", "30");
        orderPart("WXGL023", "WX-4", "P1", "1", "30");
        const QString expect = radio == "R_1" ? "70.00" : radio == "R_2" ? "30.00" : "100.00";
        TForm_tjbb_wxtjbb stats;
        stats.show();
        child<QRadioButton>(&stats, radio)->setChecked(true);
        click(&stats, "Btn_cx");
        QCOMPARE(stats.grid()->listModel()->sum("wx_jsje_true").toString(2), expect);
        TForm_tjbb_wxcltjbb materials;
        materials.show();
        child<QRadioButton>(&materials, radio)->setChecked(true);
        click(&materials, "Btn_cx");
        QCOMPARE(materials.grid()->listModel()->sum("xsje").toString(2), expect);
        // The footer under cksj is the bare number of rows, such as "2", without the 记录数 wording
        // used by other lists.
        QCOMPARE(materials.grid()->footerText("cksj"), QString::number(materials.grid()->rowCount()));
    }

    // The money footers of the repair statistics all show the currency,
    // the discount (优惠) among them.
    void repairFootersAreMoney()
    {
        order("WXGL001", "WX-1", "100");
        TForm_tjbb_wxtjbb w;
        w.show();
        click(&w, "Btn_cx");
        QCOMPARE(w.grid()->rowCount(), 1);
        // order() enters only khjs_je for a current order, so several of these columns have no
        // entered amount behind them; their footers must show the currency all the same.
        for (const char *f : {"wx_jsje_true", "khjs_je_true", "bxjs_je", "sbjs_je", "khjs_je_yh", "wx_lr"})
            QVERIFY2(w.grid()->footerText(f).startsWith(QStringLiteral("￥")), qPrintable(f + (": " + w.grid()->footerText(f))));
    }

    // The detail tabs follow the current row: read once per change of
    // order, never again on a repaint; the checklist fills its boxes.
    void followTheCursor()
    {
        order("WXGL001", "WX-1", "100");
        order("WXGL001", "WX-2", "200");
        // Labour line and checklist entry belong to WX-1 only. WX-2, current after the query, must
        // therefore show empty details, and any content seen there would come from the wrong
        // order. The entry's name f7 is also the object name of the box it fills.
        Sql::exec(QStringLiteral("INSERT INTO WXGL002 (id, ywdh, xmbh, xmmc, bzgs, bzdj, SOFT_ZFDMC) VALUES (?, 'WX-1', 'X1', '换机油', 1, 80, ?)"),
                  {++g_id, kShop});
        Sql::exec(QStringLiteral("INSERT INTO WXGL005 (id, ywdh, mc, scfj, SOFT_ZFDMC) VALUES (?, 'WX-1', 'f7', '√', ?)"),
                  {++g_id, kShop});
        TForm_tjbb_wxtjbb w;
        w.show();
        click(&w, "Btn_cx");
        QCOMPARE(w.detailOrder(), QStringLiteral("WX-2")); // newest first
        // The count after the query is only a starting point, so the test does not depend on how
        // many reads the query itself needs.
        const int reads = w.detailReads();
        QCOMPARE(child<ListGrid>(&w, "GridEh_wxxm")->rowCount(), 0);
        QCOMPARE(child<QLineEdit>(&w, "f7")->text(), QString());
        w.grid()->viewport()->repaint();
        QCoreApplication::processEvents();
        QCOMPARE(w.detailReads(), reads);
        // Moving to the other order must cost exactly one read: the details have to change, but
        // not be fetched repeatedly for one move.
        w.grid()->setCurrentRow(1);
        QCOMPARE(w.detailOrder(), QStringLiteral("WX-1"));
        QCOMPARE(w.detailReads(), reads + 1);
        QCOMPARE(child<ListGrid>(&w, "GridEh_wxxm")->rowCount(), 1);
        QCOMPARE(child<ListGrid>(&w, "GridEh_wxxm")->footerText("bzje"), QStringLiteral("￥80.00"));
        QCOMPARE(child<QLineEdit>(&w, "f7")->text(), QStringLiteral("√"));
        QCOMPARE(child<QPlainTextEdit>(&w, "khcs")->toPlainText(), QStringLiteral("WX-1陈述"));
        // A query without result empties the details.
        child<QLineEdit>(&w, "cphm")->setText(QStringLiteral("无此车"));
        click(&w, "Btn_cx");
        // Without a current order the detail list is closed, unlike WX-2 above, whose list is open
        // with no rows. The boxes were filled from WX-1 just before, so this also shows that old
        // content is cleared.
        QVERIFY(!child<ListGrid>(&w, "GridEh_wxxm")->isOpen());
        QCOMPARE(child<QLineEdit>(&w, "f7")->text(), QString());
        QCOMPARE(child<QPlainTextEdit>(&w, "khcs")->toPlainText(), QString());
    }

    // The labour statistic filters the plate by its name; prints the list
    // as shown through its template.
    void labourPrint()
    {
        order("WXGL001", "WX-1", "100");
        Sql::exec(QStringLiteral("INSERT INTO WXGL002 (id, ywdh, xmbh, xmmc, bzgs, bzdj, nbgs, nbdj, SOFT_ZFDMC) "
                                 "VALUES (?, 'WX-1', 'X1', '换机油', 2, 40, 1, 30, ?)"),
                  {++g_id, kShop});
        TForm_tjbb_wxxmtjbb w;
        w.show();
        click(&w, "Btn_cx");
        // The footer takes the standard hours and price, 2 × 40 = 80, and not the 1 × 30 stored in
        // nbgs and nbdj.
        QCOMPARE(w.grid()->footerText("bzje"), QStringLiteral("￥80.00"));
        QCOMPARE(w.grid()->footerText("ywdh"), QStringLiteral("记录数(1)"));
        int printed = 0;
        QString text;
        // The handler receives the rendered pages in place of a printer and gathers the text of
        // every item, so the test can look for the item name and the title wherever the template
        // puts them.
        ReportPrinter::setOutputHandler([&](const RenderedReport &d, ReportPrinter::Mode) {
            ++printed;
            for (const auto &page : d.pages)
                for (const auto &item : page.items)
                    text += item.text + QLatin1Char('\n');
            return true;
        });
        // Here Btn_1 prints, while on the trade screens the same object name opens the lines
        // window.
        click(&w, "Btn_1");
        QCOMPARE(printed, 1);
        QVERIFY2(text.contains(QStringLiteral("换机油")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("维修项目统计报表")));
    }

    // The in-out statement lists a party on both sides by a part of its name.
    void statement()
    {
        sale("XSGL001", "XS-1", "100", "0", "2", "2024-07-01", QStringLiteral("华通汽配"));
        sale("XSGL001", "XS-2", "100", "0", "2", "2024-07-01", QStringLiteral("别家"));
        // purchase() always writes the supplier 供应商乙, so this row is inserted directly to give the
        // same party on both sides. It also shows that a purchase at state 4 is listed, not only
        // one at state 2.
        Sql::exec(QStringLiteral("INSERT INTO JHGL001 (id, ywdh, rk_bs, ywrq, gysmc, zjje, SOFT_ZFDMC) VALUES (?, 'RK-1', '4', '2024-07-01', '华通汽配', 60, ?)"),
                  {++g_id, kShop});
        TForm_tjbb_crkdzd w;
        w.show();
        // 汽配 stands at the end of 华通汽配, so the name is found by any part of it and not just by its
        // beginning; 别家 does not contain it and drops out.
        child<QLineEdit>(&w, "mc")->setText(QStringLiteral("汽配"));
        click(&w, "Btn_cx");
        QCOMPARE(w.salesGrid()->rowCount(), 1);
        QCOMPARE(w.purchaseGrid()->rowCount(), 1);
        QCOMPARE(w.purchaseGrid()->footerText("yfje"), QStringLiteral("￥60.00"));
    }

    // The total is quantity times cost over the shop's own stock: 1 × 1234567.5 appears with
    // separators and two places, while the other shop's 3 × 5 would make it 1,234,582.50. The rows
    // are entered before the screen is built, as the test presses no button to refresh it. An
    // empty stock must give 0.00 and not an empty text.
    void stockTotal()
    {
        Sql::exec(QStringLiteral("INSERT INTO KCGL001 (pjbm, pjmc, sl, jhdj, SOFT_ZFDMC) VALUES ('P1', 'P1', 1, 1234567.5, ?)"), {kShop});
        Sql::exec(QStringLiteral("INSERT INTO KCGL001 (pjbm, pjmc, sl, jhdj, SOFT_ZFDMC) VALUES ('P2', 'P2', 3, 5, 'OTHER')"));
        TForm_tjbb_kczzc w;
        w.show();
        QCOMPARE(w.totalText(), QStringLiteral("1,234,567.50(人民币)"));
        Sql::exec(QStringLiteral("DELETE FROM KCGL001"));
        QCOMPARE(StatisticsOps::stockTotalText(StatisticsOps::stockTotal()), QStringLiteral("0.00(人民币)"));
    }

private:
    // Created in initTestCase() and released in cleanupTestCase(), so all the tests share it and
    // depend on init() for empty tables.
    std::unique_ptr<FreshDatabase> m_db;
};

// The test class with Q_OBJECT is defined in this source file and not in a header, so the moc
// output has to be included after it; without that its meta-object would be missing when linking.
QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"

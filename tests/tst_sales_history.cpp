// The sales and quotation histories, the temporary and pending documents
// and the chase of open sales debts: what each list shows (kind, state,
// shop, dates, payment state, archives), the lines following the chosen
// document, and the two changes the chase makes.
#include "TestSupport.h"

#include "core/common/Seams.h"
#include "core/data/Db.h"
#include "sales/SalesHistoryOps.h"
#include "sales/TForm_xsgl_bjlscx.h"
#include "sales/TForm_xsgl_pjmx.h"
#include "sales/TForm_xsgl_xslscx.h"
#include "sales/TForm_xsgl_xslscx_dsh.h"
#include "sales/TForm_xsgl_xslscx_zc.h"
#include "sales/TForm_xsgl_xszkcx.h"
#include "sales/TForm_xsgl_xszkcx_rq.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/ListGrid.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QTest>

using namespace TestSupport;

namespace {

// Rows stored under "OTHER" in the tests are the counterpart to this shop: they must stay out of
// the lists and must not be changed.
const QString kShop = QStringLiteral("MORVIX");
const QString kAll = QStringLiteral("*qx114@,*qx126@,*qx152@,*qx153@,*qx154@,*qx503@");

// A head of the current table; amounts as text. yisje is what was received.
void addHead(const QString &number, const QString &state, const QString &date, const QString &zjje,
             const QString &yisje = QStringLiteral("0"), const QString &shop = kShop,
             const QString &customer = QStringLiteral("东风车行"))
{
    // The short name is fixed and the amounts go through Decimal, so they are bound in the form it
    // gives and not as the raw text. The columns bj_bs, hkbs and hkrq are left unset; tests that
    // need a conversion or chase state set them with an UPDATE afterwards.
    Sql::exec("INSERT INTO XSGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq, khmc, khmc_jm, zjje, yisje) VALUES (?, ?, ?, ?, ?, 'DFCH', ?, ?)",
              {number, shop, state, date, customer, Decimal::fromString(zjje).toVariant(),
               Decimal::fromString(yisje).toVariant()});
}

// The caller chooses the table, so the same helper fills current and archived lines, and it
// chooses the id, because the tests rely on the order of ids. The lines belong to kShop, with
// price 10 and cost 6.
void addLine(const QString &table, qint64 id, const QString &number, const QString &part, const QString &qty)
{
    Sql::exec(QStringLiteral("INSERT INTO %1 (id, ywdh, SOFT_ZFDMC, pjbm, pjmc, sl, xsdj, jhdj) "
                             "VALUES (?, ?, ?, ?, ?, ?, 10, 6)").arg(table),
              {id, number, kShop, part, part + QStringLiteral("名"), Decimal::fromString(qty).toVariant()});
}

// Returns the texts in the order the grid shows them, so a comparison checks the sorting as well
// as the selection.
QStringList column(const ListGrid *grid, const QString &field)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->listModel()->text(r, field);
    return out;
}

// Runs a list's query without a form. The values of the condition are bound to the statement built
// by the same source, and the order is the one that statement defines.
QStringList rows(const ListSource &source)
{
    SqlQuery q;
    q.run(source.sql(), source.where.values());
    QStringList out;
    while (q.next())
        out << q.text(QStringLiteral("ywdh"));
    return out;
}

// The ticks are set after the dates, so whatever setting a date does to a box, the wanted tick is
// what remains.
void setDates(QWidget *w, const char *first, const char *second, bool tick1, bool tick2, const QDate &d1, const QDate &d2)
{
    auto *a = child<DateCheckEdit>(w, first);
    auto *b = child<DateCheckEdit>(w, second);
    a->setDate(d1);
    b->setDate(d2);
    a->setChecked(tick1);
    b->setChecked(tick2);
}

} // namespace

// One database and one login serve the whole class; documents, lines and log entries are removed
// before each data row.
class TestSalesHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kAll});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
        setParameter("jqmhsz", "J");
    }
    void cleanupTestCase() { m_db.reset(); }
    // The archive tables XSGL006 and XSGL007 are emptied too, since some lists read current and
    // archived rows together.
    void init()
    {
        for (const char *t : {"XSGL001", "XSGL002", "XSGL006", "XSGL007", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Fixes the application's clock, so that a default date or a comparison with today gives
        // the same result on whatever day the tests run.
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    }
    // Qt Test calls this after a failed test as well, so the fixed time does not leak into the
    // next one.
    void cleanup() { Clock::clearFixed(); }

    // Both dates ticked: the range; only the first: that day; only the
    // second: up to it; none: every date.
    void dateTicks_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QStringList>("numbers");
        // Both ends belong to the range from 1 to 10 June: XS-2 lies on the first day and XS-3 on
        // the last, while XS-1 is one day early and XS-4 one day late.
        QTest::newRow("both") << true << true << QStringList{"XS-3", "XS-2"};
        QTest::newRow("first only") << true << false << QStringList{"XS-2"};
        QTest::newRow("second only") << false << true << QStringList{"XS-3", "XS-2", "XS-1"};
        QTest::newRow("none") << false << false << QStringList{"XS-4", "XS-3", "XS-2", "XS-1"};
    }
    void dateTicks()
    {
        QFETCH(bool, first);
        QFETCH(bool, second);
        QFETCH(QStringList, numbers);
        addHead("XS-1", "2", "2026-05-31", "10");
        addHead("XS-2", "2", "2026-06-01", "10");
        addHead("XS-3", "4", "2026-06-10", "10");
        addHead("XS-4", "2", "2026-06-11", "10");
        TForm_xsgl_xslscx w;
        // The kind is set before the window is shown and searched, because the query depends on
        // it.
        w.setDocumentKind("XS");
        w.show();
        // The dates are set after show(), so they replace whatever the window starts with.
        setDates(&w, "rq1", "rq2", first, second, QDate(2026, 6, 1), QDate(2026, 6, 10));
        clickButton(&w, "Btn_search");
        QCOMPARE(column(w.grid(), "ywdh"), numbers);
    }

    // Only done documents ("2", "4") of the kind and of this shop; the
    // payment state three ways.
    void kindStateShopAndPayment_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("numbers");
        // The three heads share one date, so the expected order shows that the later stored
        // document comes first even then.
        QTest::newRow("any") << "" << QStringList{"XS-C", "XS-B", "XS-A"};
        QTest::newRow("paid up") << "全部结清" << QStringList{"XS-A"};
        QTest::newRow("part paid") << "部分结款" << QStringList{"XS-B"};
        QTest::newRow("unpaid") << "尚未结款" << QStringList{"XS-C"};
    }
    void kindStateShopAndPayment()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, numbers);
        // These three differ only in what was received of 100: all of it, 40 and nothing. The
        // state "4" of XS-B also shows that approved documents count as done.
        addHead("XS-A", "2", "2026-06-01", "100", "100");
        addHead("XS-B", "4", "2026-06-01", "100", "40");
        addHead("XS-C", "2", "2026-06-01", "100", "0");
        addHead("XS-T", "1", "2026-06-01", "100", "0");  // temporary
        addHead("XS-P", "3", "2026-06-01", "100", "0");  // awaiting approval
        addHead("XS-O", "2", "2026-06-01", "100", "0", "OTHER");
        addHead("DB-A", "2", "2026-06-01", "100", "0");
        // Neither a shop nor dates are given here, so the rows of "OTHER" have to be kept out
        // without the caller's help, and unset dates must not limit the list.
        SalesHistoryFilter f;
        f.kind = "XS";
        f.state = state;
        QCOMPARE(rows(SalesHistoryOps::heads(f)), numbers);
    }

    // An archived document is found under 历史记录 and 关联查询, not under
    // 当前记录, and its lines window shows its archived lines.
    void archivedDocumentAndItsLines()
    {
        addHead("TH-NEW", "2", "2026-06-01", "30");
        // The archived head lies in XSGL006 and its lines in XSGL007, while TH-NEW uses the
        // current pair XSGL001 and XSGL002. A search has to take heads and lines from the matching
        // pair.
        Sql::exec("INSERT INTO XSGL006 (id, ywdh, SOFT_ZFDMC, rk_bs, ywrq, khmc, zjje) VALUES (900, 'TH-OLD', ?, '2', '2020-01-05', '东风车行', 20)",
                  {kShop});
        addLine("XSGL007", 901, "TH-OLD", "P1", "1");
        addLine("XSGL007", 902, "TH-OLD", "P2", "3");
        addLine("XSGL002", 903, "TH-NEW", "P3", "2");
        TForm_xsgl_xslscx w;
        w.setDocumentKind("TH");
        w.show();
        clickButton(&w, "Btn_search");
        QCOMPARE(column(w.grid(), "ywdh"), QStringList{"TH-NEW"});
        // Changing the choice is followed by a new search in each step, because the list is
        // checked only after the button has run the query.
        child<QRadioButton>(&w, "R_xsd_2")->setChecked(true);
        clickButton(&w, "Btn_search");
        QCOMPARE(column(w.grid(), "ywdh"), QStringList{"TH-OLD"});
        child<QRadioButton>(&w, "R_xsd_3")->setChecked(true);
        clickButton(&w, "Btn_search");
        // TH-OLD comes first although its date is six years older, so the combined list is not
        // sorted by date.
        QCOMPARE(column(w.grid(), "ywdh"), (QStringList{"TH-OLD", "TH-NEW"}));
        QCOMPARE(w.grid()->footerText("ywrq"), QString("记录数(2)"));

        QStringList parts;
        ModalSpy modal;
        // Stands in for the user while the lines window is open. The codes are copied here because
        // the window may no longer exist once the click returns.
        modal.script << [&](QWidget *window) {
            auto *lines = static_cast<TForm_xsgl_pjmx *>(window);
            parts = column(lines->grid(), "pjbm");
            return 0;
        };
        // The button works on the current row, which after the search is TH-OLD, so the window has
        // to read the archive. Its lines come in rising order of id, 901 before 902.
        clickButton(&w, "Btn_1");
        QCOMPARE(modal.shown, QStringList{"TForm_xsgl_pjmx"});
        QCOMPARE(parts, (QStringList{"P1", "P2"}));

        // The lines tab in each mode.
        auto *mode = child<QRadioButton>(&w, "R_xsmx_2");
        mode->setChecked(true);
        clickButton(&w, "BtnMx_search");
        // The lines tab lists the newest first, with id 902 before 901, which is the reverse of
        // the lines window. With current lines included, 903 leads and the quantities add up to 2
        // + 3 + 1 = 6.
        QCOMPARE(column(w.gridMx(), "pjbm"), (QStringList{"P2", "P1"}));
        child<QRadioButton>(&w, "R_xsmx_3")->setChecked(true);
        clickButton(&w, "BtnMx_search");
        QCOMPARE(column(w.gridMx(), "pjbm"), (QStringList{"P3", "P2", "P1"}));
        QCOMPARE(w.gridMx()->footerText("sl"), QString("6"));
    }

    // The quotation history filters by conversion state.
    void quotationConversionState()
    {
        addHead("BJ-0", "2", "2026-06-01", "10");
        addHead("BJ-1", "2", "2026-06-01", "10");
        addHead("BJ-2", "4", "2026-06-01", "10");
        // SUBSTR takes the fourth character of the number, so BJ-0, BJ-1 and BJ-2 get the
        // conversion states 0, 1 and 2 from one statement.
        Sql::exec("UPDATE XSGL001 SET bj_bs = SUBSTR(ywdh, 4, 1) WHERE ywdh LIKE 'BJ%'");
        SalesHistoryFilter f;
        f.kind = "BJ";
        // 部分转入 selects state 1 and 全部己入 state 2. The filter text is matched as written, so its
        // characters have to stay the same as in the code that reads it.
        f.state = "部分转入";
        QCOMPARE(rows(SalesHistoryOps::heads(f)), QStringList{"BJ-1"});
        f.state = "全部己入";
        QCOMPARE(rows(SalesHistoryOps::heads(f)), QStringList{"BJ-2"});
        TForm_xsgl_bjlscx w;
        w.setDocumentKind("XS"); // the quotation history keeps its own kind
        w.show();
        clickButton(&w, "Btn_search");
        QCOMPARE(column(w.grid(), "ywdh"), (QStringList{"BJ-2", "BJ-1", "BJ-0"}));
    }

    // Pending and temporary lists by kind; the lines follow the chosen head.
    void pendingAndTemporaryWithLines()
    {
        addHead("BJ-P1", "3", "2026-06-01", "10");
        addHead("BJ-P2", "3", "2026-06-02", "10");
        addHead("BJ-T", "1", "2026-06-01", "10");
        addHead("XS-P", "3", "2026-06-01", "10");
        addLine("XSGL002", 801, "BJ-P1", "A1", "1");
        addLine("XSGL002", 802, "BJ-P2", "B1", "1");
        addLine("XSGL002", 803, "BJ-P2", "B2", "1");
        TForm_xsgl_xslscx_dsh pending;
        pending.setDocumentKind("BJ");
        pending.show();
        clickButton(&pending, "Btn_search");
        // The pending list takes state "3" and the temporary list further down takes "1", both
        // within the kind BJ; XS-P has the right state but the wrong kind.
        QCOMPARE(column(pending.grid(), "ywdh"), (QStringList{"BJ-P2", "BJ-P1"}));
        // The search makes the first row current, so the lines of BJ-P2 are already loaded without
        // a click on it.
        QCOMPARE(column(pending.gridMx(), "pjbm"), (QStringList{"B1", "B2"}));
        // 序号 shows the position, not the stored id
        QCOMPARE(pending.gridMx()->listModel()->index(1, 0).data().toString(), QString("2"));
        // Moving to the second head is enough to reload the lines; no new search takes place.
        pending.grid()->setCurrentRow(1);
        QCOMPARE(column(pending.gridMx(), "pjbm"), QStringList{"A1"});

        TForm_xsgl_xslscx_zc temporary;
        temporary.setDocumentKind("BJ");
        temporary.show();
        clickButton(&temporary, "Btn_search");
        QCOMPARE(column(temporary.grid(), "ywdh"), QStringList{"BJ-T"});
        // BJ-T has no lines. A grid that was not opened and one that was opened without rows are
        // both accepted, as the user sees the same.
        QVERIFY(!temporary.gridMx()->isOpen() || temporary.gridMx()->isEmpty());
    }

    // The chase list: done, chased, owing, not a quotation, this shop.
    void chaseListsOnlyOpenChasedDebts()
    {
        addHead("XS-OWE", "2", "2026-06-01", "100", "40");
        addHead("XS-PAID", "2", "2026-06-01", "100", "100");
        addHead("XS-STOP", "2", "2026-06-01", "100", "0");
        addHead("BJ-Q", "2", "2026-06-01", "100", "0");
        addHead("DB-OWE", "4", "2026-06-01", "100", "0");
        addHead("TH-OWE", "2", "2026-06-01", "30", "0");
        addHead("XS-PARK", "1", "2026-06-01", "100", "0");
        addHead("XS-ELSE", "2", "2026-06-01", "100", "0", "OTHER");
        // The first statement marks all heads, even those that must not appear, so that each is
        // left out for its own reason and not for a lacking mark. XS-STOP is unmarked afterwards;
        // in the reverse order it would be chased again.
        Sql::exec("UPDATE XSGL001 SET hkbs = '1', hkrq = '2026-06-20'");
        Sql::exec("UPDATE XSGL001 SET hkbs = '0' WHERE ywdh = 'XS-STOP'");
        TForm_xsgl_xszkcx w;
        w.show();
        QVERIFY(!w.grid()->isOpen()); // opened from the menu: empty until 查询
        clickButton(&w, "Btn_cx");
        QCOMPARE(column(w.grid(), "ywdh"), (QStringList{"TH-OWE", "DB-OWE", "XS-OWE"}));
        // the return owes the customer: it counts negative in its row and the footer
        QCOMPARE(w.grid()->footerText("sqje"), QString("￥130.00"));
        QCOMPARE(w.grid()->listModel()->dec(0, QStringLiteral("sqje")), Decimal(-30));
    }

    // Opened from the guide (due up to today), moving a date to tomorrow
    // drops the row; stopping a chase drops it too and is logged once.
    void chaseDateAndStop()
    {
        addHead("XS-1", "2", "2026-06-01", "100");
        addHead("XS-2", "2", "2026-06-02", "100");
        // The promised date equals the fixed today, which shows that the limit of the filter
        // includes its last day.
        Sql::exec("UPDATE XSGL001 SET hkbs = '1', hkrq = '2026-06-15'");
        TForm_xsgl_xszkcx w;
        // The filter has to be in place before runQuery(), which fills the list without a click on
        // the search button.
        w.setFilter(DocumentFilter::promisedUntil(QDate(2026, 6, 15)));
        w.runQuery();
        w.show();
        QCOMPARE(column(w.grid(), "ywdh"), (QStringList{"XS-2", "XS-1"}));

        ModalSpy modal;
        QString mode;
        // Plays the user in the date dialog: notes the mode it was opened with, moves the date one
        // day past the filter and confirms.
        modal.script << [&](QWidget *window) {
            auto *d = static_cast<TForm_xsgl_xszkcx_rq *>(window);
            mode = d->Mode;
            d->dateBox()->setDate(QDate(2026, 6, 16));
            clickButton(d, "Btn_ok");
            return 1;
        };
        // The button changes the current row, XS-2. The list is then read again with the same
        // filter, and since 16 June lies after the limit of 15 June the row disappears.
        clickButton(&w, "Btn_1");
        QCOMPARE(mode, QString("XSZK"));
        QCOMPARE(column(w.grid(), "ywdh"), QStringList{"XS-1"});
        QCOMPARE(Sql::scalar("SELECT hkrq FROM XSGL001 WHERE ywdh = 'XS-2'").toString(), QString("2026-06-16"));

        MessageSpy msgs;
        // XS-1 is now the only row and therefore the one stopped. The question names the customer,
        // and the stop goes through under the message spy's answer.
        clickButton(&w, "Btn_2");
        QCOMPARE(msgs.shown.first().text, QString("你确定要停止客户名称为: 东风车行 的还款记录吗?"));
        QVERIFY(w.grid()->isEmpty());
        QCOMPARE(Sql::scalar("SELECT hkbs FROM XSGL001 WHERE ywdh = 'XS-1'").toString(), QString("0"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE cz = '停止追款'").toInt(), 1);
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE cz = '追款日期'").toInt(), 1);

        // A second stop of the same document (a stale list elsewhere) changes nothing.
        const qint64 id = Sql::scalar("SELECT id FROM XSGL001 WHERE ywdh = 'XS-1'").toLongLong();
        // The result is false because the mark is already "0". The log count staying at 1 shows
        // that an unchanged document is not logged again.
        QVERIFY(!SalesHistoryOps::stopChase(id, "东风车行"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM SJWH005 WHERE cz = '停止追款'").toInt(), 1);
    }

    // The receivables settlement's mode chases the document again from the date.
    void dateDialogForSettlementMarks()
    {
        addHead("XS-9", "2", "2026-06-01", "100");
        const qint64 id = Sql::scalar("SELECT id FROM XSGL001 WHERE ywdh = 'XS-9'").toLongLong();
        int reloads = 0;
        TForm_xsgl_xszkcx_rq d;
        // In this mode the dialog also sets the chase mark. addHead() left hkbs unset, so the "1"
        // read below was written by the dialog together with the date.
        d.Mode = "XSJK";
        d.DocumentId = id;
        d.CustomerName = "东风车行";
        // The callback tells the opener to refresh its list; it must run once for a confirmed
        // date.
        d.reload = [&] { ++reloads; };
        d.show();
        d.dateBox()->setDate(QDate(2026, 7, 1));
        d.Btn_okClick();
        QCOMPARE(reloads, 1);
        QCOMPARE(Sql::scalar("SELECT hkbs || '/' || hkrq FROM XSGL001 WHERE id = ?", {id}).toString(), QString("1/2026-07-01"));
        // Another shop's id is never changed.
        addHead("XS-X", "2", "2026-06-01", "100", "0", "OTHER");
        const qint64 other = Sql::scalar("SELECT id FROM XSGL001 WHERE ywdh = 'XS-X'").toLongLong();
        // The id exists, so the false result is due to the shop and not to an unknown document.
        QVERIFY(!SalesHistoryOps::setChaseDate(other, QDate(2026, 7, 1), "x", true));
    }

    // The cost columns stay hidden when the password box is cancelled and
    // it asks again next time.
    void costColumnsBehindPassword()
    {
        setParameter("cbjmm_bs", "1");
        TForm_xsgl_xslscx w;
        w.show();
        int asked = 0;
        ModalSpy modal;
        // Two answers are prepared, both with 0 for cancel, because the password is expected to be
        // asked once for each attempt.
        modal.script << [&](QWidget *) { ++asked; return 0; } << [&](QWidget *) { ++asked; return 0; };
        w.toggleCost();
        w.toggleCost();
        QCOMPARE(asked, 2);
        QVERIFY(!w.costShown());
        // The column jhje of the lines grid is checked besides costShown(), so that the flag and
        // what the user sees cannot drift apart.
        QVERIFY(w.gridMx()->isColumnHidden(w.gridMx()->columnOf("jhje")));
        // With the parameter at "0" the columns appear without a password. It is read at each
        // toggle, so the change takes effect in the window that is already open.
        setParameter("cbjmm_bs", "0");
        w.toggleCost();
        QVERIFY(w.costShown());
        QVERIFY(!w.gridMx()->isColumnHidden(w.gridMx()->columnOf("jhje")));
    }

private:
    // Created in initTestCase() after the environment is set up, which a plain member would be too
    // early for.
    std::unique_ptr<FreshDatabase> m_db;
};

// The class with Q_OBJECT lives in this source file, so its moc output has to be included here.
QTEST_MAIN(TestSalesHistory)
#include "tst_sales_history.moc"

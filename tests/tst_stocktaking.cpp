// Stocktaking sheets: lines added one by one and in bulk, typed counts kept
// by every step that writes, completion in one transaction applying the
// count differences, movements during the count kept, the screen's sheet
// life (reserved head dropped on close, reopen, print).
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/DbError.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"
#include "stock/StockPosting.h"
#include "stock/StocktakingOps.h"
#include "stock/TForm_kcgl_pdd.h"
#include "stock/TForm_kcgl_pdd_jd.h"
#include "stock/TForm_kcgl_pdlscx.h"
#include "toolkit/ListGrid.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <atomic>

using namespace TestSupport;

namespace {

const QString kShop = QStringLiteral("MORVIX");

void addStock(qint64 id, const QString &sl, const QString &name = QStringLiteral("刹车片"), const QString &shop = kShop)
{
    Sql::exec("INSERT INTO KCGL001 (id, pjbm, pjmc, pjmc_jm, cx, cd, ck, dw, sl, jhdj, SOFT_ZFDMC)"
              " VALUES (?, ?, ?, 'SCP', '轿车', '国产', 'A', '个', ?, 10, ?)",
              {id, QStringLiteral("P%1").arg(id), name, Decimal::fromString(sl).toVariant(), shop});
}

Decimal quantity(qint64 id)
{
    return Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001 WHERE id = ?", {id}));
}

int count(const QString &sql, const QVariantList &v = {})
{
    return Sql::scalar(sql, v).toInt();
}

QString headState(const QString &number)
{
    return StocktakingOps::state(kShop, number);
}

// Types into the lines grid as a person does: through the cell editor's model.
void type(TForm_kcgl_pdd &w, int row, const QString &field, const QString &text)
{
    ListGrid *g = w.linesGrid();
    QVERIFY(g->listModel()->setData(g->listModel()->index(row, g->columnOf(field)), text, Qt::EditRole));
}

// Opens the screen's sheet and puts the stock rows `ids` on it, in order.
void addRows(TForm_kcgl_pdd &w, const QList<qint64> &ids)
{
    w.showStock({});
    for (qint64 id : ids) {
        ListGrid *s = w.stockGrid();
        for (int r = 0; r < s->rowCount(); ++r)
            if (s->listModel()->value(r, "id").toLongLong() == id)
                s->setCurrentRow(r);
        QVERIFY(w.addCurrentStock());
    }
}

int lineRow(TForm_kcgl_pdd &w, qint64 stockRow)
{
    const ListModel *m = w.linesGrid()->listModel();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->value(r, "glkc_id").toLongLong() == stockRow)
            return r;
    return -1;
}

QVariant lineValue(const QString &number, qint64 stockRow, const QString &column)
{
    return Sql::scalar(QStringLiteral("SELECT %1 FROM KCGL005 WHERE ywdh = ? AND glkc_id = ?").arg(column), {number, stockRow});
}

StocktakeCompletion completion(bool update)
{
    StocktakeCompletion c;
    c.approver = QStringLiteral("店长");
    c.date = QStringLiteral("2026-12-17");
    c.note = QStringLiteral("年底");
    c.updateStock = update;
    return c;
}

} // namespace

class TestStocktaking : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx188@*qx189@*qx190@*qx191@*qx192@*qx193@*qx194@"});
        loginAs("店长", "boss");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *table : {"KCGL001", "KCGL004", "KCGL005", "TempTable"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        addStock(11, "10");
        addStock(12, "4", "机油");
        addStock(13, "0", "机滤");
        addStock(19, "6", "刹车片", "OTHER"); // another shop's row is never counted here
    }
    void cleanup() { ReportPrinter::setOutputHandler({}); }

    // A sheet opened and closed without lines leaves no head and no lock.
    void closingAnEmptySheetLeavesNothing()
    {
        QString number;
        {
            TForm_kcgl_pdd w;
            QVERIFY(w.start());
            number = w.number();
            QVERIFY(number.startsWith("PD"));
            QCOMPARE(headState(number), QString("0"));
            QCOMPARE(count("SELECT COUNT(*) FROM TempTable WHERE ywdh = ?", {number}), 1);
            w.reject();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL004"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM TempTable"), 0);
    }

    // Counts typed are written by parking, by adding a line and by a new
    // sheet; a reopened sheet shows them.
    void typedCountsSurviveParkAddAndNewSheet()
    {
        MessageSpy msgs;
        TForm_kcgl_pdd w;
        QVERIFY(w.start());
        const QString number = w.number();
        addRows(w, {11, 12});
        QCOMPARE(headState(number), QString("1"));
        type(w, lineRow(w, 11), "sl_pd_s", "7");
        type(w, lineRow(w, 11), "bz", "少三个");
        QVERIFY(w.park());
        QCOMPARE(msgs.lastText(), QStringLiteral("盘点单据【%1】暂存成功!").arg(number));
        QCOMPARE(Decimal::fromVariant(lineValue(number, 11, "sl_pd_s")), Decimal::fromString("7"));
        QCOMPARE(lineValue(number, 11, "bz").toString(), QString("少三个"));

        type(w, lineRow(w, 12), "sl_pd_s", "5");
        addRows(w, {13}); // adding writes the count typed before
        QCOMPARE(Decimal::fromVariant(lineValue(number, 12, "sl_pd_s")), Decimal::fromString("5"));

        type(w, lineRow(w, 13), "sl_pd_s", "2");
        QVERIFY(w.newSheet());
        QCOMPARE(Decimal::fromVariant(lineValue(number, 13, "sl_pd_s")), Decimal::fromString("2"));
        QVERIFY(w.number() != number);
        QCOMPARE(headState(number), QString("1"));
        QCOMPARE(count("SELECT COUNT(*) FROM TempTable WHERE ywdh = ?", {number}), 0);

        // Reopened, the lines show what was written.
        QVERIFY(w.reopen(number, kShop));
        QCOMPARE(w.number(), number);
        QCOMPARE(child<QPushButton>(&w, "Btn_3")->text(), QString("取消[&E]"));
        QCOMPARE(w.linesGrid()->rowCount(), 3);
        QCOMPARE(w.linesGrid()->listModel()->dec(lineRow(w, 11), "sl_pd_s"), Decimal::fromString("7"));
        QCOMPARE(count("SELECT COUNT(*) FROM TempTable WHERE ywdh = ?", {number}), 1);
    }

    // The bulk add puts each row of the shop on the sheet once, however
    // often it runs; the single add refuses a row already there.
    void bulkAddTwiceGivesOneLinePerRow()
    {
        MessageSpy msgs;
        TForm_kcgl_pdd w;
        QVERIFY(w.start());
        QVERIFY(w.addFound({}));
        type(w, 0, "sl_pd_s", "9");
        QVERIFY(w.addFound({}));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL005 WHERE ywdh = ?", {w.number()}), 3);
        QCOMPARE(count("SELECT COUNT(DISTINCT glkc_id) FROM KCGL005 WHERE ywdh = ?", {w.number()}), 3);
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL005 WHERE glkc_id = 19"), 0);
        QCOMPARE(w.linesGrid()->listModel()->dec(0, "sl_pd_s"), Decimal::fromString("9"));

        w.showStock({});
        w.stockGrid()->setCurrentRow(0);
        QVERIFY(!w.addCurrentStock());
        QCOMPARE(msgs.lastText(), QString("此配件己经添加到盘点单中,不能再次盘点!"));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL005 WHERE ywdh = ?", {w.number()}), 3);
    }

    void bulkAddFilters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("name contains") << "pjmc" << "机" << 2;
        QTest::newRow("name initials") << "pjmc" << "sc" << 3;
        QTest::newRow("warehouse equals") << "ck" << "A" << 3;
        QTest::newRow("warehouse not contained") << "ck" << "AB" << 0;
        QTest::newRow("nothing matches") << "pjbm" << "ZZZ" << 0;
    }
    void bulkAddFilters()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, lines);
        StocktakeSearch s;
        if (field == "pjmc")
            s.pjmc = text;
        else if (field == "ck")
            s.ck = text;
        else
            s.pjbm = text;
        TForm_kcgl_pdd w;
        QVERIFY(w.start());
        QVERIFY(w.addFound(s));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL005 WHERE ywdh = ?", {w.number()}), lines);
        QCOMPARE(headState(w.number()), QString("1")); // also when nothing matched
    }

    // Completion with the overwrite: counted rows take the count, a blank
    // count leaves its row alone; the head records the completion.
    void completionAppliesCountsAndBlankLeavesStock()
    {
        TForm_kcgl_pdd w;
        QVERIFY(w.start());
        const QString number = w.number();
        addRows(w, {11, 12, 13});
        type(w, lineRow(w, 11), "sl_pd_s", "8");
        type(w, lineRow(w, 12), "sl_pd_s", "");
        type(w, lineRow(w, 13), "sl_pd_s", "1.5");
        QVERIFY(w.complete(completion(true), false));
        QCOMPARE(quantity(11), Decimal::fromString("8"));
        QCOMPARE(quantity(12), Decimal::fromString("4"));
        QCOMPARE(quantity(13), Decimal::fromString("1.5"));
        QVERIFY(lineValue(number, 12, "sl_pd").isNull());
        QCOMPARE(Decimal::fromVariant(lineValue(number, 11, "sl_yk")), Decimal::fromString("-2"));
        SqlQuery q;
        q.run("SELECT rk_bs, gxkc, shy, shrq, shbz, zmzje FROM KCGL004 WHERE ywdh = ?", {number});
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("2"));
        QCOMPARE(q.text(1), QString("1"));
        QCOMPARE(q.text(2), QString("店长"));
        QCOMPARE(q.text(3), QString("2026-12-17"));
        QCOMPARE(q.text(4), QString("年底"));
        QCOMPARE(q.dec(5), Decimal::fromString("140")); // (10 + 4 + 0) x 10
        // A fresh sheet follows, and the completed one cannot be counted again.
        QVERIFY(w.number() != number);
        StocktakeSheet done{kShop, number, "2026-12-17", "店长", "", ""};
        QVERIFY_THROWS_EXCEPTION(DbError, StocktakingOps::complete(done, {}, completion(true)));
        QCOMPARE(quantity(11), Decimal::fromString("8"));
    }

    void completionWithoutOverwriteLeavesStock()
    {
        TForm_kcgl_pdd w;
        QVERIFY(w.start());
        const QString number = w.number();
        addRows(w, {11});
        type(w, 0, "sl_pd_s", "3");
        QVERIFY(w.complete(completion(false), false));
        QCOMPARE(quantity(11), Decimal::fromString("10"));
        QCOMPARE(Decimal::fromVariant(lineValue(number, 11, "sl_pd")), Decimal::fromString("3"));
        QCOMPARE(Sql::scalar("SELECT gxkc FROM KCGL004 WHERE ywdh = ?", {number}).toString(), QString("0"));
    }

    // A sale posted while the count goes on survives: the row moves by the
    // difference between the count and the book quantity of the line.
    void movementDuringCountSurvives()
    {
        TForm_kcgl_pdd w;
        QVERIFY(w.start());
        addRows(w, {11}); // book quantity 10
        StockPosting::changeQuantity(11, Decimal::fromString("-3")); // 3 sold meanwhile
        type(w, 0, "sl_pd_s", "9"); // one missing at the count
        QVERIFY(w.complete(completion(true), false));
        QCOMPARE(quantity(11), Decimal::fromString("6"));
    }

    // A stock row is on at most one open sheet: a second sheet is refused
    // the row, one by one and in bulk, naming the sheet that holds it, and
    // nothing of the refused step stays; once the first sheet is counted
    // the row may be counted again.
    void aRowIsOnOneOpenSheet()
    {
        const StocktakeSheet first{kShop, "PD-A1", "2026-12-17", "店长", "", ""};
        const StocktakeSheet second{kShop, "PD-B1", "2026-12-17", "店长", "", ""};
        for (const StocktakeSheet &s : {first, second})
            Sql::exec("INSERT INTO KCGL004 (ywdh, rk_bs, SOFT_ZFDMC) VALUES (?, '0', ?)", {s.number, kShop});
        QCOMPARE(StocktakingOps::addRow(first, 11, {}), StocktakingOps::AddResult::Added);
        const QString refusal = QStringLiteral("配件[刹车片]已在未盘点的盘点单【PD-A1】中，不能再加入本盘点单！");
        QString text;
        try {
            StocktakingOps::addRow(second, 11, {});
        } catch (const DbError &e) {
            text = e.text();
        }
        QCOMPARE(text, refusal);
        text.clear();
        try {
            StocktakingOps::addFound(second, StocktakeSearch{}, {}); // rows 11, 12, 13
        } catch (const DbError &e) {
            text = e.text();
        }
        QCOMPARE(text, refusal);
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL005 WHERE ywdh = 'PD-B1'"), 0);
        QCOMPARE(headState("PD-B1"), QString("0"));
        // rows no other sheet holds are added in bulk
        StocktakeSearch oil;
        oil.pjmc = QStringLiteral("机");
        QCOMPARE(StocktakingOps::addFound(second, oil, {}), 2);
        QCOMPARE(StocktakingOps::complete(first, {}, completion(true)), 0);
        QCOMPARE(StocktakingOps::addRow(second, 11, {}), StocktakingOps::AddResult::Added);
    }

    // Sheets that share a row from before rows were kept to one sheet: a
    // completion that updates stock refuses the row until one sheet drops it.
    void completionRefusesARowTwoOpenSheetsCount()
    {
        for (const char *n : {"PD-A2", "PD-B2"}) {
            Sql::exec("INSERT INTO KCGL004 (ywdh, rk_bs, SOFT_ZFDMC) VALUES (?, '1', ?)", {QString::fromLatin1(n), kShop});
            Sql::exec("INSERT INTO KCGL005 (ywdh, glkc_id, pjmc, sl, sl_pd_s, SOFT_ZFDMC) VALUES (?, 11, '刹车片', 10, 7, ?)",
                      {QString::fromLatin1(n), kShop});
        }
        const StocktakeSheet a{kShop, "PD-A2", "2026-12-17", "店长", "", ""};
        const StocktakeSheet b{kShop, "PD-B2", "2026-12-17", "店长", "", ""};
        QString text;
        try {
            StocktakingOps::complete(a, {}, completion(true));
        } catch (const DbError &e) {
            text = e.text();
        }
        QCOMPARE(text, QStringLiteral("配件[刹车片]也在未盘点的盘点单【PD-B2】中，请先从其中一张盘点单删除！"));
        QCOMPARE(headState("PD-A2"), QString("1"));
        QCOMPARE(quantity(11), Decimal::fromString("10"));
        StocktakingOps::deleteLine(b, Sql::scalar("SELECT id FROM KCGL005 WHERE ywdh = 'PD-B2'").toLongLong(), {});
        QCOMPARE(StocktakingOps::complete(a, {}, completion(true)), 1);
        QCOMPARE(quantity(11), Decimal::fromString("7"));
    }

    // Two desks, each with its own sheet, count the same row (book 10, shelf
    // 7) at once and complete with the stock update: the row ends at 7, never
    // at 4, whichever desk comes first.
    void twoDesksCountingOneRow()
    {
        for (int round = 0; round < 50; ++round) {
            Sql::exec("DELETE FROM KCGL004");
            Sql::exec("DELETE FROM KCGL005");
            Sql::exec("UPDATE KCGL001 SET sl = 10 WHERE id = 11");
            const StocktakeSheet sheets[] = {{kShop, QStringLiteral("PD-X%1").arg(round), "2026-12-17", "店长", "", ""},
                                             {kShop, QStringLiteral("PD-Y%1").arg(round), "2026-12-17", "店长", "", ""}};
            for (const StocktakeSheet &s : sheets)
                Sql::exec("INSERT INTO KCGL004 (ywdh, rk_bs, SOFT_ZFDMC) VALUES (?, '0', ?)", {s.number, kShop});
            std::atomic<int> completed{0};
            const std::vector<QString> errors = RunOnWorkstations(m_db->locator(), 2, [&](int desk, const QString &conn) {
                const StocktakeSheet &s = sheets[desk];
                StocktakingOps::addRow(s, 11, {}, conn);
                const qint64 line =
                    Sql::scalar("SELECT id FROM KCGL005 WHERE ywdh = ? AND glkc_id = 11", {s.number}, conn).toLongLong();
                StocktakingOps::complete(s, {{line, QStringLiteral("7"), QString()}}, completion(true), conn);
                ++completed;
            });
            for (const QString &e : errors)
                QVERIFY2(e.isEmpty() || e.contains(QStringLiteral("已在未盘点的盘点单")), qPrintable(e));
            QVERIFY(completed.load() >= 1);
            QCOMPARE(quantity(11), Decimal::fromString("7"));
        }
    }

    // A sheet larger than one statement's chunk: every counted row moves,
    // rows counted at their book quantity stay.
    void completionOfALargeSheet()
    {
        Sql::exec("DELETE FROM KCGL001");
        const int rows = 1203;
        for (int start = 0; start < rows; start += 200) {
            QStringList tuples;
            QVariantList values;
            for (int i = start; i < std::min(start + 200, rows); ++i) {
                tuples << "(?, 'P', '件', 10, ?)";
                values << 1000 + i << kShop;
            }
            Sql::exec("INSERT INTO KCGL001 (id, pjbm, pjmc, sl, SOFT_ZFDMC) VALUES " + tuples.join(','), values);
        }
        TForm_kcgl_pdd w;
        QVERIFY(w.start());
        QVERIFY(w.addFound({}));
        // Every other row was found short by 1 (the odd ids).
        Sql::exec("UPDATE KCGL005 SET sl_pd_s = CASE WHEN glkc_id - 2 * (glkc_id / 2) = 1 THEN 9 ELSE 10 END WHERE ywdh = ?",
                  {w.number()});
        QVERIFY(w.complete(completion(true), false));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001 WHERE sl = 9"), rows / 2);
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL001 WHERE sl = 10"), rows - rows / 2);
    }

    // A completion that fails part-way leaves the sheet temporary, without
    // final counts, and the stock as it was.
    void failedCompletionLeavesSheetTemporary()
    {
        MessageSpy msgs;
        TForm_kcgl_pdd w;
        QVERIFY(w.start());
        const QString number = w.number();
        addRows(w, {11, 12});
        type(w, 0, "sl_pd_s", "3");
        refuseStockUpdates(true);
        const bool done = w.complete(completion(true), false);
        refuseStockUpdates(false);
        QVERIFY(!done);
        QVERIFY(!msgs.shown.isEmpty());
        QCOMPARE(headState(number), QString("1"));
        QCOMPARE(w.number(), number);
        QVERIFY(lineValue(number, 11, "sl_pd").isNull());
        QCOMPARE(quantity(11), Decimal::fromString("10"));
    }

    void countMustBeANumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("text") << "abc";
        QTest::newRow("negative") << "-1";
    }
    void countMustBeANumber()
    {
        QFETCH(QString, typed);
        MessageSpy msgs;
        TForm_kcgl_pdd w;
        QVERIFY(w.start());
        addRows(w, {11});
        type(w, 0, "sl_pd_s", typed);
        QVERIFY(!w.park());
        QVERIFY(msgs.lastText().contains("刹车片"));
        QVERIFY(lineValue(w.number(), 11, "sl_pd_s").isValid());
        QCOMPARE(Decimal::fromVariant(lineValue(w.number(), 11, "sl_pd_s")), Decimal::fromString("10"));
    }

    // Printing writes the typed counts and fixes them without completing;
    // the report reads the sheet's lines.
    void printFixesCountsAndKeepsSheetOpen()
    {
        QList<RenderedReport> printed;
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed << r;
            return true;
        });
        TForm_kcgl_pdd w;
        QVERIFY(w.start());
        addRows(w, {11, 12});
        type(w, lineRow(w, 12), "sl_pd_s", "6");
        QVERIFY(w.print());
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.first().pages.first().textsOf("f_pjmc"), QStringList({"刹车片", "机油"}));
        QCOMPARE(printed.first().pages.first().textsOf("f_sl_pd"), QStringList({"10", "6"}));
        QCOMPARE(Decimal::fromVariant(lineValue(w.number(), 12, "sl_pd")), Decimal::fromString("6"));
        QCOMPARE(headState(w.number()), QString("1"));
    }

    // Deleting a line writes the other typed counts first.
    void deleteLineKeepsOtherCounts()
    {
        MessageSpy msgs;
        TForm_kcgl_pdd w;
        QVERIFY(w.start());
        addRows(w, {11, 12});
        type(w, lineRow(w, 12), "sl_pd_s", "1");
        w.linesGrid()->setCurrentRow(lineRow(w, 11));
        QVERIFY(w.deleteLine());
        QCOMPARE(msgs.lastText(), QString("您确定要删除此条记录吗？"));
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL005 WHERE ywdh = ?", {w.number()}), 1);
        QCOMPARE(Decimal::fromVariant(lineValue(w.number(), 12, "sl_pd_s")), Decimal::fromString("1"));
    }

    // The completion dialog drives the completion; the history lists only
    // counted sheets with their lines.
    void completionDialogAndHistory()
    {
        TForm_kcgl_pdd w;
        QVERIFY(w.start());
        const QString number = w.number();
        addRows(w, {11});
        type(w, 0, "sl_pd_s", "12");
        {
            ModalSpy modal;
            modal.script << [](QWidget *d) {
                child<QCheckBox>(d, "gxkc")->setChecked(true);
                clickButton(d, "Btn_1");
                return int(static_cast<QDialog *>(d)->result());
            };
            w.openCompletion();
            QCOMPARE(modal.shown, QStringList({"TForm_kcgl_padd_sh"}));
        }
        QCOMPARE(headState(number), QString("2"));
        QCOMPARE(quantity(11), Decimal::fromString("12"));

        TForm_kcgl_pdd parked; // a temporary sheet is not history
        QVERIFY(parked.start());
        addRows(parked, {12});
        TForm_kcgl_pdlscx h;
        h.search();
        ListGrid *heads = child<ListGrid>(&h, "GridEh_pdd");
        QCOMPARE(heads->rowCount(), 1);
        QCOMPARE(heads->text("ywdh"), number);
        ListGrid *lines = child<ListGrid>(&h, "GridEh_pdmx");
        QCOMPARE(lines->rowCount(), 1);
        QCOMPARE(lines->dec("sl_yk"), Decimal::fromString("2"));
        QCOMPARE(lines->dec("ykje"), Decimal::fromString("20"));
    }

    // 旧单转入 lists the shop's parked sheets and reopens the one chosen.
    void oldSheetDialogReopens()
    {
        MessageSpy msgs;
        QString parked;
        {
            TForm_kcgl_pdd first;
            QVERIFY(first.start());
            parked = first.number();
            addRows(first, {12});
            first.reject();
        }
        TForm_kcgl_pdd w;
        QVERIFY(w.start());
        const QString fresh = w.number();
        ModalSpy modal;
        modal.script << [&](QWidget *d) {
            auto *jd = static_cast<TForm_kcgl_pdd_jd *>(d);
            jd->search();
            ListGrid *g = child<ListGrid>(d, "GridEh_zc");
            if (g->rowCount() != 1 || g->text("ywdh") != parked)
                return 0;
            jd->chooseCurrent();
            return int(jd->result());
        };
        w.oldOrCancel();
        QCOMPARE(w.number(), parked);
        QCOMPARE(count("SELECT COUNT(*) FROM KCGL004 WHERE ywdh = ?", {fresh}), 0); // the reserved head went
        QCOMPARE(w.linesGrid()->rowCount(), 1);
        w.oldOrCancel(); // 取消: back to a fresh sheet
        QCOMPARE(child<QPushButton>(&w, "Btn_3")->text(), QString("旧单[&E]"));
        QVERIFY(w.number() != parked);
        QCOMPARE(headState(parked), QString("1"));
    }

private:
    void refuseStockUpdates(bool on)
    {
        if (onPostgres()) {
            if (on) {
                Sql::exec("CREATE FUNCTION refuse_stock() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'stock refused'; END $$ LANGUAGE plpgsql");
                Sql::exec("CREATE TRIGGER refuse_stock BEFORE UPDATE ON KCGL001 FOR EACH ROW EXECUTE FUNCTION refuse_stock()");
            } else {
                Sql::exec("DROP TRIGGER refuse_stock ON KCGL001");
                Sql::exec("DROP FUNCTION refuse_stock()");
            }
        } else if (on) {
            Sql::exec("CREATE TRIGGER refuse_stock BEFORE UPDATE ON KCGL001 BEGIN SELECT RAISE(ABORT, 'stock refused'); END");
        } else {
            Sql::exec("DROP TRIGGER refuse_stock");
        }
    }

    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestStocktaking)
#include "tst_stocktaking.moc"

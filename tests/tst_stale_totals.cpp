// A settlement stores figures it computes itself, from the order's lines as
// they are after the head lock: what the dialog showed is only compared
// with them. When another desk added, changed or deleted a line between
// what the dialog read and the settlement, the settlement is refused with
// the stale message and nothing is written; without the other desk, the
// stored figures equal sums taken from the lines with plain SQL.
// Also: a settled order with money received since its settlement refuses
// every write that would reopen it, and the printed settlement forms show
// the figures the settlement stores.
#include "DumpDatabase.h"
#include "TestSupport.h"

#include "core/common/ErrorBoundary.h"
#include "core/data/HeadLock.h"
#include "core/data/Transaction.h"
#include "report/ReportFormats.h"
#include "repair/QuickOrderOps.h"
#include "repair/QuickOrderPrint.h"
#include "repair/RepairLineOps.h"
#include "repair/RepairSettlement.h"
#include "repair/SettledOrderPrint.h"
#include "repair/StagedOrderOps.h"
#include "repair/TForm_wxgl_jsd.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace TestSupport;
using namespace RepairOrder;

namespace {

const QString kShop = QStringLiteral("MORVIX");
const QString kDay = QStringLiteral("2024-03-15");

Decimal dec(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

QMap<QString, QStringList> everything() { return dumpDatabase(QSqlDatabase::database(Db::kConn)); }

Decimal sqlDec(const QString &sql, const QVariantList &values = {}) { return Decimal::fromVariant(Sql::scalar(sql, values)); }

QString yuan(const Decimal &d) { return ReportFormats::formatNumber(d, QStringLiteral("￥0.00")); }

// An order of the shop: labour 60 paid by the customer and 40 by the
// insurer (face 60 and 40), two parts of 8 issued from a stock row, a tow
// fee of 30: the customer owes 106, the insurer 40.
OrderKey addOrder(const QString &number, const QString &kind, const QString &state)
{
    const qint64 row = Sql::insertReturningId("INSERT INTO KCGL001 (pjbm, pjmc, ck, hw, sl, jhdj, xsdj, SOFT_ZFDMC)"
                                              " VALUES ('P1', 'P1名', '配件库', 'A1', 8, 5, 8, ?) RETURNING id",
                                              {kShop});
    Sql::exec("INSERT INTO WXGL001 (ywdh, wx_bs, rk_bs, cphm, khmc, jcrq, SOFT_ZFDMC) VALUES (?, ?, ?, '京A12345', '张三', ?, ?)",
              {number, kind, state, kDay, kShop});
    Sql::exec("INSERT INTO WXGL002 (ywdh, xz_bs, xmmc, bzgs, bzdj, kddj, splb, khjs, xmjd, SOFT_ZFDMC)"
              " VALUES (?, '0', '换机油', 1, 60, 60, '客付', 60, '未派工', ?)",
              {number, kShop});
    Sql::exec("INSERT INTO WXGL002 (ywdh, xz_bs, xmmc, bzgs, bzdj, kddj, splb, bxjs, xmjd, SOFT_ZFDMC)"
              " VALUES (?, '0', '钣金', 2, 20, 20, '保险', 40, '未派工', ?)",
              {number, kShop});
    Sql::exec("INSERT INTO WXGL003 (ywdh, dd_bs, glkc_id, pjbm, pjmc, ck, sl, sl_1, rk_bs, jhdj, xsdj, splb, khjs, SOFT_ZFDMC)"
              " VALUES (?, '0', ?, 'P1', 'P1名', '配件库', 2, 2, '1', 5, 8, '客付', 16, ?)",
              {number, row, kShop});
    Sql::exec("INSERT INTO WXGL004 (ywdh, fymc, je, splb, khjs, SOFT_ZFDMC) VALUES (?, '拖车费', 30, '客付', 30, ?)", {number, kShop});
    return OrderKey{kShop, number};
}

qint64 firstLine(const char *table, const OrderKey &key)
{
    return Sql::scalar(QStringLiteral("SELECT MIN(id) FROM %1 WHERE ywdh = ?").arg(QLatin1String(table)), {key.ywdh}).toLongLong();
}

RepairHead repairHead()
{
    RepairHead h;
    h.jcrq = kDay;
    h.cphm = QStringLiteral("京A12345");
    h.khmc = QStringLiteral("张三");
    return h;
}

LabourLineValues labourValues()
{
    LabourLineValues v;
    v.xmmc = QStringLiteral("补胎");
    v.bzgs = dec("1");
    v.bzdj = dec("80");
    v.kddj = dec("80");
    v.splb = kClaimCustomer;
    return v;
}

// The terms a settlement dialog holds besides the order's sums.
struct Terms {
    QString labourDiscount, labourRate, overallDiscount, taxRate, taxBase;
    Decimal writtenOff;
    bool wholeYuan = false;
    bool face = false;
};

// What the staged dialog holds when its opener read the order's sums now.
StagedSettlement stagedAsShown(const OrderKey &key, const Terms &terms, const Decimal &received)
{
    StagedSettlement s;
    s.fkfs = QStringLiteral("现金");
    s.jsrq = kDay;
    s.inputs.totals = RepairOrderOps::loadTotals(key);
    s.inputs.labourDiscount = terms.labourDiscount;
    s.inputs.labourRate = terms.labourRate;
    s.inputs.overallDiscount = terms.overallDiscount;
    s.inputs.taxRate = terms.taxRate;
    s.inputs.taxBase = terms.taxBase;
    s.inputs.writtenOff = terms.writtenOff;
    s.shown = RepairSettlement::staged(s.inputs);
    s.receivedNow = received;
    return s;
}

// What the quick dialog holds when its opener read the order's sums now;
// paid now when `received` is empty, else on account with `received`.
QuickSettlement quickAsShown(const OrderKey &key, const Terms &terms, const char *received = nullptr)
{
    SettlementInputs in;
    in.totals = RepairOrderOps::loadTotals(key);
    in.taxBase = terms.taxBase;
    in.wholeYuan = terms.wholeYuan;
    if (!terms.taxRate.isEmpty())
        in.rate = Decimal::fromString(terms.taxRate);
    in.hxje = terms.writtenOff;
    in.paidNow = received == nullptr;
    QuickSettlement s = QuickOrderOps::settlementOf(in);
    s.fkfs = received ? QStringLiteral("挂账") : QStringLiteral("现金");
    s.jsrq = kDay;
    s.rate = terms.taxRate;
    s.face = terms.face;
    if (received)
        s.bcsk = dec(received);
    return s;
}

// One way to settle: the order it starts from, and what its dialog reads
// (the returned action is the settlement the dialog then runs).
struct SettlePath {
    const char *name;
    QString kind, state;
    std::function<std::function<void()>(const OrderKey &key)> read;
    const char *due;      // khjs_je the settlement stores
    const char *received; // khjs_je_yjk
};

// What another desk does to the order's lines meanwhile: plain statements
// on its own connection, or a line operation committed before the
// settlement runs.
struct LineChange {
    const char *name;
    std::function<void(const OrderKey &key, const QString &state, const QString &conn)> apply;
};

std::vector<SettlePath> settlePaths()
{
    const Terms plain;
    Terms staged;
    staged.labourDiscount = QStringLiteral("9");
    staged.labourRate = QStringLiteral("0.1");
    staged.overallDiscount = QStringLiteral("9.5");
    staged.taxRate = QStringLiteral("0.06");
    staged.taxBase = QStringLiteral("XCQ");
    staged.writtenOff = dec("3");
    Terms quick;
    quick.taxRate = QStringLiteral("0.06");
    quick.taxBase = QStringLiteral("XC");
    quick.writtenOff = dec("2");
    quick.wholeYuan = true;
    Terms face = quick;
    face.face = true;
    return {
        {"staged", kStaged, kPartsOut,
         [=](const OrderKey &key) {
             const StagedSettlement s = stagedAsShown(key, plain, dec("50"));
             return std::function<void()>([=] { StagedOrderOps::settle(key, s); });
         },
         "106", "50"},
        // Labour 60 × 0.9 × 1.1 = 59.4, with parts and fees 105.4; × 0.95
        // with 6 % tax on it: 106.1378, less 3 written off.
        {"staged with discounts and tax", kStaged, kPartsOut,
         [=](const OrderKey &key) {
             const StagedSettlement s = stagedAsShown(key, staged, dec("100"));
             return std::function<void()>([=] { StagedOrderOps::settle(key, s); });
         },
         "103.1378", "100"},
        {"quick", kQuick, kSaved,
         [=](const OrderKey &key) {
             const QuickSettlement s = quickAsShown(key, plain);
             return std::function<void()>([=] { QuickOrderOps::settle(key, kSaved, repairHead(), s); });
         },
         "106", "106"},
        // 106 + 6 % of labour and parts (76) − 2 = 108.56, in whole yuan.
        {"quick with tax in whole yuan", kQuick, kSaved,
         [=](const OrderKey &key) {
             const QuickSettlement s = quickAsShown(key, quick, "50");
             return std::function<void()>([=] { QuickOrderOps::settle(key, kSaved, repairHead(), s); });
         },
         "109", "50"},
        {"quick face settlement", kQuick, kSaved,
         [=](const OrderKey &key) {
             const QuickSettlement s = quickAsShown(key, face);
             return std::function<void()>([=] { QuickOrderOps::settle(key, kSaved, repairHead(), s); });
         },
         "109", "109"},
        // Settled before (paid in full then), recalled and settled again.
        {"quick re-settlement", kQuick, kSettled,
         [=](const OrderKey &key) {
             const QuickSettlement s = quickAsShown(key, plain);
             return std::function<void()>([=] { QuickOrderOps::settle(key, kSettled, repairHead(), s); });
         },
         "106", "106"},
    };
}

std::vector<LineChange> lineChanges()
{
    return {
        {"labour line added",
         [](const OrderKey &key, const QString &, const QString &conn) {
             Sql::exec("INSERT INTO WXGL002 (ywdh, xz_bs, xmmc, bzgs, bzdj, kddj, splb, khjs, xmjd, SOFT_ZFDMC)"
                       " VALUES (?, '0', '补胎', 1, 80, 80, '客付', 80, '未派工', ?)",
                       {key.ywdh, key.shop}, conn);
         }},
        {"labour line price changed",
         [](const OrderKey &key, const QString &, const QString &conn) {
             Sql::exec("UPDATE WXGL002 SET bzdj = 70, kddj = 70, khjs = 70 WHERE id = ?", {firstLine("WXGL002", key)}, conn);
         }},
        {"fee line deleted",
         [](const OrderKey &key, const QString &, const QString &conn) {
             Sql::exec("DELETE FROM WXGL004 WHERE id = ?", {firstLine("WXGL004", key)}, conn);
         }},
        // The total stays; who pays it changes.
        {"fee moved to the insurer",
         [](const OrderKey &key, const QString &, const QString &conn) {
             Sql::exec("UPDATE WXGL004 SET splb = '保险', khjs = 0, bxjs = 30 WHERE id = ?", {firstLine("WXGL004", key)}, conn);
         }},
        // Only the cost changes: a figure the settlement stores too.
        {"part cost changed",
         [](const OrderKey &key, const QString &, const QString &conn) {
             Sql::exec("UPDATE WXGL003 SET jhdj = 6 WHERE id = ?", {firstLine("WXGL003", key)}, conn);
         }},
        // The labour dialog of the completion screen, on this program's
        // connection, before the settlement runs.
        {"labour line added by the line dialog",
         [](const OrderKey &key, const QString &state, const QString &) {
             RepairLineOps::addLabourLine(key, RepairOpener::Completion, state, labourValues());
         }},
    };
}

// The order as it is before a path's dialog opens: a re-settlement's order
// was settled before.
OrderKey orderFor(const SettlePath &p, const QString &number)
{
    if (p.state != kSettled)
        return addOrder(number, p.kind, p.state);
    const OrderKey key = addOrder(number, p.kind, kSaved);
    QuickOrderOps::settle(key, kSaved, repairHead(), quickAsShown(key, Terms{}));
    return key;
}

} // namespace

class TestStaleTotals : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

    static void clearTables()
    {
        for (const char *t : {"WXGL001", "WXGL002", "WXGL003", "WXGL004", "WXGL005", "KCGL001", "KHGL003", "TempTable"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // The head columns the settlements store against the same figures taken
    // from the lines with plain SQL.
    static void compareWithLines(const OrderKey &key)
    {
        const QVariantList k{key.shop, key.ywdh};
        const QString lines = QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ?");
        auto head = [&](const char *column) {
            return sqlDec(QStringLiteral("SELECT %1 FROM WXGL001").arg(QLatin1String(column)) + lines, k);
        };
        auto sum = [&](const char *expr, const char *table, const char *more = "") {
            return sqlDec(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2").arg(QLatin1String(expr), QLatin1String(table)) + lines
                              + QLatin1String(more),
                          k);
        };
        const char *realLabour = " AND xz_bs = '0'";
        const char *realParts = " AND dd_bs IN ('0', '1', '3')";
        QCOMPARE(head("wxxm_bzje"), sum("bzje - bxjs - sbjs", "WXGL002", realLabour));
        QCOMPARE(head("wxll_xsje"), sum("xsje - bxjs - sbjs", "WXGL003", realParts));
        QCOMPARE(head("fjfy_je"), sum("je - bxjs - sbjs", "WXGL004"));
        QCOMPARE(head("wxxm_bzje_dd"), sum("kdje", "WXGL002"));
        QCOMPARE(head("wxll_jhje"), sum("jhje", "WXGL003", realParts));
        QCOMPARE(head("wxxm_nbje"), sum("nbje", "WXGL002", realLabour));
        QCOMPARE(head("bxjs_je"),
                 sum("bxjs", "WXGL002", realLabour) + sum("bxjs", "WXGL003", realParts) + sum("bxjs", "WXGL004"));
        QCOMPARE(head("sbjs_je"),
                 sum("sbjs", "WXGL002", realLabour) + sum("sbjs", "WXGL003", realParts) + sum("sbjs", "WXGL004"));
        QCOMPARE(head("khjs_je_dd"), sum("khjs", "WXGL002") + sum("khjs", "WXGL003") + sum("khjs", "WXGL004"));
    }

private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx1@,*qx817@"});
        loginAs("店长", "boss");
        setParameter("wxjsdprint_ys", "1");
        Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, SOFT_ZFDMC) VALUES ('付款方式', '现金', '1', '1', ?)", {kShop});
    }
    void cleanupTestCase() { m_db.reset(); }
    void init() { clearTables(); }

    // Every settle path against every change of a line made between what
    // its dialog read and the settlement: refused, nothing written.
    void changedLinesRefuseTheSettlement_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("change");
        const std::vector<SettlePath> paths = settlePaths();
        const std::vector<LineChange> changes = lineChanges();
        for (int p = 0; p < int(paths.size()); ++p)
            for (int c = 0; c < int(changes.size()); ++c)
                QTest::addRow("%s, %s", paths[size_t(p)].name, changes[size_t(c)].name) << p << c;
    }
    void changedLinesRefuseTheSettlement()
    {
        QFETCH(int, path);
        QFETCH(int, change);
        const SettlePath p = settlePaths()[size_t(path)];
        const OrderKey key = orderFor(p, QStringLiteral("WX-T-1"));
        const std::function<void()> settle = p.read(key);
        {
            Workstation other(QStringLiteral("other_desk"), m_db->locator());
            lineChanges()[size_t(change)].apply(key, p.state, other.name());
        }
        const QMap<QString, QStringList> before = everything();
        MessageSpy messages;
        QVERIFY(!RunAction(settle));
        QCOMPARE(messages.lastText(), HeadLock::changedText());
        QCOMPARE(firstDifference(everything(), before), QString());
        QVERIFY(!Transaction::active());
    }

    // Without another desk, each path settles and stores what the lines
    // add up to, the amount due by its terms and the amount received.
    void settlementStoresWhatTheLinesSum_data()
    {
        QTest::addColumn<int>("path");
        const std::vector<SettlePath> paths = settlePaths();
        for (int p = 0; p < int(paths.size()); ++p)
            QTest::newRow(paths[size_t(p)].name) << p;
    }
    void settlementStoresWhatTheLinesSum()
    {
        QFETCH(int, path);
        const SettlePath p = settlePaths()[size_t(path)];
        const OrderKey key = orderFor(p, QStringLiteral("WX-T-2"));
        MessageSpy messages;
        QVERIFY2(RunAction(p.read(key)), qPrintable(messages.lastText()));
        QCOMPARE(RepairOrderOps::headState(key), kSettled);
        compareWithLines(key);
        QCOMPARE(sqlDec("SELECT khjs_je FROM WXGL001 WHERE ywdh = ?", {key.ywdh}), dec(p.due));
        QCOMPARE(sqlDec("SELECT khjs_je_yjk FROM WXGL001 WHERE ywdh = ?", {key.ywdh}), dec(p.received));
    }

    // The reproduction: the completion screen reads the sums and opens the
    // settlement; another desk adds a labour line of 80 to the completed
    // order; the settlement is refused, and settled again from the sums as
    // they are now it bills the customer 60 + 80 of labour.
    void completionSettlesTheLinesAsTheyAre()
    {
        const OrderKey key = addOrder(QStringLiteral("WX-T-3"), kStaged, kPartsOut);
        const StagedSettlement shown = stagedAsShown(key, Terms{}, dec("0"));
        RepairLineOps::addLabourLine(key, RepairOpener::Completion, kPartsOut, labourValues());
        QVERIFY_THROWS_EXCEPTION(DocumentChangedElsewhere, StagedOrderOps::settle(key, shown));
        QCOMPARE(RepairOrderOps::headState(key), kPartsOut);
        StagedOrderOps::settle(key, stagedAsShown(key, Terms{}, dec("0")));
        QCOMPARE(sqlDec("SELECT wxxm_bzje FROM WXGL001 WHERE ywdh = ?", {key.ywdh}), dec("140"));
        QCOMPARE(sqlDec("SELECT khjs_je FROM WXGL001 WHERE ywdh = ?", {key.ywdh}), dec("186"));
    }

    // The same through the screens: the completion screen opens its
    // settlement dialog, another desk adds a labour line, 出厂结算 is
    // refused with the stale message and the order stays completed.
    void completionScreenRefusesChangedLines()
    {
        const OrderKey key = addOrder(QStringLiteral("WX-T-10"), kStaged, kPartsOut);
        MessageSpy messages;
        ModalSpy modal;
        TForm_wxgl_jsd w;
        w.show();
        QMap<QString, QStringList> before; // what the other desk leaves
        modal.script << [&](QWidget *d) {
            d->show();
            {
                Workstation other(QStringLiteral("other_desk"), m_db->locator());
                lineChanges()[0].apply(key, kPartsOut, other.name());
            }
            before = everything();
            child<QPushButton>(d, "Btn_1")->click();
            return qobject_cast<QDialog *>(d)->result();
        };
        clickButton(&w, "Btn_0");
        QCOMPARE(modal.shown.value(0), QString("TForm_wxgl_kxkd_js"));
        QCOMPARE(messages.lastText(), HeadLock::changedText());
        QCOMPARE(RepairOrderOps::headState(key), kPartsOut);
        QCOMPARE(firstDifference(everything(), before), QString());
    }

    // A discount that is no number names its box: the dialog puts the
    // focus on it.
    void badDiscountFocusesItsBox()
    {
        addOrder(QStringLiteral("WX-T-11"), kStaged, kPartsOut);
        MessageSpy messages;
        ModalSpy modal;
        TForm_wxgl_jsd w;
        w.show();
        bool focused = false;
        modal.script << [&](QWidget *d) {
            d->show();
            QApplication::setActiveWindow(d);
            child<QLineEdit>(d, "fjfy_zk")->setText("-");
            child<QPushButton>(d, "Btn_1")->click();
            focused = QApplication::focusWidget() == child<QLineEdit>(d, "fjfy_zk");
            return qobject_cast<QDialog *>(d)->result();
        };
        clickButton(&w, "Btn_0");
        QVERIFY2(messages.lastText().contains("折扣"), qPrintable(messages.lastText()));
        QVERIFY(focused);
    }

    // The figures the dialogs show must be the module's: a dialog that
    // showed other figures than its sums give is refused too.
    void figuresOtherThanTheSumsGiveAreRefused()
    {
        const OrderKey staged = addOrder(QStringLiteral("WX-T-4"), kStaged, kPartsOut);
        StagedSettlement s = stagedAsShown(staged, Terms{}, dec("0"));
        s.shown.due = s.shown.due + dec("1");
        QVERIFY_THROWS_EXCEPTION(DocumentChangedElsewhere, StagedOrderOps::settle(staged, s));
        const OrderKey quick = addOrder(QStringLiteral("WX-T-5"), kQuick, kSaved);
        QuickSettlement q = quickAsShown(quick, Terms{});
        q.shown.jsje_dd = q.shown.jsje_dd - dec("1");
        QVERIFY_THROWS_EXCEPTION(DocumentChangedElsewhere, QuickOrderOps::settle(quick, kSaved, repairHead(), q));
        QCOMPARE(RepairOrderOps::headState(staged), kPartsOut);
        QCOMPARE(RepairOrderOps::headState(quick), kSaved);
    }

    // A settled quick order with money received since its settlement (a
    // later receipt of the customer, or the insurer's) refuses every write
    // that would reopen it, before anything is written.
    void receivedSinceSettlementRefusesReopening_data()
    {
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<int>("write");
        const QStringList receipts{QStringLiteral("khjs_je_yjk = 80"), QStringLiteral("bxjs_je_yjk = 40")};
        for (const QString &r : receipts)
            for (int w = 0; w < int(reopeningWrites().size()); ++w)
                QTest::addRow("%s, %s", qPrintable(r), reopeningWrites()[size_t(w)].first) << r << w;
    }
    void receivedSinceSettlementRefusesReopening()
    {
        QFETCH(QString, receipt);
        QFETCH(int, write);
        const OrderKey key = addOrder(QStringLiteral("WX-T-6"), kQuick, kSaved);
        QuickOrderOps::settle(key, kSaved, repairHead(), quickAsShown(key, Terms{}, "50"));
        Sql::exec(QStringLiteral("UPDATE WXGL001 SET ") + receipt + QStringLiteral(" WHERE ywdh = ?"), {key.ywdh});
        const QMap<QString, QStringList> before = everything();
        MessageSpy messages;
        QVERIFY(!RunAction([&] { reopeningWrites()[size_t(write)].second(key); }));
        QCOMPARE(messages.lastText(), ReceivedSinceSettlement::messageFor(key.ywdh));
        QCOMPARE(firstDifference(everything(), before), QString());
    }

    // The same writes on a settled order without money received since go
    // through: the table tests the refusal, not a write that fails anyway.
    void settledWithoutReceiptsReopens_data()
    {
        QTest::addColumn<int>("write");
        for (int w = 0; w < int(reopeningWrites().size()); ++w)
            QTest::newRow(reopeningWrites()[size_t(w)].first) << w;
    }
    void settledWithoutReceiptsReopens()
    {
        QFETCH(int, write);
        const OrderKey key = addOrder(QStringLiteral("WX-T-7"), kQuick, kSaved);
        QuickOrderOps::settle(key, kSaved, repairHead(), quickAsShown(key, Terms{}, "50"));
        const QMap<QString, QStringList> before = everything();
        MessageSpy messages;
        QVERIFY2(RunAction([&] { reopeningWrites()[size_t(write)].second(key); }), qPrintable(messages.lastText()));
        QVERIFY(!firstDifference(everything(), before).isEmpty());
    }

    // The quick settlement form prints what the settlement stored: the
    // amount received (not the amount due), the shares and the face figures.
    void quickFormPrintsTheStoredFigures_data()
    {
        QTest::addColumn<bool>("face");
        QTest::newRow("settlement form") << false;
        QTest::newRow("face form") << true;
    }
    void quickFormPrintsTheStoredFigures()
    {
        QFETCH(bool, face);
        const OrderKey key = addOrder(QStringLiteral("WX-T-8"), kQuick, kSaved);
        Terms terms;
        terms.taxRate = QStringLiteral("0.06");
        terms.taxBase = QStringLiteral("XC");
        terms.face = face;
        const QuickSettlement s = quickAsShown(key, terms, "50");
        QuickOrderOps::settle(key, kSaved, repairHead(), s);
        const Report form = QuickOrderPrint::settlement({key, repairHead(), s});
        const Report *foot = form.subReport(QStringLiteral("SubWxFoot1"));
        QVERIFY(foot);
        auto head = [&](const char *column) {
            return yuan(sqlDec(QStringLiteral("SELECT %1 FROM WXGL001 WHERE ywdh = ?").arg(QLatin1String(column)), {key.ywdh}));
        };
        QCOMPARE(foot->parameter("bcjk"), head("khjs_je_yjk"));
        QCOMPARE(foot->parameter("bcjk"), yuan(dec("50")));
        if (face) {
            QCOMPARE(foot->parameter("ysje"), head("wx_jsje_dd"));
            QCOMPARE(foot->parameter("ssje"), head("wx_jsje_dd_true"));
            QCOMPARE(foot->parameter("se"), head("wx_se_dd"));
            QCOMPARE(foot->parameter("khje"), yuan(dec("76"))); // face labour and parts of the customer
        } else {
            QCOMPARE(foot->parameter("ysje"), head("wx_je"));
            QCOMPARE(foot->parameter("ssje"), head("wx_jsje"));
            QCOMPARE(foot->parameter("se"), head("wx_se"));
            QCOMPARE(foot->parameter("je_js_kh"), head("khjs_je"));
            QCOMPARE(foot->parameter("je_js_kh_bc"), head("khjs_je_dsjke"));
            QCOMPARE(foot->parameter("je_js_kh_bx_sb"), head("wx_jsje_true"));
            QCOMPARE(foot->parameter("bxje"), yuan(dec("40")));
        }
    }

    // The staged settlement form printed from the dialog before settling
    // shows what settling then stores, and so does the print after it and
    // the reprint: the amount received, the row of shares, the face form's
    // 总金额 and its shares of labour and parts.
    void stagedFormPrintsTheStoredFigures_data()
    {
        QTest::addColumn<bool>("face");
        QTest::newRow("settlement form") << false;
        QTest::newRow("face form") << true;
    }
    void stagedFormPrintsTheStoredFigures()
    {
        QFETCH(bool, face);
        const OrderKey key = addOrder(QStringLiteral("WX-T-9"), kStaged, kPartsOut);
        Terms terms;
        terms.overallDiscount = QStringLiteral("9.5");
        const StagedSettlement s = stagedAsShown(key, terms, dec("50"));
        using SettledOrderPrint::Use;
        auto footOf = [&](const Report &r) {
            QStringList out;
            const Report *foot = r.subReport(QStringLiteral("SubWxFoot1"));
            for (const char *name : {"ysje", "ssje", "ssdx", "bcjk", "yhje", "se", "khje", "bxje", "sbje", "je_js_kh", "je_js_kh_bc",
                                     "je_js_kh_bx_sb"})
                out << QLatin1String(name) + QLatin1Char('=') + (foot ? foot->parameter(QLatin1String(name)) : QStringLiteral("?"));
            return out;
        };
        const QStringList beforeSettling =
            footOf(SettledOrderPrint::settlement(key, SettledOrderPrint::completionHead(key, s), face, Use::Completion, &s.inputs.totals));
        StagedOrderOps::settle(key, s);
        const Report afterForm =
            SettledOrderPrint::settlement(key, SettledOrderPrint::completionHead(key, s), face, Use::Completion, &s.inputs.totals);
        QCOMPARE(footOf(afterForm), beforeSettling);
        const Report *foot = afterForm.subReport(QStringLiteral("SubWxFoot1"));
        auto head = [&](const char *column) {
            return yuan(sqlDec(QStringLiteral("SELECT %1 FROM WXGL001 WHERE ywdh = ?").arg(QLatin1String(column)), {key.ywdh}));
        };
        const SettledOrderPrint::HeadValues stored = SettledOrderPrint::loadHead(key, false);
        const Report reprint = SettledOrderPrint::settlement(key, stored, face, Use::Reprint);
        const Report *again = reprint.subReport(QStringLiteral("SubWxFoot1"));
        QVERIFY(foot && again);
        if (face) {
            // 总金额 (face labour 100, parts 16, fees 30) and the face shares
            // of labour and parts; nothing of the payment.
            QCOMPARE(foot->parameter("ysje"), yuan(dec("146")));
            QCOMPARE(foot->parameter("ysje"), head("wx_jsje_dd_true"));
            QCOMPARE(foot->parameter("khje"), yuan(dec("76")));
            QCOMPARE(foot->parameter("bxje"), yuan(dec("40")));
            QCOMPARE(foot->parameter("bcjk"), QString());
            QCOMPARE(foot->parameter("yhje"), QString());
            QCOMPARE(again->parameter("ysje"), yuan(dec("146")));
            QCOMPARE(again->parameter("je_js_kh_bc"), yuan(dec("50")));
        } else {
            QCOMPARE(foot->parameter("bcjk"), yuan(dec("50")));
            QCOMPARE(foot->parameter("ssje"), head("wx_jsje"));
            QCOMPARE(foot->parameter("khje"), head("khjs_je"));
            QCOMPARE(foot->parameter("bxje"), head("bxjs_je"));
            QCOMPARE(foot->parameter("sbje"), head("sbjs_je"));
            QCOMPARE(foot->parameter("je_js_kh"), head("khjs_je"));
            QCOMPARE(foot->parameter("je_js_kh_bc"), yuan(dec("50")));
            QCOMPARE(foot->parameter("je_js_kh_bx_sb"), head("wx_jsje_true"));
            QCOMPARE(again->parameter("je_js_kh_bc"), yuan(dec("50")));
            QCOMPARE(again->parameter("ssje"), head("wx_jsje_true"));
        }
    }

private:
    // Every write that would reopen a settled order, or change its lines.
    static const std::vector<std::pair<const char *, std::function<void(const OrderKey &)>>> &reopeningWrites()
    {
        static const std::vector<std::pair<const char *, std::function<void(const OrderKey &)>>> writes = {
            {"labour line", [](const OrderKey &k) { RepairLineOps::addLabourLine(k, RepairOpener::QuickOrder, kSettled, labourValues()); }},
            {"labour line edit", [](const OrderKey &k) { RepairLineOps::updateLabourLine(k, kSettled, firstLine("WXGL002", k), labourValues()); }},
            {"labour line delete", [](const OrderKey &k) { RepairLineOps::deleteLabourLine(k, kSettled, firstLine("WXGL002", k)); }},
            {"fee line",
             [](const OrderKey &k) {
                 RepairLineOps::saveFeeLine(k, RepairOpener::QuickOrder, kSettled, 0, FeeLineValues{QStringLiteral("洗车"), dec("10"), kClaimCustomer});
             }},
            {"fee line edit",
             [](const OrderKey &k) {
                 RepairLineOps::saveFeeLine(k, RepairOpener::QuickOrder, kSettled, firstLine("WXGL004", k),
                                            FeeLineValues{QStringLiteral("拖车费"), dec("50"), kClaimCustomer});
             }},
            {"fee line delete", [](const OrderKey &k) { RepairLineOps::deleteFeeLine(k, kSettled, firstLine("WXGL004", k)); }},
            {"part line delete", [](const OrderKey &k) { RepairLineOps::deletePartLine(k, kSettled, firstLine("WXGL003", k)); }},
            {"void", [](const OrderKey &k) { RepairLineOps::voidOrder(k, kSettled); }},
            {"back to saved", [](const OrderKey &k) { RepairOrderOps::changeState(k, {kSettled}, kSaved); }},
            {"settle again",
             [](const OrderKey &k) { QuickOrderOps::settle(k, kSettled, repairHead(), quickAsShown(k, Terms{}, "0")); }},
        };
        return writes;
    }
};

QTEST_MAIN(TestStaleTotals)
#include "tst_stale_totals.moc"

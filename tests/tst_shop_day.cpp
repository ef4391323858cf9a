// A whole shop day run through the program's own operations, with the
// invariants checked after every step against the test's own journal of
// what the day did to each stock row (the program keeps no movement
// journal, so the test keeps one):
//   - every stock row holds exactly the quantity the journal expects;
//   - every member card's balance is its issue amount plus its top-ups less
//     its charges (and equals what the test booked);
//   - no document line without its head, current tables and archives;
//   - no head still in state "0" (a reserved number) with content;
//   - no document lock left behind (TempTable empty);
//   - each section of the day's cash journal holds the money the day took
//     and paid there (repair, cards, sales, purchases).
//
// The day: opening stock of two shops; a purchase order settled and
// transferred into a goods receipt, settled on account, approved (which
// posts it into stock) and paid through the payables settlement; a quick
// repair order with labour, a stock part and a fee, settled; a staged order
// from reception through dispatch, requisition and completion, half claimed
// from the insurer, paid by the customer and by the insurer through the
// repair receivables; a second quick order with an urgent part and labour
// claimed half from the insurer, the rest of the urgent part stocked in; a
// sale settled in part and paid in full through the sales receivables
// settlement; a sales return posted; a sales transfer; the settlement form
// and the sales document rendered for printing; parts lent to the second
// shop; a member card issued, topped up and charged; a stocktake with a sale
// posted while the count went on; the month-end closing; the history
// transfer; a backup restored into the other engine (a SQLite run uses the
// server of TARN_TEST_PG_URL), every table compared.
//
// The fault run repeats the day with a failure injected into a random table
// write of each posting (the database refuses the statement, as a killed
// process or a lost connection would end the transaction): the whole
// database must be exactly as before the attempt and the invariants hold;
// then the posting runs through and the day goes on. The CI form makes two
// attempts per posting (bounded to about a minute); the long form, run by
// hand, makes TARN_FAULT_ROUNDS attempts per posting:
//   TARN_FAULT_ROUNDS=20 QT_QPA_PLATFORM=offscreen TARN_TEST_DB=sqlite build/tests/tst_shop_day
//
// On PostgreSQL two workstations also post receipts, sales and card charges
// on the same stock rows and the same card at once: nothing is lost.
#include "TestSupport.h"
#include "DumpDatabase.h"
#include "FailureInjection.h"

#include "core/common/Decimal.h"
#include "accounts/AuditOps.h"
#include "core/common/AmountWords.h"
#include "accounts/CashJournalOps.h"
#include "accounts/SettlementOps.h"
#include "core/common/LoginContext.h"
#include "core/data/Db.h"
#include "core/data/DocumentNumbers.h"
#include "core/data/Settings.h"
#include "core/data/TData.h"
#include "backup/BackupFile.h"
#include "core/data/Transaction.h"
#include "masterdata/OpeningStockOps.h"
#include "purchasing/OrderTransferOps.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "repair/QuickOrderOps.h"
#include "repair/QuickOrderPrint.h"
#include "repair/ReceptionOps.h"
#include "repair/RepairLineOps.h"
#include "repair/RepairOrderOps.h"
#include "repair/RepairReceivablesOps.h"
#include "repair/StagedOrderOps.h"
#include "sales/BorrowLendOps.h"
#include "sales/SalesDocumentOps.h"
#include "sales/SalesFamily.h"
#include "sales/SalesPrint.h"
#include "services/CardLedger.h"
#include "services/ConsumptionOps.h"
#include "services/MemberCardOps.h"
#include "services/TopUpOps.h"
#include "report/ReportRenderer.h"
#include "shell/admin/BackupOps.h"
#include "shell/admin/HistoryTransferOps.h"
#include "stock/MonthEndOps.h"
#include "stock/StockPosting.h"
#include "stock/StocktakingOps.h"
#include "stock/UrgentRegisterOps.h"

#include <QElapsedTimer>
#include <cstdio>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QTest>
#include <functional>
#include <utility>

using namespace TestSupport;
using namespace RepairOrder;

namespace {

const QString kShop = QStringLiteral("MORVIX");
const QString kPartner = QStringLiteral("东店");
const QString kDay = QStringLiteral("2026-12-17");

Decimal dec(const char *t) { return Decimal::fromString(QString::fromLatin1(t)); }
Decimal decOf(const QVariant &v) { return Decimal::fromVariant(v); }
int rows(const QString &sql, const QVariantList &v = {}) { return Sql::scalar(sql, v).toInt(); }

// A new number of `prefix` in `table`, its head reserved (state "0").
QString reserve(DocumentNumbers::HeadTable table, const QString &prefix, const QString &flag = QStringLiteral("0"),
                const QString &conn = Db::kConn)
{
    const auto number = DocumentNumbers::reserve(DocumentNumbers::requestFromLogin(table, prefix, flag), conn);
    if (!number)
        throw DbError(QStringLiteral("no number for ") + prefix);
    return *number;
}

// Heads and their lines, current and archived, as the history transfer pairs them.
const QList<QPair<QString, QString>> kHeadsAndLines = {
    {"XSGL001", "XSGL002"}, {"XSGL006", "XSGL007"}, {"JHGL001", "JHGL002"}, {"JHGL004", "JHGL005"},
    {"WXGL001", "WXGL002"}, {"WXGL001", "WXGL003"}, {"WXGL001", "WXGL004"}, {"WXGL021", "WXGL022"},
    {"WXGL021", "WXGL023"}, {"WXGL021", "WXGL024"}, {"KCGL004", "KCGL005"},
};

// Where a posting may be made to fail: the tables and events the day's
// postings write.
struct FaultPoint {
    const char *table;
    const char *event;
};

// The test's own record of the day.
struct Journal {
    QMap<qint64, Decimal> stock;  // stock row id -> quantity expected
    QMap<QString, Decimal> cards; // card number -> balance expected
    QMap<QString, Decimal> money; // cash journal section -> money of the day
};

} // namespace

class TestShopDay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        // The day is kDay whenever the test runs (its workstations too):
        // numbers, settlement dates and the cash journal all read this clock.
        Clock::setFixed(QDateTime(QDate::fromString(kDay, Qt::ISODate), QTime(9, 30)));
        if (qEnvironmentVariableIsSet("TARN_SHOP_DAY_CHILD"))
            childPostings();
        const QByteArray rounds = qgetenv("TARN_FAULT_ROUNDS");
        if (!rounds.isEmpty())
            m_faultRounds = qMax(1, rounds.toInt());
    }

    // The day once, without faults.
    void wholeDay()
    {
        FreshDatabase fdb;
        m_fdb = &fdb;
        m_faults = false;
        runDay();
        m_fdb = nullptr;
    }

    // The same day with failures injected at random points of each posting.
    void wholeDayWithFaults()
    {
        FreshDatabase fdb;
        m_fdb = &fdb;
        m_faults = true;
        m_random.seed(quint32(qEnvironmentVariableIntValue("TARN_FAULT_SEED") ? qEnvironmentVariableIntValue("TARN_FAULT_SEED")
                                                                                : 43));
        QElapsedTimer timer;
        timer.start();
        m_failures = 0;
        runDay();
        m_fdb = nullptr;
        QVERIFY2(m_failures >= 10, qPrintable(QStringLiteral("only %1 failures hit a posting").arg(m_failures)));
        qInfo("fault run: %d failures injected and rolled back in %lld ms", m_failures, timer.elapsed());
    }

    // Two workstations post receipts into the same stock row, sales out of
    // the same stock row and charges to the same card at the same time.
    void twoWorkstationsAtOnce()
    {
        if (!onPostgres())
            QSKIP("several workstations share a database on PostgreSQL only");
        FreshDatabase fdb;
        m_faults = false;
        masterData();
        m_trackMoney = false;
        if (QTest::currentTestFailed())
            return;
        const qint64 cardId = CardLedger::find(QStringLiteral("VIP-1"))->id;
        constexpr int kRounds = 5;
        const auto errors = RunOnWorkstations(fdb.locator(), 2, [&](int station, const QString &conn) {
            for (int r = 0; r < kRounds; ++r) {
                postReceiptAndSale(conn);
                // A charge of one yuan.
                if (CardLedger::chargeMoney(cardId, dec("1"), QStringLiteral("WS%1-%2").arg(station).arg(r), conn)
                    != CardLedger::ChargeOutcome::Charged)
                    throw DbError(QStringLiteral("the charge was refused"));
            }
        });
        for (const QString &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e));
        m_journal.stock[m_filter] += Decimal(2 * kRounds);
        m_journal.stock[m_oil] -= Decimal(2 * kRounds);
        m_journal.cards[QStringLiteral("VIP-1")] -= Decimal(2 * kRounds);
        checkInvariants(QStringLiteral("two workstations"));
        QCOMPARE(rows("SELECT COUNT(*) FROM JHGL001 WHERE ywdh LIKE 'RK%' AND rk_bs = '2'"), 2 * kRounds);
        QCOMPARE(rows("SELECT COUNT(*) FROM XSGL001 WHERE ywdh LIKE 'XS%' AND rk_bs = '2'"), 2 * kRounds);
        QCOMPARE(rows("SELECT COUNT(*) FROM XCMR011 WHERE kh = 'VIP-1'"), 2 * kRounds);
    }

    // Real process kills: each round starts this program as a workstation
    // that settles goods receipts and sales on the same two stock rows
    // without pause, kills it after a random moment (a fixed seed) and
    // checks that every settled document moved its stock and no other did.
    // The test command runs three rounds; the long form, run by hand, takes
    // more (on SQLite a round settles some seventy documents of each kind,
    // so about ten rounds fit in a day's 999 numbers; on PostgreSQL far more):
    //   TARN_KILL_ROUNDS=10 QT_QPA_PLATFORM=offscreen TARN_TEST_DB=sqlite build/tests/tst_shop_day killedInsidePostings
    void killedInsidePostings()
    {
        const int rounds = qEnvironmentVariableIsSet("TARN_KILL_ROUNDS") ? qEnvironmentVariableIntValue("TARN_KILL_ROUNDS") : 3;
        QVERIFY2(rounds > 0, "TARN_KILL_ROUNDS must be a positive number");
        FreshDatabase fdb;
        m_faults = false;
        masterData();
        m_trackMoney = false;
        const Decimal filter0 = m_journal.stock.value(m_filter), oil0 = m_journal.stock.value(m_oil);
        QRandomGenerator random(43);
        for (int round = 0; round < rounds && !QTest::currentTestFailed(); ++round) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TARN_SHOP_DAY_CHILD"), fdb.locator());
            env.insert(QStringLiteral("TARN_SHOP_DAY_DATA"), dataFolder());
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            // The random moment counts from its first posting on.
            QByteArray said;
            while (!said.contains("postings start") && child.state() == QProcess::Running)
                if (child.waitForReadyRead(30000))
                    said += child.readAll();
            QVERIFY2(said.contains("postings start"), said.constData());
            QThread::msleep(100 + random.bounded(400));
            child.kill();
            QVERIFY(child.waitForFinished());
            const int receipts = rows("SELECT COUNT(*) FROM JHGL001 WHERE ywdh LIKE 'RK%' AND rk_bs = '2'");
            const int sales = rows("SELECT COUNT(*) FROM XSGL001 WHERE ywdh LIKE 'XS%' AND rk_bs = '2'");
            m_journal.stock[m_filter] = filter0 + Decimal(receipts);
            m_journal.stock[m_oil] = oil0 - Decimal(sales);
            checkInvariants(QStringLiteral("kill %1").arg(round));
            // Every settled document's lines are posted, no other's are.
            QCOMPARE(rows("SELECT COUNT(*) FROM JHGL002 l JOIN JHGL001 h ON h.ywdh = l.ywdh AND h.SOFT_ZFDMC = l.SOFT_ZFDMC"
                          " WHERE (h.rk_bs = '2') <> (l.rk_bs = '1')"),
                     0);
            QCOMPARE(rows("SELECT COUNT(*) FROM XSGL002 l JOIN XSGL001 h ON h.ywdh = l.ywdh AND h.SOFT_ZFDMC = l.SOFT_ZFDMC"
                          " WHERE (h.rk_bs = '2') <> (l.rk_bs = '1')"),
                     0);
        }
        const int receipts = rows("SELECT COUNT(*) FROM JHGL001 WHERE ywdh LIKE 'RK%' AND rk_bs = '2'");
        const int sales = rows("SELECT COUNT(*) FROM XSGL001 WHERE ywdh LIKE 'XS%' AND rk_bs = '2'");
        qInfo("%d kills; %d receipts and %d sales settled", rounds, receipts, sales);
        QVERIFY2(receipts > 0 && sales > 0, "the killed workstations settled nothing");
    }

private:
    // The workstation killedInsidePostings starts and kills (this program
    // started with TARN_SHOP_DAY_CHILD set: it never returns).
    void childPostings()
    {
        const QString locator = qEnvironmentVariable("TARN_SHOP_DAY_CHILD");
        InstallSettings::instance().setValue(QStringLiteral("Paths/data"), qEnvironmentVariable("TARN_SHOP_DAY_DATA"));
        InstallSettings::instance().setValue(QStringLiteral("Database/builtin"), locator);
        TData::openBuiltin();
        loginAs("店长", "boss");
        m_oil = Sql::scalar("SELECT MIN(id) FROM KCGL001 WHERE SOFT_ZFDMC = ? AND pjbm = 'P1'", {kShop}).toLongLong();
        std::fputs("postings start\n", stdout);
        std::fflush(stdout);
        for (;;)
            postReceiptAndSale(Db::kConn);
    }

    // A goods receipt of one filter and a sale of one litre of oil, each
    // settled, on the connection `conn`.
    void postReceiptAndSale(const QString &conn)
    {
        PurchaseDocumentRef rk = PurchaseDocumentRef::current(
            reserve(DocumentNumbers::HeadTable::JHGL001, QStringLiteral("RK"), QStringLiteral("0"), conn));
        rk.conn = conn;
        PurchaseDocumentOps::addLine(rk, purchaseHead(), partLine(QStringLiteral("P2"), QStringLiteral("机滤"), dec("1"), dec("8")),
                                     false, PurchasePostingRules::fromParameters().rule);
        PurchaseSettlement ps;
        ps.payment = dec("8");
        PurchaseDocumentOps::settle(rk, PurchaseFamily::receipt(), purchaseHead(), ps, PurchasePostingRules::fromParameters());
        SalesDocumentRef xs = SalesDocumentRef::current(
            reserve(DocumentNumbers::HeadTable::XSGL001, QStringLiteral("XS"), QStringLiteral("0"), conn));
        xs.conn = conn;
        SalesLine line;
        line.stockRowId = m_oil;
        line.pjbm = QStringLiteral("P1");
        line.pjmc = QStringLiteral("机油");
        line.sl = dec("1");
        line.xsdj = dec("50");
        QString state;
        SalesDocumentOps::addLine(xs, salesHead(), line, QStringLiteral("0"), &state);
        SalesSettlement ss;
        ss.total = dec("50");
        ss.received = dec("50");
        SalesDocumentOps::settle(xs, SalesFamily::order(), salesHead(), ss, state);
    }

    // --- the day -------------------------------------------------------------

    void runDay()
    {
        masterData();
        m_trackMoney = true;
        for (auto step : {&TestShopDay::purchase, &TestShopDay::quickRepair, &TestShopDay::quickUrgentAndHalfClaim,
                          &TestShopDay::stagedRepair, &TestShopDay::saleAndReturn, &TestShopDay::salesTransfer,
                          &TestShopDay::printing, &TestShopDay::lendToPartner, &TestShopDay::memberCard,
                          &TestShopDay::stocktake, &TestShopDay::monthEnd, &TestShopDay::historyTransfer,
                          &TestShopDay::backupIntoTheOtherEngine}) {
            if (QTest::currentTestFailed())
                return;
            (this->*step)();
        }
    }

    // Users of both shops, payment methods, the opening stock of both shops
    // and a member card.
    void masterData()
    {
        m_journal = {};
        addUser({"店长", "boss", "*"});
        addUser({"东店店长", "east", "*", kPartner});
        Sql::exec("INSERT INTO SJWH001 (zfdjc, SOFT_ZFDMC) VALUES (?, ?)", {kPartner, kPartner});
        loginAs("东店店长", "east");
        LoginContext().ShopCode = kPartner; // working at the other shop
        m_partnerOil = opening(QStringLiteral("P1"), QStringLiteral("机油"), dec("5"), dec("30"));
        loginAs("店长", "boss");
        setParameter("rkjgbz", "JJRK");
        for (const auto &[name, flag] : {std::pair{"现金", "1"}, std::pair{"挂帐", "0"}})
            Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, SOFT_ZFDMC) VALUES ('付款方式', ?, ?, '0', ?)",
                      {QString::fromUtf8(name), QString::fromUtf8(flag), kShop});
        m_oil = opening(QStringLiteral("P1"), QStringLiteral("机油"), dec("40"), dec("30"));
        m_filter = opening(QStringLiteral("P2"), QStringLiteral("机滤"), dec("10"), dec("8"));
        m_pads = opening(QStringLiteral("P3"), QStringLiteral("刹车片"), dec("6"), dec("100"));
        checkInvariants(QStringLiteral("opening stock"));

        posting(QStringLiteral("card issue"), {{"XCMR007", "INSERT"}, {"KHGL003", "INSERT"}}, [&] {
            CardIssue c;
            c.kh = QStringLiteral("VIP-1");
            c.je = dec("200");
            c.fkrq = QDate(2026, 12, 17);
            c.cph = QStringLiteral("京A10001");
            QCOMPARE(int(MemberCardOps::issue(c)), int(MemberCardOps::IssueOutcome::Issued));
            m_journal.cards[c.kh] = c.je;
            m_journal.money["mr"] += c.je;
        });
    }

    qint64 opening(const QString &code, const QString &name, const Decimal &qty, const Decimal &cost)
    {
        StockLine line;
        line.pjbm = code;
        line.pjmc = name;
        line.ck = QStringLiteral("主库");
        line.sl = qty;
        line.jhdj = cost;
        line.xsdj = cost + cost;
        const OpeningStockOps::Result r = OpeningStockOps::add(line);
        if (r != OpeningStockOps::Result::Saved)
            qFatal("opening stock refused: %s", qPrintable(OpeningStockOps::messageFor(r)));
        m_journal.stock[line.id] = qty;
        return line.id;
    }

    static PurchaseHead purchaseHead()
    {
        PurchaseHead h;
        h.ywrq = kDay;
        h.gysmc = QStringLiteral("远方配件");
        h.gysmc_jm = QStringLiteral("YFPJ");
        h.fkfs = QStringLiteral("现金");
        h.fkfs_bs = QStringLiteral("1");
        h.fplx = QStringLiteral("普通发票");
        h.zdy = QStringLiteral("店长");
        return h;
    }
    static PurchaseLine partLine(const QString &code, const QString &name, const Decimal &qty, const Decimal &price)
    {
        PurchaseLine l;
        l.pjbm = code;
        l.pjmc = name;
        l.ck = QStringLiteral("主库");
        l.sl = qty;
        l.jhdj = price;
        l.xsdj = price + price;
        return l;
    }
    static SalesHead salesHead()
    {
        SalesHead h;
        h.ywrq = kDay;
        h.khmc = QStringLiteral("李四");
        h.fkfs = QStringLiteral("现金");
        h.fkfs_bs = QStringLiteral("1");
        h.fplx = QStringLiteral("普通发票");
        h.zdy = QStringLiteral("店长");
        return h;
    }
    static RepairHead repairHead(const QString &plate)
    {
        RepairHead h;
        h.jcrq = kDay;
        h.zdy = QStringLiteral("店长");
        h.cphm = plate;
        h.khmc = QStringLiteral("张三");
        h.khbh = QStringLiteral("K001");
        h.bxgs = QStringLiteral("平安保险");
        return h;
    }
    StockPick pick(qint64 row)
    {
        SqlQuery q;
        q.run("SELECT pjbm, pjmc, ck, sl, jhdj, xsdj FROM KCGL001 WHERE id = ?", {row});
        StockPick p;
        if (q.next()) {
            p.id = row;
            p.pjbm = q.value(0).toString();
            p.pjmc = q.value(1).toString();
            p.ck = q.value(2).toString();
            p.sl = q.dec(3);
            p.jhdj = q.dec(4);
            p.xsdj = q.dec(5);
        }
        return p;
    }

    // A purchase order of 12 filters, settled, transferred whole into a
    // goods receipt, which is settled into stock and paid in cash.
    void purchase()
    {
        const PurchaseDocumentRef order = PurchaseDocumentRef::current(reserve(DocumentNumbers::HeadTable::JHGL001, "DH"));
        posting(QStringLiteral("purchase order"), {{"JHGL002", "INSERT"}, {"JHGL001", "UPDATE"}}, [&] {
            PurchaseDocumentOps::addLine(order, purchaseHead(), partLine("P2", "机滤", dec("12"), dec("8")), false,
                                         PurchasePostingRules::fromParameters().rule);
        });
        posting(QStringLiteral("order settlement"), {{"JHGL001", "UPDATE"}, {"JHGL002", "UPDATE"}}, [&] {
            OrderSettlement s;
            s.dhdd = QStringLiteral("本店");
            s.time = QStringLiteral("08:10:00");
            PurchaseDocumentOps::settleOrder(order, purchaseHead(), s);
        });
        const PurchaseDocumentRef receipt = PurchaseDocumentRef::current(reserve(DocumentNumbers::HeadTable::JHGL001, "RK"));
        posting(QStringLiteral("order transfer"), {{"JHGL002", "INSERT"}, {"JHGL002", "UPDATE"}, {"JHGL001", "UPDATE"}}, [&] {
            const OrderHeadValues h = OrderTransferOps::transferWhole(receipt, order.number);
            QCOMPARE(h.transferState, QString("2"));
        });
        // Settled on account and sent for approval: no stock moves yet.
        posting(QStringLiteral("receipt settlement"), {{"JHGL002", "UPDATE"}, {"JHGL001", "UPDATE"}, {"KHGL002", "INSERT"}}, [&] {
            PurchaseSettlement s;
            s.forApproval = true;
            s.time = QStringLiteral("08:30:00");
            PurchaseHead h = purchaseHead();
            h.fkfs = QStringLiteral("挂帐");
            h.fkfs_bs = QStringLiteral("0");
            const PostingResult r = PurchaseDocumentOps::settle(receipt, PurchaseFamily::receipt(), h, s,
                                                                PurchasePostingRules::fromParameters());
            QCOMPARE(r.linesPosted, 0);
        });
        QCOMPARE(PurchaseDocumentOps::state(receipt), QString("3"));
        // The financial approval posts the receipt into stock.
        posting(QStringLiteral("receipt approval"), {{"KCGL001", "UPDATE"}, {"JHGL002", "UPDATE"}, {"JHGL001", "UPDATE"}}, [&] {
            const AuditResult r = AuditOps::approve(AuditRequest{AuditSide::Purchase, receipt.number, QStringLiteral("会计"),
                                                                 QDate(2026, 12, 17), QString()});
            QCOMPARE(int(r.outcome), int(AuditResult::Outcome::Approved));
            m_journal.stock[m_filter] += dec("12");
        });
        QCOMPARE(PurchaseDocumentOps::state(receipt), QString("4"));
        // The supplier is paid through the payables settlement.
        settleOpenAmount(SettlementSide::Kind::Purchase, receipt.number, dec("96"));
        QCOMPARE(decOf(Sql::scalar("SELECT sfje FROM JHGL001 WHERE ywdh = ?", {receipt.number})), dec("96"));
    }

    // Pays what document `number` still owes (`due`) in cash through the
    // sales receivables or the purchase payables settlement.
    void settleOpenAmount(SettlementSide::Kind side, const QString &number, const Decimal &due)
    {
        const bool sales = side == SettlementSide::Kind::Sales;
        const QString heads = sales ? QStringLiteral("XSGL001") : QStringLiteral("JHGL001");
        const qint64 id = Sql::scalar(QStringLiteral("SELECT id FROM %1 WHERE ywdh = ?").arg(heads), {number}).toLongLong();
        const SettlementSelection sel = SettlementOps::select(side, {id});
        QCOMPARE(int(sel.outcome), int(SettlementSelection::Outcome::Ready));
        QCOMPARE(sel.due, due);
        const QList<FaultPoint> points = sales ? QList<FaultPoint>{{"XSGL001", "UPDATE"}, {"XSGL005", "INSERT"}}
                                               : QList<FaultPoint>{{"JHGL001", "UPDATE"}, {"JHGL003", "INSERT"}};
        posting(sales ? QStringLiteral("receivables settlement") : QStringLiteral("payables settlement"), points, [&] {
            SettlementPayment p;
            p.side = side;
            p.ids = sel.ids;
            p.due = sel.due;
            p.party = sel.party;
            p.payment = sel.due;
            p.method = QStringLiteral("现金");
            p.person = QStringLiteral("店长");
            p.date = QDate(2026, 12, 17);
            const SettlementResult r = SettlementOps::pay(p);
            QVERIFY2(r.outcome == SettlementResult::Outcome::Paid, qPrintable(r.message()));
            m_journal.money[sales ? "xs" : "rk"] += p.payment;
        });
    }

    // The quick settlement of the amounts `a` in cash, the insurer `bxgs`.
    static QuickSettlement cashSettlement(const SettlementInputs &in, const QString &bxgs)
    {
        QuickSettlement s = QuickOrderOps::settlementOf(in);
        s.fkfs = QStringLiteral("现金");
        s.fplx = QStringLiteral("普通发票");
        s.jsrq = kDay;
        s.skr = QStringLiteral("店长");
        s.bxgs = bxgs;
        return s;
    }

    // Pays `amount` of the `share` that repair order `orderId` still owes
    // (`due`) in cash through the repair receivables.
    void payReceivable(ReceivableShare share, qint64 orderId, const Decimal &due, const Decimal &amount)
    {
        const ReceivableSelection sel = RepairReceivablesOps::select(share, {orderId});
        QCOMPARE(int(sel.outcome), int(ReceivableSelection::Outcome::Ready));
        QCOMPARE(sel.due, due);
        posting(QStringLiteral("receivable payment"), {{"WXGL001", "UPDATE"}, {"WXGL010", "INSERT"}}, [&] {
            ReceivablePayment p;
            p.share = share;
            p.orderIds = sel.orderIds;
            p.due = sel.due;
            p.payer = sel.payer;
            p.payment = amount;
            p.method = QStringLiteral("现金");
            p.payee = QStringLiteral("店长");
            p.date = QDate(2026, 12, 17);
            const ReceivablePaymentResult r = RepairReceivablesOps::pay(p);
            QVERIFY2(r.outcome == ReceivablePaymentResult::Outcome::Paid, qPrintable(r.message()));
            m_journal.money["wx"] += amount;
        });
    }

    // Saves the head of the quick order `key` and adds one labour line
    // (`hours` at `price`, claimed as `claim`); returns the order's state.
    QString startQuickOrder(const QString &step, const OrderKey &key, const RepairHead &head, const QString &labour,
                            const Decimal &hours, const Decimal &price, const QString &claim)
    {
        QString state = kReserved;
        posting(step + QStringLiteral(" head"), {{"WXGL001", "UPDATE"}}, [&] { state = QuickOrderOps::saveHead(key, state, head); });
        posting(step + QStringLiteral(" labour"), {{"WXGL002", "INSERT"}}, [&] {
            LabourLineValues v;
            v.xmmc = labour;
            v.bzgs = hours;
            v.bzdj = price;
            v.splb = claim;
            state = RepairLineOps::addLabourLine(key, RepairOpener::QuickOrder, state, v);
        });
        return state;
    }

    // A quick order: labour, four litres of oil from stock and a towing fee,
    // settled in cash.
    void quickRepair()
    {
        const OrderKey key = OrderKey::ofLogin(reserve(DocumentNumbers::HeadTable::WXGL001, "WX", kQuick));
        const RepairHead head = repairHead(QStringLiteral("京A10001"));
        QString state = startQuickOrder(QStringLiteral("quick order"), key, head, QStringLiteral("更换机油"), dec("1"), dec("60"),
                                        kClaimCustomer);
        posting(QStringLiteral("quick order part"), {{"WXGL003", "INSERT"}}, [&] {
            PartLineValues v;
            v.sl = dec("4");
            v.xsdj = dec("60");
            v.splb = kClaimCustomer;
            RepairLineOps::addPartLine(key, state, pick(m_oil), v);
        });
        posting(QStringLiteral("quick order fee"), {{"WXGL004", "INSERT"}}, [&] {
            FeeLineValues v{QStringLiteral("拖车费"), dec("30"), kClaimCustomer};
            state = RepairLineOps::saveFeeLine(key, RepairOpener::QuickOrder, state, 0, v);
        });
        posting(QStringLiteral("quick settlement"), {{"KCGL001", "UPDATE"}, {"WXGL003", "UPDATE"}, {"WXGL001", "UPDATE"}}, [&] {
            const OrderTotals t = RepairOrderOps::loadTotals(key);
            SettlementInputs in;
            in.totals = t;
            in.paidNow = true;
            const QuickSettlement s = cashSettlement(in, QString());
            QuickOrderOps::settle(key, RepairOrderOps::headState(key), head, s);
            m_journal.stock[m_oil] -= dec("4");
            m_journal.money["wx"] += s.bcsk;
            m_quickPrint = QuickOrderPrint::SettlementPrint{key, head, s};
        });
        QCOMPARE(RepairOrderOps::headState(key), kSettled);
        QCOMPARE(decOf(Sql::scalar("SELECT wx_jsje FROM WXGL001 WHERE ywdh = ?", {key.ywdh})), dec("330"));
    }

    // A staged order: received, dispatched, two brake pads issued, completed
    // and settled; the labour is claimed half from the insurer; the customer
    // and the insurer pay their shares through the repair receivables.
    void stagedRepair()
    {
        const OrderKey key = OrderKey::ofLogin(reserve(DocumentNumbers::HeadTable::WXGL001, "WX", kStaged));
        const RepairHead head = repairHead(QStringLiteral("京B20002"));
        posting(QStringLiteral("reception sheet"), {{"WXGL001", "UPDATE"}}, [&] { ReceptionOps::saveSheet(key, head); });
        posting(QStringLiteral("reception labour"), {{"WXGL002", "INSERT"}}, [&] {
            LabourLineValues v;
            v.xmmc = QStringLiteral("更换刹车片");
            v.bzgs = dec("2");
            v.bzdj = dec("100");
            v.splb = kClaimHalf;
            RepairLineOps::addLabourLine(key, RepairOpener::Reception, RepairOrderOps::headState(key), v);
        });
        posting(QStringLiteral("reception"), {{"WXGL001", "UPDATE"}, {"KHGL003", "INSERT"}}, [&] {
            ReceptionOps::receive(key, head);
        });
        QCOMPARE(RepairOrderOps::headState(key), kReceived);
        posting(QStringLiteral("dispatch"), {{"WXGL002", "UPDATE"}, {"WXGL001", "UPDATE"}}, [&] {
            StagedOrderOps::startWork(key);
        });
        QCOMPARE(RepairOrderOps::headState(key), kInWork);
        posting(QStringLiteral("requisition line"), {{"WXGL003", "INSERT"}}, [&] {
            PartLineValues v;
            v.sl = dec("2");
            v.xsdj = dec("200");
            v.splb = kClaimCustomer;
            RepairLineOps::addPartLine(key, kInWork, pick(m_pads), v);
        });
        posting(QStringLiteral("requisition"), {{"KCGL001", "UPDATE"}, {"WXGL003", "UPDATE"}, {"WXGL001", "UPDATE"}}, [&] {
            const RepairIssueResult r = StagedOrderOps::issueAndPass(key, kDay);
            QCOMPARE(r.rowsMoved, 1);
            m_journal.stock[m_pads] -= dec("2");
        });
        QCOMPARE(RepairOrderOps::headState(key), kPartsOut);
        const OrderTotals t = RepairOrderOps::loadTotals(key);
        QCOMPARE(t.LB, dec("100"));
        posting(QStringLiteral("staged settlement"), {{"WXGL001", "UPDATE"}, {"WXGL003", "UPDATE"}}, [&] {
            StagedSettlement s;
            s.fkfs = QStringLiteral("挂帐");
            s.fplx = QStringLiteral("普通发票");
            s.jsrq = kDay;
            s.skr = QStringLiteral("店长");
            s.bxgs = head.bxgs;
            s.inputs.totals = t;
            s.shown = RepairSettlement::staged(s.inputs);
            StagedOrderOps::settle(key, s);
        });
        QCOMPARE(RepairOrderOps::headState(key), kSettled);
        const qint64 orderId = Sql::scalar("SELECT id FROM WXGL001 WHERE ywdh = ?", {key.ywdh}).toLongLong();
        // The customer pays 300 of 500 now, the insurer its 100.
        payReceivable(ReceivableShare::Customer, orderId, dec("500"), dec("300"));
        payReceivable(ReceivableShare::Insurer, orderId, dec("100"), dec("100"));
        QCOMPARE(decOf(Sql::scalar("SELECT khjs_je_yjk FROM WXGL001 WHERE id = ?", {orderId})), dec("300"));
        QCOMPARE(decOf(Sql::scalar("SELECT bxjs_je_yjk FROM WXGL001 WHERE id = ?", {orderId})), dec("100"));
        QCOMPARE(decOf(Sql::scalar("SELECT bxjs_je_sq FROM WXGL001 WHERE id = ?", {orderId})), Decimal());
        QCOMPARE(decOf(Sql::scalar("SELECT khjs_je_sq FROM WXGL001 WHERE id = ?", {orderId})), dec("200"));
    }

    // A sale of five litres of oil settled in cash; two come back.
    void saleAndReturn()
    {
        const SalesDocumentRef sale = SalesDocumentRef::current(reserve(DocumentNumbers::HeadTable::XSGL001, "XS"));
        QString state = QStringLiteral("0");
        qint64 soldLine = 0;
        posting(QStringLiteral("sales line"), {{"XSGL002", "INSERT"}, {"XSGL001", "UPDATE"}}, [&] {
            SalesLine line;
            line.stockRowId = m_oil;
            line.pjbm = QStringLiteral("P1");
            line.pjmc = QStringLiteral("机油");
            line.sl = dec("5");
            line.xsdj = dec("50");
            soldLine = SalesDocumentOps::addLine(sale, salesHead(), line, state, &state);
        });
        posting(QStringLiteral("sales settlement"), {{"KCGL001", "UPDATE"}, {"XSGL002", "UPDATE"}, {"XSGL001", "UPDATE"}}, [&] {
            SalesSettlement s;
            s.total = dec("250");
            s.received = dec("100");
            s.time = QStringLiteral("10:00:00");
            state = SalesDocumentOps::settle(sale, SalesFamily::order(), salesHead(), s, state);
            m_journal.stock[m_oil] -= dec("5");
            m_journal.money["xs"] += s.received;
        });
        QCOMPARE(state, QString("2"));
        m_saleNumber = sale.number;
        // The rest comes in later through the sales receivables settlement.
        settleOpenAmount(SettlementSide::Kind::Sales, sale.number, dec("150"));
        QCOMPARE(decOf(Sql::scalar("SELECT yisje FROM XSGL001 WHERE ywdh = ?", {sale.number})), dec("250"));

        // The return of two litres into the row they were sold from: the
        // return head and its line as the return entry writes them, then
        // the posting and the head's settlement in one transaction.
        const QString ret = reserve(DocumentNumbers::HeadTable::XSGL001, "TH");
        Sql::exec("INSERT INTO XSGL002 (ywdh, SOFT_ZFDMC, glkc_id, glth_id, ywdh_bj, ck_dd, ck_bs, ck, ck_y_th, pjbm, pjmc,"
                  " sl, jhdj, xsdj, rk_bs) VALUES (?, ?, ?, ?, ?, '0', '0', '主库', '主库', 'P1', '机油', 2, 30, 50, '0')",
                  {ret, kShop, m_oil, soldLine, sale.number});
        Sql::exec("UPDATE XSGL001 SET rk_bs = '1', khmc = '李四', zjje = -100 WHERE ywdh = ? AND rk_bs = '0'", {ret});
        posting(QStringLiteral("sales return"), {{"KCGL001", "UPDATE"}, {"XSGL002", "UPDATE"}, {"XSGL001", "UPDATE"}}, [&] {
            Transaction tx;
            SalesReturnPostingRequest r;
            r.shop = kShop;
            r.number = ret;
            r.taxRate = Decimal();
            r.rule = StockMatchRule::fromParameter(QString());
            const PostingResult p = StockPosting::postSalesReturn(r);
            QCOMPARE(p.linesPosted, 1);
            QCOMPARE(Sql::exec("UPDATE XSGL001 SET rk_bs = '2' WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '1'",
                               {kShop, ret}),
                     1);
            tx.commit();
            m_journal.stock[m_oil] += dec("2");
        });
        QCOMPARE(decOf(Sql::scalar("SELECT sl_kt FROM XSGL002 WHERE id = ?", {soldLine})), dec("3"));
    }

    // Three litres lent to the other shop.
    void lendToPartner()
    {
        posting(QStringLiteral("lending"), {{"KCGL001", "UPDATE"}, {"XSGL004", "INSERT"}}, [&] {
            BorrowRequest r;
            r.direction = BorrowDirection::Out;
            r.ownRow = m_oil;
            r.partnerRow = m_partnerOil;
            r.quantity = dec("3");
            r.date = QDate(2026, 12, 17);
            r.operatorName = QStringLiteral("店长");
            BorrowLendOps::record(r);
            m_journal.stock[m_oil] -= dec("3");
            m_journal.stock[m_partnerOil] += dec("3");
        });
    }

    // The card topped up by 100 and charged 80 for a wash.
    void memberCard()
    {
        const qint64 card = CardLedger::find(QStringLiteral("VIP-1"))->id;
        posting(QStringLiteral("top-up"), {{"XCMR007", "UPDATE"}, {"XCMR009", "INSERT"}}, [&] {
            QCOMPARE(int(TopUpOps::topUpAll({card}, dec("100"))), int(TopUpOps::BatchOutcome::Done));
            m_journal.cards[QStringLiteral("VIP-1")] += dec("100");
            m_journal.money["mr"] += dec("100");
        });
        const QString ywdh = reserve(DocumentNumbers::HeadTable::XCMR010, "MR");
        posting(QStringLiteral("consumption line"), {{"XCMR010", "INSERT"}}, [&] {
            ConsumptionOps::Line line;
            line.ywdh = ywdh;
            line.kh = QStringLiteral("VIP-1");
            line.glid = 1;
            line.xmmc = QStringLiteral("精洗");
            line.je = dec("80");
            QCOMPARE(int(ConsumptionOps::saveLine(line)), int(ConsumptionOps::LineOutcome::Saved));
        });
        posting(QStringLiteral("card charge"), {{"XCMR007", "UPDATE"}, {"XCMR011", "INSERT"}, {"XCMR010", "UPDATE"}}, [&] {
            ConsumptionOps::Settlement s;
            s.ywdh = ywdh;
            s.ywrq = QDate(2026, 12, 17);
            s.kh = QStringLiteral("VIP-1");
            s.cph = QStringLiteral("京A10001");
            s.ss = dec("80");
            s.byCard = true;
            QCOMPARE(int(ConsumptionOps::settle(s)), int(ConsumptionOps::SettleOutcome::Settled));
            m_journal.cards[QStringLiteral("VIP-1")] -= dec("80");
        });
    }

    // A stocktake of the shop's four rows: the oil is counted one short, and a
    // sale of one filter is posted while the count goes on; the completion
    // applies the difference to the book quantity, so the sale stays.
    void stocktake()
    {
        const StocktakeSheet sheet{kShop, reserve(DocumentNumbers::HeadTable::KCGL004, "PD"), kDay, QStringLiteral("店长"),
                                   QStringLiteral("小王"), QStringLiteral("年末盘点")};
        posting(QStringLiteral("stocktake lines"), {{"KCGL005", "INSERT"}, {"KCGL004", "UPDATE"}}, [&] {
            QCOMPARE(StocktakingOps::addFound(sheet, StocktakeSearch{}, {}), 4);
        });
        posting(QStringLiteral("stocktake park"), {{"KCGL004", "UPDATE"}}, [&] { StocktakingOps::park(sheet, {}); });

        const SalesDocumentRef sale = SalesDocumentRef::current(reserve(DocumentNumbers::HeadTable::XSGL001, "XS"));
        QString state = QStringLiteral("0");
        SalesLine line;
        line.stockRowId = m_filter;
        line.pjbm = QStringLiteral("P2");
        line.pjmc = QStringLiteral("机滤");
        line.sl = dec("1");
        line.xsdj = dec("16");
        SalesDocumentOps::addLine(sale, salesHead(), line, state, &state);
        posting(QStringLiteral("sale during the count"), {{"KCGL001", "UPDATE"}, {"XSGL001", "UPDATE"}}, [&] {
            SalesSettlement s;
            s.total = dec("16");
            s.received = dec("16");
            state = SalesDocumentOps::settle(sale, SalesFamily::order(), salesHead(), s, state);
            m_journal.stock[m_filter] -= dec("1");
            m_journal.money["xs"] += s.received;
        });

        const qint64 oilLine = Sql::scalar("SELECT id FROM KCGL005 WHERE ywdh = ? AND glkc_id = ?", {sheet.number, m_oil}).toLongLong();
        const Decimal book = decOf(Sql::scalar("SELECT sl FROM KCGL005 WHERE id = ?", {oilLine}));
        posting(QStringLiteral("stocktake completion"), {{"KCGL001", "UPDATE"}, {"KCGL005", "UPDATE"}, {"KCGL004", "UPDATE"}}, [&] {
            StocktakeCompletion c;
            c.approver = QStringLiteral("店长");
            c.date = kDay;
            c.updateStock = true;
            StocktakingOps::complete(sheet, {CountEdit{oilLine, (book - dec("1")).toString(), QStringLiteral("少一桶")}}, c);
            m_journal.stock[m_oil] -= dec("1");
        });
        QCOMPARE(Sql::scalar("SELECT rk_bs FROM KCGL004 WHERE ywdh = ?", {sheet.number}).toString(), QString("2"));
    }

    // The month closed: a copy of every stock row of the shop as it stands.
    void monthEnd()
    {
        const ClosingPeriod period{2026, 12};
        posting(QStringLiteral("month-end closing"), {{"KCJC001", "INSERT"}}, [&] {
            const ClosingResult r = MonthEndOps::close(kShop, period, 25);
            QVERIFY(r.closed);
            QCOMPARE(r.rows, 4);
        });
        SqlQuery q;
        q.run("SELECT k.id, j.sl FROM KCJC001 j JOIN KCGL001 k ON k.SOFT_ZFDMC = j.SOFT_ZFDMC AND k.pjbm = j.pjbm AND k.pjmc = j.pjmc"
              " AND k.ck = j.ck WHERE j.SOFT_ZFDMC = ? AND j.nf = '2026' AND j.yf = '12'",
              {kShop});
        int closed = 0;
        while (q.next()) {
            QCOMPARE(q.dec(1).toString(), m_journal.stock.value(q.value(0).toLongLong()).toString());
            ++closed;
        }
        QCOMPARE(closed, 4);
    }

    // The settled and paid documents move to the archives; the staged
    // order with money still owed stays.
    void historyTransfer()
    {
        const int salesBefore = rows("SELECT COUNT(*) FROM XSGL001 WHERE SOFT_ZFDMC = ?", {kShop});
        posting(QStringLiteral("history transfer"), {{"XSGL006", "INSERT"}, {"XSGL002", "DELETE"}, {"XSGL001", "DELETE"}}, [&] {
            const HistoryTransfer::KindResult r = HistoryTransfer::transferKind(HistoryTransfer::Group::Sales, "XS", {});
            QCOMPARE(r.moved, 2);
        });
        posting(QStringLiteral("repair history transfer"), {{"WXGL021", "INSERT"}, {"WXGL003", "DELETE"}, {"WXGL001", "DELETE"}}, [&] {
            HistoryTransfer::transferKind(HistoryTransfer::Group::Repair, {}, {});
        });
        QCOMPARE(rows("SELECT COUNT(*) FROM XSGL001 WHERE SOFT_ZFDMC = ?", {kShop}), salesBefore - 2);
        QCOMPARE(rows("SELECT COUNT(*) FROM XSGL007 WHERE SOFT_ZFDMC = ?", {kShop}), 2);
        // The quick orders are paid and move; the staged order still owes 200.
        QCOMPARE(rows("SELECT COUNT(*) FROM WXGL021 WHERE wx_bs = '1'"), 2);
        QCOMPARE(rows("SELECT COUNT(*) FROM WXGL001 WHERE wx_bs = '0'"), 1);
    }

    // A second quick order: panel work claimed half from the insurer and an
    // urgent part fetched from a supplier (three bought, two used), settled
    // in cash for the customer's share; the insurer pays its half through
    // the repair receivables. The urgent line never touches stock; the part
    // left over is stocked in from the register as a row of its own.
    void quickUrgentAndHalfClaim()
    {
        const OrderKey key = OrderKey::ofLogin(reserve(DocumentNumbers::HeadTable::WXGL001, "WX", kQuick));
        const RepairHead head = repairHead(QStringLiteral("京C30003"));
        startQuickOrder(QStringLiteral("second quick order"), key, head, QStringLiteral("钣金"), dec("2"), dec("100"), kClaimHalf);
        posting(QStringLiteral("urgent part"), {{"WXGL003", "INSERT"}, {"XSGL003", "INSERT"}}, [&] {
            UrgentPartValues v;
            v.pjbm = QStringLiteral("P9");
            v.pjmc = QStringLiteral("雨刮片");
            v.dw = QStringLiteral("副");
            v.sl_nh = dec("3");
            v.sl = dec("2");
            v.jhdj = dec("20");
            v.xsdj = dec("50");
            v.splb = kClaimCustomer;
            v.gysmc = QStringLiteral("远方配件");
            v.nhrq = kDay;
            RepairLineOps::addUrgentPart(key, RepairOrderOps::headState(key), v);
        });
        const OrderTotals t = RepairOrderOps::loadTotals(key);
        QCOMPARE(t.LT, dec("200"));
        QCOMPARE(t.LB, dec("100"));
        QCOMPARE(t.PT, dec("100"));
        posting(QStringLiteral("second quick settlement"), {{"WXGL003", "UPDATE"}, {"WXGL001", "UPDATE"}}, [&] {
            SettlementInputs in;
            in.totals = t;
            in.paidNow = true;
            const SettlementAmounts a = RepairSettlement::quick(in);
            QCOMPARE(a.bxjs, dec("100"));
            const QuickSettlement s = cashSettlement(in, head.bxgs);
            QuickOrderOps::settle(key, RepairOrderOps::headState(key), head, s);
            QCOMPARE(s.bcsk, dec("200")); // half the labour and the urgent part
            m_journal.money["wx"] += s.bcsk;
        });
        QCOMPARE(RepairOrderOps::headState(key), kSettled);
        const qint64 orderId = Sql::scalar("SELECT id FROM WXGL001 WHERE ywdh = ?", {key.ywdh}).toLongLong();
        QCOMPARE(decOf(Sql::scalar("SELECT bxjs_je FROM WXGL001 WHERE id = ?", {orderId})), dec("100"));
        QCOMPARE(decOf(Sql::scalar("SELECT khjs_je FROM WXGL001 WHERE id = ?", {orderId})), dec("200"));

        payReceivable(ReceivableShare::Insurer, orderId, dec("100"), dec("100"));

        const qint64 urgent = Sql::scalar("SELECT id FROM XSGL003 WHERE SOFT_ZFDMC = ? AND pjmc = '雨刮片'", {kShop}).toLongLong();
        QVERIFY(urgent > 0);
        posting(QStringLiteral("urgent rest stocked in"), {{"XSGL003", "UPDATE"}, {"KCGL001", "INSERT"}}, [&] {
            const qint64 row = UrgentRegisterOps::stockIn(urgent, kShop, QStringLiteral("主库"));
            m_journal.stock[row] = dec("1");
        });
        QVERIFY_THROWS_EXCEPTION(DbError, UrgentRegisterOps::stockIn(urgent, kShop, QStringLiteral("主库")));
        checkInvariants(QStringLiteral("urgent rest stocked in twice"));
    }

    // A sales transfer of two filters, settled in cash: it leaves stock as
    // a sale does and its money is the sales section's.
    void salesTransfer()
    {
        const SalesDocumentRef doc = SalesDocumentRef::current(reserve(DocumentNumbers::HeadTable::XSGL001, "DB"));
        QString state = QStringLiteral("0");
        posting(QStringLiteral("transfer line"), {{"XSGL002", "INSERT"}, {"XSGL001", "UPDATE"}}, [&] {
            SalesLine line;
            line.stockRowId = m_filter;
            line.pjbm = QStringLiteral("P2");
            line.pjmc = QStringLiteral("机滤");
            line.sl = dec("2");
            line.xsdj = dec("12");
            SalesDocumentOps::addLine(doc, salesHead(), line, state, &state);
        });
        posting(QStringLiteral("transfer settlement"), {{"KCGL001", "UPDATE"}, {"XSGL002", "UPDATE"}, {"XSGL001", "UPDATE"}}, [&] {
            SalesSettlement s;
            s.total = dec("24");
            s.received = dec("24");
            s.time = QStringLiteral("11:00:00");
            state = SalesDocumentOps::settle(doc, SalesFamily::transfer(), salesHead(), s, state);
            m_journal.stock[m_filter] -= dec("2");
            m_journal.money["xs"] += s.received;
        });
        QCOMPARE(state, QString("2"));
    }

    // The quick order's settlement form and the sale's document, rendered
    // as they would print: the number, the parties, the lines and the
    // amounts in figures and in words.
    void printing()
    {
        if (QTest::currentTestFailed())
            return;
        const auto textOf = [](const RenderedReport &r) {
            QStringList out;
            for (const RenderedPage &page : r.pages)
                for (const RenderedItem &item : page.items)
                    if (item.kind == RenderedItem::Kind::Text)
                        out << item.text;
            return out.join(QLatin1Char('\n'));
        };
        const QString settlement = textOf(QuickOrderPrint::settlement(m_quickPrint).render());
        for (const QString &text : {m_quickPrint.key.ywdh, QStringLiteral("京A10001"), QStringLiteral("张三"),
                                    QStringLiteral("更换机油"), QStringLiteral("机油"), QStringLiteral("拖车费"),
                                    AmountInChineseWords(dec("330"))})
            QVERIFY2(settlement.contains(text), qPrintable(QStringLiteral("the settlement form lacks ") + text + '\n' + settlement));
        const QString sale = textOf(SalesPrint::report(SalesPrint::forStored(kShop, m_saleNumber, false)).render());
        for (const QString &text : {m_saleNumber, QStringLiteral("李四"), QStringLiteral("机油"), QStringLiteral("P1")})
            QVERIFY2(sale.contains(text), qPrintable(QStringLiteral("the sales document lacks ") + text + '\n' + sale));
        QVERIFY(!sale.contains(QStringLiteral("机滤")));
        checkInvariants(QStringLiteral("printing"));
    }

    // The day's database backed up and restored into the other engine:
    // every table holds the same rows, and the invariants hold there too.
    void backupIntoTheOtherEngine()
    {
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_fdb);
        const QString source = m_fdb->locator();
        const QString target = otherEngineLocator(QStringLiteral("dayrestore"));
        QVERIFY2(!target.isEmpty(), "TARN_TEST_PG_URL names no PostgreSQL server for the restore into the other engine");
        m_fdb->alsoDrop(target);
        const QString path = BackupOps::backupPath(BackupOps::defaultFolder(), QStringLiteral("TARNDB_day_") + QUuid::createUuid().toString(QUuid::Id128).left(8));
        BackupOps::backupDatabase(source, QStringLiteral("TARNDB"), path);
        BackupFormat::restore(path, BackupOps::databaseRef(target));
        QFile::remove(path);
        const auto before = dumpDatabase(source);
        const auto after = dumpDatabase(target);
        // The day's rows are in it (the dump names tables in lower case).
        QCOMPARE(before.value(QStringLiteral("kcgl001")).size(), m_journal.stock.size());
        for (const char *table : {"jhgl001", "xsgl006", "xsgl007", "wxgl021", "wxgl023", "xsgl003", "kcjc001", "xcmr011"})
            QVERIFY2(!before.value(QString::fromLatin1(table)).isEmpty(), table);
        QCOMPARE(after.keys(), before.keys());
        QVERIFY2(firstDifference(before, after).isEmpty(), qPrintable(firstDifference(before, after)));

        Db::open(Db::kConn, target);
        checkInvariants(QStringLiteral("restored into the other engine"));
        Db::open(Db::kConn, source);
        checkInvariants(QStringLiteral("after the backup"));
    }

    // A locator of a new database on the engine this run does not use: a
    // SQLite file on a PostgreSQL run, a database of the server named by
    // TARN_TEST_PG_URL (the test command sets it) on a SQLite run; empty
    // when there is none.
    static QString otherEngineLocator(const QString &hint)
    {
        const QString name = hint + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(12);
        if (onPostgres())
            return QStringLiteral("sqlite:Data/") + name + QStringLiteral(".db");
        const QUrl u(qEnvironmentVariable("TARN_TEST_PG_URL"));
        if (!u.isValid() || u.host().isEmpty())
            return QString();
        InstallSettings &s = InstallSettings::instance();
        s.setValue(QStringLiteral("Database/host"), u.host());
        s.setValue(QStringLiteral("Database/port"), QString::number(u.port(5432)));
        s.setValue(QStringLiteral("Database/login"), u.userName());
        s.setValue(QStringLiteral("Database/password"), u.password());
        return QStringLiteral("postgresql://%1:%2/%3").arg(u.host()).arg(u.port(5432)).arg(name.toLower());
    }

    // --- postings, faults and invariants -------------------------------------

    // Runs one posting. In the fault run it is first tried with a failure
    // injected at random points among `points`; each failed attempt must
    // leave the database exactly as it was.
    void posting(const QString &name, const QList<FaultPoint> &points, const std::function<void()> &op)
    {
        if (QTest::currentTestFailed())
            return;
        MessageSpy quiet;
        bool done = false;
        if (m_faults) {
            for (int attempt = 0; attempt < m_faultRounds && !done; ++attempt) {
                const FaultPoint &p = points.at(int(m_random.bounded(quint32(points.size()))));
                const auto before = snapshot();
                const Journal journal = m_journal;
                bool failed = false;
                {
                    FailureInjection failure(QString::fromLatin1(p.table), QString::fromLatin1(p.event), QStringLiteral("1 = 1"));
                    try {
                        op();
                    } catch (const std::exception &) {
                        failed = true;
                    }
                }
                if (QTest::currentTestFailed())
                    return;
                if (!failed) {
                    done = true; // the injected point was not on this posting's path
                    break;
                }
                ++m_failures;
                m_journal = journal;
                const QString diff = firstDifference(before, snapshot());
                QVERIFY2(diff.isEmpty(), qPrintable(name + QStringLiteral(" failed at ") + QLatin1String(p.table) + ' '
                                                    + QLatin1String(p.event) + QStringLiteral(" and left: ") + diff));
                checkInvariants(name + QStringLiteral(" (failed)"));
                if (QTest::currentTestFailed())
                    return;
            }
        }
        if (!done) {
            try {
                op();
            } catch (const DbError &e) {
                QFAIL(qPrintable(name + QStringLiteral(": ") + e.text()));
            } catch (const std::exception &e) {
                QFAIL(qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(e.what())));
            }
        }
        if (QTest::currentTestFailed())
            return;
        checkInvariants(name);
    }

    // Every table as comparable rows, but the registry of living program
    // sessions, which the first document lock of this session fills once.
    static QMap<QString, QStringList> snapshot()
    {
        QMap<QString, QStringList> dump = dumpDatabase(QSqlDatabase::database(Db::kConn));
        dump.remove(QStringLiteral("tarn_session"));
        return dump;
    }

    void checkInvariants(const QString &step)
    {
        const QByteArray where = step.toUtf8();
        // Every stock row equals the journal; no row the day did not make.
        SqlQuery q;
        q.run("SELECT id, sl FROM KCGL001 ORDER BY id");
        QMap<qint64, Decimal> actual;
        while (q.next())
            actual.insert(q.value(0).toLongLong(), q.dec(1));
        for (auto it = m_journal.stock.cbegin(); it != m_journal.stock.cend(); ++it)
            QVERIFY2(actual.value(it.key(), dec("-99999")) == it.value(),
                     qPrintable(QStringLiteral("%1: stock row %2 holds %3, the journal %4")
                                    .arg(step)
                                    .arg(it.key())
                                    .arg(actual.value(it.key()).toString(), it.value().toString())));
        QVERIFY2(actual.keys() == m_journal.stock.keys(), where.constData());
        // Card balance = issue + top-ups - charges, and what the day booked.
        for (auto it = m_journal.cards.cbegin(); it != m_journal.cards.cend(); ++it) {
            const std::optional<MemberCard> card = CardLedger::find(it.key());
            QVERIFY2(card, where.constData());
            QVERIFY2(card->je == it.value(), qPrintable(step + QStringLiteral(": card ") + it.key() + ' ' + card->je.toString()));
            QVERIFY2(CardLedger::reconciledBalance(it.key()) == it.value(), where.constData());
        }
        // No line without its head; no reserved head with content.
        for (const auto &[head, lines] : kHeadsAndLines) {
            QVERIFY2(rows(QStringLiteral("SELECT COUNT(*) FROM %1 l WHERE NOT EXISTS (SELECT 1 FROM %2 h WHERE h.ywdh = l.ywdh"
                                         " AND h.SOFT_ZFDMC = l.SOFT_ZFDMC)")
                              .arg(lines, head))
                         == 0,
                     qPrintable(step + QStringLiteral(": a line of ") + lines + QStringLiteral(" without its head")));
            QVERIFY2(rows(QStringLiteral("SELECT COUNT(*) FROM %1 h WHERE h.rk_bs = '0' AND EXISTS (SELECT 1 FROM %2 l"
                                         " WHERE l.ywdh = h.ywdh AND l.SOFT_ZFDMC = h.SOFT_ZFDMC)")
                              .arg(head, lines))
                         == 0,
                     qPrintable(step + QStringLiteral(": a reserved head of ") + head + QStringLiteral(" with lines")));
        }
        // The cash journal of the day holds the money the day took and paid.
        if (m_trackMoney) {
            const CashJournal cash = CashJournalOps::build(QDate(2026, 12, 17), QDate(2026, 12, 17));
            for (const CashSection &section : cash.sections)
                QVERIFY2(section.sum == m_journal.money.value(section.key),
                         qPrintable(QStringLiteral("%1: cash journal %2 holds %3, the day %4")
                                        .arg(step, section.key, section.sum.toString(),
                                             m_journal.money.value(section.key).toString())));
        }
        // No lock left behind.
        QVERIFY2(rows("SELECT COUNT(*) FROM TempTable") == 0, qPrintable(step + QStringLiteral(": a lock left behind")));
    }

    bool m_faults = false;
    bool m_trackMoney = false; // the whole day books its money; the workstation runs do not
    int m_faultRounds = 2;
    int m_failures = 0;
    QRandomGenerator m_random;
    Journal m_journal;
    qint64 m_oil = 0, m_filter = 0, m_pads = 0, m_partnerOil = 0;
    QuickOrderPrint::SettlementPrint m_quickPrint; // the first quick order as settled
    QString m_saleNumber;                          // the sale of five litres
    FreshDatabase *m_fdb = nullptr;                // the day's database
};

QTEST_MAIN(TestShopDay)
#include "tst_shop_day.moc"

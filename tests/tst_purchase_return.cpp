// Purchase return lines and their settlement: the returnable limit when a
// line is added or changed, one line per received line, the warehouse kind,
// a return built through the operations and settled into stock, the query
// of received lines, and the return screen driven with its dialogs.
#include "TestSupport.h"

#include "core/data/Db.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "purchasing/PurchaseCompanions.h"
#include "purchasing/ReturnLineOps.h"
#include "purchasing/TForm_jhgl_rklscx.h"
#include "purchasing/TForm_jhgl_thd.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/ListGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QLabel>
#include <QTest>

using namespace TestSupport;

namespace {

// The rows written by these tests carry this shop. The query test also asks for another one, to
// see that the shop is passed on as a bound value.
const QString kShop = QStringLiteral("MORVIX");

// A complete head that every operation accepts. Tests that expect a refusal change one field of
// it, so the refusal can only come from that field. The tax rate 17 matches the flag of 增值税票 in
// the value list.
PurchaseHead head()
{
    PurchaseHead h;
    h.ywrq = QStringLiteral("2024-03-15");
    h.gysmc = QStringLiteral("华通配件");
    h.fkfs = QStringLiteral("现金");
    h.fkfs_bs = QStringLiteral("1");
    h.fplx = QStringLiteral("增值税票");
    h.taxRate = Decimal(17);
    h.zdy = QStringLiteral("店长");
    return h;
}

// A received line of 5 at 10 in warehouse 主库; returns its id.
qint64 received(const QString &number = QStringLiteral("RK-001"))
{
    // sl, sl_yk and sl_kt all start at 5, and they part later: posting a return of 3 brings sl_kt
    // down to 2. The rk_bs '1' marks the line as posted. The returned id is what a return line
    // stores in glth_id.
    return Sql::insertReturningId("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, ck, hw, sl, sl_yk, sl_kt, jhdj, xsdj, rk_bs, SOFT_ZFDMC)"
                                  " VALUES (?, 'P1', '机油', '主库', 'A-1', 5, 5, 5, 10, 15, '1', ?) RETURNING id",
                                  {number, kShop});
}

// A done receipt head of the supplier, so its lines are offered to returns.
void receiptHead(const QString &number, const QString &supplier = QStringLiteral("华通配件"), const QString &state = QStringLiteral("2"))
{
    // State "2" is a finished document; a test passes "1" for a parked one. The operations tests
    // do without this head, but the screen's list shows no received line whose receipt is not
    // finished.
    Sql::exec("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq, gysmc) VALUES (?, ?, ?, '2024-03-15', ?)",
              {number, kShop, state, supplier});
}

// QAbstractButton::click() works on a widget that is not shown, which the scripted dialogs need. A
// disabled button ignores it silently.
void click(QWidget *w, const QString &name) { child<QAbstractButton>(w, name)->click(); }
Decimal dec(const QString &sql, const QVariantList &v = {}) { return Decimal::fromVariant(Sql::scalar(sql, v)); }
QString text(const QString &sql, const QVariantList &v = {}) { return Sql::scalar(sql, v).toString(); }

// The supplier 华通配件 typed on the return screen and its received lines
// queried into the source list.
void queryReceived(QWidget *screen, ModalSpy &modal)
{
    // The supplier has to be typed first, since the screen refuses the query without one. The
    // script is queued before the press because the press returns only when the dialog has
    // finished.
    child<QLineEdit>(screen, "gysmc")->setText("华通配件");
    modal.script << [](QWidget *d) {
        click(d, "Btn_1");
        return int(QDialog::Accepted);
    };
    click(screen, "Btn_1");
}

// The add dialog's script: quantity and price typed, saved.
std::function<int(QWidget *)> saveLine(const QString &quantity, const QString &price = QString())
{
    // The values are captured by copy because the script runs later, when the dialog opens and
    // this function's parameters are gone. An empty price leaves the price that the dialog
    // proposes.
    return [quantity, price](QWidget *d) {
        child<CurrencyEdit>(d, "sl")->setValue(Decimal::fromString(quantity));
        if (!price.isEmpty())
            child<CurrencyEdit>(d, "jhdj")->setValue(Decimal::fromString(price));
        click(d, "Btn_1");
        return int(QDialog::Accepted);
    };
}

// The rest of the line is fixed: warehouse 主库, price 10 and the note 坏了. With that price a return
// of 3 is worth 30, which the totals below rely on.
ReturnLineInput input(const QString &quantity, const QString &ck_bs = QStringLiteral("0"))
{
    return ReturnLineInput{QStringLiteral("主库"), ck_bs, Decimal::fromString(quantity), Decimal(10), QStringLiteral("坏了")};
}

} // namespace

// Two layers are tested on one database. The first tests call the operations directly on the head
// RT-001 that init() reserves; the later ones drive the return screen, which reserves a number of
// its own. A return line points to a received line by id and is limited by that line's sl_kt, but
// adding or changing it moves nothing. Only the settlement that posts lowers sl_kt and the stock
// row. For the dialogs, scripts and answers must be queued before the click or row activation that
// needs them.
class TestPurchaseReturn : public QObject {
    Q_OBJECT
private slots:
    // Runs once for the class. The user is stored before the login needs it, and the value lists
    // stay for all tests because init() does not empty JCDA002.
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx58@,*qx67@,*qx94@,*qx95@,*qx96@,*qx97@,*qx98@,*qx100@,*qx960@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
        setParameter("rkjgbz", "JJRK");
        // SQL text over the aliases a and b: stock rows are matched by part name, warehouse and
        // shop, not by part code. The fixtures' stock row agrees with the received line in all
        // three.
        setParameter("rkppbz", "a.pjmc=b.pjmc and a.ck=b.ck and a.SOFT_ZFDMC=B.SOFT_ZFDMC and 1=1");
        setParameter("rksfsh", "2");
        // The texts arrive as char pointers and go through fromUtf8, since a Latin-1 conversion
        // would garble the Chinese names.
        auto value = [](const char *kind, const char *name, const char *flag, const char *isDefault, const char *code) {
            Sql::exec("INSERT INTO JCDA002 (lx, mc, bs, mc_mr, ck_bs, SOFT_ZFDMC) VALUES (?, ?, ?, ?, ?, ?)",
                      {QString::fromUtf8(kind), QString::fromUtf8(name), QString::fromUtf8(flag), QString::fromUtf8(isDefault),
                       QString::fromUtf8(code), kShop});
        };
        // For an invoice type the flag column holds the tax rate, here 17.
        value("发票类型", "增值税票", "17", "1", "0");
        value("付款方式", "现金", "1", "1", "0");
        value("仓库", "主库", "", "1", "0");
        // The last argument is the warehouse code. Choosing 残次库 on the screen must bring CCK into
        // the line, and from CCK the kind "1" follows.
        value("仓库", "残次库", "", "0", "CCK");
        value("退货原因", "质量问题", "", "0", "0");
    }
    void cleanupTestCase()
    {
        PurchaseCompanions::installed() = PurchaseCompanions{};
        m_db.reset();
    }
    // SJWH005 is emptied as well, so that the void test finds its own log entry and no older one.
    void init()
    {
        for (const char *table : {"KCGL001", "JHGL001", "JHGL002", "KHGL002", "TempTable", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // A reserved, empty return in state '0', inserted after the tables were cleared. Adding
        // the first line takes it to "1". In state '0' it stays out of the recall list, which is
        // why the recall test can expect a single parked row.
        Sql::exec("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq) VALUES ('RT-001', ?, '0', '2024-03-15')", {kShop});
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
        PurchaseCompanions::installBuilt();
    }
    // This runs after a failing test too, so the next one does not start with a stopped clock or
    // old companions.
    void cleanup()
    {
        Clock::clearFixed();
        PurchaseCompanions::installed() = PurchaseCompanions{};
    }

    // The limit is inclusive: 5 of 5 passes with an empty text, and 6 of 5 is refused. A negative
    // quantity gets the same text as zero. With nothing left to return, even 1 is too much.
    void quantityRefusal_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("returnable");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("zero") << "0" << "5" << "[退货数量不能为零,请输入退货数量!";
        QTest::newRow("negative") << "-1" << "5" << "[退货数量不能为零,请输入退货数量!";
        QTest::newRow("all") << "5" << "5" << "";
        QTest::newRow("more") << "6" << "5" << "[退货数量:6] 大于 [可退数量:5],不能退货!";
        QTest::newRow("returned in full") << "1" << "0" << "[退货数量:1] 大于 [可退数量:0],不能退货!";
    }
    // The check returns its text instead of throwing, and an empty string means allowed. It needs
    // no document; the same two kinds of quantity make addLine() and editLine() throw below.
    void quantityRefusal()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, returnable);
        QFETCH(QString, refusal);
        QCOMPARE(ReturnLineOps::quantityRefusal(Decimal::fromString(quantity), Decimal::fromString(returnable)), refusal);
    }

    // An unknown code falls back to "0", the same kind as a parts warehouse. The kind is what a
    // return line stores in ck_dd, next to the code itself in ck_bs.
    void warehouseKind_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kind");
        QTest::newRow("parts") << "0" << "0";
        QTest::newRow("damaged") << "CCK" << "1";
        QTest::newRow("warranty") << "SBK" << "2";
        QTest::newRow("other") << "X" << "0";
    }
    void warehouseKind()
    {
        QFETCH(QString, code);
        QFETCH(QString, kind);
        QCOMPARE(ReturnLineOps::warehouseKind(code), kind);
    }

    // A return line is put together from three sources: the received line gives its number, shelf,
    // original warehouse and sales price, the input gives quantity, warehouse code and note, and
    // the head gives the tax rate.
    void addLineWritesTheReceivedLinesValues()
    {
        const qint64 rk = received();
        const auto doc = PurchaseDocumentRef::current("RT-001");
        const qint64 id = ReturnLineOps::addLine(doc, head(), rk, input("3", "CCK"));
        SqlQuery q;
        // The checks below address the columns by their position in this list, so a column added
        // in the middle shifts all the indexes after it.
        q.run("SELECT glth_id, ywdh_dh, ck_dd, ck_bs, ck_y_th, hw, sl, sl_yk, jhdj, xsdj, zzsl, pjbz, rk_bs FROM JHGL002 WHERE id = ?",
              {id});
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), rk);
        QCOMPARE(q.text(1), QString("RK-001"));
        // ck_dd is derived, not typed: code CCK becomes kind "1". The warehouse that the part was
        // received into stays readable in ck_y_th.
        QCOMPARE(q.text(2), QString("1"));
        QCOMPARE(q.text(3), QString("CCK"));
        QCOMPARE(q.text(4), QString("主库"));
        QCOMPARE(q.text(5), QString("A-1"));
        QCOMPARE(q.dec(6), Decimal(3));
        // sl_yk is taken over from the received line, so it reads 5 although only 3 are being
        // returned.
        QCOMPARE(q.dec(7), Decimal(5));
        QCOMPARE(q.dec(8), Decimal(10));
        QCOMPARE(q.dec(9), Decimal(15));
        QCOMPARE(q.dec(10), Decimal(17));
        QCOMPARE(q.text(11), QString("坏了"));
        // The new line is unposted, yet the head has already moved from '0' to "1" and its total
        // is 3 x 10 = 30.
        QCOMPARE(q.text(12), QString("0"));
        QCOMPARE(PurchaseDocumentOps::state(doc), QString("1"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM JHGL001 WHERE ywdh = 'RT-001'")), Decimal(30));
        // Nothing moves before the posting.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl_kt FROM JHGL002 WHERE id = ?", {rk})), Decimal(5));
    }

    // Adding and changing obey the same limit. Each refusal must come as a DbError and leave the
    // document as it was, which the count of 0 after the first two attempts confirms.
    void addAndEditRefusals()
    {
        const qint64 rk = received();
        const auto doc = PurchaseDocumentRef::current("RT-001");
        QVERIFY_THROWS_EXCEPTION(DbError, ReturnLineOps::addLine(doc, head(), rk, input("0")));
        QVERIFY_THROWS_EXCEPTION(DbError, ReturnLineOps::addLine(doc, head(), rk, input("6")));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = 'RT-001'").toInt(), 0);
        // With 2 taken, 1 more would still fit into the 5. The refusal that follows can therefore
        // come only from the rule of one return line for each received line.
        const qint64 id = ReturnLineOps::addLine(doc, head(), rk, input("2"));
        QString error;
        // The exception macro checks the type but cannot compare the text, so it is caught by
        // hand. If nothing is thrown, error stays empty and the comparison fails.
        try {
            ReturnLineOps::addLine(doc, head(), rk, input("1"));
        } catch (const DbError &e) {
            error = e.text();
        }
        QCOMPARE(error, QString("此配件己经退货,您只能修改此配件!"));
        QVERIFY_THROWS_EXCEPTION(DbError, ReturnLineOps::editLine(doc, head(), id, input("6")));
        QVERIFY_THROWS_EXCEPTION(DbError, ReturnLineOps::editLine(doc, head(), id, input("0")));
        // The full 5 is allowed although the line already holds 2: the new quantity replaces the
        // old one and is compared with sl_kt, which unposted lines do not reduce. The kind follows
        // the new code SBK to "2", and the total becomes 5 x 10 = 50.
        ReturnLineOps::editLine(doc, head(), id, input("5", "SBK"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM JHGL002 WHERE id = ?", {id})), Decimal(5));
        QCOMPARE(Sql::scalar("SELECT ck_dd FROM JHGL002 WHERE id = ?", {id}).toString(), QString("2"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zjje FROM JHGL001 WHERE ywdh = 'RT-001'")), Decimal(50));
    }

    // Built through the operations and settled: the received line's
    // returnable quantity and the stock row go down once; the settled
    // return takes no more lines.
    void settledReturn()
    {
        const qint64 rk = received();
        // The stock starts at 8, more than the received 5, so the two quantities cannot be
        // mistaken for each other: 8 - 3 leaves 5 in stock, and 5 - 3 leaves 2 returnable.
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, SOFT_ZFDMC) VALUES ('P1', '机油', '主库', 8, 10, ?)", {kShop});
        const auto doc = PurchaseDocumentRef::current("RT-001");
        ReturnLineOps::addLine(doc, head(), rk, input("3"));
        PurchaseSettlement s;
        s.time = "10:00:00";
        // The family tells settle() in which direction to post; returnOut() takes the parts out of
        // stock. No payment, freight or write-off is given, just the time.
        PurchaseDocumentOps::settle(doc, PurchaseFamily::returnOut(), head(), s,
                                    PurchasePostingRules{CostingMode::MovingAverage, {}});
        QCOMPARE(PurchaseDocumentOps::state(doc), QString("2"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl_kt FROM JHGL002 WHERE id = ?", {rk})), Decimal(2));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT sl FROM KCGL001")), Decimal(5));
        // init() emptied the supplier table, so this single row was registered by the settlement
        // itself.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KHGL002 WHERE mc = '华通配件'").toInt(), 1);
        // The line comes from a fresh receipt with all 5 still returnable and not yet returned.
        // Neither the limit nor the duplicate rule can refuse it, which leaves the finished state
        // of the return.
        QVERIFY_THROWS_EXCEPTION(DbError, ReturnLineOps::addLine(doc, head(), received("RK-002"), input("1")));
    }


    // The head and settlement operations refuse what the screen's head boxes
    // and the settlement dialogs take, with their texts, whoever calls them:
    // a text longer than its box, an amount beyond the money limit. Nothing
    // is written when refused: the head keeps its state and values, no
    // supplier is registered.
    void headOperationsCheckWhatTheScreenChecks_data()
    {
        QTest::addColumn<QString>("operation"); // park, settle, settleOrder
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        // One character above the limit and exactly at it. The character takes three bytes in
        // UTF-8, so the 200 accepted ones are 600 bytes: the limit counts characters, not bytes.
        const QString longText(201, QChar(0x534e));
        const QString fullText(200, QChar(0x534e));
        // The shared end of the amount refusals; each row puts its own caption in front. The value
        // 100000000000 is 0.0001 above the maximum named here.
        const QString limit = QStringLiteral("超出允许范围(最大99,999,999,999.9999)!");
        QTest::newRow("return park, long supplier") << "park" << "RT-001" << "gysmc" << longText << "[供应商名称]不能超过200个字符!";
        QTest::newRow("return park, long contact") << "park" << "RT-001" << "lxr" << longText << "[联系人]不能超过200个字符!";
        QTest::newRow("return park, long phone") << "park" << "RT-001" << "lxdh" << longText << "[联系电话]不能超过200个字符!";
        QTest::newRow("return park, long payment") << "park" << "RT-001" << "fkfs" << longText << "[付款方式]不能超过200个字符!";
        QTest::newRow("return park, long invoice") << "park" << "RT-001" << "fplx" << longText << "[发票类型]不能超过200个字符!";
        QTest::newRow("return park, long salesman") << "park" << "RT-001" << "ywy" << longText << "[业务员]不能超过200个字符!";
        // The caption depends on the document: bz is 退货摘要 on a return, but 备注 on a receipt and on
        // an order.
        QTest::newRow("return park, long summary") << "park" << "RT-001" << "bz" << longText << "[退货摘要]不能超过200个字符!";
        QTest::newRow("return park, long reason") << "park" << "RT-001" << "thyy" << longText << "[退货原因]不能超过200个字符!";
        QTest::newRow("return park, long transport") << "park" << "RT-001" << "ysfs" << longText << "[运输方式]不能超过200个字符!";
        QTest::newRow("return park, long packing") << "park" << "RT-001" << "bzfs" << longText << "[包装方式]不能超过200个字符!";
        QTest::newRow("return park, full summary") << "park" << "RT-001" << "bz" << fullText << "";
        QTest::newRow("receipt park, long remark") << "park" << "RK-009" << "bz" << longText << "[备注]不能超过200个字符!";
        QTest::newRow("receipt settle, long supplier") << "settle" << "RK-009" << "gysmc" << longText << "[供应商名称]不能超过200个字符!";
        // A single space counts as no supplier, just as the empty text does in the rows for the
        // return and the order.
        QTest::newRow("receipt settle, no supplier") << "settle" << "RK-009" << "gysmc" << " " << "[供应商名称]不能为空!";
        QTest::newRow("receipt settle, no payment method") << "settle" << "RK-009" << "fkfs" << "" << "[付款方式]不能为空!";
        QTest::newRow("receipt settle, no invoice type") << "settle" << "RK-009" << "fplx" << "" << "[发票类型]不能为空!";
        QTest::newRow("return settle, no supplier") << "settle" << "RT-001" << "gysmc" << "" << "[供应商名称]不能为空!";
        QTest::newRow("order settle, no supplier") << "settleOrder" << "DH-009" << "gysmc" << "" << "[供应商名称]不能为空!";
        QTest::newRow("order settle, no invoice type") << "settleOrder" << "DH-009" << "fplx" << "" << "[发票类型]不能为空!";
        // Parking accepts an empty supplier and settling does not, so an unfinished return can be
        // put aside.
        QTest::newRow("return park, no supplier") << "park" << "RT-001" << "gysmc" << "" << "";
        QTest::newRow("receipt settle, freight beyond") << "settle" << "RK-009" << "freight" << "100000000000" << "[运输费]" + limit;
        QTest::newRow("receipt settle, payment beyond") << "settle" << "RK-009" << "payment" << "100000000000" << "[本次付款]" + limit;
        // A negative amount is held to the same limit by its size, although the text speaks only
        // of a maximum.
        QTest::newRow("receipt settle, write-off beyond") << "settle" << "RK-009" << "writeOff" << "-100000000000"
                                                           << "[核销金额]" + limit;
        QTest::newRow("receipt settle, fine") << "settle" << "RK-009" << "payment" << "20" << "";
        // The same payment field is called 本次收款 on a return, where money comes in, and 本次付款 on a
        // receipt.
        QTest::newRow("return settle, received beyond") << "settle" << "RT-001" << "payment" << "100000000000" << "[本次收款]" + limit;
        QTest::newRow("order settle, long remark") << "settleOrder" << "DH-009" << "bz" << longText << "[备注]不能超过200个字符!";
        QTest::newRow("order settle, long transport") << "settleOrder" << "DH-009" << "ysfs" << longText << "[运输方式]不能超过200个字符!";
        QTest::newRow("order settle, long packing") << "settleOrder" << "DH-009" << "bzfs" << longText << "[包装方式]不能超过200个字符!";
        QTest::newRow("order settle, long place") << "settleOrder" << "DH-009" << "dhdd" << longText << "[到站地点]不能超过200个字符!";
        QTest::newRow("order settle, fine") << "settleOrder" << "DH-009" << "dhdd" << fullText << "";
    }
    // One body serves all rows: it sets the named field of an otherwise valid head or settlement,
    // runs the named operation and compares the refusal. Then it checks either that nothing was
    // written or that the value arrived in its column.
    void headOperationsCheckWhatTheScreenChecks()
    {
        QFETCH(QString, operation);
        QFETCH(QString, number);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        for (const char *other : {"RK-009", "DH-009"})
            Sql::exec("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq) VALUES (?, ?, '1', '2024-03-15')",
                      {QString::fromLatin1(other), kShop});
        // The document gets one line of 2 at 10, so a settlement has something worth 20 to work
        // on. The accepted payment of 20 covers exactly that.
        Sql::exec("INSERT INTO JHGL002 (ywdh, pjbm, pjmc, ck, sl, jhdj, rk_bs, SOFT_ZFDMC) VALUES (?, 'P1', '机油', '主库', 2, 10, '0', ?)",
                  {number, kShop});
        const auto doc = PurchaseDocumentRef::current(number);
        // The family is looked up from the number and dereferenced at once, so each number in the
        // data table must begin with a prefix that ofNumber() knows.
        const PurchaseFamily &family = *PurchaseFamily::ofNumber(number);
        // A snapshot as one text: the head's state and values together with the number of
        // suppliers and stock rows. Comparing it before and after shows a partial write that the
        // head alone would not reveal.
        const auto stored = [&] {
            return rowsText("SELECT rk_bs, gysmc, bz, yfyf, sfje, hxje, dhdd, ysfs, (SELECT COUNT(*) FROM KHGL002),"
                            " (SELECT COUNT(*) FROM KCGL001) FROM JHGL001 WHERE ywdh = ?",
                            {number});
        };
        const QString before = stored();
        PurchaseHead h = head();
        // The return's own fields are switched on only for a family that takes parts out of stock;
        // receipts and orders leave them off.
        h.withReturnFields = family.stock == PurchaseFamily::StockEffect::OutOf;
        PurchaseSettlement s;
        s.time = "10:00:00";
        OrderSettlement o;
        o.time = "10:00:00";
        o.yjdhrq = "2024-03-18";
        // This array and the list of names below run in parallel, and a field is found by its
        // index. A new field has to go into both at the same position. The pointers lead into h, o
        // and s, so writing through them changes what the operation receives.
        QString *texts[] = {&h.gysmc, &h.lxr, &h.lxdh, &h.fkfs, &h.fplx, &h.ywy, &h.bz, &h.thyy, &h.ysfs, &h.bzfs, &o.dhdd};
        const QStringList names{"gysmc", "lxr", "lxdh", "fkfs", "fplx", "ywy", "bz", "thyy", "ysfs", "bzfs", "dhdd"};
        Decimal *amounts[] = {&s.freight, &s.payment, &s.writeOff};
        const QStringList amountNames{"freight", "payment", "writeOff"};
        if (amountNames.contains(field))
            *amounts[amountNames.indexOf(field)] = Decimal::fromString(value);
        else if (operation == QLatin1String("settleOrder") && (field == QLatin1String("ysfs") || field == QLatin1String("bzfs")))
            (field == QLatin1String("ysfs") ? o.ysfs : o.bzfs) = value; // the order's dialog boxes
        else
            *texts[names.indexOf(field)] = value;
        // refusalOf() runs the operation and gives back the text of its refusal, or an empty text
        // when it went through. The captures are by reference, so the operation sees the field
        // changed above.
        const QString refused = refusalOf([&] {
            if (operation == QLatin1String("park"))
                PurchaseDocumentOps::saveHead(doc, h, "10:00:00");
            else if (operation == QLatin1String("settle"))
                PurchaseDocumentOps::settle(doc, family, h, s, PurchasePostingRules{CostingMode::MovingAverage, {}});
            else
                PurchaseDocumentOps::settleOrder(doc, h, o);
        });
        QCOMPARE(refused, refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(stored(), before);
            return;
        }
        // An accepted operation must leave a trace. Without this check, one that silently did
        // nothing would pass wherever the column already held the expected value.
        QVERIFY(stored() != before);
        // Of the amounts only the payment has an accepted row, and it is stored in sfje. A row
        // accepting freight or write-off would need its own column here.
        const QString column = amountNames.contains(field) ? QStringLiteral("sfje") : field;
        const QString written = Sql::scalar(QStringLiteral("SELECT %1 FROM JHGL001 WHERE ywdh = ?").arg(column), {number}).toString();
        // Amounts are compared as numbers because the database may give 20 back with decimals;
        // texts must match exactly.
        if (amountNames.contains(field))
            QCOMPARE(Decimal::fromString(written), Decimal::fromString(value));
        else
            QCOMPARE(written, value);
    }

    // The received lines a return may choose from: receipts only, or every
    // kind but orders; done documents only; a line returned in full stays
    // listed; the supplier by name or short code.
    void receivedLinesQuery_data()
    {
        QTest::addColumn<bool>("withTransfers");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QStringList>("numbers");
        // The order belongs to the expectation: all heads have the same date, and the numbers come
        // in descending order. RD-001 is listed only when transfers are asked for, and DH-001
        // never.
        QTest::newRow("receipts") << false << "" << QStringList{"RK-002", "RK-001"};
        QTest::newRow("with transfers") << true << "" << QStringList{"RK-002", "RK-001", "RD-001"};
        QTest::newRow("supplier") << false << "华通" << QStringList{"RK-001"};
        // Joined into the SQL text, this supplier would make the condition true for every row. As
        // a bound value it is just a name that no supplier has, so the list is empty.
        QTest::newRow("typed text stays a value") << false << "' OR 1=1 --" << QStringList{};
    }
    // The filter is built by receivedLines() and run by a ListGrid, as on the screen. All five
    // documents get one line each, so what is missing from the list was removed by the type, the
    // state or the supplier.
    void receivedLinesQuery()
    {
        QFETCH(bool, withTransfers);
        QFETCH(QString, supplier);
        QFETCH(QStringList, numbers);
        receiptHead("RK-001");
        receiptHead("RK-002", "远方配件");
        receiptHead("RD-001");
        receiptHead("DH-001");
        receiptHead("RK-003", "华通配件", "1"); // parked: not a done receipt
        for (const char *n : {"RK-001", "RK-002", "RD-001", "DH-001", "RK-003"})
            received(QString::fromLatin1(n));
        Sql::exec("UPDATE JHGL002 SET sl_kt = 0 WHERE ywdh = 'RK-001'"); // returned in full
        ReceivedLineFilter f;
        f.withTransfers = withTransfers;
        f.supplier = supplier;
        ListGrid grid;
        grid.open(ReturnLineOps::receivedLines(kShop, f));
        QStringList listed;
        for (int r = 0; r < grid.rowCount(); ++r)
            listed << grid.listModel()->text(r, QStringLiteral("ywdh"));
        QCOMPARE(listed, numbers);
        // The shop is expected as the first bound value of the condition. This checks the query
        // object alone; nothing is run for the other shop.
        QCOMPARE(ReturnLineOps::receivedLines("OTHER", f).where.values().first().toString(), QString("OTHER"));
    }

    // The screen: the supplier first, the query, a line from a received
    // line, the same received line refused a second time, the settlement
    // posting at once. The received line's returnable quantity goes from 5
    // to 2, the stock from 8 to 5 at the cost by subtraction
    // (80 - 3 x 12) / 5 = 8.8; the head keeps the return reason.
    void returnThroughTheScreen()
    {
        receiptHead("RK-001");
        const qint64 rk = received();
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, SOFT_ZFDMC) VALUES ('P1', '机油', '主库', 8, 10, ?)", {kShop});
        MessageSpy messages;
        ModalSpy modal;
        TForm_jhgl_thd w;
        w.show();
        // The number has to be kept, because after the settlement the screen already shows the
        // next one.
        const QString number = w.number();
        QVERIFY(number.startsWith("RT"));
        QCOMPARE(child<QPushButton>(&w, "Btn_1")->text(), QString("查询"));
        click(&w, "Btn_1");
        QCOMPARE(messages.lastText(), QString("必须先填写要退货的[供应商名称]才能查询!"));
        // The missing supplier must be noticed before the dialog opens, so the modal spy has seen
        // nothing yet.
        QVERIFY(modal.shown.isEmpty());

        child<QLineEdit>(&w, "gysmc")->setText("华通配件");
        child<QComboBox>(&w, "thyy")->setEditText("质量问题");
        modal.script << [](QWidget *d) {
            click(d, "Btn_1");
            return int(QDialog::Accepted);
        };
        click(&w, "Btn_1");
        auto *source = child<ListGrid>(&w, "GridEh_rkd");
        QCOMPARE(source->rowCount(), 1);
        QCOMPARE(source->text("ywdh"), QString("RK-001"));

        // The price 12 replaces the received price 10. The total of 3 x 12 = 36 below and the new
        // stock cost both depend on the typed price.
        modal.script << saveLine("3", "12");
        messages.answers << true; // the warehouse question
        emit source->rowActivated(0);
        // The spy keeps the names of all dialogs since it was created: the query first, then the
        // add dialog. The later size check counts on this.
        QCOMPARE(modal.shown, (QStringList{"TForm_jhgl_thd_pjcx", "TForm_jhgl_thd_add"}));
        QVERIFY(messages.texts().contains(
            QString("您指定的仓库为[主库],此仓库的标识为:0\r\r0-配件库 CCK-残次库 SBK-三包库\r\r您确认要从指定的仓库中退回此配件吗?")));
        QCOMPARE(child<ListGrid>(&w, "GridEh_rkd_mx")->rowCount(), 1);
        QCOMPARE(w.linesTotal(), Decimal(36));
        // Saving the first line has also saved the head: it is parked with rk_bs "1" and already
        // holds the reason typed on the screen before.
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = ?", {number}), QString("1"));
        QCOMPARE(text("SELECT thyy FROM JHGL001 WHERE ywdh = ?", {number}), QString("质量问题"));
        QCOMPARE(Sql::scalar("SELECT glth_id FROM JHGL002 WHERE ywdh = ?", {number}).toLongLong(), rk);

        // No script is queued for this second activation. The screen must recognise the received
        // line and refuse before opening the add dialog, so the number of dialogs stays at 2.
        emit source->rowActivated(0);
        QCOMPARE(messages.lastText(), QString("此配件己经退货,您只能修改此配件!"));
        QCOMPARE(modal.shown.size(), 2);

        modal.script << [](QWidget *d) {
            click(d, "Btn_1"); // 入库退货[F1]
            return int(QDialog::Accepted);
        };
        click(&w, "Btn_kd");
        QCOMPARE(modal.shown.last(), QString("TForm_jhgl_thd_js"));
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = ?", {number}), QString("2"));
        // The reason is read again after the settlement, which writes the head once more and could
        // have emptied it.
        QCOMPARE(text("SELECT thyy FROM JHGL001 WHERE ywdh = ?", {number}), QString("质量问题"));
        QCOMPARE(dec("SELECT sl_kt FROM JHGL002 WHERE id = ?", {rk}), Decimal(2));
        QCOMPARE(dec("SELECT sl FROM KCGL001"), Decimal(5));
        QCOMPARE(dec("SELECT jhdj FROM KCGL001"), Decimal::fromString("8.8"));
        // The return's own line is now marked as posted, in step with the lower sl_kt of the
        // received line.
        QCOMPARE(text("SELECT rk_bs FROM JHGL002 WHERE ywdh = ?", {number}), QString("1"));
        // The screen goes on with a fresh number; its source list is closed.
        QVERIFY(w.number() != number);
        QVERIFY(!source->isOpen());
        QCOMPARE(child<QPushButton>(&w, "Btn_2")->text(), QString("旧单转入"));
    }

    // The add dialog refuses 0 and more than the returnable quantity, and
    // saves nothing when the warehouse question is answered No.
    void addDialogRefusals_data()
    {
        // The first two rows expect a refusal text; the third has a valid quantity and expects the
        // question itself, which is answered with No. The answer true in the refused rows shows
        // that agreeing to the question would not save them.
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << "0" << true << "[退货数量不能为零,请输入退货数量!";
        QTest::newRow("more than returnable") << "6" << true << "[退货数量:6] 大于 [可退数量:5],不能退货!";
        QTest::newRow("warehouse question No") << "5" << false
                                               << "您指定的仓库为[主库],此仓库的标识为:0\r\r0-配件库 CCK-残次库 SBK-三包库\r\r您确认要从指定的仓库中退回此配件吗?";
    }
    void addDialogRefusals()
    {
        QFETCH(QString, quantity);
        QFETCH(bool, answer);
        QFETCH(QString, message);
        // The head must be a finished receipt of the queried supplier, otherwise the source list
        // would be empty and there would be no row to activate.
        receiptHead("RK-001");
        received();
        MessageSpy messages;
        ModalSpy modal;
        TForm_jhgl_thd w;
        w.show();
        queryReceived(&w, modal);
        bool stayedOpen = false;
        modal.script << [&](QWidget *d) {
            child<CurrencyEdit>(d, "sl")->setValue(Decimal::fromString(quantity));
            click(d, "Btn_1");
            // The result is read inside the script, before the script's own return value closes
            // the dialog. Accepting would have set it to 1; 0 means that the press on save did not
            // go through.
            stayedOpen = static_cast<QDialog *>(d)->result() == 0;
            return int(QDialog::Rejected);
        };
        messages.answers << answer;
        emit child<ListGrid>(&w, "GridEh_rkd")->rowActivated(0);
        QVERIFY(stayedOpen);
        QVERIFY(messages.texts().contains(message));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = ?", {w.number()}).toInt(), 0);
    }

    // A quantity or price whose text is no amount is refused with its
    // caption before the warehouse question, focused, and nothing is saved
    // (a price was saved as 0 before).
    void addDialogRefusesTextThatIsNoAmount_data()
    {
        // The box is given by its object name: sl for the quantity, jhdj for the price. The
        // message carries the caption of that box, so a mix-up of the two would be noticed.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity 1,2") << "sl" << "1,2" << "[退回数量]只能输入数字!";
        QTest::newRow("quantity sign alone") << "sl" << "-" << "[退回数量]只能输入数字!";
        QTest::newRow("price comma alone") << "jhdj" << "," << "[退回单价]只能输入数字!";
        // Fourteen digits, while the limit allows eleven before the point. The text is taken from
        // limitMessage(), which adds the caption to the common wording.
        QTest::newRow("price beyond the limit") << "jhdj" << "99999999999999" << Decimal::limitMessage("退回单价");
    }
    void addDialogRefusesTextThatIsNoAmount()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        receiptHead("RK-001");
        received();
        MessageSpy messages;
        ModalSpy modal;
        TForm_jhgl_thd w;
        w.show();
        queryReceived(&w, modal);
        bool stayedOpen = false, focused = false;
        modal.script << [&](QWidget *d) {
            // The focus can be checked only in an active window, so this dialog is shown and
            // activated, unlike most scripted ones.
            d->show();
            QApplication::setActiveWindow(d);
            // A valid quantity goes in first, so that in the price rows the price is the only
            // thing wrong. In the quantity rows the next line overwrites it.
            child<CurrencyEdit>(d, "sl")->setValue(Decimal(2));
            // setText() puts in the raw characters as typed; setValue() takes a Decimal and could
            // not hold them.
            child<CurrencyEdit>(d, box)->setText(typed);
            click(d, "Btn_1");
            stayedOpen = static_cast<QDialog *>(d)->result() == 0;
            focused = QApplication::focusWidget() == child<CurrencyEdit>(d, box);
            return int(QDialog::Rejected);
        };
        messages.answers << true;
        emit child<ListGrid>(&w, "GridEh_rkd")->rowActivated(0);
        QVERIFY(stayedOpen);
        QVERIFY(focused);
        // The whole list is compared, not just the last text. The warehouse question would add a
        // second entry, so this also proves that it was not asked, even though an answer to it is
        // waiting.
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = ?", {w.number()}).toInt(), 0);
    }

    // A line sent back from the defective store keeps that warehouse's
    // code and kind; the edit dialog changes it within the returnable
    // quantity read again from the database.
    void warehouseAndEdit()
    {
        receiptHead("RK-001");
        const qint64 rk = received();
        MessageSpy messages;
        ModalSpy modal;
        TForm_jhgl_thd w;
        w.show();
        queryReceived(&w, modal);
        modal.script << [](QWidget *d) {
            d->show(); // fills the warehouses
            auto *ck = child<QComboBox>(d, "ck");
            // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by
            // the user. It is emitted by hand so that the dialog takes over the warehouse's code.
            const int i = ck->findText("残次库");
            ck->setCurrentIndex(i);
            emit ck->activated(i);
            child<CurrencyEdit>(d, "sl")->setValue(Decimal(2));
            click(d, "Btn_1");
            return int(QDialog::Accepted);
        };
        messages.answers << true;
        emit child<ListGrid>(&w, "GridEh_rkd")->rowActivated(0);
        const QString number = w.number();
        QCOMPARE(text("SELECT ck_bs FROM JHGL002 WHERE ywdh = ?", {number}), QString("CCK"));
        // The three columns tell where the part leaves from and where it was received: code CCK
        // with its kind "1", and the original 主库.
        QCOMPARE(text("SELECT ck_dd FROM JHGL002 WHERE ywdh = ?", {number}), QString("1"));
        QCOMPARE(text("SELECT ck_y_th FROM JHGL002 WHERE ywdh = ?", {number}), QString("主库"));

        // Another return took 4 meanwhile: the edit reads the 1 left.
        Sql::exec("UPDATE JHGL002 SET sl_kt = 1 WHERE id = ?", {rk});
        // The return line holds 2, and so does the typed quantity, but 2 is now more than the 1
        // left. No answer is queued, since the refusal comes before the warehouse question.
        modal.script << saveLine("2");
        click(&w, "Btn_4");
        QCOMPARE(messages.lastText(), QString("[退货数量:2] 大于 [可退数量:1],不能退货!"));
        modal.script << saveLine("1");
        messages.answers << true;
        click(&w, "Btn_4");
        QCOMPARE(dec("SELECT sl FROM JHGL002 WHERE ywdh = ?", {number}), Decimal(1));
        // The second script does not touch the warehouse box. The edit dialog must therefore have
        // loaded CCK from the line, or saving would have put the line back to 主库. The total is 1 x
        // 10.
        QCOMPARE(text("SELECT ck_bs FROM JHGL002 WHERE ywdh = ?", {number}), QString("CCK"));
        QCOMPARE(w.linesTotal(), Decimal(10));
    }

    // Settled for approval: state "3", the supplier registered, neither the
    // returnable quantity nor the stock moves (the approval posts it).
    void settleForApproval()
    {
        receiptHead("RK-001");
        const qint64 rk = received();
        Sql::exec("INSERT INTO KCGL001 (pjbm, pjmc, ck, sl, jhdj, SOFT_ZFDMC) VALUES ('P1', '机油', '主库', 8, 10, ?)", {kShop});
        const auto doc = [](const QString &n) { return PurchaseDocumentRef::current(n); };
        MessageSpy messages;
        ModalSpy modal;
        TForm_jhgl_thd w;
        w.show();
        const QString number = w.number();
        // The supplier must be typed before w.head() is read below, because the head is taken from
        // the screen's boxes and saved with the line.
        child<QLineEdit>(&w, "gysmc")->setText("华通配件");
        ReturnLineOps::addLine(doc(number), w.head(), rk, input("3"));
        // The line was added past the screen, which has to read its lines again before it can
        // settle them.
        w.reloadLines();
        bool face = false;
        // The dialog's appearance is gathered into one flag inside the script, while the dialog
        // exists, and verified after the click. The proposed payment is 3 x 10 = 30.
        modal.script << [&](QWidget *d) {
            face = d->windowTitle() == "入库退货开单" && child<QPushButton>(d, "Btn_2")->text() == "审核退货[F1]"
                && !child<CurrencyEdit>(d, "ysje")->isReadOnly()
                && child<CurrencyEdit>(d, "bcsk")->valueOrZero() == Decimal(30); // paid now: 现金
            click(d, "Btn_2");
            return int(QDialog::Accepted);
        };
        click(&w, "Btn_kd");
        QVERIFY(face);
        QCOMPARE(PurchaseDocumentOps::state(doc(number)), QString("3"));
        // The payment is already stored on the head while the goods are still waiting: sl_kt stays
        // at 5 and the stock at 8.
        QCOMPARE(dec("SELECT sfje FROM JHGL001 WHERE ywdh = ?", {number}), Decimal(30));
        QCOMPARE(dec("SELECT sl_kt FROM JHGL002 WHERE id = ?", {rk}), Decimal(5));
        QCOMPARE(dec("SELECT sl FROM KCGL001"), Decimal(8));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM KHGL002 WHERE mc = '华通配件'").toInt(), 1);
    }

    // The recall offers parked returns on one page; the recalled head
    // comes back with its reason, and 取消转入 leaves it stored as it was.
    void recallAndCancel()
    {
        Sql::exec("INSERT INTO JHGL001 (ywdh, SOFT_ZFDMC, rk_bs, ywrq, gysmc, thyy, ysfs, fkfs, fplx, sys_Code)"
                  " VALUES ('RT-20240315-0001', ?, '1', '2024-03-15', '华通配件', '质量问题', '快递', '现金', '增值税票', '店长')",
                  {kShop});
        receiptHead("RK-001");
        const qint64 rk = received();
        ReturnLineOps::addLine(PurchaseDocumentRef::current("RT-20240315-0001"), head(), rk, input("2"));
        // Adding the line was given a head with neither reason nor transport, so both are set
        // again afterwards. The recall must find values that could not have come from defaults.
        Sql::exec("UPDATE JHGL001 SET thyy = '质量问题', ysfs = '快递' WHERE ywdh = 'RT-20240315-0001'");
        MessageSpy messages;
        ModalSpy modal;
        TForm_jhgl_thd w;
        w.show();
        const QString reserved = w.number();
        int pages = 0;
        QString partyCaption;
        modal.script << [&](QWidget *d) {
            pages = child<QTabWidget>(d, "PageControl1")->count();
            // The label is looked up by the beginning of its text. If none matches, partyCaption
            // stays empty and the comparison below fails.
            for (QLabel *l : d->findChildren<QLabel *>())
                if (l->text().startsWith("供应商名"))
                    partyCaption = l->text();
            click(d, "Btn_cx");
            auto *grid = child<ListGrid>(d, "GridEh_zc");
            // One row is expected: the reserved RT-001 from init() and the screen's own reserved
            // number are both in state '0' and not parked.
            if (grid->rowCount() != 1)
                return int(QDialog::Rejected);
            emit grid->rowActivated(0);
            return int(QDialog::Accepted);
        };
        messages.answers << true;
        click(&w, "Btn_2");
        QCOMPARE(modal.shown, QStringList{"TForm_jhgl_thd_jd"});
        QCOMPARE(pages, 1);
        QCOMPARE(partyCaption, QString("供应商名:"));
        QCOMPARE(child<QPushButton>(&w, "But_add")->toolTip(), QString("快捷键:Ctrl+A"));
        QCOMPARE(w.number(), QString("RT-20240315-0001"));
        QCOMPARE(child<QComboBox>(&w, "thyy")->currentText(), QString("质量问题"));
        QCOMPARE(child<QComboBox>(&w, "ysfs")->currentText(), QString("快递"));
        QCOMPARE(child<ListGrid>(&w, "GridEh_rkd_mx")->rowCount(), 1);
        QCOMPARE(child<QPushButton>(&w, "Btn_2")->text(), QString("取消转入"));
        // The screen gave up its reserved number for the recalled one, and the empty head must not
        // stay behind in the table.
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL001 WHERE ywdh = ?", {reserved}).toInt(), 0);

        // The button now has its second meaning. Cancelling moves the screen to a new number, and
        // the recalled document must stay parked, neither voided nor emptied.
        click(&w, "Btn_2");
        QVERIFY(w.number() != "RT-20240315-0001");
        QCOMPARE(child<QPushButton>(&w, "Btn_2")->text(), QString("旧单转入"));
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = 'RT-20240315-0001'"), QString("1"));
        QCOMPARE(text("SELECT thyy FROM JHGL001 WHERE ywdh = 'RT-20240315-0001'"), QString("质量问题"));
    }

    // Shift+D voids the shown return (head and lines), logs it and starts
    // a new number; stock and returnable quantities stay.
    void voidByKey()
    {
        receiptHead("RK-001");
        const qint64 rk = received();
        MessageSpy messages;
        TForm_jhgl_thd w;
        w.show();
        // The key reaches its shortcut only in an active window, and the grid can take the focus
        // only there.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QString number = w.number();
        child<QLineEdit>(&w, "gysmc")->setText("华通配件");
        // The line is added through the operations, with the head read from the screen after the
        // supplier was typed; reloadLines() then brings it into the grid.
        ReturnLineOps::addLine(PurchaseDocumentRef::current(number), w.head(), rk, input("2"));
        w.reloadLines();
        // The answer Yes must be waiting before the key is sent, because keyClick() returns only
        // after the question has been dealt with.
        messages.answers << true;
        auto *lines = child<ListGrid>(&w, "GridEh_rkd_mx");
        lines->setFocus();
        QTest::keyClick(lines, Qt::Key_D, Qt::ShiftModifier);
        QVERIFY(messages.texts().contains(QString("是否作废业务单号为【%1】的单据?").arg(number)));
        // The voided number is free again: the new document reserves it afresh.
        QCOMPARE(text("SELECT rk_bs FROM JHGL001 WHERE ywdh = ?", {w.number()}), QString("0"));
        QCOMPARE(Sql::scalar("SELECT COUNT(*) FROM JHGL002 WHERE ywdh = ?", {number}).toInt(), 0);
        // The log is searched by its action. init() emptied it, so the entry found belongs to this
        // void and must name its number.
        QCOMPARE(text("SELECT ms FROM SJWH005 WHERE cz = '作废'"), QString("作废单号为[%1]的入库退货单据").arg(number));
        QCOMPARE(dec("SELECT sl_kt FROM JHGL002 WHERE id = ?", {rk}), Decimal(5));
        // Both outcomes are accepted: a grid that is closed, or one that is open without rows.
        QVERIFY(lines->isEmpty() || !lines->isOpen());
    }


    // 入库历史 opens the receipt history on its lines page.
    void receiptHistoryFromTheReturn()
    {
        ModalSpy modal;
        TForm_jhgl_thd w;
        w.show();
        QString kind;
        int page = -1;
        modal.script << [&](QWidget *d) {
            // The cast is not checked at run time and relies on the button opening this very
            // dialog, which the comparison of the shown names confirms afterwards. Kind and page
            // are copied out because the dialog need not outlive its script.
            kind = static_cast<TForm_jhgl_rklscx *>(d)->DocumentKind;
            page = child<QTabWidget>(d, "PageControl1")->currentIndex();
            return int(QDialog::Rejected);
        };
        click(&w, "Btn_6");
        QCOMPARE(modal.shown, QStringList{"TForm_jhgl_rklscx"});
        QCOMPARE(kind, QString("RK"));
        // Pages are counted from 0, so this is the second one. The starting value -1 would remain
        // if the script had not run.
        QCOMPARE(page, 1);
    }

private:
    // One database for all tests: opened in initTestCase(), emptied by init() and closed in
    // cleanupTestCase().
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestPurchaseReturn)
#include "tst_purchase_return.moc"

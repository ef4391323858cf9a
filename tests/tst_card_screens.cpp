// The counter screens of the member cards and the wash card, driven
// offscreen by object name: normal and counted consumption, the top-up
// list's batch, the card history with points and type change, the wash.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "services/CardLedger.h"
#include "services/ConsumptionOps.h"
#include "services/MemberCardOps.h"
#include "services/TForm_xcmr_cz_czls.h"
#include "services/TForm_xcmr_cz_ks.h"
#include "services/TForm_xcmr_mr_1.h"
#include "services/TForm_xcmr_mr_2.h"
#include "services/TForm_xcmr_mrxm_add.h"
#include "services/TForm_xcmr_xc.h"
#include "services/TForm_xcmr_xckcx.h"
#include "services/TForm_xcmr_xclscx.h"
#include "services/TForm_xcmr_xcmrls.h"
#include "services/TForm_xcmr_xcmrls_mx.h"
#include "services/TopUpOps.h"
#include "services/WashCardOps.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/ListGrid.h"
#include "report/ReportPrinter.h"
#include "report/ReportRenderer.h"

#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace TestSupport;

namespace {

// Seeds cards, items and settled lines through the service classes or plain SQL, operates a real
// screen through its child widgets, then checks the messages, the widgets and the stored rows. One
// database serves the whole run, while the card tables are emptied and the clock is pinned before
// each case, so a case has to create the card data it expects. Modal dialogs are answered by steps
// queued in modal.script and questions by msgs.answers, and both must be filled before the click
// that opens them. Settled lines take their shop from the login, so seeding comes after
// initTestCase has logged in.
const QDate kToday(2024, 6, 3);
const QString kRights = QStringLiteral("*qx970@,*qx971@,*qx982@,*qx983@,*qx984@,*qx985@,*qx986@,*qx990@,*qx991@,*qx994@,*qx995@,*qx996@");

void click(QWidget *w, const QString &name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
// QLineEdit::setText emits textChanged but not textEdited, and nothing at all when the text stays
// the same, so a screen sees these changes through textChanged.
void setText(QWidget *w, const QString &name, const QString &text) { child<QLineEdit>(w, name)->setText(text); }
Decimal dec(const QString &text) { return Decimal::fromString(text); }
// The table name and the condition are pasted into the SQL text; values are bound to the question
// marks of the condition in order. Without a condition it counts the whole table.
int rows(const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &values = {})
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values).toInt();
}
// Reads the stored balance instead of the one on the screen, so a check sees what was really
// written.
Decimal balance(const QString &kh) { return Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT je FROM XCMR007 WHERE kh = ?"), {kh})); }

// Amounts come in as text so that the decimals are exact. The plate is 京A plus the card number,
// and the id is read back through CardLedger::find after the card is stored.
qint64 issue(const QString &kh, const QString &amount, bool counted = false, std::optional<Decimal> zk = {})
{
    CardIssue c;
    c.kh = kh;
    c.je = dec(amount);
    c.fkrq = kToday;
    c.counted = counted;
    c.cph = QStringLiteral("京A") + kh;
    c.zk = zk;
    MemberCardOps::issue(c);
    return CardLedger::find(kh)->id;
}

// The item code is the name with B- in front, which pickerDownIntoList relies on when it searches
// the code box for "B-".
qint64 item(const QString &name, const QString &price)
{
    BeautyItem i;
    i.xmbm = QStringLiteral("B-") + name;
    i.xmmc = name;
    i.je = dec(price);
    return MemberCardOps::saveItem(i);
}

// Creates a new item priced 30 and puts it on the card with the given number of uses. The row
// starts with id 0 and is returned after addCardItem has filled it; countedConsumption uses that
// id to find the XCMR008 row.
qint64 cardItem(const QString &kh, const QString &name, const QString &uses)
{
    CardItem row{0, kh, item(name, "30"), "B", name, "", dec("30"), dec(uses)};
    MemberCardOps::addCardItem(row);
    return row.id;
}

// Writes a line that already carries the marks of a settled one (rk_bs and wx_bs both '1') without
// running a settlement, so the card's balance is not charged. The plate is fixed at 京A1; a case
// that needs another must update the line.
void settledLine(const QString &ywdh, const QString &kh, const QString &amount)
{
    Sql::exec("INSERT INTO XCMR010 (ywdh, kh, cph, xmmc, je, rk_bs, wx_bs, ywrq, SOFT_ZFDMC) VALUES (?, ?, '京A1', '洗车', ?, '1', '1', ?, ?)",
              {ywdh, kh, amount, kToday.toString("yyyy-MM-dd"), LoginContext().ShopCode});
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init and cleanup around each
// case and around each row of a _data table. A data-driven case therefore starts from empty card
// tables for every row.
class TestCardScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kRights});
        loginAs("店长", "boss");
    }
    void cleanupTestCase() { m_db.reset(); }
    // The users' table SJWH004 is not in this list, so users added by a case stay for the cases
    // and rows after it.
    void init()
    {
        for (const char *t : {"XCMR001", "XCMR002", "XCMR003", "XCMR005", "XCMR006", "XCMR007", "XCMR008", "XCMR009", "XCMR010",
                              "XCMR011", "XCMR012"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Expiry checks and default dates depend on the current day; pinning it to kToday makes
        // them match the dates used in the seeds.
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    // Runs after a failed case too, so the pinned clock does not outlast it.
    void cleanup() { Clock::clearFixed(); }

    // Normal consumption on a value card: the item comes through the
    // picker and the line dialog, the discounted amount is charged, a typed
    // negative amount is refused, the number is renewed and released.
    void normalConsumptionOnAValueCard()
    {
        issue("V1", "100", false, dec("0.8"));
        item(QStringLiteral("精洗"), "50");
        MessageSpy msgs;
        ModalSpy modal;
        QString first;
        {
            // The block ends the screen's life before the last check, because the placeholder line
            // of the renewed number is released when the screen closes.
            TForm_xcmr_mr_1 w;
            w.FormShow();
            first = w.number();
            // Opening the screen already stores a line with an empty item name under the new
            // number, which keeps that number reserved.
            QCOMPARE(rows("XCMR010", "ywdh = ? AND xmmc = ''", {first}), 1);
            setText(&w, "kh", "V1");
            QCOMPARE(child<QLabel>(&w, "L_k")->text(), QString("卡消费"));
            QCOMPARE(child<QLabel>(&w, "L_kye")->text(), QString("卡余额:100.00"));
            QString pickerName;
            // The picker opens a second dialog from chooseCurrent, so the step that confirms the
            // line dialog has to be queued inside this step and before that call. The line arrives
            // on the screen although the picker itself ends with 0.
            modal.script << [&](QWidget *d) {
                auto *picker = qobject_cast<TForm_xcmr_mrxm_add *>(d);
                pickerName = picker->objectName();
                picker->FormShow();
                setText(picker, "xmmc", "精洗");
                child<ListGrid>(picker, "GridEh_wxxm")->setCurrentRow(0);
                modal.script << [](QWidget *dlg) {
                    click(dlg, "Btn_ok");
                    return 1;
                };
                picker->chooseCurrent();
                return 0;
            };
            click(&w, "RzBitBtn2");
            QCOMPARE(pickerName, QString("TForm_xcmr_mr_1_add"));
            QCOMPARE(child<CurrencyEdit>(&w, "je")->valueOrZero(), dec("50"));
            // je keeps the full price and ss holds what will be charged: 50 at the card's rate of
            // 0.8 gives 40.
            QCOMPARE(child<CurrencyEdit>(&w, "ss")->valueOrZero(), dec("40"));

            setText(&w, "ss", "-10");
            click(&w, "RzBitBtn4");
            QCOMPARE(msgs.lastText(), QString("折后金额不能为负数!"));
            QCOMPARE(balance("V1"), dec("100"));

            // The refused attempt left the line in place, so correcting the amount is enough to
            // settle it: 100 - 40 = 60.
            setText(&w, "ss", "40");
            click(&w, "RzBitBtn4");
            QCOMPARE(msgs.lastText(), QString("消费成功!"));
            QCOMPARE(balance("V1"), dec("60"));
            QVERIFY(w.number() != first);
            // The settled line stays under the old number, which is why it was copied before the
            // settlement renewed it.
            QCOMPARE(rows("XCMR010", "ywdh = ? AND rk_bs = '1' AND wx_bs = '1' AND zk = 0.8", {first}), 1);
            QCOMPARE(rows("XCMR010", "ywdh = ? AND xmmc = ''", {w.number()}), 1);
        }
        QCOMPARE(rows("XCMR010", "xmmc = ''"), 0); // closing released the new number
    }

    // A card number typed with blanks around it is the card: found, its
    // lines carry the number without the blanks, and it is charged.
    void cardNumberWithBlanks()
    {
        issue("V9", "100");
        item(QStringLiteral("精洗"), "50");
        MessageSpy msgs;
        ModalSpy modal;
        TForm_xcmr_mr_1 w;
        w.FormShow();
        // Taken before settling, since w.number() gives the next number afterwards.
        const QString number = w.number();
        setText(&w, "kh", " V9 ");
        QCOMPARE(child<QLabel>(&w, "L_k")->text(), QString("卡消费"));
        modal.script << [&](QWidget *d) {
            auto *picker = qobject_cast<TForm_xcmr_mrxm_add *>(d);
            picker->FormShow();
            setText(picker, "xmmc", "精洗");
            child<ListGrid>(picker, "GridEh_wxxm")->setCurrentRow(0);
            modal.script << [](QWidget *dlg) {
                click(dlg, "Btn_ok");
                return 1;
            };
            picker->chooseCurrent();
            return 0;
        };
        click(&w, "RzBitBtn2");
        setText(&w, "cph", "京A9");
        // The card has no discount; 45 typed over the price of 50 is what gets charged, leaving
        // 100 - 45 = 55.
        setText(&w, "ss", "45");
        click(&w, "RzBitBtn4");
        QCOMPARE(msgs.lastText(), QString("消费成功!"));
        QCOMPARE(balance("V9"), dec("55"));
        QCOMPARE(rows("XCMR010", "ywdh = ? AND kh = 'V9' AND wx_bs = '1' AND rk_bs = '1'", {number}), 1);
        // The sum is filtered on the exact number, so a charge recorded under " V9 " would not be
        // found here.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT SUM(je) FROM XCMR011 WHERE kh = 'V9'")), dec("45"));
    }

    // The item picker: Down in the name or code box moves into the list
    // when it lists rows, and stays in the box when it lists none.
    void pickerDownIntoList_data()
    {
        // The mode travels as a plain int, which QTest can store without a registered type, and is
        // cast back when the picker is built.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("box");
        QTest::newRow("card issue, name") << int(TForm_xcmr_mrxm_add::Mode::CardIssue) << "xmmc";
        QTest::newRow("card issue, code") << int(TForm_xcmr_mrxm_add::Mode::CardIssue) << "xmbm";
        QTest::newRow("consumption, name") << int(TForm_xcmr_mrxm_add::Mode::Consumption) << "xmmc";
        QTest::newRow("consumption, code") << int(TForm_xcmr_mrxm_add::Mode::Consumption) << "xmbm";
    }
    void pickerDownIntoList()
    {
        QFETCH(int, mode);
        QFETCH(QString, box);
        item(QStringLiteral("精洗"), "50");
        TForm_xcmr_mrxm_add picker{static_cast<TForm_xcmr_mrxm_add::Mode>(mode)};
        picker.show();
        QApplication::setActiveWindow(&picker);
        // QApplication::focusWidget reports focus within the active window, so the picker must be
        // shown and active before the key checks mean anything.
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        picker.FormShow();
        auto *grid = child<ListGrid>(&picker, "GridEh_wxxm");
        auto *edit = child<QLineEdit>(&picker, box);
        edit->setFocus();
        // No item matches this text, so the list is empty and Down has nowhere to go.
        setText(&picker, box, "无此项目");
        QVERIFY(grid->isEmpty());
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
        // Part of a name or code is enough to find the item: 精 matches 精洗, and B- matches its code
        // B-精洗.
        setText(&picker, box, box == "xmmc" ? "精" : "B-");
        QVERIFY(grid->hasRows());
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
    }

    // Counted consumption: an item without uses cannot be ticked; the
    // ticks are the screen's own (XCMR008.xz stays 0); the settlement spends
    // one use of each ticked item.
    void countedConsumption()
    {
        // The balance of 10 is there to prove that a counted settlement leaves the money alone and
        // takes a use instead.
        issue("C1", "10", true);
        const qint64 a = cardItem("C1", QStringLiteral("洗车"), "2");
        cardItem("C1", QStringLiteral("打蜡"), "0");
        MessageSpy msgs;
        TForm_xcmr_mr_2 w;
        w.FormShow();
        setText(&w, "kh", "C1");
        ListGrid *g = child<ListGrid>(&w, "GridEh_xm");
        QCOMPARE(g->rowCount(), 2);
        QAbstractItemModel *m = g->model();
        const int tick = g->columnOf("xz");
        // Setting the check state through the model takes the same route as a tick in the grid.
        // Row 1 is 打蜡 with 0 uses, so the tick is refused and the cell stays at 0.
        m->setData(m->index(1, tick), Qt::Checked, Qt::CheckStateRole);
        QCOMPARE(msgs.lastText(), QString("此条项目剩余次数小于1,不能消费!"));
        QCOMPARE(g->listModel()->text(1, "xz"), QString("0"));
        m->setData(m->index(0, tick), Qt::Checked, Qt::CheckStateRole);
        QCOMPARE(rows("XCMR008", "xz <> 0"), 0);
        click(&w, "RzBitBtn4");
        QCOMPARE(msgs.lastText(), QString("消费成功!"));
        // Two uses less the one spent leaves 1. The settled line points back to the card's item
        // through glid.
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT cs FROM XCMR008 WHERE id = ?", {a})), dec("1"));
        QCOMPARE(rows("XCMR010", "kh = 'C1' AND rk_bs = '1' AND glid = ?", {a}), 1);
        QCOMPARE(balance("C1"), dec("10"));
    }

    // The batch top-up: amounts of 0 are refused, a confirmed amount tops
    // up every listed card; a list with a counted card is refused.
    void batchTopUpFromTheList()
    {
        issue("B1", "10");
        issue("B2", "20");
        MessageSpy msgs;
        ModalSpy modal;
        TForm_xcmr_cz_ks w;
        w.FormShow();
        click(&w, "Btn_cx");
        QCOMPARE(w.grid()->rowCount(), 2);
        // Both texts are checked after the dialog has closed, because QCOMPARE leaves its function
        // with a plain return and cannot stand in a lambda that returns an int.
        QString label, refusal;
        modal.script << [&](QWidget *d) {
            label = child<QLabel>(d, "kh")->text();
            setText(d, "je", "0");
            click(d, "Btn_ok");
            // Copied at once, before the second confirmation can bring up another message. The
            // dialog stays open after the refusal, so the same one takes the corrected amount.
            refusal = msgs.lastText();
            setText(d, "je", "10");
            click(d, "Btn_ok");
            return 1;
        };
        click(&w, "BtnNote");
        QCOMPARE(label, QString("B1 至 B2"));
        QCOMPARE(refusal, QString("充值金额必须大于零!"));
        QCOMPARE(balance("B1"), dec("20"));
        QCOMPARE(balance("B2"), dec("30"));
        QCOMPARE(w.grid()->listModel()->sum("je"), dec("50")); // the list was read again
        // Each topped-up card gets its own record of 10, next to the new balances 10 + 10 = 20 and
        // 20 + 10 = 30.
        QCOMPARE(rows("XCMR009", "je = 10"), 2);

        issue("B3", "5", true);
        // The batch works on the listed cards, so the list has to be read again before B3 is part
        // of it.
        click(&w, "Btn_cx");
        click(&w, "BtnNote");
        QCOMPARE(msgs.lastText(), QString("批量充值中不能包括次卡!"));
        // One counted card stops the whole batch: B1 and B2 get no second top-up either.
        QCOMPARE(rows("XCMR009"), 2);
    }

    // The card history: the line grid follows the current card; points are
    // counted for the listed cards; a card without points cannot change type.
    void cardHistory()
    {
        issue("H1", "100");
        issue("H2", "100");
        settledLine("MR-1", "H1", "30");
        settledLine("MR-2", "H2", "70");
        settledLine("MR-3", "H2", "50");
        // The rule gives 5 points at 100. H2's lines add up to 70 + 50 = 120 and earn 5, while
        // H1's 30 falls short and stays at 0.
        MemberCardOps::saveRule(PointsRule{0, dec("100"), dec("5")});
        MessageSpy msgs;
        TForm_xcmr_xcmrls w;
        w.FormShow();
        click(&w, "Btn_cx");
        QCOMPARE(w.cards()->text("kh"), QString("H2")); // newest first
        QCOMPARE(w.lines()->rowCount(), 2);
        w.cards()->setCurrentRow(1);
        QCOMPARE(w.lines()->rowCount(), 1);
        QCOMPARE(w.lines()->dec("zhje"), dec("30"));

        // H1 is the current card and no points have been counted yet, so the type change is
        // refused.
        click(&w, "BtnViewIcons");
        QCOMPARE(msgs.lastText(), QString("此卡没有积分,不能转卡!"));
        click(&w, "BtnInsertImage");
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT jf FROM XCMR007 WHERE kh = 'H2'")), dec("5"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT jf FROM XCMR007 WHERE kh = 'H1'")), Decimal());

        // The button asks for confirmation, and the answer must be waiting before the click. It
        // then removes the consumption lines of the current card H1 but leaves the card's balance
        // as it was.
        msgs.answers << true;
        click(&w, "BtnNote");
        QCOMPARE(rows("XCMR010", "kh = 'H1'"), 0);
        QCOMPARE(balance("H1"), dec("100"));
    }

    // The list prints go through their report templates with the company
    // parameters: the rows the list shows, the card or plate named.
    void listPrints_data()
    {
        // The screen key selects the form in listPrints, the button starts the print, and each
        // text must appear somewhere on the first page of the report.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("top-up list") << "cz_ks" << "BtnPrint" << "kscz.grf" << QStringList{"P1", "P2", "合计：2条"};
        QTest::newRow("top-up history") << "cz_czls" << "BtnPrint" << "czls.grf" << QStringList{"P1", "30.00", "合计：1条"};
        QTest::newRow("card history, card") << "xcmrls" << "BtnPrint" << "xcmr_kh_ls.grf" << QStringList{"卡号：P2", "88.00"};
        QTest::newRow("card history, plate") << "xcmrls" << "BtnPrint1" << "xcmr_cph_ls.grf"
                                             << QStringList{"车牌号：京AP2", "88.00"};
        QTest::newRow("detail history") << "xcmrls_mx" << "BtnPrint" << "xcmr_mx.grf" << QStringList{"洗车", "88.00"};
        QTest::newRow("wash cards") << "xckcx" << "RzBitBtn4" << "xccx.grf" << QStringList{"W1", "45.00"};
        QTest::newRow("wash log") << "xclscx" << "RzBitBtn4" << "xcls.grf" << QStringList{"W1", "5.00"};
    }
    void listPrints()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QString, templateName);
        QFETCH(QStringList, texts);
        // Builds the same *qxNNN@ list as kRights, but for every code from 960 to 1010.
        QString all;
        for (int code = 960; code <= 1010; ++code)
            all += QStringLiteral("*qx%1@,").arg(code);
        // This case runs once per data row and users are not cleared in between, so the user is
        // added on the first row only.
        if (Sql::scalar("SELECT COUNT(*) FROM SJWH004 WHERE yhmc = '印'").toInt() == 0)
            addUser({"印", "p", all});
        loginAs("印", "p");
        CompanyInfo().dwmc = "德顺汽修";
        issue("P1", "100");
        issue("P2", "200");
        // Only P1 is topped up, which gives the top-up history its single row of 30.00.
        TopUpOps::topUpAll({CardLedger::find("P1")->id}, dec("30"));
        settledLine("MR-9", "P2", "88");
        // The plate print looks for 京AP2, the plate P2 was issued with, while settledLine had
        // written 京A1.
        Sql::exec("UPDATE XCMR010 SET cph = '京AP2' WHERE ywdh = 'MR-9'");
        WashCard card;
        card.kh = QStringLiteral("W1");
        card.je = dec("50");
        card.fkrq = kToday;
        card.yxqz = kToday.addYears(1);
        WashCardOps::issue(card);
        // The wash takes 5 from W1, so the wash card list shows 50 - 5 = 45.00 and the wash log
        // 5.00. The card must be issued first, as its id is looked up here.
        WashCardOps::wash({"W1", "京W1", kToday, "", dec("5"), "", WashCardOps::find("W1")->id}, kToday);
        QList<RenderedReport> printed;
        // Catches the finished report instead of sending it to a printer. The handler refers to
        // the local list, so it must be removed before this function ends.
        ReportPrinter::setOutputHandler([&](const RenderedReport &r, ReportPrinter::Mode) {
            printed << r;
            return true;
        });
        // The wash log is the fallback branch: a new screen key needs a branch of its own or it
        // would open that form. The two wash card screens start their query with Btn_ok, the
        // others with Btn_cx.
        std::unique_ptr<ServiceDialog> w;
        QString query = "Btn_cx";
        if (screen == "cz_ks")
            w = std::make_unique<TForm_xcmr_cz_ks>();
        else if (screen == "cz_czls")
            w = std::make_unique<TForm_xcmr_cz_czls>();
        else if (screen == "xcmrls")
            w = std::make_unique<TForm_xcmr_xcmrls>();
        else if (screen == "xcmrls_mx")
            w = std::make_unique<TForm_xcmr_xcmrls_mx>();
        else if (screen == "xckcx")
            w = std::make_unique<TForm_xcmr_xckcx>(), query = "Btn_ok";
        else
            w = std::make_unique<TForm_xcmr_xclscx>(), query = "Btn_ok";
        w->FormShow();
        click(w.get(), query);
        MessageSpy msgs;
        click(w.get(), button);
        // Handler, company name and login are shared by the whole run and are put back before the
        // first check, because a failing check returns at once and would leave them changed for
        // the next case.
        ReportPrinter::setOutputHandler({});
        CompanyInfo().dwmc.clear();
        loginAs("店长", "boss");
        // A message here means the print was turned down; its text is shown as the reason for the
        // failure.
        QVERIFY2(msgs.shown.isEmpty(), qPrintable(msgs.lastText()));
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.first().fileName, templateName);
        QVERIFY(printed.first().pageOf(QStringLiteral("德顺汽修")) >= 0 || printed.first().texts(0).join(" ").contains("德顺汽修"));
        for (const QString &t : texts)
            QVERIFY2(printed.first().texts(0).join("|").contains(t), qPrintable(t + " | " + printed.first().texts(0).join("|")));
    }

    // The wash screen charges the card on its expiry day and refuses it after.
    void washScreen()
    {
        WashCard card;
        card.kh = QStringLiteral("X1");
        card.je = dec("50");
        card.fkrq = kToday.addYears(-1);
        card.yxqz = kToday;
        WashCardOps::issue(card);
        // The same record is issued twice with a new number and expiry: X1 ends today, X2 ended
        // yesterday.
        card.kh = QStringLiteral("X2");
        card.yxqz = kToday.addDays(-1);
        WashCardOps::issue(card);
        MessageSpy msgs;
        TForm_xcmr_xc w;
        w.FormShow();
        setText(&w, "kh", "X1");
        // Entering a known card number ticks the card box by itself, so the wash is charged to the
        // card: 50 - 20 = 30.
        QVERIFY(child<QCheckBox>(&w, "C_k")->isChecked());
        setText(&w, "cph", "京X1");
        setText(&w, "xfje", "20");
        click(&w, "Btn_ok");
        QCOMPARE(msgs.lastText(), QString("消费成功!"));
        QCOMPARE(WashCardOps::find("X1")->je, dec("30"));

        setText(&w, "kh", "X2");
        setText(&w, "cph", "京X2");
        setText(&w, "xfje", "20");
        click(&w, "Btn_ok");
        QCOMPARE(msgs.lastText(), QString("此卡有效期己到,不能刷卡消费!"));
        QCOMPARE(WashCardOps::find("X2")->je, dec("50"));
        // Only X1's wash is logged; the refused one leaves neither a record nor a change in X2's
        // balance.
        QCOMPARE(rows("XCMR003"), 1);
    }

private:
    // Held by pointer because the database can be created only after initEnvironment has run in
    // initTestCase; cleanupTestCase gives it up.
    std::unique_ptr<FreshDatabase> m_db;
};

// QTEST_MAIN supplies the main function with a QApplication, which the widgets need. The moc file
// is included because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestCardScreens)
#include "tst_card_screens.moc"

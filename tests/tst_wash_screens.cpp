// The wash-card screens (issue, list with edit and top-up, gift items) and
// the smaller member-card windows (counted-card top-up, top-up history,
// type change), driven offscreen and checked in the database.
#include "TestSupport.h"

#include "core/common/LoginContext.h"
#include "services/CardLedger.h"
#include "services/MemberCardOps.h"
#include "services/TForm_xcmr_cz_czls.h"
#include "services/TForm_xcmr_cz_ks.h"
#include "services/TForm_xcmr_fk_xc.h"
#include "services/TForm_xcmr_xc.h"
#include "services/TForm_xcmr_xckcx.h"
#include "services/TForm_xcmr_xcmrls.h"
#include "services/TForm_xcmr_zsxmdy.h"
#include "services/WashCardOps.h"
#include "toolkit/ListGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace TestSupport;

namespace {

// Both the fixed clock and the wash entered by hand use this day, so what the screens write and
// what the test passes in carry the same date.
const QDate kToday(2024, 6, 3);
const QString kRights = QStringLiteral("*qx970@,*qx975@,*qx982@,*qx983@,*qx984@,*qx985@,*qx996@");

// Sends a real mouse press and release, so a disabled button does not react, whereas setText below
// sets the field directly and emits no textEdited.
void click(QWidget *w, const QString &name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
void setText(QWidget *w, const QString &name, const QString &text) { child<QLineEdit>(w, name)->setText(text); }
Decimal dec(const QString &text) { return Decimal::fromString(text); }
// The table and condition are pasted into the SQL text and only values are bound, so a condition
// must be valid SQL with its own quotes. Without one, 1 = 1 counts the whole table.
int rows(const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &values = {})
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values).toInt();
}

} // namespace

// One database and one login serve all the tests. Each test starts from emptied card tables and a
// stopped clock, so it must issue its own cards and may count rows from zero.
class TestWashScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", kRights});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        // A table whose rows a test counts without a narrow condition belongs in this list.
        // KHGL003 is not in it, so its rows outlast a test and are counted by plate.
        for (const char *t : {"XCMR001", "XCMR002", "XCMR003", "XCMR004", "XCMR006", "XCMR007", "XCMR009", "XCMR010", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::clearFixed(); }

    // Issue two wash cards; a number twice is refused; the edit refuses a
    // number another card holds and keeps a balance it did not change.
    void washCardIssueAndEdit()
    {
        MessageSpy msgs;
        TForm_xcmr_fk_xc issue;
        issue.FormShow();
        click(&issue, "Btn_ok");
        QCOMPARE(msgs.lastText(), QString("[卡号]不能为空!"));
        setText(&issue, "kh", "W1");
        setText(&issue, "cph", "京W1");
        setText(&issue, "je", "50");
        child<QCheckBox>(&issue, "ck_bs")->setChecked(true);
        setText(&issue, "cs", "10");
        click(&issue, "Btn_ok");
        QCOMPARE(msgs.lastText(), QString("发卡成功!"));
        // A successful issue empties the card number, so the same form can take W2 next.
        QVERIFY(child<QLineEdit>(&issue, "kh")->text().isEmpty());
        setText(&issue, "kh", "W2");
        setText(&issue, "je", "20");
        click(&issue, "Btn_ok");
        setText(&issue, "kh", "W1");
        click(&issue, "Btn_ok");
        QCOMPARE(msgs.lastText(), QString("卡号己存在,不能发卡!"));
        // Still 2 after three attempts with a valid number: the refused W1 wrote no row.
        QCOMPARE(rows("XCMR001"), 2);
        const WashCard w1 = *WashCardOps::find("W1");
        QVERIFY(w1.counted);
        QCOMPARE(w1.zcs, dec("10"));
        // Issuing with a plate also files that plate in KHGL003.
        QCOMPARE(rows("KHGL003", "cphm = '京W1'"), 1);

        ModalSpy modal;
        TForm_xcmr_xckcx list;
        list.FormShow();
        click(&list, "Btn_ok");
        QCOMPARE(list.grid()->rowCount(), 2);
        list.grid()->setCurrentRow(1); // W1, the older card
        QString refusal;
        // The script is queued before the click that opens the dialog, because that click does not
        // return until the dialog closes. The refusal text is copied at once, since the second
        // save replaces lastText.
        modal.script << [&](QWidget *d) {
            setText(d, "kh", "W2");
            click(d, "Btn_ok");
            refusal = msgs.lastText();
            setText(d, "kh", "W1");
            setText(d, "xm", "张三");
            click(d, "Btn_ok");
            return 1;
        };
        // A wash before the edit: the edit leaves the washes it did not change.
        WashCardOps::wash({"W1", "京W1", kToday, "", dec("5"), "", w1.id}, kToday);
        click(&list, "RzBitBtn2");
        QCOMPARE(refusal, QString("卡号己存在,不能修改!"));
        QCOMPARE(msgs.lastText(), QString("修改成功!"));
        const WashCard after = *WashCardOps::find("W1");
        QCOMPARE(after.xm, QString("张三"));
        // 10 washes issued less 1 used gives 9. The list was filled before that wash, so an edit
        // saving the count it had loaded would put 10 back.
        QCOMPARE(after.cs, dec("9"));

        modal.script << [](QWidget *d) {
            setText(d, "je", "15");
            click(d, "Btn_ok");
            return 1;
        };
        click(&list, "RzBitBtn1");
        // 50 issued plus 15 topped up. The wash in between took one count from this counted card
        // and no money, or the sum would fall short of 65.
        QCOMPARE(WashCardOps::find("W1")->je, dec("65"));
        QCOMPARE(rows("XCMR004", "kh = 'W1' AND czje = 15"), 1);
    }

    // Gift items: saved, changed only after a double click, offered by the
    // wash screen; card types never appear among them.
    void giftItems()
    {
        // Present only as a decoy: if the wash screen offered card types too, its box would hold
        // two entries instead of one.
        MemberCardOps::addCardType(QStringLiteral("金卡"), dec("0.9"));
        MessageSpy msgs;
        TForm_xcmr_zsxmdy w;
        w.FormShow();
        setText(&w, "klx", "香水");
        click(&w, "Btn_ok");
        setText(&w, "klx", "脚垫");
        // Typing a new name is not enough to change an item; until a row is picked the button only
        // shows a message, and 脚垫 is never stored.
        click(&w, "RzBitBtn1");
        QCOMPARE(msgs.lastText(), QString("双击网格中要修改的赠送项目!"));
        w.DBGrid1DblClick();
        setText(&w, "klx", "坐垫");
        click(&w, "RzBitBtn1");
        QCOMPARE(rows("XCMR002", "lb = '赠送' AND klx = '坐垫'"), 1);
        TForm_xcmr_xc wash;
        wash.FormShow();
        auto *box = child<QComboBox>(&wash, "zsxm");
        // The edit renamed 香水 in place, so one item remains; an edit that added a row would give
        // 2.
        QCOMPARE(box->count(), 1);
        QCOMPARE(box->itemText(0), QString("坐垫"));
    }

    // A counted card's amount top-up: 0 refused, then the balance rises
    // with a log row that has an amount and no count.
    void countedCardTopUp()
    {
        CardIssue c;
        c.kh = QStringLiteral("K1");
        c.je = dec("10");
        c.counted = true;
        MemberCardOps::issue(c);
        MessageSpy msgs;
        ModalSpy modal;
        TForm_xcmr_cz_ks list;
        list.FormShow();
        click(&list, "Btn_cx");
        QString zero;
        modal.script << [&](QWidget *d) {
            setText(d, "je", "0");
            click(d, "RzBitBtn2");
            zero = msgs.lastText();
            setText(d, "je", "15");
            click(d, "RzBitBtn2");
            return 1;
        };
        click(&list, "BtnNew");
        QCOMPARE(modal.shown.value(0), QString("TForm_xcmr_cz_fk_ck"));
        QCOMPARE(zero, QString("充值金额不能为零"));
        QCOMPARE(msgs.lastText(), QString("卡充值成功!"));
        // 10 issued plus 15. The refused zero left the dialog open, so the same dialog could take
        // the second amount.
        QCOMPARE(CardLedger::find("K1")->je, dec("25"));
        QCOMPARE(rows("XCMR009", "kh = 'K1' AND je = 15 AND cs IS NULL"), 1);

        // The history deletes the record; the balance stays.
        TForm_xcmr_cz_czls history;
        history.FormShow();
        setText(&history, "kh", "K1");
        click(&history, "Btn_cx");
        QCOMPARE(history.grid()->rowCount(), 1);
        // Deleting asks for confirmation, so the yes must be waiting before the click.
        msgs.answers << true;
        click(&history, "BtnNote");
        QCOMPARE(rows("XCMR009"), 0);
        QCOMPARE(CardLedger::find("K1")->je, dec("25"));
        // The deletion itself is logged.
        QCOMPARE(rows("SJWH005", "cz = '删除'"), 1);
    }

    // After a points run a card may change its type: klx and zk follow the
    // chosen type, balance and points stay.
    void typeChangeAfterPoints()
    {
        MemberCardOps::addCardType(QStringLiteral("银卡"), dec("0.9"));
        CardIssue c;
        c.kh = QStringLiteral("Z1");
        c.je = dec("100");
        MemberCardOps::issue(c);
        // The spending is inserted straight into the table, so the card's balance stays at 100 and
        // the points can come only from this row.
        Sql::exec("INSERT INTO XCMR010 (ywdh, kh, xmmc, je, rk_bs) VALUES ('MR-1', 'Z1', '洗车', 200, '1')");
        MemberCardOps::saveRule(PointsRule{0, dec("100"), dec("1")});
        ModalSpy modal;
        TForm_xcmr_xcmrls w;
        w.FormShow();
        click(&w, "Btn_cx");
        click(&w, "BtnInsertImage");
        // One point per 100 spent: 200 / 100 * 1 = 2. Counting from the balance of 100 would give
        // 1.
        QCOMPARE(w.cards()->dec("jf"), dec("2"));
        modal.script << [](QWidget *d) {
            child<QComboBox>(d, "klx")->setEditText(QStringLiteral("银卡"));
            click(d, "Btn_cx");
            return 1;
        };
        click(&w, "BtnViewIcons");
        // Reads the table rather than the grid, so it proves the change was saved.
        SqlQuery q;
        q.run(QStringLiteral("SELECT klx, zk, je, jf FROM XCMR007 WHERE kh = 'Z1'"));
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("银卡"));
        QCOMPARE(q.dec(1), dec("0.9"));
        QCOMPARE(q.dec(2), dec("100"));
        QCOMPARE(q.dec(3), dec("2"));
    }

private:
    // Created after initEnvironment and released in cleanupTestCase, not with the test object.
    std::unique_ptr<FreshDatabase> m_db;
};

// The moc include after this is needed because a Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestWashScreens)
#include "tst_wash_screens.moc"

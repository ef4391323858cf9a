// Member cards: card types and the points rule, beauty items, the card
// issue with its counted-card items, and the card ledger that every change
// of a balance or of uses goes through. Screens are driven offscreen by
// object name and the database is checked afterwards.
#include "TestSupport.h"
#include <QApplication>
#include "FailureInjection.h"

#include "core/common/LoginContext.h"
#include "core/data/RelativeUpdate.h"
#include "core/data/Transaction.h"
#include "services/CardLedger.h"
#include "services/MemberCardOps.h"
#include "services/ServiceLists.h"
#include "services/TForm_xcmr_fk.h"
#include "services/TForm_xcmr_jfdy.h"
#include "services/TForm_xcmr_klxdy.h"
#include "services/TForm_xcmr_mrxm_add.h"
#include "services/TForm_xcmr_mrxmdy.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/ListGrid.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/WhereKept.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <future>
#include <thread>

using namespace TestSupport;

namespace {

const QString kShop = QStringLiteral("MORVIX");

void click(QWidget *w, const QString &name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
void setText(QWidget *w, const QString &name, const QString &text) { child<QLineEdit>(w, name)->setText(text); }
int rows(const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &values = {})
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values).toInt();
}
Decimal dec(const char *text) { return Decimal::fromString(QString::fromLatin1(text)); }
Decimal balance(const QString &kh) { return Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT je FROM XCMR007 WHERE kh = ?"), {kh})); }

qint64 addItem(const QString &name, const char *price)
{
    BeautyItem item;
    item.xmbm = QStringLiteral("B-") + name;
    item.xmmc = name;
    item.je = dec(price);
    return MemberCardOps::saveItem(item);
}

qint64 valueCard(const QString &kh, const char *amount)
{
    return TestSupport::issueCard(kh, QString::fromLatin1(amount), QDate(2024, 6, 3));
}

// Fills the beauty-item dialog with 01 洗车 25 and saves.
int saveWashItem(QWidget *d)
{
    setText(d, "xmbm", "01");
    setText(d, "xmmc", "洗车");
    setText(d, "je", "25");
    click(d, "RzBitBtn1");
    return 0;
}

} // namespace

class TestMemberCards : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        m_db = std::make_unique<FreshDatabase>();
        addUser({"店长", "boss", "*qx978@,*qx979@,*qx980@,*qx969@"});
        loginAs("店长", "boss");
        setParameter("rzsz_kg", "1");
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        for (const char *t : {"XCMR002", "XCMR005", "XCMR006", "XCMR007", "XCMR008", "XCMR009", "XCMR010", "XCMR011", "KHGL003", "SJWH005"})
            Sql::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Clock::setFixed(QDateTime(QDate(2024, 6, 3), QTime(9, 5, 7)));
    }
    void cleanup() { Clock::clearFixed(); }

    // The generic relative change: a floor refuses what would go below it,
    // the extra condition is part of the same statement, values are rounded.
    void relativeUpdateIsConditional()
    {
        const qint64 id = valueCard("R1", "10.05");
        RelativeChange take{QStringLiteral("XCMR007"), QStringLiteral("je"), id, -dec("10.06"), Decimal()};
        QVERIFY(!RelativeUpdate::apply(take));
        QCOMPARE(balance("R1"), dec("10.05"));
        take.delta = -dec("10.05");
        QVERIFY(RelativeUpdate::apply(take));
        QCOMPARE(balance("R1"), Decimal());
        RelativeChange add{QStringLiteral("XCMR007"), QStringLiteral("je"), id, dec("0.1")};
        add.extraCondition = QStringLiteral("kbs = ?");
        add.extraValues = {QStringLiteral("1")};
        QVERIFY(!RelativeUpdate::apply(add)); // a value card: the condition fails
        add.extraValues = {QStringLiteral("0")};
        for (int i = 0; i < 3; ++i)
            QVERIFY(RelativeUpdate::apply(add));
        QCOMPARE(balance("R1"), dec("0.3"));
        RelativeChange gone = add;
        gone.id = id + 1000;
        QVERIFY(!RelativeUpdate::apply(gone));
        RelativeChange bad = add;
        bad.column = QStringLiteral("je; DROP TABLE XCMR007");
        QVERIFY_THROWS_EXCEPTION(DbError, RelativeUpdate::apply(bad));
    }

    // A value card through the screen: the row, its amount twice, the
    // plate registered with its customer, the boxes emptied.
    void issueValueCard()
    {
        MemberCardOps::addCardType(QStringLiteral("金卡"), dec("0.8"));
        MessageSpy msgs;
        TForm_xcmr_fk w;
        w.FormShow();
        setText(&w, "kh", "V001");
        child<QComboBox>(&w, "klx")->setEditText(QStringLiteral("金卡"));
        QCOMPARE(child<CurrencyEdit>(&w, "zk")->valueOrZero(), dec("0.8"));
        setText(&w, "je", "100");
        setText(&w, "cph", "京A123");
        setText(&w, "dw", "张三");
        click(&w, "Btn_ok");
        QCOMPARE(msgs.lastText(), QString("发卡成功!"));
        SqlQuery q;
        q.run(QStringLiteral("SELECT kbs, klx, zk, je, ss, fkrq, cph, dw FROM XCMR007 WHERE kh = 'V001'"));
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("0"));
        QCOMPARE(q.text(1), QString("金卡"));
        QCOMPARE(q.dec(2), dec("0.8"));
        QCOMPARE(q.dec(3), dec("100"));
        QCOMPARE(q.dec(4), dec("100"));
        QCOMPARE(q.text(5), QString("2024-06-03"));
        QCOMPARE(rows("KHGL003", "cphm = ? AND khmc = ?", {"京A123", "张三"}), 1);
        QVERIFY(child<QLineEdit>(&w, "kh")->text().isEmpty());
    }

    // The plate drop list closes when the card is saved with the mouse, and
    // when the focus leaves the plate for another box.
    void plateListClosesWithTheSave()
    {
        Sql::exec("INSERT INTO KHGL003 (cphm, cphm_jm, SOFT_ZFDMC) VALUES ('京Q321', 'JQ321', ?)", {LoginContext().ShopCode});
        MessageSpy msgs;
        TForm_xcmr_fk w;
        w.show();
        w.FormShow();
        auto *list = child<ListGrid>(&w, "GridEh_cphm");
        auto *plate = child<QLineEdit>(&w, "cph");
        setText(&w, "kh", "P001");
        setText(&w, "je", "50");
        QApplication::setActiveWindow(&w);
        plate->setFocus();
        plate->setText("Q32");
        QTRY_VERIFY(list->isVisible()); // once typing pauses
        QTest::mouseClick(child<QPushButton>(&w, "Btn_ok"), Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(msgs.lastText(), QString("发卡成功!"));
        QVERIFY(!list->isVisible());

        plate->setFocus();
        plate->setText("Q3");
        QTRY_VERIFY(list->isVisible());
        child<QLineEdit>(&w, "dw")->setFocus();
        QTRY_VERIFY(!list->isVisible());
    }

    // A counted card with two items added through the picker and the
    // card-item dialog; the amount is the items' sum; an item twice is refused.
    void issueCountedCardWithTwoItems()
    {
        addItem(QStringLiteral("洗车"), "30");
        addItem(QStringLiteral("打蜡"), "120.5");
        MessageSpy msgs;
        ModalSpy modal;
        TForm_xcmr_fk w;
        w.FormShow();
        setText(&w, "kh", "C001");
        QVERIFY(child<QCheckBox>(&w, "ck")->isEnabled());
        child<QCheckBox>(&w, "ck")->click();
        QVERIFY(child<QPushButton>(&w, "btn1")->isEnabled());

        // Pick each item by name; the dialog takes 10 uses of the first.
        auto pick = [&](const QString &name, const QString &uses) {
            modal.script << [&, name, uses](QWidget *d) {
                auto *picker = qobject_cast<TForm_xcmr_mrxm_add *>(d);
                picker->FormShow();
                setText(picker, "xmmc", name);
                ListGrid *g = child<ListGrid>(picker, "GridEh_wxxm");
                g->setCurrentRow(0);
                modal.script << [uses](QWidget *dlg) {
                    setText(dlg, "cs", uses);
                    click(dlg, "Btn_ok");
                    return 1;
                };
                picker->chooseCurrent();
                return 0;
            };
            click(&w, "btn1");
        };
        pick(QStringLiteral("洗车"), "10");
        pick(QStringLiteral("打蜡"), "2");
        QCOMPARE(rows("XCMR008", "kh = 'C001'"), 2);
        QCOMPARE(child<CurrencyEdit>(&w, "je")->valueOrZero(), dec("150.5"));
        QVERIFY(child<QLineEdit>(&w, "kh")->isReadOnly());

        // The same item again on the card is refused.
        CardItem again{0, QStringLiteral("C001"), Sql::scalar("SELECT id FROM XCMR005 WHERE xmmc = '洗车'").toLongLong(),
                       "B", "洗车", "XC", dec("30"), dec("1")};
        QCOMPARE(int(MemberCardOps::addCardItem(again)), int(MemberCardOps::AddItemOutcome::AlreadyOnCard));

        click(&w, "Btn_ok");
        QCOMPARE(msgs.lastText(), QString("发卡成功!"));
        QCOMPARE(Sql::scalar("SELECT kbs FROM XCMR007 WHERE kh = 'C001'").toString(), QString("1"));
        QCOMPARE(balance("C001"), dec("150.5"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT cs FROM XCMR008 WHERE kh = 'C001' AND xmmc = '洗车'")), dec("10"));
    }

    // A number already issued is refused, also one that another workstation
    // issued while this issue waited for it; nothing is written twice.
    void existingNumberRefused()
    {
        valueCard("D001", "50");
        MessageSpy msgs;
        TForm_xcmr_fk w;
        w.FormShow();
        setText(&w, "kh", "D001");
        setText(&w, "je", "80");
        click(&w, "Btn_ok");
        QCOMPARE(msgs.lastText(), QString("此卡号己存在,不能发卡!"));
        QCOMPARE(rows("XCMR007", "kh = 'D001'"), 1);
        QCOMPARE(balance("D001"), dec("50"));

        std::promise<void> inserted;
        std::thread other([&] {
            Workstation ws("card_b", m_db->locator());
            Transaction tx(ws.name());
            Sql::exec("INSERT INTO XCMR007 (kh, je, ss) VALUES ('D002', 10, 10)", {}, ws.name());
            inserted.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tx.commit();
        });
        inserted.get_future().wait();
        setText(&w, "kh", "D002");
        setText(&w, "je", "80");
        try {
            click(&w, "Btn_ok");
        } catch (...) {
            other.join();
            throw;
        }
        other.join();
        QCOMPARE(msgs.lastText(), QString("此卡号己存在,不能发卡!"));
        QCOMPARE(rows("XCMR007", "kh = 'D002'"), 1);
        QCOMPARE(balance("D002"), dec("10"));
    }

    // A failed registration of the plate takes the card back with it.
    void issueAndRegistrationAreOne()
    {
        FailureInjection failure(QStringLiteral("KHGL003"), QStringLiteral("INSERT"), QStringLiteral("NEW.cphm = '坏A1'"));
        CardIssue c;
        c.kh = QStringLiteral("F001");
        c.je = dec("20");
        c.cph = QStringLiteral("坏A1");
        QVERIFY_THROWS_EXCEPTION(DbError, MemberCardOps::issue(c));
        QCOMPARE(rows("XCMR007"), 0);
    }

    // Negative amounts, prices, uses and multipliers are refused.
    void negativeValuesRefused()
    {
        MessageSpy msgs;
        TForm_xcmr_fk w;
        w.FormShow();
        setText(&w, "kh", "N001");
        setText(&w, "je", "-5");
        click(&w, "Btn_ok");
        QCOMPARE(msgs.lastText(), QString("金额不能为负数!"));
        setText(&w, "je", "5");
        setText(&w, "zk", "-0.8");
        click(&w, "Btn_ok");
        QCOMPARE(msgs.lastText(), QString("折扣不能为负数!"));
        QCOMPARE(rows("XCMR007"), 0);

        TForm_xcmr_klxdy types;
        types.FormShow();
        setText(&types, "klx", "银卡");
        setText(&types, "zk", "-1");
        click(&types, "Btn_ok");
        QCOMPARE(msgs.lastText(), QString("折扣不能为负数!"));
        setText(&types, "zk", "八折");
        click(&types, "Btn_ok");
        QCOMPARE(msgs.lastText(), QString("[折扣]只能输入数字!"));
        QCOMPARE(rows("XCMR002"), 0);

        BeautyItem item;
        item.xmmc = QStringLiteral("抛光");
        item.je = dec("-1");
        QVERIFY_THROWS_EXCEPTION(DbError, MemberCardOps::saveItem(item));
        QVERIFY_THROWS_EXCEPTION(DbError, MemberCardOps::saveRule(PointsRule{0, dec("-100"), dec("1")}));
        QVERIFY_THROWS_EXCEPTION(DbError, MemberCardOps::addCardType(QStringLiteral("x"), dec("-0.1")));
        CardIssue c;
        c.kh = QStringLiteral("N002");
        c.je = dec("-1");
        QVERIFY_THROWS_EXCEPTION(DbError, MemberCardOps::issue(c));
        QCOMPARE(rows("XCMR005"), 0);
        QCOMPARE(rows("XCMR006"), 0);
        QCOMPARE(rows("XCMR007"), 0);
    }

    // The type list and the issue's type box show the shop's card types
    // only: no gift rows, no other shop's types.
    void typeListLeavesOutGiftsAndOtherShops()
    {
        MemberCardOps::addCardType(QStringLiteral("金卡"), dec("0.8"));
        Sql::exec("INSERT INTO XCMR002 (lb, klx, SOFT_ZFDMC) VALUES ('赠送', '洗车一次', ?)", {kShop});
        Sql::exec("INSERT INTO XCMR002 (lb, klx, zk, SOFT_ZFDMC) VALUES ('卡', '别店卡', 0.5, 'OTHER')");
        TForm_xcmr_klxdy types;
        types.FormShow();
        ListGrid *g = child<ListGrid>(&types, "DBGrid1");
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text("klx"), QString("金卡"));
        TForm_xcmr_fk w;
        w.FormShow();
        auto *box = child<QComboBox>(&w, "klx");
        QCOMPARE(box->count(), 1);
        QCOMPARE(box->itemText(0), QString("金卡"));
    }

    // Where the card types and beauty items are kept: every card-type box
    // (also the unfiltered one of the wash cards) names the menu item; gift
    // items are kept in no menu item shown, so they name none.
    void whereKeptOfCardLists_data()
    {
        QTest::addColumn<QString>("lb");
        QTest::addColumn<QString>("path");
        QTest::newRow("card types") << "卡" << "洗车美容→7.卡类型定义";
        QTest::newRow("every type") << "" << "洗车美容→7.卡类型定义";
        QTest::newRow("gift items") << "赠送" << "";
    }
    void whereKeptOfCardLists()
    {
        QFETCH(QString, lb);
        QFETCH(QString, path);
        ComboSource s = ServiceLists::cardKindNames();
        if (!lb.isEmpty())
            s.where(QStringLiteral("lb"), lb);
        QCOMPARE(WhereKept::of(s), path);
        QVERIFY(WhereKept::all().contains(WhereKept::beautyItems()));
    }

    // With nothing defined, the issue's type box and the item picker say
    // where types and items are kept; once one exists the hint goes.
    void emptyListsSayWhereKept()
    {
        {
            TForm_xcmr_fk w;
            w.FormShow();
            QCOMPARE(child<QComboBox>(&w, "klx")->placeholderText(), QString("在[洗车美容→7.卡类型定义]中添加"));
        }
        for (auto mode : {TForm_xcmr_mrxm_add::Mode::CardIssue, TForm_xcmr_mrxm_add::Mode::Consumption}) {
            TForm_xcmr_mrxm_add picker(mode);
            picker.FormShow();
            auto *name = child<QLineEdit>(&picker, "xmmc");
            QCOMPARE(name->placeholderText(), QString("在[洗车美容→6.美容项目定义]中添加"));
            QCOMPARE(name->toolTip(), name->placeholderText());
        }
        addItem(QStringLiteral("打蜡"), "30");
        MemberCardOps::addCardType(QStringLiteral("金卡"), dec("0.8"));
        TForm_xcmr_fk w;
        w.FormShow();
        QCOMPARE(child<QComboBox>(&w, "klx")->placeholderText(), QString());
        TForm_xcmr_mrxm_add picker(TForm_xcmr_mrxm_add::Mode::CardIssue);
        picker.FormShow();
        QCOMPARE(child<QLineEdit>(&picker, "xmmc")->placeholderText(), QString());
        QCOMPARE(child<QLineEdit>(&picker, "xmmc")->toolTip(), QString());
    }

    // An item added from the picker's 新增项目 takes the hint away at once.
    void pickerHintGoesWithTheFirstItem()
    {
        MessageSpy msgs;
        ModalSpy modal;
        TForm_xcmr_mrxm_add picker(TForm_xcmr_mrxm_add::Mode::CardIssue);
        picker.FormShow();
        QVERIFY(!child<QLineEdit>(&picker, "xmmc")->placeholderText().isEmpty());
        modal.script << saveWashItem;
        click(&picker, "LbSpeedButton1");
        QCOMPARE(rows("XCMR005"), 1);
        QCOMPARE(child<QLineEdit>(&picker, "xmmc")->placeholderText(), QString());
    }

    // "修改" asks for a double click first, then changes that row each time.
    void typeChangeNeedsDoubleClick()
    {
        MemberCardOps::addCardType(QStringLiteral("金卡"), dec("0.8"));
        MessageSpy msgs;
        TForm_xcmr_klxdy types;
        types.FormShow();
        setText(&types, "klx", "白金卡");
        click(&types, "RzBitBtn1");
        QCOMPARE(msgs.lastText(), QString("双击网格中要修改的卡类型!"));
        types.DBGrid1DblClick();
        QCOMPARE(child<QLineEdit>(&types, "zk")->text(), QString("0.8"));
        setText(&types, "klx", "白金卡");
        setText(&types, "zk", "0.7");
        click(&types, "RzBitBtn1");
        QCOMPARE(Sql::scalar("SELECT klx FROM XCMR002").toString(), QString("白金卡"));
        QCOMPARE(Decimal::fromVariant(Sql::scalar("SELECT zk FROM XCMR002")), dec("0.7"));
    }

    // The points screen: no rule shows 0; the first save inserts, a second
    // save before reopening inserts again; reopened, it updates the latest.
    void pointsRule()
    {
        MessageSpy msgs;
        {
            TForm_xcmr_jfdy w;
            w.FormShow();
            QCOMPARE(child<CurrencyEdit>(&w, "je")->valueOrZero(), Decimal());
            setText(&w, "je", "100");
            setText(&w, "jf", "5");
            click(&w, "RzBitBtn1");
            QCOMPARE(msgs.lastText(), QString("数据保存成功!"));
            click(&w, "RzBitBtn1");
            QCOMPARE(rows("XCMR006"), 2);
        }
        TForm_xcmr_jfdy w;
        w.FormShow();
        setText(&w, "jf", "6");
        click(&w, "RzBitBtn1");
        QCOMPARE(rows("XCMR006"), 2);
        QCOMPARE(MemberCardOps::currentRule()->jf, dec("6"));
    }

    // Items store their pinyin and Wubi initials; the list finds them.
    void itemsStoreInitials()
    {
        useWubiCodes({{"洗", "IKHH"}, {"车", "LGNH"}});
        MessageSpy msgs;
        msgs.answers << false;
        ModalSpy modal;
        TForm_xcmr_mrxmdy list;
        list.FormShow();
        modal.script << saveWashItem;
        click(&list, "Btn_1");
        // The saved-and-clear question shows the question mark.
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(msgs.shown.last().icon, Seams::MessageIcon::Question);
        SqlQuery q;
        q.run(QStringLiteral("SELECT xmmc_jm, xmmc_wbjm, je FROM XCMR005"));
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QString("XC"));
        QCOMPARE(q.text(1), QString("IL"));
        QCOMPARE(q.dec(2), dec("25"));
        QCOMPARE(child<ListGrid>(&list, "GridEh_wxxm")->rowCount(), 1);
    }

    // The balance always reconciles as issued + top-ups - charges.
    void balanceReconciles()
    {
        const qint64 id = valueCard("K001", "100");
        CardLedger::topUpMoney(id, dec("50.25"));
        QCOMPARE(int(CardLedger::chargeMoney(id, dec("30.10"), "MR001")), int(CardLedger::ChargeOutcome::Charged));
        QCOMPARE(int(CardLedger::chargeMoney(id, dec("500"), "MR002")), int(CardLedger::ChargeOutcome::Short));
        QCOMPARE(balance("K001"), dec("120.15"));
        QCOMPARE(CardLedger::reconciledBalance("K001"), dec("120.15"));
        QCOMPARE(rows("XCMR009", "kh = 'K001' AND rq = '2024-06-03 9:05:07'"), 1);
        QCOMPARE(rows("XCMR011", "kh = 'K001'"), 1);
        // Top-ups of 0 or less are refused and write nothing.
        QVERIFY_THROWS_EXCEPTION(DbError, CardLedger::topUpMoney(id, Decimal()));
        QVERIFY_THROWS_EXCEPTION(DbError, CardLedger::topUpMoney(id, -dec("5")));
        QCOMPARE(rows("XCMR009"), 1);
        // A failing log row takes the balance change back.
        {
            FailureInjection failure(QStringLiteral("XCMR011"), QStringLiteral("INSERT"), QStringLiteral("NEW.ywdh = 'MR003'"));
            QVERIFY_THROWS_EXCEPTION(DbError, CardLedger::chargeMoney(id, dec("1"), "MR003"));
        }
        QCOMPARE(balance("K001"), CardLedger::reconciledBalance("K001"));
    }

    // The points rule refuses what its dialog refuses (amounts beyond the
    // limit) and negative amounts, with their texts, on a new rule and on a
    // change; nothing is written.
    void pointsRuleRefusals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("refusal");
        const QString limit = QStringLiteral("超出允许范围(最大99,999,999,999.9999)!");
        QTest::newRow("amount beyond") << "100000000000" << "1" << "[消费金额]" + limit;
        QTest::newRow("points beyond") << "100" << "-100000000000" << "[积分]" + limit;
        QTest::newRow("negative amount") << "-100" << "1" << "消费金额不能为负数!";
        QTest::newRow("negative points") << "100" << "-1" << "积分不能为负数!";
        QTest::newRow("at the limit") << "99999999999.9999" << "0" << "";
    }
    void pointsRuleRefusals()
    {
        QFETCH(QString, amount);
        QFETCH(QString, points);
        QFETCH(QString, refusal);
        const qint64 kept = MemberCardOps::saveRule(PointsRule{0, dec("100"), dec("5")});
        const auto table = [] {
            return Sql::scalar(QStringLiteral("SELECT CAST(COUNT(*) AS TEXT) || '/' || CAST(SUM(je) AS TEXT) || '/' "
                                              "|| CAST(SUM(jf) AS TEXT) FROM XCMR006"))
                .toString();
        };
        const QString before = table();
        for (const qint64 id : {qint64(0), kept}) {
            QString refused;
            try {
                MemberCardOps::saveRule(PointsRule{id, Decimal::fromString(amount), Decimal::fromString(points)});
            } catch (const DbError &e) {
                refused = e.text();
            }
            QCOMPARE(refused, refusal);
            if (!refusal.isEmpty())
                QCOMPARE(table(), before);
        }
        if (refusal.isEmpty())
            QCOMPARE(rows("XCMR006", "je = ?", {Decimal::fromString(amount).toVariant()}), 2);
    }

private:
    std::unique_ptr<FreshDatabase> m_db;
};

QTEST_MAIN(TestMemberCards)
#include "tst_member_cards.moc"

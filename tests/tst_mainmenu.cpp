// The main menu: its table, the menu bar built from it, gating by rights,
// hidden and shortcut items, the openers and what they hand the screens.
#include "TestSupport.h"

#include "shell/LoginOps.h"
#include "shell/MainMenu.h"
#include "shell/MainOps.h"
#include "shell/ScreenRegistry.h"
#include "shell/TForm_main.h"
#include "core/common/LoginContext.h"
#include "core/common/PasswordHash.h"
#include "core/common/Permissions.h"
#include "core/data/Settings.h"
#include "sales/TForm_xsgl_thd.h"
#include "sales/TForm_xsgl_xslscx.h"
#include "sales/TForm_xsgl_xslscx_dsh.h"
#include "sales/TForm_xsgl_xslscx_zc.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

using namespace TestSupport;

// Makes DocumentFilter storable in a QVariant, so that documentFilterConditions_data can have a
// column of filters and QFETCH can read it back.
Q_DECLARE_METATYPE(DocumentFilter)

// A list screen that records what its opener handed it.
class FakeListScreen : public QDialog {
    Q_OBJECT
public:
    // The title "fake" marks a window whose opener set no caption: openerSettingsReachTheScreen
    // expects it back unchanged for menu items that carry none.
    FakeListScreen()
    {
        setObjectName(QStringLiteral("FakeListScreen"));
        setWindowTitle(QStringLiteral("fake"));
        // openerSettingsReachTheScreen works out the centred position from QSize(701, 501), so the
        // two sizes must change together. Both are odd, so on a screen with even sides the
        // centring has to round a half.
        resize(701, 501);
    }
    // The opener's settings arrive through these setters. FakePlainScreen has none of them, which
    // is how settingsAScreenCannotTakeAreRefused gets its refusal.
    void setDocumentKind(const QString &k) { kind = k; }
    void setFilter(const DocumentFilter &f) { filter = f; }
    // Counted rather than flagged, so a test can tell one run from several as well as from none.
    void runQuery() { ++queries; }
    QString kind;
    DocumentFilter filter;
    int queries = 0;
};

// A screen that takes nothing from its opener.
class FakePlainScreen : public QDialog {
    Q_OBJECT
public:
    FakePlainScreen() { setObjectName(QStringLiteral("FakePlainScreen")); }
};

namespace {
// Registers a plain window under `key` whose object name is the key, so the
// modal spy tells which screen was shown.
void registerNamed(const QString &key)
{
    // The factory keeps its own copy of the key, since it runs when the screen is opened, after
    // this function has returned. The window it makes has no parent and belongs to whoever asked
    // for it.
    ScreenRegistry::instance().add(
        key,
        [key](const ScreenSettings &) -> QWidget * {
            auto *w = new QDialog;
            w->setObjectName(key);
            return w;
        },
        {});
}

// These keys stay registered from initTestCase to cleanupTestCase. A test that puts another window
// under one of them must register the named window again afterwards, as
// openerSettingsReachTheScreen does.
const QStringList kFakeKeys = {"TForm_jhgl_rkd", "TForm_sjwh_xtzt", "TForm_sjwh_kcymjc", "TForm_wxgl_lskhcx",
                               "TForm_wxgl_kxkd", "TForm_help_ywdh", "TForm_Report", "TForm_sjwh_xtcs"};

// Walks the whole table, hidden and shortcut entries included, so the totals do not depend on what
// the menu bar shows.
int countIf(const std::function<bool(const MenuEntry &)> &pred)
{
    int n = 0;
    for (const MenuEntry &e : MainMenu::entries())
        n += pred(e) ? 1 : 0;
    return n;
}

// A logged-in user with these rights, without the cost of hashing a
// password (the tests here never type it).
void loginWithRights(const QString &rights)
{
    // Needs a FreshDatabase first, because the user is a real row: SoftQxFresh reads the rights
    // from that row again, so setting them in the login context alone would not last. The user is
    // no administrator (nzgly is N).
    LoginUser u;
    u.id = Sql::insertReturningId("INSERT INTO SJWH004 (qymc, yhdm, yhmc, yhmm, cxfw, zhty, nzgly, yhqx, SOFT_ZFDMC) "
                                  "VALUES ('MORVIX', 'u1', '测试员', '', '@MORVIX@', 'N', 'N', ?, 'MORVIX') RETURNING id",
                                  {rights});
    u.qymc = "MORVIX";
    u.yhdm = "u1";
    u.yhmc = "测试员";
    u.nzgly = "N";
    u.cldj = "Y";
    LoginOps::fillLoginContext(u);
    // Set after fillLoginContext so that these values stand whatever it filled in. The rights are
    // thus in place even for a test that never calls SoftQxFresh, such as shortcutKeys.
    LoginContext().PermissionString = rights;
    LoginContext().MessageCaption = "Orvane软件";
}

// Qt matches shortcuts against the active window, so keys sent earlier could go unanswered. A
// QVERIFY that fails in here leaves this helper but not the test that called it; the test is
// marked failed and runs on.
void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}
} // namespace

// Most tests follow one order: fresh database, user with chosen rights, main window, SoftQxFresh
// to apply the rights, then the spies and a click. The screen registry, the installation settings,
// the login context and the URL handler outlast a single test, so settings and handlers are put
// back before the test ends. Qt Test runs the slots in the order they are declared, and a slot
// ending in _data supplies the rows for its namesake.
class TestMainMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment();
        for (const QString &k : kFakeKeys)
            registerNamed(k);
    }
    void cleanupTestCase()
    {
        for (const QString &k : kFakeKeys)
            ScreenRegistry::instance().remove(k);
    }

    void tableShape()
    {
        const QList<MenuEntry> &all = MainMenu::entries();
        // The five are the items hiddenItemsCannotBeReached looks for on the window: Esc1,
        // CtrlAltR1, Space1, Enter1 and CtrlO1. Exact totals make a flag added or lost by accident
        // show up here.
        QCOMPARE(countIf([](const MenuEntry &e) { return e.has(MenuEntry::ShortcutOnly); }), 5);
        QCOMPARE(countIf([](const MenuEntry &e) { return e.has(MenuEntry::Centred); }), 15);
        QCOMPARE(countIf([](const MenuEntry &e) { return e.has(MenuEntry::AllRows); }), 3);
        QCOMPARE(countIf([](const MenuEntry &e) { return e.action == MenuAction::OpenScreenAfterPassword; }), 3);

        // The menu bar in display order, with the accelerators written in the captions.
        QStringList bar, accelerators;
        // An empty parent asks for the top level. The shortcut items have an empty parent too, yet
        // the list expected below holds menus alone, so childrenOf must leave them out.
        for (const MenuEntry *e : MainMenu::childrenOf(QString())) {
            bar << e->captionText();
            // The dash keeps the place of a caption without an ampersand. "工具管理(G)" is the ninth
            // menu and gives the ninth character of "WDJXKRMB-ZTUH", while "洗车美容[&M]" gives M
            // despite its square brackets.
            accelerators << (e->accelerator().isNull() ? QStringLiteral("-") : QString(e->accelerator()));
        }
        QCOMPARE(bar, QStringList({"数据维护(&W)", "基础档案(&D)", "进货管理(&J)", "销售管理(&X)", "库存管理(&K)", "维修管理(&R)",
                                   "洗车美容[&M]", "保险管理(&B)", "工具管理(G)", "帐务管理(&Z)", "统计报表(&T)", "客户管理(&U)",
                                   "帮助(&H)"}));
        QCOMPARE(accelerators.join(""), QString("WDJXKRMB-ZTUH"));

        // Names and codes are unique; parents come before their items; click targets exist.
        QSet<QString> names, codes;
        // The set holds just the names met so far, so the parent check below also tests the order:
        // a parent listed after its item is not yet in the set and fails.
        for (const MenuEntry &e : all) {
            QVERIFY2(!names.contains(e.nameText()), qPrintable(e.nameText()));
            names.insert(e.nameText());
            // Ungated entries share an empty code, so uniqueness is asked of the gated ones alone.
            if (e.isGated()) {
                QVERIFY2(!codes.contains(e.codeText()), qPrintable(e.codeText()));
                codes.insert(e.codeText());
            }
            if (!e.parentText().isEmpty())
                QVERIFY2(names.contains(e.parentText()), qPrintable(e.nameText()));
            // The target is looked up in the whole table, so a shortcut item may stand before the
            // item it clicks.
            if (e.action == MenuAction::ClickItem)
                QVERIFY(MainMenu::find(e.targetText()));
            if (e.action == MenuAction::OpenScreen)
                QVERIFY2(!e.screenText().isEmpty(), qPrintable(e.nameText()));
        }
        // The codes the menu gates: each gated item's, once, in menu order.
        QStringList gated, tokens;
        // Builds both lists from the entries themselves, so a code that is dropped, doubled or
        // moved by permissionCodes or allPermissionTokens shows as a difference.
        for (const MenuEntry &e : all) {
            if (e.isGated()) {
                gated << e.codeText();
                tokens << PermissionToken(e.codeText());
            }
        }
        QCOMPARE(MainMenu::permissionCodes(), gated);
        QCOMPARE(MainMenu::allPermissionTokens(), tokens.join(','));
        // Written out as literal text because the comparison above builds its expected value with
        // PermissionToken and would not notice a change of the token format: code qx1 becomes
        // *qx1@, and tokens are joined by commas.
        QVERIFY(MainMenu::allPermissionTokens().startsWith("*qx1@,*qx2@,*qx3@,*qx8@,"));
        // A menu or submenu holds items.
        for (const MenuEntry &e : all)
            if (e.action == MenuAction::None)
                QVERIFY2(!MainMenu::childrenOf(e.nameText()).isEmpty(), qPrintable(e.nameText()));
    }

    // Every item the menu shows that opens a screen opens a registered one:
    // a key spelt wrong would leave its item disabled for good, unnoticed.
    void shownItemsOpenRegisteredScreens()
    {
        // Counts the entries that got as far as the check, so a loop that skips nearly everything
        // cannot pass unnoticed.
        int checked = 0;
        for (const MenuEntry &e : MainMenu::entries()) {
            if (e.screenText().isEmpty())
                continue;
            // An entry counts as shown when neither it nor a holder above it is hidden. Z6_7_1 is
            // not hidden itself, but its holder Z6_7 is, so it is left out. The walk ends when
            // find returns null for the empty parent of a top-level entry.
            bool shown = true;
            for (const MenuEntry *p = &e; p; p = MainMenu::find(p->parentText()))
                shown = shown && !p->has(MenuEntry::Hidden);
            if (!shown)
                continue;
            QVERIFY2(ScreenRegistry::instance().has(e.screenText()), qPrintable(e.nameText() + " opens " + e.screenText()));
            ++checked;
        }
        QVERIFY(checked > 100);
    }

    // The rows favour entries whose name, shown number and holder do not follow from one another,
    // so a table filled in by pattern would fail. Captions are compared character by character,
    // spaces and circled numbers included.
    void sampleEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("screenCaption");
        QTest::newRow("account sets") << "W1_1" << "W1" << "1.系统帐套" << "qx1" << "TForm_sjwh_xtzt" << "" << "";
        QTest::newRow("month-end under submenu") << "W1_8_3" << "W1_8" << "③ 库存月未结存" << "qx18" << "TForm_sjwh_kcymjc" << "" << "";
        // The name ends in 5 but the caption says 4: D2_4 is among the hidden items, and the shown
        // numbers run on without it.
        QTest::newRow("opening stock numbered 4") << "D2_5" << "D2" << "4.期初库存登记" << "qx36" << "TForm_jcda_qckcdj" << "" << "";
        QTest::newRow("transfer-in history") << "J3_6_1" << "J3_6" << "① 己调拨历史查询" << "qx91" << "TForm_jhgl_rklscx" << "RD" << "己入库调拨历史查询";
        QTest::newRow("pending purchase returns") << "J3_8_2" << "J3_8" << "② 待审核退货单据" << "qx103" << "TForm_jhgl_rklscx_dsh" << "RT" << "未审核退货单据";
        QTest::newRow("pending quotations") << "X4_4_2" << "X4_4" << "② 待审核报价单据" << "qx127" << "TForm_xsgl_xslscx_dsh" << "BJ" << "待审核报价单据";
        QTest::newRow("urgent parts") << "X4_12" << "X4" << "10.急件处理" << "qx163" << "TForm_xsgl_jjcl" << "" << "";
        // Named like an item of R8 but held by R9, so the holder has to come from the entry and
        // not from its name. The empty code makes it an ungated item.
        QTest::newRow("lost customers ungated") << "R8_13" << "R9" << "10.流失客户查询" << "" << "TForm_wxgl_lskhcx" << "" << "";
        QTest::newRow("top-up history") << "M10_12" << "M10" << "3.充值历史" << "qx1008" << "TForm_xcmr_cz_czls" << "" << "";
        QTest::newRow("insurance") << "B9_1" << "B9" << "1.车辆保险登记" << "qx849" << "TF_bxmain" << "" << "";
        QTest::newRow("statement") << "T7_3" << "T7" << "8.出、入库对帐单" << "qx259" << "TForm_tjbb_crkdzd" << "" << "";
        QTest::newRow("vehicles") << "U8_3" << "U8" << "1.车辆档案" << "qx888" << "TForm_khgl_clda" << "" << "";
        QTest::newRow("guide") << "H9_4" << "H9" << "4.业务导航    Ctrl+O" << "" << "TForm_help_ywdh" << "" << "";
        QTest::newRow("report designer key") << "CtrlAltR1" << "" << "Ctrl+Alt+R" << "" << "TForm_Report" << "" << "";
    }
    void sampleEntries()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QString, code);
        QFETCH(QString, screen);
        QFETCH(QString, kind);
        QFETCH(QString, screenCaption);
        const MenuEntry *e = MainMenu::find(name);
        // A missing entry must end the row here, as the lines below read through the pointer.
        QVERIFY(e);
        QCOMPARE(e->parentText(), parent);
        QCOMPARE(e->captionText(), caption);
        QCOMPARE(e->codeText(), code);
        QCOMPARE(e->screenText(), screen);
        // An entry that hands its screen nothing gives an empty kind and an empty caption, which
        // is what most rows expect.
        QCOMPARE(e->settings().documentKind, kind);
        QCOMPARE(e->settings().caption, screenCaption);

        // The built menu carries the same caption under the same holder.
        TForm_main main;
        // No user is logged in for this window: the items, their captions and their holders are
        // there before rights are applied.
        QAction *a = main.item(name);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        // A row without a parent, such as the report designer key, has no QMenu to look in.
        if (!parent.isEmpty()) {
            auto *holder = main.findChild<QMenu *>(parent);
            QVERIFY(holder);
            QVERIFY(holder->actions().contains(a));
        }
    }

    void hiddenItemsCannotBeReached()
    {
        FreshDatabase fdb;
        // With all tokens held, a missing right cannot be the reason why an item is out of reach.
        loginWithRights(MainMenu::allPermissionTokens());
        // Every hidden screen is registered, so only hiding keeps them away.
        const QStringList hidden = {"D2_4", "X4_10", "X4_11", "M10_1", "M10_2", "M10_3", "M10_4", "M10_101", "B9_2", "Z6_7", "Z6_8"};
        // The submenus in the list, such as Z6_7 and Z6_8, open no screen, so their empty key is
        // skipped here and again when the windows are removed.
        for (const QString &n : hidden) {
            if (!MainMenu::find(n)->screenText().isEmpty())
                registerNamed(MainMenu::find(n)->screenText());
        }
        TForm_main main;
        main.SoftQxFresh();
        for (const QString &n : hidden) {
            QVERIFY2(!main.item(n)->isVisible(), qPrintable(n));
            QVERIFY2(!main.isReachable(n), qPrintable(n));
        }
        // The items of a hidden submenu are shown in it but cannot be reached.
        QVERIFY(main.item("Z6_7_1")->isVisible());
        // Reachability takes in the holders as well as the item: the item is visible in its own
        // submenu, but the hidden submenu above it shuts it off.
        QVERIFY(!main.isReachable("Z6_7_1"));
        QVERIFY(!main.isReachable("Z6_8_2"));

        ModalSpy modal;
        // False here says that the item itself could not be clicked. A reachable item answers true
        // even if the thing it leads to then refuses.
        QVERIFY(!main.clickItem("X4_10"));
        main.item("X4_10")->trigger(); // a hidden item does not act even when triggered directly
        QCOMPARE(modal.shown, QStringList());

        // The shortcut items stand in no menu; they belong to the window.
        for (const QString &n : QStringList{"Esc1", "CtrlAltR1", "Space1", "Enter1", "CtrlO1"}) {
            QAction *a = main.item(n);
            QVERIFY(a);
            // An action added to the window answers its key without standing in a menu, which is
            // why the loop below makes sure that no QMenu holds it as well.
            QVERIFY(main.actions().contains(a));
            for (QMenu *m : main.findChildren<QMenu *>())
                QVERIFY(!m->actions().contains(a));
        }
        // Asks for the whole list, since shortcut() would return just the first of the two key
        // sequences.
        QCOMPARE(main.item("Enter1")->shortcuts().size(), 2);
        for (const QString &n : hidden) {
            if (!MainMenu::find(n)->screenText().isEmpty())
                ScreenRegistry::instance().remove(MainMenu::find(n)->screenText());
        }
    }

    // The rows cover three separate conditions for reaching an item: its own token, the token of
    // the submenu above it, and a registered screen. Failing one of them is enough to close it.
    void gating_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("reachable");
        // The item's screen is taken out of the registry for the row.
        QTest::addColumn<bool>("unregistered");
        QTest::newRow("token held") << "*qx58@" << "J3_1" << true << false;
        QTest::newRow("case ignored") << "*QX58@" << "J3_1" << true << false;
        QTest::newRow("bare code is no token") << "qx58" << "J3_1" << false << false;
        // The asterisk and the at sign delimit a code: *qx1@ does not occur inside *qx11@, though
        // the bare text qx1 does.
        QTest::newRow("whole token: qx1 not inside qx11") << "*qx11@,*qx18@" << "W1_1" << false << false;
        QTest::newRow("qx1 held") << "*qx11@,*qx1@" << "W1_1" << true << false;
        // The submenu W1_8 is gated by qx15 and the item by qx18. Holding the item's token alone
        // leaves it behind a closed submenu; the next two rows open the submenu with and without
        // the item's own token.
        QTest::newRow("submenu closed") << "*qx18@" << "W1_8_3" << false << false;
        QTest::newRow("submenu open") << "*qx15@,*qx18@" << "W1_8_3" << true << false;
        QTest::newRow("submenu open, item not held") << "*qx15@" << "W1_8_3" << false << false;
        QTest::newRow("no rights: ungated lost customers") << "" << "R8_13" << true << false;
        QTest::newRow("no rights: change of user") << "" << "W1_10" << true << false;
        QTest::newRow("no rights: lock") << "" << "W1_11" << true << false;
        QTest::newRow("no rights: about") << "" << "H9_2" << true << false;
        QTest::newRow("no rights: help") << "" << "H9_1" << true << false;
        QTest::newRow("no rights: web site") << "" << "H9_3" << true << false;
        QTest::newRow("no rights: guide") << "" << "H9_4" << true << false;
        // Contrasts with the ungated rows above: this item has a code, so empty rights close it.
        QTest::newRow("no rights: quick order") << "" << "R8_6" << false << false;
        // Same rights and same item as the next row. The one difference is the missing screen, so
        // that alone must close the item.
        QTest::newRow("all rights, screen not built") << MainMenu::allPermissionTokens() << "X4_7" << false << true;
        QTest::newRow("all rights, sales return") << MainMenu::allPermissionTokens() << "X4_7" << true << false;
        QTest::newRow("all rights, parameters") << MainMenu::allPermissionTokens() << "W1_2" << true << false;
    }
    void gating()
    {
        QFETCH(QString, rights);
        QFETCH(QString, item);
        QFETCH(bool, reachable);
        QFETCH(bool, unregistered);
        ScreenRegistry &registry = ScreenRegistry::instance();
        const QString screen = MainMenu::find(item)->screenText();
        if (unregistered) {
            // The guard below can register TForm_xsgl_thd and no other class, so a row using the
            // flag with another item must stop before its screen is removed.
            QCOMPARE(screen, QStringLiteral("TForm_xsgl_thd"));
            registry.remove(screen);
        }
        // QCOMPARE leaves the function at once when it fails; the guard still puts the screen back
        // for the tests that follow. Declared before the window and the database, it runs after
        // both are gone.
        const auto restore = qScopeGuard([&] {
            if (unregistered)
                registry.add<TForm_xsgl_thd>();
        });
        FreshDatabase fdb;
        loginWithRights(rights);
        // Emptied so that the comparison after SoftQxFresh proves the rights were read from the
        // user's row and not left over from the login.
        LoginContext().PermissionString.clear();
        TForm_main main;
        main.SoftQxFresh();
        QCOMPARE(LoginContext().PermissionString, rights);
        QCOMPARE(main.isReachable(item), reachable);
    }

    void emptyRightsDisableEveryCodedItem()
    {
        FreshDatabase fdb;
        loginWithRights("");
        TForm_main main;
        main.SoftQxFresh();
        for (const QString &code : MainMenu::permissionCodes()) {
            // Goes from each code back to its entry and asks the action itself, so an item
            // disabled merely because its submenu is closed would not satisfy the check unnoticed.
            for (const MenuEntry &e : MainMenu::entries()) {
                if (e.codeText() == code)
                    QVERIFY2(!main.item(e.nameText())->isEnabled(), qPrintable(e.nameText()));
            }
        }
        // Of the shortcut items Esc and Ctrl+Alt+R still act; Space and Enter
        // click disabled items; Ctrl+O the ungated guide item, which works.
        MessageSpy msgs;
        ModalSpy modal;
        // The click succeeds because the shortcut item itself is open; the item it passes the
        // click to is disabled, so no window appears in the spy's list.
        QVERIFY(main.clickItem("Space1"));
        QVERIFY(main.clickItem("Enter1"));
        QCOMPARE(modal.shown, QStringList());
        QVERIFY(main.clickItem("CtrlAltR1"));
        QCOMPARE(modal.shown, QStringList({"TForm_Report"}));
        QVERIFY(main.clickItem("CtrlO1"));
        // The guide is not modal, so the spy does not list it and its visibility is asked of the
        // window instead.
        QVERIFY(main.guide() && main.guide()->isVisible());
        QVERIFY(main.clickItem("Esc1"));
        QCOMPARE(msgs.texts(), QStringList({MainOps::exitQuestionText()})); // answered Cancel: stays
    }

    void shortcutKeys()
    {
        FreshDatabase fdb;
        // The single right held is the one the Space item leads to. Return leads to J3_1, which
        // stays closed, so one session shows both a key that works and a key that does nothing.
        loginWithRights("*qx826@");
        ModalSpy modal;
        MessageSpy msgs;
        TForm_main main;
        showActive(&main);
        QPointer<QWidget> guide = main.guide(); // the guide opens with the main window
        QVERIFY(guide && guide->isVisible());
        // The guide opened together with the main window and may have taken the activation, so the
        // main window is made active again before keys are sent.
        showActive(&main);

        QTest::keyClick(&main, Qt::Key_Space);
        QCOMPARE(modal.shown, QStringList({"TForm_wxgl_kxkd"}));
        QTest::keyClick(&main, Qt::Key_Return); // J3_1 not held: nothing
        QCOMPARE(modal.shown, QStringList({"TForm_wxgl_kxkd"}));
        QTest::keyClick(&main, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(modal.shown, QStringList({"TForm_wxgl_kxkd", "TForm_Report"}));

        // Ctrl+O shows the one guide again instead of making a second.
        guide->hide();
        showActive(&main);
        QTest::keyClick(&main, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(main.guide(), guide.data());
        QVERIFY(guide->isVisible());
        // Searches by object name among the window's children, hidden ones included, so a second
        // guide that was made but not shown would be counted too.
        QCOMPARE(main.findChildren<QDialog *>("TForm_help_ywdh").size(), 1);

        showActive(&main);
        // Queues the answer to the exit question in advance; the question comes up while the
        // Escape key is being handled.
        msgs.choices << Seams::Answer::Cancel;
        QTest::keyClick(&main, Qt::Key_Escape);
        QCOMPARE(msgs.texts(), QStringList({MainOps::exitQuestionText()}));
        QVERIFY(main.isVisible());
        main.hide();
    }

    void openerSettingsReachTheScreen_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("centred");
        // The kind of filter travels as an int, so the enum needs no meta-type of its own to be a
        // column.
        const int unset = int(DocumentFilter::Kind::Unset), all = int(DocumentFilter::Kind::All);
        QTest::newRow("receipts history") << "J3_2_1" << "RK" << "己入库历史查询" << unset << false;
        QTest::newRow("pending transfers in") << "J3_6_2" << "RD" << "未审核入库调拨单据" << unset << false;
        QTest::newRow("saved purchase orders") << "J3_4_3" << "DH" << "暂存未订货单据" << unset << false;
        QTest::newRow("sales returns saved") << "X4_8_3" << "TH" << "暂存未退货单据" << unset << false;
        // The sales debt and purchase audit items hand over a filter that is set to all rows,
        // which differs from the unset filter of the rows around them: here the screen is told so,
        // there it is told nothing.
        QTest::newRow("sales debt chase") << "X4_9" << "" << "fake" << all << false;
        QTest::newRow("purchase audit") << "Z6_2" << "" << "fake" << all << false;
        QTest::newRow("goods receipt centred") << "J3_1" << "" << "fake" << unset << true;
        QTest::newRow("repair statistics centred") << "T7_8" << "" << "fake" << unset << true;
        QTest::newRow("stock query, nothing set") << "K5_1" << "" << "fake" << unset << false;
    }
    void openerSettingsReachTheScreen()
    {
        QFETCH(QString, item);
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(int, filter);
        QFETCH(bool, centred);
        FreshDatabase fdb;
        loginWithRights(MainMenu::allPermissionTokens());
        const QString key = MainMenu::find(item)->screenText();
        // Puts the recording screen under the key the menu item opens, so the item takes its usual
        // path through the registry and just the window at the end differs.
        ScreenRegistry::instance().add<FakeListScreen>(key);
        TForm_main main;
        main.SoftQxFresh();

        ModalSpy modal;
        // A QPointer turns null when its object is deleted, which lets the test see after the
        // click that the screen was freed.
        QPointer<FakeListScreen> seen;
        QString seenKind, seenCaption;
        DocumentFilter seenFilter;
        QPoint seenPos;
        // Starts at a value no count can have. If the script never runs, or meets a window of
        // another class, the later check for 0 fails instead of passing by chance.
        int queries = -1;
        // Runs while the modal window is open. What the checks need is copied out here because the
        // window no longer exists once clickItem returns.
        modal.script << [&](QWidget *w) {
            auto *s = qobject_cast<FakeListScreen *>(w);
            if (!s)
                return -1;
            seen = s;
            seenKind = s->kind;
            seenCaption = s->windowTitle();
            seenFilter = s->filter;
            seenPos = s->pos();
            queries = s->queries;
            return 0;
        };
        QVERIFY(main.clickItem(item));
        // Done before the comparisons, since the first one that fails would leave the function
        // with the recording screen still registered.
        ScreenRegistry::instance().remove(key);
        if (kFakeKeys.contains(key))
            registerNamed(key);
        QCOMPARE(modal.shown, QStringList({"FakeListScreen"}));
        QCOMPARE(seenKind, kind);
        QCOMPARE(seenCaption, caption);
        QCOMPARE(int(seenFilter.kind), filter);
        QCOMPARE(queries, 0); // the menu never runs the query first
        if (centred) {
            // Centring is measured against the full geometry of the primary screen, not the area
            // left free by panels. Rows that are not centred make no claim about the position.
            const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
            QCOMPARE(seenPos, ScreenRegistry::centredPosition(screen, QSize(701, 501)));
        }
        QVERIFY(seen.isNull()); // freed when it closed
        QVERIFY(ScreenRegistry::instance().openScreens().isEmpty());
    }

    void guideLinkSettings()
    {
        // What the business guide hands its screens: a kind filter and a run of the query.
        ScreenRegistry::instance().add<FakeListScreen>("guide_target");
        ScreenSettings s;
        s.filter = DocumentFilter::numberContains("XS");
        s.runQuery = true;
        // create hands over a window that nobody else frees, so the unique_ptr owns it. The
        // registration can go at once, as the window already exists.
        std::unique_ptr<QWidget> w(ScreenRegistry::instance().create("guide_target", s));
        ScreenRegistry::instance().remove("guide_target");
        auto *fake = qobject_cast<FakeListScreen *>(w.get());
        QVERIFY(fake);
        QCOMPARE(fake->filter, DocumentFilter::numberContains("XS"));
        // The counterpart of the menu test, which expects 0: a query runs when the settings ask
        // for it, and then exactly once.
        QCOMPARE(fake->queries, 1);
        QCOMPARE(fake->windowTitle(), QString("fake"));
    }

    void settingsAScreenCannotTakeAreRefused()
    {
        FreshDatabase fdb;
        loginWithRights(MainMenu::allPermissionTokens());
        // Replaces the history screen by a window that has no way to take a document kind, while
        // the menu entry still hands it one.
        ScreenRegistry::instance().add<FakePlainScreen>("TForm_jhgl_rklscx");
        TForm_main main;
        main.SoftQxFresh();
        MessageSpy msgs;
        ModalSpy modal;
        // The click itself counts as done; the refusal shows as one message naming the screen's
        // key, and no window opens with its kind silently dropped.
        QVERIFY(main.clickItem("J3_2_1")); // kind "RK" has nowhere to go
        ScreenRegistry::instance().remove("TForm_jhgl_rklscx");
        QCOMPARE(modal.shown, QStringList());
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY(msgs.lastText().contains("TForm_jhgl_rklscx"));

        // Every screen registered today takes what its menu items hand it.
        for (const MenuEntry &e : MainMenu::entries()) {
            // Leaves out entries without a registered screen, and the keys under which this
            // program put plain named windows, since those say nothing about the real screens.
            if (!ScreenRegistry::instance().has(e.screenText()) || kFakeKeys.contains(e.screenText()))
                continue;
            const ScreenRegistry::Accepts a = ScreenRegistry::instance().accepts(e.screenText());
            const ScreenSettings s = e.settings();
            // Passes if there is nothing to hand over or the screen can take it; it fails just
            // when a value is set that the screen has no use for.
            QVERIFY2(s.documentKind.isEmpty() || a.documentKind, qPrintable(e.nameText()));
            QVERIFY2(!s.filter.isSet() || a.filter, qPrintable(e.nameText()));
        }
    }

    void failedCreationIsShown()
    {
        FreshDatabase fdb;
        loginWithRights(MainMenu::allPermissionTokens());
        // Throws from inside the factory, which is where a screen that reads the database while
        // being built would fail.
        ScreenRegistry::instance().add(
            "TForm_kcgl_kccx", [](const ScreenSettings &) -> QWidget * { throw DbError("relation \"kcgl001\" does not exist"); }, {});
        TForm_main main;
        main.SoftQxFresh();
        MessageSpy msgs;
        ModalSpy modal;
        // The exception must not get out of clickItem. Its text reaches the user word for word,
        // and no half-built window is shown.
        QVERIFY(main.clickItem("K5_1"));
        ScreenRegistry::instance().remove("TForm_kcgl_kccx");
        QCOMPARE(modal.shown, QStringList());
        QCOMPARE(msgs.texts(), QStringList({"relation \"kcgl001\" does not exist"}));
    }

    void centredPosition_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");
        // Across, half the difference: (1024 - 800) / 2 = 112. Down, the window sits 17 higher
        // than the middle: (768 - 600) / 2 - 17 = 67.
        QTest::newRow("even") << QSize(1024, 768) << QSize(800, 600) << QPoint(112, 67);
        // Halves go to the even neighbour: 223 / 2 = 111.5 becomes 112. Down, the 17 comes off
        // before rounding: 169 / 2 - 17 = 67.5 becomes 68, whereas rounding 84.5 first would give
        // 67.
        QTest::newRow("halves to even, up") << QSize(1024, 768) << QSize(801, 599) << QPoint(112, 68);
        // The same rule rounding the other way: 221 / 2 = 110.5 becomes 110, and 167 / 2 - 17 =
        // 66.5 becomes 66.
        QTest::newRow("halves to even, down") << QSize(1024, 768) << QSize(803, 601) << QPoint(110, 66);
        QTest::newRow("full hd") << QSize(1920, 1080) << QSize(1001, 700) << QPoint(460, 173);
        // The position may be negative and is not held at the screen's edge: -76 / 2 = -38, and
        // -35 / 2 - 17 = -34.5 goes to the even -34.
        QTest::newRow("window larger than screen") << QSize(1024, 768) << QSize(1100, 803) << QPoint(-38, -34);
    }
    void centredPosition()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        QCOMPARE(ScreenRegistry::centredPosition(screen, window), expected);
    }

    void documentFilterConditions_data()
    {
        QTest::addColumn<DocumentFilter>("filter");
        QTest::addColumn<QStringList>("numbers");
        // An unset filter must still give a condition that can stand after WHERE, and it keeps all
        // five rows just as the filter for all rows does.
        QTest::newRow("unset") << DocumentFilter() << QStringList({"XS-001", "xs-002", "RK-001", "A%B_XS", "O'XS"});
        QTest::newRow("all") << DocumentFilter::all() << QStringList({"XS-001", "xs-002", "RK-001", "A%B_XS", "O'XS"});
        QTest::newRow("kind in number") << DocumentFilter::numberContains("XS") << QStringList({"XS-001", "xs-002", "A%B_XS", "O'XS"});
        QTest::newRow("lower-case kind") << DocumentFilter::numberContains("rk") << QStringList({"RK-001"});
        // In a LIKE pattern a bare percent sign would match all five numbers and an underscore any
        // number with a character in it. One match each shows that they are taken literally.
        QTest::newRow("percent is a character") << DocumentFilter::numberContains("%") << QStringList({"A%B_XS"});
        QTest::newRow("underscore is a character") << DocumentFilter::numberContains("_") << QStringList({"A%B_XS"});
        QTest::newRow("quote is a character") << DocumentFilter::numberContains("'XS") << QStringList({"O'XS"});
        // The day itself is included, so the row dated 2026-03-07 stays while 2026-03-10 and
        // 2026-04-01 drop out. The row with an empty date is kept as well.
        QTest::newRow("promised up to a day") << DocumentFilter::promisedUntil(QDate(2026, 3, 7))
                                              << QStringList({"XS-001", "xs-002", "A%B_XS"});
    }
    void documentFilterConditions()
    {
        QFETCH(DocumentFilter, filter);
        QFETCH(QStringList, numbers);
        FreshDatabase fdb;
        Sql::exec("CREATE TABLE tmp_docs (id INTEGER, ywdh TEXT, hkrq TEXT)");
        const QList<QStringList> rows = {{"XS-001", "2026-03-01"}, {"xs-002", ""}, {"RK-001", "2026-03-10"},
                                         {"A%B_XS", "2026-03-07"}, {"O'XS", "2026-04-01"}};
        for (int i = 0; i < rows.size(); ++i)
            Sql::exec("INSERT INTO tmp_docs (id, ywdh, hkrq) VALUES (?, ?, ?)", {i, rows[i][0], rows[i][1]});
        QVariantList values;
        // Gives back the text of the condition and appends its values to the list, in the order of
        // the placeholders; the same list is then bound when the query runs.
        const QString cond = filter.condition(values, "d");
        QVERIFY(!cond.contains("XS") && !cond.contains("2026")); // values never enter the text
        SqlQuery q;
        // Ordered by insertion number, so the result can be compared with the expected list
        // directly, position by position.
        q.run("SELECT d.ywdh FROM tmp_docs d WHERE " + cond + " ORDER BY d.id", values);
        QStringList got;
        while (q.next())
            got << q.text(0);
        QCOMPARE(got, numbers);
        QVariantList ignored;
        // The alias becomes part of the SQL text and cannot be bound like a value, so anything
        // that is not a plain name must be refused with an exception.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, filter.condition(ignored, "d; DROP TABLE tmp_docs"));
    }

    void administratorPasswordCheck_data()
    {
        QTest::addColumn<bool>("adminRow");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("opens");
        QTest::newRow("administrator's password") << true << "" << "root-pw" << true << true;
        QTest::newRow("wrong password") << true << "" << "nope" << true << false;
        // The right password is typed but the dialog is dismissed, so it is the dialog's result
        // that decides and not the text left in the field.
        QTest::newRow("cancelled") << true << "" << "root-pw" << false << false;
        // The fallback counts just while there is no administrator in the database; with one
        // present, even the correct fallback opens nothing.
        QTest::newRow("fallback not used beside an administrator") << true << "fb-pw" << "fb-pw" << true << false;
        QTest::newRow("no administrator: fallback") << false << "fb-pw" << "fb-pw" << true << true;
        QTest::newRow("no administrator: wrong") << false << "fb-pw" << "root-pw" << true << false;
        // With nothing to compare against, an empty entry must not pass for a match.
        QTest::newRow("no administrator, no fallback") << false << "" << "" << true << false;
    }
    void administratorPasswordCheck()
    {
        QFETCH(bool, adminRow);
        QFETCH(QString, fallback);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(bool, opens);
        FreshDatabase fdb;
        if (adminRow)
            LoginOps::createBuiltinAdministrator("root-pw");
        // Kept as a hash, as the name of the setting says. A row without a fallback stores an
        // empty setting rather than the hash of an empty password.
        InstallSettings::instance().setValue("Admin/fallback_password_hash", fallback.isEmpty() ? QString() : PasswordHash::make(fallback));
        // Both the submenu's token and the item's are needed, or the click would stop before a
        // password is asked for.
        loginWithRights("*qx15@,*qx18@");
        TForm_main main;
        main.SoftQxFresh();
        MessageSpy msgs;
        ModalSpy modal;
        QString caption, prompt;
        // Plays the user: notes what the dialog says, types the row's text and closes the dialog
        // with the row's result. The screen that may follow has no script entry of its own.
        modal.script << [&](QWidget *w) {
            caption = w->windowTitle();
            prompt = child<QLabel>(w, "Prompt")->text();
            child<QLineEdit>(w, "Edit")->setText(typed);
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        QVERIFY(main.clickItem("W1_8_3"));
        InstallSettings::instance().setValue("Admin/fallback_password_hash", QString());
        QCOMPARE(caption, QString("密码验证"));
        QCOMPARE(prompt, QString("请输入密码："));
        QStringList expected{"InputPasswordDialog"};
        // The order of the list matters: the password dialog comes first, and the screen follows
        // it after the check has passed.
        if (opens)
            expected << "TForm_sjwh_kcymjc";
        QCOMPARE(modal.shown, expected);
        QCOMPARE(msgs.shown.size(), 0); // a wrong password says nothing
    }

    void accountSetsOnlyInTheBuiltinSet()
    {
        FreshDatabase fdb;
        // The right to the item is held, so the refusal below can come from the current database
        // alone.
        loginWithRights("*qx1@");
        TForm_main main;
        main.SoftQxFresh();
        MessageSpy msgs;
        ModalSpy modal;
        // The name begins with that of the built-in set, so a comparison by prefix would wrongly
        // let it through.
        LoginContext().CurrentDatabase = "TARNDB1";
        QVERIFY(main.clickItem("W1_1"));
        QCOMPARE(modal.shown, QStringList());
        QCOMPARE(msgs.texts(), QStringList({"只有系统内置帐套才能设置帐套！"}));
        // Changed while the window stays open and without another SoftQxFresh: the name is looked
        // at when the item is clicked.
        LoginContext().CurrentDatabase = "TARNDB";
        QVERIFY(main.clickItem("W1_1"));
        QCOMPARE(modal.shown, QStringList({"TForm_sjwh_xtzt"}));
    }

    void webAddress_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << "https://www.orvane.example/" << "https://www.orvane.example/";
        QTest::newRow("bare host") << "www.orvane.example" << "http://www.orvane.example";
        QTest::newRow("none") << "" << "";
        QTest::newRow("a program is not a web page") << "file:///usr/bin/xterm" << "";
        QTest::newRow("a local path is not a web page") << "/usr/bin/xterm" << "";
    }
    void webAddress()
    {
        QFETCH(QString, setting);
        QFETCH(QString, opened);
        FreshDatabase fdb;
        loginWithRights("");
        InstallSettings::instance().setValue("Help/web_address", setting);
        TForm_main main;
        main.SoftQxFresh();
        QStringList urls;
        // Catches the address in place of a browser; true reports that it was opened.
        Seams::setOpenUrlHandler([&](const QString &u) { urls << u; return true; });
        MessageSpy msgs;
        QVERIFY(main.clickItem("H9_3"));
        // The handler refers to the local list of addresses, so it has to be taken out before this
        // function ends. Taking it out before the comparisons covers a failing one too.
        Seams::setOpenUrlHandler({});
        InstallSettings::instance().setValue("Help/web_address", QString());
        QCOMPARE(urls, opened.isEmpty() ? QStringList() : QStringList({opened}));
        // A missing or unsuitable address is passed over without a message, unlike the missing
        // help file in helpFile.
        QCOMPARE(msgs.shown.size(), 0);
    }

    // "1.帮助" shows the help file in the program's own window, so it opens
    // without a web browser; a missing file is told clearly instead of
    // nothing happening.
    void helpFile()
    {
        FreshDatabase fdb;
        loginWithRights("");
        TForm_main main;
        main.SoftQxFresh();
        const QString path = dataFolder() + "/说明书.html";
        InstallSettings::instance().setValue("Help/file", path);
        QCOMPARE(MainOps::helpFilePath(), path);
        QStringList urls;
        // Answers false, as if the desktop could not open the address. The help must still show in
        // its own window, and the click on the link below must bring up no message.
        Seams::setOpenUrlHandler([&](const QString &u) { urls << u; return false; });
        MessageSpy msgs;
        ModalSpy modal;
        // A copy left by an earlier run would make the first click succeed, so it is removed
        // before the missing-file case.
        QFile::remove(path);
        QVERIFY(main.clickItem("H9_1"));
        QCOMPARE(modal.shown, QStringList());
        QCOMPARE(msgs.texts(), QStringList({QString("找不到帮助文件[%1]，请重新安装本软件！").arg(QDir::toNativeSeparators(path))}));

        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The page names no character set although its text is Chinese; the check of the shown
        // text further down proves that it is still read correctly.
        f.write("<html><body><p>说明书</p><a href=\"https://example.org/x\">网站</a></body></html>");
        // Closing writes the buffered text to disk; until then the window could find an empty
        // page.
        f.close();
        // Drops the message of the first click, so the count at the end speaks for the second
        // click alone.
        msgs.shown.clear();
        QString shownText;
        modal.script << [&](QWidget *w) {
            auto *browser = child<QTextBrowser>(w, "TextBrowser");
            shownText = browser->toPlainText();
            emit browser->anchorClicked(QUrl("https://example.org/x")); // a web address goes to the desktop
            return 0;
        };
        QVERIFY(main.clickItem("H9_1"));
        QCOMPARE(modal.shown, QStringList({"TForm_help"}));
        QVERIFY2(shownText.contains("说明书"), qPrintable(shownText));
        // Exactly one address in the list also shows that neither click sent the help file itself
        // to the desktop.
        QCOMPARE(urls, QStringList({"https://example.org/x"}));
        QCOMPARE(msgs.shown.size(), 0);
        Seams::setOpenUrlHandler({});
        InstallSettings::instance().setValue("Help/file", QString());
        QFile::remove(path);
        // Without the setting the file beside the program is opened.
        QCOMPARE(MainOps::helpFilePath(), QDir(QCoreApplication::applicationDirPath()).filePath("说明书.html"));
    }

    // The help file shipped with the program: a Chinese guide to the first
    // steps and the daily work, copied beside the program by the build.
    void shippedHelpFile()
    {
        // Finds the page relative to the test's source folder, and gives an empty string if it is
        // not there.
        const QString source = QFINDTESTDATA("../shell/help/说明书.html");
        QVERIFY(!source.isEmpty());
        QFile f(source);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY(html.contains("<meta charset=\"utf-8\">"));
        for (const char *topic : {"帐套", "系统参数", "系统用户", "权限", "数据库备份", "dbrestore", "车辆档案", "维修数据定义",
                                  "id=\"prepare\"", "开业前的准备", "附加费用", "结算/出纳", "成本列", "Ctrl</kbd>+<kbd>A", ".bak"})
            QVERIFY2(html.contains(QString::fromUtf8(topic)), topic);
        // Every menu path it names is a caption of the menu.
        QStringList captions;
        // Reduces a caption to what a reader sees: "数据维护(&W)" and "工具管理(G)" lose their bracketed
        // letter, with or without the ampersand, and "4.业务导航    Ctrl+O" loses its key and the
        // spaces before it.
        for (const MenuEntry &e : MainMenu::entries())
            captions << e.captionText().remove(QRegularExpression("[(\\[]&?.[)\\]]$")).remove(QRegularExpression("\\s+Ctrl\\+O$"));
        // A menu path is recognised by its markup: bold text or a table cell holding an arrow with
        // a space on either side. Other bold text is not checked.
        const QRegularExpression path("<(?:b|td)>([^<]+ → [^<]+)</(?:b|td)>");
        int paths = 0;
        // The iterator moves on inside the body and the count in the loop's step, so the count
        // ends as the number of paths found.
        for (auto it = path.globalMatch(html); it.hasNext(); ++paths) {
            // Each step of a path must match some caption of the table exactly; a step that was
            // renamed in the menu is named in the failure.
            for (const QString &step : it.next().captured(1).split(" → "))
                QVERIFY2(captions.contains(step), qPrintable(step));
        }
        // Without a lower limit, a change of markup that hides the paths from the pattern would
        // let the test pass with nothing checked.
        QVERIFY(paths >= 10);
    }

    // A submenu none of whose items can be chosen is disabled as well, and
    // enabled again once one of them can.
    void submenuOfDisabledItemsIsDisabled()
    {
        FreshDatabase fdb;
        // Holds the token of the submenu W1_8 itself but none for the items in it.
        loginWithRights("*qx15@");
        TForm_main main;
        main.SoftQxFresh();
        QVERIFY(!main.item("W1_8")->isEnabled()); // held, but none of its items
        QVERIFY(main.item("W1")->isEnabled());     // the menu itself stays
        // Changes the rights in the user's row alone. They take effect with the next SoftQxFresh,
        // which reads the row again for the window already open.
        Sql::exec("UPDATE SJWH004 SET yhqx = '*qx15@,*qx18@' WHERE id = ?", {LoginContext().UserId});
        main.SoftQxFresh();
        QVERIFY(main.item("W1_8")->isEnabled());
        QVERIFY(main.isReachable("W1_8_3"));
        // With every right, a submenu whose screens are not registered is
        // disabled, and enabled once they are.
        Sql::exec("UPDATE SJWH004 SET yhqx = ? WHERE id = ?", {MainMenu::allPermissionTokens(), LoginContext().UserId});
        ScreenRegistry &registry = ScreenRegistry::instance();
        // These are the screens behind the items of X4_8. With all rights held, removing them
        // leaves the submenu with nothing to choose.
        for (const char *key : {"TForm_xsgl_xslscx", "TForm_xsgl_xslscx_dsh", "TForm_xsgl_xslscx_zc"})
            registry.remove(QString::fromLatin1(key));
        main.SoftQxFresh();
        QVERIFY(!main.item("X4_8")->isEnabled());
        // The other submenu stays enabled, so the missing screens affect just the submenu that
        // needs them.
        QVERIFY(main.item("W1_8")->isEnabled());
        // Puts the real screens back, both for the check that follows and for the tests after this
        // one.
        registry.add<TForm_xsgl_xslscx>();
        registry.add<TForm_xsgl_xslscx_dsh>();
        registry.add<TForm_xsgl_xslscx_zc>();
        main.SoftQxFresh();
        QVERIFY(main.item("X4_8")->isEnabled());
        // The submenu's own right still counts.
        Sql::exec("UPDATE SJWH004 SET yhqx = '*qx18@' WHERE id = ?", {LoginContext().UserId});
        // The reverse of the first case: the item's token is held but the submenu's is not, so a
        // usable item does not open the submenu above it.
        main.SoftQxFresh();
        QVERIFY(!main.item("W1_8")->isEnabled());
    }

    void builtinAdministratorHoldsEveryMenuRight()
    {
        FreshDatabase fdb;
        LoginOps::createBuiltinAdministrator("root-pw");
        // Reads the rights as stored in the administrator's row, so the loop below tests what was
        // written when the account was made and not what a login might add.
        const QString rights = Sql::scalar("SELECT yhqx FROM SJWH004 WHERE nzgly = 'Y'").toString();
        // Every item that can be reached is open to him (hidden items cannot be).
        for (const MenuEntry &e : MainMenu::entries())
            if (e.isGated() && !e.has(MenuEntry::Hidden))
                QVERIFY2(HasPermission(rights, e.codeText()), qPrintable(e.codeText()));
        // Logs in with the password, unlike loginWithRights, so the rights reach the window by way
        // of a full login.
        loginAs("admin", "root-pw");
        TForm_main main;
        main.SoftQxFresh();
        // One item directly in a menu, one in another menu, and one inside a gated submenu, which
        // also needs the submenu's token.
        QVERIFY(main.isReachable("W1_2"));
        QVERIFY(main.isReachable("J3_1"));
        QVERIFY(main.isReachable("W1_8_3"));
    }
};

// Supplies main with the application object that the widgets need and runs the tests. The moc
// output is included below because the classes using Q_OBJECT are declared in a source file, not a
// header.
QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"

// Every screen fits a 1366x768 desktop less its taskbar: each registered
// screen, opened the way the menu opens it on a 1366x728 screen, lies inside
// that screen; a centred one stands in the middle of the area the business
// guide leaves free, measured after its layout has set its size; the guide
// never covers an open screen and comes back when it closes.
#include "TestSupport.h"

#include "shell/MainMenu.h"
#include "shell/ScreenRegistry.h"
#include "shell/TForm_help_ywdh.h"
#include "shell/TForm_main.h"
#include "core/common/LoginContext.h"
#include "toolkit/WhereKept.h"

#include <QApplication>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

using namespace TestSupport;

namespace {
const QRect kScreen(0, 0, 1366, 728);

// The settings the menu hands a screen (the first item opening it), else none.
ScreenSettings menuSettings(const QString &key)
{
    for (const MenuEntry &e : MainMenu::entries()) {
        if (e.screenText() == key)
            return e.settings();
    }
    return {};
}

QString where(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
    std::unique_ptr<FreshDatabase> m_db;

private slots:
    void initTestCase()
    {
        initEnvironment();
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), kScreen);
        m_db = std::make_unique<FreshDatabase>();
        addUser({QStringLiteral("fit"), QStringLiteral("pw"), MainMenu::allPermissionTokens()});
        loginAs(QStringLiteral("fit"), QStringLiteral("pw"));
    }
    void cleanupTestCase() { m_db.reset(); }
    void everyScreenFits_data()
    {
        QTest::addColumn<QString>("key");
        QStringList keys = ScreenRegistry::instance().keys();
        keys.sort();
        QVERIFY(keys.size() > 50);
        for (const QString &k : keys)
            QTest::newRow(qPrintable(k)) << k;
    }
    void everyScreenFits()
    {
        QFETCH(QString, key);
        MessageSpy messages;
        ModalSpy modal;
        const ScreenSettings settings = menuSettings(key);
        QRect frame;
        QSize minimum;
        bool seen = false;
        modal.script << [&](QWidget *w) {
            w->show();
            QApplication::processEvents();
            frame = w->frameGeometry();
            minimum = w->minimumSizeHint().expandedTo(w->minimumSize());
            seen = true;
            w->hide();
            return 0;
        };
        QVERIFY(ScreenRegistry::instance().open(key, settings));
        QVERIFY2(seen, qPrintable(messages.texts().join('|')));
        QVERIFY2(kScreen.contains(frame), qPrintable(key + QStringLiteral(" at ") + where(frame)));
        // Room for a window frame and its title bar around the smallest size.
        QVERIFY2(minimum.width() + 8 <= kScreen.width() && minimum.height() + 34 <= kScreen.height(),
                 qPrintable(key + QStringLiteral(" needs at least %1x%2").arg(minimum.width()).arg(minimum.height())));
        if (settings.centred) {
            const QPoint centre = frame.center();
            // Centred by the size the layout set (the frame's borders aside).
            QVERIFY2(qAbs(centre.x() - kScreen.center().x()) <= 4 && frame.top() >= 0,
                     qPrintable(key + QStringLiteral(" not centred: ") + where(frame)));
        }
    }

    // Each place a refusal sends the user to is an item of the menu, shown
    // to a user with the rights, under the menu-bar entry it names.
    void whereKeptNamesMenuItems()
    {
        const QRegularExpression accelerator(QStringLiteral("[(\\[]&.[)\\]]$"));
        QStringList shownPaths;
        for (const MenuEntry &e : MainMenu::entries()) {
            if (e.has(MenuEntry::Hidden) || e.parentText().isEmpty() || e.screenText().isEmpty())
                continue;
            const MenuEntry *bar = MainMenu::find(e.parentText());
            if (!bar || !bar->isMenuBarEntry() || bar->has(MenuEntry::Hidden))
                continue;
            QString barCaption = bar->captionText();
            barCaption.remove(accelerator);
            shownPaths << barCaption + QStringLiteral("→") + e.captionText();
        }
        QVERIFY(shownPaths.contains(QStringLiteral("维修管理→12.维修数据定义")));
        for (const QString &path : WhereKept::all())
            QVERIFY2(shownPaths.contains(path), qPrintable(path));
    }

    // The vehicle pick list of the quick order drops over the fields below
    // the plate: the screen keeps its size while it shows.
    void pickListDoesNotGrowTheScreen()
    {
        Sql::exec("INSERT INTO KHGL003 (cphm, cphm_jm, khmc, khbm, SOFT_ZFDMC) VALUES ('京A5678', 'JA5678', '张三', 'K01', ?)",
                  {LoginContext().ShopCode});
        MessageSpy messages;
        ModalSpy modal;
        QSize before, during;
        bool listShown = false, inside = false;
        modal.script << [&](QWidget *w) {
            w->show();
            QApplication::processEvents();
            before = w->frameGeometry().size();
            auto *head = w->findChild<QWidget *>("RepairHeadBlock");
            auto *list = w->findChild<QWidget *>("GridEh_cphm");
            typeInput(w, "cphm", "A56");
            listShown = QTest::qWaitFor([&] { return list && list->isVisible(); }, 3000); // once typing pauses
            inside = list && head && head->rect().contains(QRect(list->mapTo(head, QPoint(0, 0)), list->size()));
            during = w->frameGeometry().size();
            w->hide();
            return 0;
        };
        QVERIFY(ScreenRegistry::instance().open("TForm_wxgl_kxkd", menuSettings("TForm_wxgl_kxkd")));
        QVERIFY(listShown);
        QVERIFY(inside);
        QCOMPARE(during, before);
        QVERIFY(kScreen.contains(QRect(QPoint(0, 0), during)));
    }

    // While a screen is open the business guide steps back; it comes back
    // when the screen closes, and a screen opened while it is hidden by
    // its user leaves it hidden.
    void guideStepsBackWhileAScreenIsOpen()
    {
        TForm_main main;
        main.show();
        QWidget *guide = main.guide();
        QVERIFY(guide && guide->isVisible());
        MessageSpy messages;
        ModalSpy modal;
        bool guideShown = true;
        QRect frame;
        modal.script << [&](QWidget *w) {
            w->show();
            QApplication::processEvents();
            guideShown = guide->isVisible();
            frame = w->frameGeometry();
            w->hide();
            return 0;
        };
        QVERIFY(main.clickItem("J3_1")); // 1.入库单
        QCOMPARE(modal.shown, QStringList{"TForm_jhgl_rkd"});
        QVERIFY(!guideShown);
        QVERIFY(guide->isVisible());
        QVERIFY(!frame.intersects(QRect(guide->pos(), guide->frameGeometry().size())) || !guideShown);

        guide->hide();
        modal.script << [&](QWidget *w) {
            guideShown = guide->isVisible();
            w->hide();
            return 0;
        };
        QVERIFY(main.clickItem("J3_1"));
        QVERIFY(!guideShown);
        QVERIFY(!guide->isVisible());
        main.hide();
    }
};

// A screen of 1366x728: a 1366x768 desktop less a 40-pixel taskbar.
int main(int argc, char **argv) { return TestSupport::runOnDesk<TestScreenFit>(argc, argv); }

#include "tst_screen_fit.moc"

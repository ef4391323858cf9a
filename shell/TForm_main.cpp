#include "shell/TForm_main.h"
#include "shell/TForm_help.h"
#include "toolkit/GridHelpers.h"
#include "shell/MainBackground.h"
#include "shell/MainMenu.h"
#include "shell/LoginOps.h"
#include "shell/MainOps.h"
#include "shell/ScreenRegistry.h"
#include "shell/admin/PictureOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/InputBoxPwd.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "core/data/Settings.h"
#include "core/data/Sql.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace {
TForm_main *g_current = nullptr;
TForm_main::BackupHook g_backup;

const QString kLockItem = QStringLiteral("W1_11");

// The lock hot key: Meta+Delete anywhere in the program, also while a screen
// is open modally, opens the lock screen through the item "11.锁定系统".
// Before a login it does nothing.
class LockHotKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(ev);
        if (k->key() != Qt::Key_Delete || (k->modifiers() & ~Qt::KeypadModifier) != Qt::MetaModifier)
            return false;
        TForm_main *main = TForm_main::current();
        if (LoginContext().ShopCode.isEmpty() || !main)
            return false;
        // Already locked: the key is swallowed, no second lock screen.
        for (QWidget *w : ScreenRegistry::instance().openScreens()) {
            if (w->objectName() == QStringLiteral("TForm_sjwh_sdxt"))
                return true;
        }
        main->clickItem(kLockItem);
        return true;
    }
};

void installLockHotKey()
{
    static LockHotKey *hotKey = nullptr;
    if (hotKey || !qApp)
        return;
    hotKey = new LockHotKey(qApp);
    qApp->installEventFilter(hotKey);
}

QList<QKeySequence> keySequences(const QString &keys)
{
    if (keys == QStringLiteral("Enter"))
        return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    return {QKeySequence::fromString(keys, QKeySequence::PortableText)};
}

} // namespace

TForm_main::TForm_main(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TForm_main"));
    setWindowTitle(QStringLiteral("Orvane汽修汽配管理系统"));
    setWindowState(Qt::WindowMaximized);
    m_background = new MainBackground(this);
    setCentralWidget(m_background);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const int widths[3] = {300, 350, 50};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i + 1));
        m_panels[i]->setMinimumWidth(widths[i]);
        bar->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    setStatusBar(bar);
    resize(1024, 700);
    buildMenu();

    // FormCreate: the lock hot key and the run's date texts used as the date
    // part of document numbers.
    installLockHotKey();
    TakeRunDate();
    g_current = this;
}

TForm_main::~TForm_main()
{
    if (g_current == this)
        g_current = nullptr;
}

TForm_main *TForm_main::current() { return g_current; }

void TForm_main::setExitBackup(BackupHook hook) { g_backup = std::move(hook); }

void TForm_main::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QHash<QString, QMenu *> menus;
    for (const MenuEntry &e : MainMenu::entries()) {
        QAction *a = nullptr;
        if (e.has(MenuEntry::ShortcutOnly)) {
            // Never shown; its key acts while the main window has the focus.
            a = new QAction(e.captionText(), this);
            a->setShortcuts(keySequences(e.keysText()));
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        } else if (e.isMenuBarEntry()) {
            QMenu *m = bar->addMenu(e.captionText());
            m->setObjectName(e.nameText());
            menus.insert(e.nameText(), m);
            a = m->menuAction();
        } else {
            QMenu *holder = menus.value(e.parentText());
            Q_ASSERT(holder);
            if (e.has(MenuEntry::Separated))
                holder->addSeparator();
            if (e.isSubmenu()) {
                QMenu *m = holder->addMenu(e.captionText());
                m->setObjectName(e.nameText());
                menus.insert(e.nameText(), m);
                a = m->menuAction();
            } else {
                a = holder->addAction(e.captionText());
            }
            if (e.has(MenuEntry::Hidden))
                a->setVisible(false);
        }
        a->setObjectName(e.nameText());
        m_items.insert(e.nameText(), a);
        if (e.isGated())
            addGatedItem(a, e.codeText());
        if (e.action != MenuAction::None)
            connect(a, &QAction::triggered, this, [this, &e] {
                // Hidden, disabled or behind a closed menu: the item does nothing.
                if (isReachable(e.nameText()))
                    activate(e);
            });
    }
    applyAvailability();
    // Until the rights are read, the gated items follow the rights already held.
    for (const auto &g : m_gated)
        GateMenuItem(g.first, g.second);
    for (QAction *a : m_unavailable)
        a->setEnabled(false);
    disableEmptySubmenus();
}

// A submenu none of whose shown items can be chosen is disabled as well, so
// the user does not open a menu of grey items. Runs after every gating: a
// submenu without a code is enabled again as soon as one of its items is.
void TForm_main::disableEmptySubmenus()
{
    const QList<MenuEntry> &all = MainMenu::entries();
    // Deeper submenus come later in the table, so walking backwards settles
    // them before the submenus that hold them.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (!it->isSubmenu())
            continue;
        bool any = false;
        for (const MenuEntry *c : MainMenu::childrenOf(it->nameText())) {
            const QAction *a = item(c->nameText());
            if (a && !c->has(MenuEntry::Hidden) && a->isEnabled())
                any = true;
        }
        QAction *submenu = item(it->nameText());
        if (!it->isGated())
            submenu->setEnabled(any);
        else if (!any)
            submenu->setEnabled(false);
    }
}

// Items whose screen is not part of the program yet stay disabled, whatever
// the user's rights.
void TForm_main::applyAvailability()
{
    m_unavailable.clear();
    const ScreenRegistry &r = ScreenRegistry::instance();
    for (const MenuEntry &e : MainMenu::entries()) {
        const bool needsScreen = e.action == MenuAction::OpenScreen || e.action == MenuAction::OpenScreenInBuiltinSet
                              || e.action == MenuAction::OpenScreenAfterPassword || e.action == MenuAction::ShowGuide;
        if (needsScreen && !r.has(e.screenText()))
            m_unavailable << m_items.value(e.nameText());
    }
}

QAction *TForm_main::item(const QString &name) const { return m_items.value(name, nullptr); }

bool TForm_main::isReachable(const QString &name) const
{
    for (const MenuEntry *e = MainMenu::find(name); e; e = MainMenu::find(e->parentText())) {
        const QAction *a = item(e->nameText());
        if (!a || !a->isEnabled() || (!a->isVisible() && !e->has(MenuEntry::ShortcutOnly)))
            return false;
    }
    return MainMenu::find(name) != nullptr;
}

bool TForm_main::clickItem(const QString &name)
{
    if (!isReachable(name))
        return false;
    item(name)->trigger();
    return true;
}

void TForm_main::activate(const MenuEntry &e)
{
    switch (e.action) {
    case MenuAction::None:
        break;
    case MenuAction::OpenScreen:
        openScreen(e);
        break;
    case MenuAction::OpenScreenInBuiltinSet:
        if (LoginContext().CurrentDatabase != QStringLiteral("TARNDB")) {
            ShowMessageBox(QStringLiteral("只有系统内置帐套才能设置帐套！"), QStringLiteral("1"), QStringLiteral("1"));
            break;
        }
        openScreen(e);
        break;
    case MenuAction::OpenScreenAfterPassword:
        if (askAdministratorPassword())
            openScreen(e);
        break;
    case MenuAction::ShowGuide:
        showGuide();
        break;
    case MenuAction::OpenHelpFile: {
        const QString path = MainOps::helpFilePath();
        const QString shown = QDir::toNativeSeparators(path);
        if (!QFileInfo(path).isFile()) {
            ShowMessageBox(QStringLiteral("找不到帮助文件[%1]，请重新安装本软件！").arg(shown), QStringLiteral("1"), QStringLiteral("1"));
        } else {
            // Shown by the program itself: no web browser needed.
            TForm_help help(path, this);
            ScreenRegistry::place(&help, true);
            ScreenRegistry::instance().exec(&help);
        }
        break;
    }
    case MenuAction::OpenWebSite: {
        const QString url = MainOps::webSiteUrl();
        if (!url.isEmpty())
            Seams::openUrl(url);
        break;
    }
    case MenuAction::CloseMainWindow:
        close();
        break;
    case MenuAction::ClickItem:
        clickItem(e.targetText());
        break;
    }
}

void TForm_main::openScreen(const MenuEntry &e)
{
    ScreenRegistry::instance().open(e.screenText(), e.settings());
}

// The administrator password check: Cancel or a wrong password close the box
// without a message and open nothing.
bool TForm_main::askAdministratorPassword()
{
    QString typed;
    if (!InputPassword(QStringLiteral("密码验证"), QStringLiteral("请输入密码："), typed))
        return false;
    bool matches = false;
    RunAction([&] { matches = MainOps::administratorPasswordMatches(typed); });
    return matches;
}

void TForm_main::showGuide()
{
    if (!m_guide) {
        QWidget *w = nullptr;
        if (!RunAction([&] { w = ScreenRegistry::instance().create(QStringLiteral("TForm_help_ywdh"), {}); }) || !w)
            return;
        w->setParent(this, w->windowFlags() | Qt::Window); // keeps a tool window's own flags
        w->setAttribute(Qt::WA_DeleteOnClose);
        m_guide = w;
        ScreenRegistry::instance().setStepAside(w);
    }
    m_guide->show();
    m_guide->raise();
}

bool TForm_main::backupBeforeExit()
{
    QString error;
    bool done = false;
    try {
        done = g_backup && g_backup(&error);
    } catch (const DbError &e) {
        error = e.text();
    }
    if (!g_backup)
        error = QStringLiteral("没有可用的备份程序");
    if (!done) {
        QString text = QStringLiteral("备份失败，请检查硬盘空间是否有足够空间或BackUp文件夹是否存在？");
        if (!error.isEmpty())
            text += QLatin1Char('\n') + error;
        ShowMessageBox(text, QStringLiteral("1"), QStringLiteral("1"));
        return false;
    }
    return true;
}

void TForm_main::closeEvent(QCloseEvent *e)
{
    if (m_ending) {
        e->accept();
        return;
    }
    Seams::MessageRequest question;
    question.caption = LoginContext().MessageCaption;
    question.text = MainOps::exitQuestionText();
    question.icon = Seams::MessageIcon::Question;
    switch (Seams::askYesNoCancel(question)) {
    case Seams::Answer::Cancel:
        e->ignore();
        return;
    case Seams::Answer::Yes:
        if (!backupBeforeExit()) {
            e->ignore();
            return;
        }
        QCoreApplication::processEvents();
        break;
    case Seams::Answer::No:
        break;
    }
    try {
        WriteSystemLog(MainOps::exitLogDescription(), QStringLiteral("退出"));
    } catch (const DbError &err) {
        ShowMessageBox(err.text(), QStringLiteral("3"), QStringLiteral("1"));
    }
    // Closing the main window ends its modal loop; the login window that
    // showed it then ends the program.
    m_ending = true;
    e->accept();
}

void TForm_main::endProgram()
{
    TForm_main *main = g_current;
    if (main)
        main->m_ending = true;
    // Windows shown modally, from the top down (the lock screen first).
    for (int i = 0; i < 100; ++i) {
        QWidget *top = QApplication::activeModalWidget();
        if (!top || !top->close())
            break;
    }
    // Screens still open that were not closed above.
    const QList<QWidget *> screens = ScreenRegistry::instance().openScreens();
    for (auto it = screens.crbegin(); it != screens.crend(); ++it) {
        if ((*it)->isVisible())
            (*it)->close();
    }
    if (main)
        main->close();
    Seams::quitApplication();
}

void TForm_main::writeStatusBar(const QString &typedUserName)
{
    const QDate today = Clock::today();
    m_panels[0]->setText(QStringLiteral("当前日期：") + today.toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("   ")
                         + WeekdayName(today));
    m_panels[1]->setText(QStringLiteral("计算机名：") + LoginContext().ComputerName + QStringLiteral("  IP:") + LoginContext().ComputerIP);
    m_panels[2]->setText(QStringLiteral("当前帐套：") + LoginContext().AccountSetName + QStringLiteral("    用户名：") + typedUserName);
}

QString TForm_main::statusText(int panel) const
{
    return (panel >= 1 && panel <= 3) ? m_panels[panel - 1]->text() : QString();
}

void TForm_main::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_main::FormShow()
{
    xtcs_fresh();
    SoftQxFresh();
    showGuide();
    try {
        WriteSystemLog(QStringLiteral("用户[") + LoginContext().OperatorName + QStringLiteral("]成功登录系统"), QStringLiteral("登录"));
    } catch (const DbError &e) {
        ShowMessageBox(e.text(), QStringLiteral("3"), QStringLiteral("1"));
    }
}

void TForm_main::xtcs_fresh()
{
    LoginContext().MessageCaption = QStringLiteral("Orvane软件");
    const QString shop = LoginContext().ShopCode;
    try {
        MainOps::loadShopSettings(shop);
    } catch (const DbError &) {
        ShowMessageBox(QStringLiteral("参数刷新失败,请正确配置系统参数!"), QStringLiteral("1"), QStringLiteral("1"));
        return;
    }
    loadPictures();
}

void TForm_main::reloadCurrent()
{
    if (TForm_main *m = current())
        m->xtcs_fresh();
}

void TForm_main::loadPictures()
{
    // Failures here (a missing file, a database error) leave the background as it was, silently.
    try {
        QString name, zt;
        if (!MainOps::newestPicture(QStringLiteral("1"), &name, &zt)) {
            m_background->clearPicture();
        } else {
            QPixmap pm;
            if (pm.load(PictureOps::storedFile(PictureOps::Kind::Picture, name))) {
                m_background->setPicture(pm);
                const int z = zt.toInt();
                if (z >= 1 && z <= 5 && zt.size() == 1)
                    m_background->setPlacement(static_cast<MainBackground::Placement>(z));
            }
        }
    } catch (const DbError &) {
        // The picture is decoration: a failed read keeps the background as
        // it was rather than hold up the main window. A broken connection
        // has already been told by the parameter read just before, which
        // returns before the pictures are read.
    }
    try {
        QString name, zt;
        if (MainOps::newestPicture(QStringLiteral("2"), &name, &zt)) {
            QPixmap pm;
            if (pm.load(PictureOps::storedFile(PictureOps::Kind::Background, name)))
                m_background->setTexture(pm);
        }
    } catch (const DbError &) {
        // As above: the background texture is decoration.
    }
}

void TForm_main::addGatedItem(QAction *item, const QString &code)
{
    m_gated.append({item, code});
}

void TForm_main::SoftQxFresh()
{
    QString rights;
    try {
        rights = LoginOps::heldRights(LoginContext().UserId);
    } catch (const DbError &e) {
        ShowMessageBox(e.text(), QStringLiteral("3"), QStringLiteral("1"));
    }
    LoginContext().PermissionString = rights;
    applyAvailability(); // screens registered or removed since
    for (const auto &g : m_gated)
        GateMenuItem(g.first, g.second);
    for (QAction *a : m_unavailable)
        a->setEnabled(false);
    disableEmptySubmenus();
}

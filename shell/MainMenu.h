#pragma once
// The main window's menu as one table: every item in display order with its
// caption, shortcut, permission code, the screen it opens and what its opener
// sets. The main window builds its menu bar from it; the user-rights screen
// and the business guide read the same table.

#include "core/common/ScreenSettings.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// What choosing an item does.
enum class MenuAction {
    None,                    // a menu-bar entry or a submenu
    OpenScreen,              // create, centre when marked, set, show modally, free
    OpenScreenInBuiltinSet,  // the same, only while the built-in account set is in use
    OpenScreenAfterPassword, // the same, after the administrator password check
    ShowGuide,               // the business guide: modeless, created only when none exists
    OpenHelpFile,            // the help file beside the program
    OpenWebSite,             // the web address of the installation settings
    CloseMainWindow,         // closes the main window (which asks the exit question)
    ClickItem,               // clicks another item (`target`), which may be disabled
};

struct MenuEntry {
    enum Flag : unsigned {
        Hidden = 1,        // never shown, cannot be reached
        Centred = 2,       // document screen placed in the middle of the screen
        AllRows = 4,       // the opener sets the filter that selects every row
        Separated = 8,     // a separator stands before the item
        ShortcutOnly = 16, // not in the menu; acts through its key while the main window has the focus
    };

    const char *name;          // the item's object name, e.g. "J3_2_1"
    const char *parent;        // the menu or submenu holding it; "" on the menu bar
    const char *caption;
    const char *keys;          // shortcut, "" for none
    const char *code;          // permission code, "" for an item never gated
    const char *screen;        // class name of the screen it opens, "" for none
    MenuAction action;
    const char *kind;          // document kind the opener sets, "" for none
    const char *screenCaption; // caption the opener sets, "" for none
    unsigned flags;
    const char *target;        // ClickItem: the item clicked

    QString nameText() const { return QString::fromUtf8(name); }
    QString parentText() const { return QString::fromUtf8(parent); }
    QString captionText() const { return QString::fromUtf8(caption); }
    QString keysText() const { return QString::fromUtf8(keys); }
    QString codeText() const { return QString::fromUtf8(code); }
    QString screenText() const { return QString::fromUtf8(screen); }
    QString targetText() const { return QString::fromUtf8(target); }
    bool has(Flag f) const { return (flags & f) != 0; }
    bool isMenuBarEntry() const { return action == MenuAction::None && parent[0] == '\0'; }
    bool isSubmenu() const { return action == MenuAction::None && parent[0] != '\0'; }
    bool isGated() const { return code[0] != '\0'; }
    // The letter marked with "&" in the caption, or a null character.
    QChar accelerator() const;
    // What the opener hands the screen.
    ScreenSettings settings() const;

    // Builders used by the table.
    constexpr MenuEntry opens(const char *s) const
    {
        MenuEntry e = *this;
        e.screen = s;
        if (e.action == MenuAction::None)
            e.action = MenuAction::OpenScreen;
        return e;
    }
    constexpr MenuEntry does(MenuAction a) const { MenuEntry e = *this; e.action = a; return e; }
    constexpr MenuEntry clicks(const char *t) const { MenuEntry e = *this; e.action = MenuAction::ClickItem; e.target = t; return e; }
    constexpr MenuEntry withKind(const char *k, const char *c) const { MenuEntry e = *this; e.kind = k; e.screenCaption = c; return e; }
    constexpr MenuEntry flagged(unsigned f) const { MenuEntry e = *this; e.flags |= f; return e; }
    constexpr MenuEntry hidden() const { return flagged(Hidden); }
    constexpr MenuEntry centred() const { return flagged(Centred); }
    constexpr MenuEntry allRows() const { return flagged(AllRows); }
    constexpr MenuEntry separated() const { return flagged(Separated); }
};

namespace MainMenu {

// Every entry in display order: menu-bar entries, their items and submenus,
// then the shortcut items that stand behind the last menu.
const QList<MenuEntry> &entries();
// The entry of that name, or nullptr.
const MenuEntry *find(const QString &name);
// The entries directly under `parent` ("" for the menu bar), in order.
QList<const MenuEntry *> childrenOf(const QString &parent);
// The permission codes of the gated items, in menu order.
QStringList permissionCodes();
// One token per code of the menu ("*qx1@,*qx2@,..."), as PermissionString holds them.
QString allPermissionTokens();

} // namespace MainMenu

#pragma once
// The main window: loads the shop's parameters, company data and the
// workstation's pictures, builds the main menu from its table, gates it by the
// user's rights, opens the screens, locks the workstation on Meta+Delete and
// ends the program through the exit question.

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <functional>

class QLabel;
class MainBackground;
struct MenuEntry;

class TForm_main : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm_main(QWidget *parent = nullptr);
    ~TForm_main() override;

    // The window currently logged in (nullptr before login), for screens
    // that make it reload parameters or rights.
    static TForm_main *current();

    // The backup behind "是－备份退出" of the exit question: true when the
    // current database was backed up, else false with the reason in *error.
    // Set once at start-up; without one, answering Yes reports a failed backup.
    using BackupHook = std::function<bool(QString *error)>;
    static void setExitBackup(BackupHook hook);

    // Reloads the message caption, SystemParameters, CompanyInfo and the pictures.
    void xtcs_fresh();
    // The same on the window logged in, when there is one.
    static void reloadCurrent();
    // Reloads PermissionString and switches every gated menu item.
    void SoftQxFresh();
    // Registers a menu item gated by a permission code (in menu order).
    void addGatedItem(QAction *item, const QString &code);

    // The three status-bar panels after a login or change of user.
    void writeStatusBar(const QString &typedUserName);
    QString statusText(int panel) const;
    MainBackground *background() const { return m_background; }

    // The menu item of that name (MainMenu table), or nullptr.
    QAction *item(const QString &name) const;
    // True when the item can be chosen: it and every menu holding it are
    // shown and enabled.
    bool isReachable(const QString &name) const;
    // Chooses the item as a click would; an item that cannot be reached does
    // nothing (false). The shortcut items and the business guide click through this.
    bool clickItem(const QString &name);

    // The administrator password check of the protected items (and the
    // business guide's closing reminder): Cancel or a wrong password close
    // the box without a message; true when the password matched.
    static bool askAdministratorPassword();

    // Shows the business guide, creating it only when none exists.
    void showGuide();
    QWidget *guide() const { return m_guide; }

    // Ends the program at once, without the exit question, backup or log
    // entry: the open screens are closed from the newest down, each running
    // its own closing (locks released, unsaved heads deleted), then the main
    // window, then the program ends.
    static void endProgram();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void FormShow();
    void loadPictures();
    void buildMenu();
    void applyAvailability();
    void disableEmptySubmenus();
    void activate(const MenuEntry &e);
    void openScreen(const MenuEntry &e);
    bool backupBeforeExit();

    MainBackground *m_background;
    QLabel *m_panels[3];
    QList<QPair<QAction *, QString>> m_gated;
    QHash<QString, QAction *> m_items;
    QList<QAction *> m_unavailable;
    QPointer<QWidget> m_guide;
    bool m_shown = false;
    bool m_ending = false;
};

#pragma once
// The main window: loads the shop's parameters, company data and the
// workstation's pictures, gates the menu by the user's rights and logs the login.

#include <QList>
#include <QMainWindow>
#include <QPair>

class QLabel;
class MainBackground;

class TForm_main : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm_main(QWidget *parent = nullptr);
    ~TForm_main() override;

    // The window currently logged in (nullptr before login), for screens
    // that make it reload parameters or rights.
    static TForm_main *current();

    // Reloads the message caption, SystemParameters, CompanyInfo and the pictures.
    void xtcs_fresh();
    // Reloads PermissionString and switches every gated menu item.
    void SoftQxFresh();
    // Registers a menu item gated by a permission code (in menu order).
    void addGatedItem(QAction *item, const QString &code);

    // The three status-bar panels after a login or change of user.
    void writeStatusBar(const QString &typedUserName);
    QString statusText(int panel) const;
    MainBackground *background() const { return RzBackground1; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();
    void loadPictures();

    MainBackground *RzBackground1;
    QLabel *m_panels[3];
    QList<QPair<QAction *, QString>> m_gated;
    bool m_shown = false;
};

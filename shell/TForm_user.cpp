/*
 * Asks for a user name and password and, on a match, runs the main window from inside the login
 * handler. LoginOps supplies the names and does the check; a database error becomes a message and
 * leaves the window open for another try. The login context is filled before the main window is
 * built, which then runs until the program is to end. The exit button, Escape and the title bar
 * all lead to Seams::quitApplication.
 */
#include "shell/TForm_user.h"
#include "shell/LoginOps.h"
#include "shell/LoginWidgets.h"
#include "shell/TForm_main.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "core/data/DbError.h"
#include "toolkit/KeyNavigator.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


TForm_user::TForm_user(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_user"));
    setWindowTitle(QStringLiteral("用户登录"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto *banner = LoginWidgets::makeBanner(this, QStringLiteral("Image1"), 64);
    const LoginWidgets::Credentials fields = LoginWidgets::makeCredentials(this);
    yhmc = fields.name;
    yhmm = fields.password;
    auto *form = fields.layout;

    Btn_dl = new QPushButton(QStringLiteral("登录[&D]"), this);
    Btn_dl->setObjectName(QStringLiteral("Btn_dl"));
    Btn_tc = new QPushButton(QStringLiteral("退出[&E]"), this);
    Btn_tc->setObjectName(QStringLiteral("Btn_tc"));
    // With auto-default off, the dialog does not choose a button for Enter by itself; the key
    // handling installed below decides.
    Btn_dl->setAutoDefault(false);
    Btn_tc->setAutoDefault(false);
    connect(Btn_dl, &QPushButton::clicked, this, [this] { Btn_dlClick(); });
    connect(Btn_tc, &QPushButton::clicked, this, [] { Seams::quitApplication(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_dl);
    buttons->addWidget(Btn_tc);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedWidth(360);
    KeyNavigator::install(this, Btn_dl);
    // Installed after the navigator, so it sees the key first.
    LoginWidgets::enterLogsIn(yhmm, Btn_dl);
    FormShow();
}

void TForm_user::FormShow()
{
    yhmc->clear();
    try {
        yhmc->addItems(LoginOps::loginUserNames());
    } catch (const DbError &e) {
        Seams::showMessage({AppTitle(), e.text(), Seams::MessageIcon::Critical, false});
    }
    // A combo box selects its first item when filled from empty, so the selection is cleared again
    // and nobody is offered as the user by default.
    yhmc->setCurrentIndex(-1);
    yhmc->setEditText(QString());
}

void TForm_user::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    yhmc->setFocus();
}

void TForm_user::Btn_dlClick()
{
    const QString name = yhmc->currentText();
    if (name.isEmpty()) {
        Seams::showMessage({AppTitle(), QStringLiteral("【用户名称】不能为空！"), Seams::MessageIcon::Information, false});
        yhmc->setFocus();
        return;
    }
    std::optional<LoginUser> user;
    try {
        user = LoginOps::authenticate(name, yhmm->text());
    } catch (const DbError &e) {
        Seams::showMessage({AppTitle(), e.text(), Seams::MessageIcon::Critical, false});
        return;
    }
    // An empty result means that name and password did not match; a database failure arrives as an
    // exception above.
    if (!user) {
        Seams::showMessage({AppTitle(), QStringLiteral("您输入的用户名或密码不正确！"), Seams::MessageIcon::Information, false});
        return;
    }
    LoginOps::fillLoginContext(*user);
    // The login object stays alive, hidden, as long as the main window runs, so the password is
    // not left in its box.
    yhmm->clear();
    hide();
    {
        // The inner block destroys the main window before the quit call that follows it.
        TForm_main main;
        main.writeStatusBar(name);
        Seams::execModal(&main);
    }
    // The main window closes only when the program ends.
    Seams::quitApplication();
}

void TForm_user::reject()
{
    // QDialog sends Escape here; its own version would only hide the dialog and leave the program
    // running.
    Seams::quitApplication();
}

void TForm_user::closeEvent(QCloseEvent *e)
{
    e->accept();
    Seams::quitApplication();
}

/*
 * Lets the logged-in user replace the password after giving the old one. The two new entries are
 * compared first, and only when they agree does UserOps check the old password and make the
 * change. Every failure leaves the dialog open with the focus where the user has to type again;
 * success closes it as accepted.
 */
#include "shell/admin/TForm_sjwh_xgmm.h"
#include "shell/admin/UserOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "toolkit/KeyNavigator.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_sjwh_xgmm::TForm_sjwh_xgmm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_xgmm"));
    setWindowTitle(QStringLiteral("修改密码"));
    // The boxes are made without a parent; they come under the dialog's ownership when the form
    // layout is added to the main layout.
    auto edit = [](const char *name) {
        auto *e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    mm_old = edit("mm_old");
    mm_new = edit("mm_new");
    mm_new_qr = edit("mm_new_qr");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("旧密码:"), mm_old);
    form->addRow(QStringLiteral("新密码:"), mm_new);
    form->addRow(QStringLiteral("确认密码:"), mm_new_qr);
    auto *ok = new QPushButton(QStringLiteral("确定[&S]"));
    ok->setObjectName(QStringLiteral("Btn_ok"));
    auto *close = new QPushButton(QStringLiteral("关闭[&E]"));
    close->setObjectName(QStringLiteral("Btn_close"));
    // Auto-default is off so that QDialog does not press a button on Enter, which moves between
    // the fields here.
    ok->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(buttons);
    // Enter moves to the next field (on 确定 it confirms), Left to the previous one.
    KeyNavigator::install(this);
}

// True means the password was changed and the dialog accepted; false means it stays open.
bool TForm_sjwh_xgmm::Btn_okClick()
{
    if (mm_new->text() != mm_new_qr->text()) {
        ShowMessageBox(QStringLiteral("您两次输入的密码不一致,请重新输入!"));
        // Both new entries are cleared because either may hold the typing error; the old password
        // stays, so it need not be typed again.
        mm_new->clear();
        mm_new_qr->clear();
        mm_new->setFocus();
        return false;
    }
    // Starts from the refusal, so success is reported only if changeOwnPassword returns another
    // result.
    UserOps::PasswordChange r = UserOps::PasswordChange::WrongOldPassword;
    // A failed action ends here with the fields kept, apart from the wrong-password case below,
    // which is a normal result of the call.
    if (!RunAction([&] { r = UserOps::changeOwnPassword(mm_old->text(), mm_new->text()); }))
        return false;
    if (r == UserOps::PasswordChange::WrongOldPassword) {
        ShowMessageBox(QStringLiteral("您输入的密码不正确,请重新输入!"));
        mm_old->setFocus();
        return false;
    }
    ShowMessageBox(QStringLiteral("密码修改成功,请牢记您的新密码!"));
    accept();
    return true;
}

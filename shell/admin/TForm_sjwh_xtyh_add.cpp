/*
 * Collects the fields of one user and stores them through UserOps. The owner calls prepareNew or
 * prepareEdit before showing the dialog; m_id is 0 for a new user and the user's id for an edit,
 * and Btn_saveClick depends on that difference. The query scope lives in m_scope in its stored
 * form, while the cxfw field shows just a readable version of it. After a successful save the
 * saved signal lets the owner refresh its list.
 */
#include "shell/admin/TForm_sjwh_xtyh_add.h"
#include "shell/admin/TForm_sjwh_xtyh_add_select.h"
#include "shell/admin/UserOps.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "core/data/DbError.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_sjwh_xtyh_add::TForm_sjwh_xtyh_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_xtyh_add"));
    setWindowTitle(QStringLiteral("新增用户"));
    qymc = new QComboBox;
    qymc->setObjectName(QStringLiteral("qymc"));
    qymc->setEditable(false);
    auto edit = [](const char *name, bool masked = false) {
        auto *e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        if (masked)
            e->setEchoMode(QLineEdit::Password);
        return e;
    };
    yhdm = edit("yhdm");
    yhmc = edit("yhmc");
    yhmm = edit("yhmm", true);
    yhmm_qr = edit("yhmm_qr", true);
    cxfw = edit("cxfw");
    // Typing here would not reach m_scope, so the scope is changed through the button beside it.
    cxfw->setReadOnly(true);
    bz = edit("bz");
    Btn_cxfw = new QPushButton(QStringLiteral("..."));
    Btn_cxfw->setObjectName(QStringLiteral("Btn_cxfw"));
    connect(Btn_cxfw, &QPushButton::clicked, this, [this] { chooseScope(); });
    zhty = new QCheckBox(QStringLiteral("帐户己停用"));
    zhty->setObjectName(QStringLiteral("zhty"));
    cldj = new QCheckBox(QStringLiteral("允许处理其他操作员单据"));
    cldj->setObjectName(QStringLiteral("cldj"));
    ckls = new QCheckBox(QStringLiteral("允许查看其他职员历史数据"));
    ckls->setObjectName(QStringLiteral("ckls"));

    auto *scope = new QHBoxLayout;
    scope->addWidget(cxfw);
    scope->addWidget(Btn_cxfw);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("所属企业:"), qymc);
    form->addRow(QStringLiteral("用户代码:"), yhdm);
    form->addRow(QStringLiteral("用户名称:"), yhmc);
    form->addRow(QStringLiteral("用户密码:"), yhmm);
    form->addRow(QStringLiteral("确认密码:"), yhmm_qr);
    form->addRow(QStringLiteral("查询范围:"), scope);
    form->addRow(QStringLiteral("备注:"), bz);
    form->addRow(zhty);
    form->addRow(cldj);
    form->addRow(ckls);

    Btn_save = new QPushButton(QStringLiteral("保存[&S]"));
    Btn_save->setObjectName(QStringLiteral("Btn_save"));
    Btn_close = new QPushButton(QStringLiteral("关闭[&E]"));
    Btn_close->setObjectName(QStringLiteral("Btn_close"));
    Btn_save->setAutoDefault(false);
    Btn_close->setAutoDefault(false);
    connect(Btn_save, &QPushButton::clicked, this, [this] { Btn_saveClick(); });
    connect(Btn_close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_save);
    buttons->addWidget(Btn_close);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(buttons);

    KeyNavigator::install(this);
    // A failed read is reported and the dialog is still built; prepareNew for a shop's own user
    // and prepareEdit add the shop they need if the list lacks it.
    try {
        qymc->addItems(UserOps::shops());
    } catch (const DbError &e) {
        ShowMessageBox(e.text(), MsgIcon::Error);
    }
    // Filling an empty combo box selects its first item; clearing that makes the user choose a
    // shop, since Btn_saveClick refuses an empty one.
    qymc->setCurrentIndex(-1);
    zhty->setChecked(false);
    cldj->setChecked(true);
    ckls->setChecked(true);
}

// The built-in administrator picks shop and scope freely. Anyone else is tied to the own shop,
// which is also the starting scope.
void TForm_sjwh_xtyh_add::prepareNew()
{
    m_id = 0;
    if (!LoginContext().isBuiltInAdmin()) {
        const QString own = LoginContext().ShopCode;
        int i = qymc->findText(own);
        if (i < 0) {
            qymc->addItem(own);
            i = qymc->count() - 1;
        }
        qymc->setCurrentIndex(i);
        qymc->setEnabled(false);
        // The stored form encloses a shop in @ signs, so own shop "S01" gives "@S01@", while the
        // field shows "S01".
        m_scope = QStringLiteral("@") + own + QStringLiteral("@");
        cxfw->setText(own);
    }
    yhdm->setFocus();
}

// Returns false, with the fields untouched, when the user cannot be read or does not exist, so the
// caller can drop the dialog.
bool TForm_sjwh_xtyh_add::prepareEdit(qint64 id)
{
    std::optional<UserRow> u;
    try {
        u = UserOps::user(id);
    } catch (const DbError &e) {
        ShowMessageBox(e.text(), MsgIcon::Error);
        return false;
    }
    if (!u)
        return false;
    m_id = id;
    int i = qymc->findText(u->qymc);
    // The user's shop may be missing from the list; it is added so that saving keeps it.
    if (i < 0) {
        qymc->addItem(u->qymc);
        i = qymc->count() - 1;
    }
    qymc->setCurrentIndex(i);
    // Only the built-in administrator may move a user to another shop.
    if (!LoginContext().isBuiltInAdmin())
        qymc->setEnabled(false);
    yhdm->setText(u->yhdm);
    yhmc->setText(u->yhmc);
    bz->setText(u->bz);
    // The stored form is kept apart from the text on display, because Btn_saveClick writes m_scope
    // and not the field.
    m_scope = u->cxfw;
    cxfw->setText(UserOps::displayScope(u->cxfw));
    zhty->setChecked(u->zhty == QStringLiteral("Y"));
    cldj->setChecked(u->cldj == QStringLiteral("Y"));
    ckls->setChecked(u->ckls == QStringLiteral("Y"));
    // The password is not shown; fields left blank tell Btn_saveClick that none was typed.
    yhmm->clear();
    yhmm_qr->clear();
    yhdm->setFocus();
    return true;
}

// The shop has to be chosen first, because the selection dialog leaves it out of its list and
// builds the scope around it.
void TForm_sjwh_xtyh_add::chooseScope()
{
    if (qymc->currentText().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请您先选择[所属企业]!"));
        qymc->setFocus();
        return;
    }
    TForm_sjwh_xtyh_add_select dlg(this);
    dlg.setShops(qymc->currentText(), m_scope);
    // Closing the selection without accepting keeps the former scope.
    if (Seams::execModal(&dlg) != QDialog::Accepted)
        return;
    m_scope = dlg.scope();
    cxfw->setText(UserOps::displayScope(m_scope));
}

// Checks the fields from top to bottom and stops at the first problem, with the focus on the field
// concerned. A refusal leaves the dialog open with its input.
bool TForm_sjwh_xtyh_add::Btn_saveClick()
{
    auto refuse = [](const QString &text, QWidget *w) {
        ShowMessageBox(text);
        w->setFocus();
        return false;
    };
    if (qymc->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral("[所属企业]不能为空!"), qymc);
    if (yhmc->text().trimmed().isEmpty())
        return refuse(QStringLiteral("[用户名称]不能为空!"), yhmc);
    // Both password fields are emptied, since it is unknown which of the two was mistyped.
    if (yhmm->text() != yhmm_qr->text()) {
        yhmm->clear();
        yhmm_qr->clear();
        return refuse(QStringLiteral("您两次输入的密码不一致,请重新输入!"), yhmm);
    }
    if (m_scope.trimmed().isEmpty())
        return refuse(QStringLiteral("[查询范围]不能为空!"), cxfw);

    UserInput in;
    in.id = m_id;
    in.qymc = qymc->currentText();
    in.yhdm = yhdm->text();
    in.yhmc = yhmc->text();
    in.bz = bz->text();
    in.password = yhmm->text();
    // A new user has the password marked as typed even when blank. For an edit, blank gives false
    // and "abc" gives true.
    in.passwordTyped = m_id == 0 || !yhmm->text().isEmpty();
    in.cxfw = m_scope;
    in.disabled = zhty->isChecked();
    in.otherOperators = cldj->isChecked();
    in.otherHistory = ckls->isChecked();
    UserOps::SaveResult r;
    try {
        r = UserOps::saveUser(in);
    } catch (const DbError &) {
        ShowMessageBox(QStringLiteral("0"));
        reject();
        return false;
    }
    // The name clash is found by saveUser and comes back as a result, not as an exception, so the
    // user can correct the name and save again.
    if (r == UserOps::SaveResult::DuplicateName)
        return refuse(QStringLiteral("数据库中己存在用户名称为【") + in.yhmc + QStringLiteral("】的用户,请重新输入!"), yhmc);
    // Emitted before the dialog closes, and for each user added while it stays open.
    emit saved();
    if (m_id != 0)
        accept(); // an edit closes; an add stays open for the next user
    return true;
}

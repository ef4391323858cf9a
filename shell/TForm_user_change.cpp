/*
 * Lets another user take over the running program, if wanted in another account set. The list of
 * sets stays folded away until asked for; picking one only stores it in m_pending and refills the
 * names from that set. The change itself waits for Btn_dlClick, which hands name, password and
 * pending set to LoginOps::changeUser together. After a success the main window reloads its
 * parameters, rights and status bar, and the dialog is accepted.
 */
#include "shell/TForm_user_change.h"
#include "shell/LoginWidgets.h"
#include "shell/TForm_main.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "core/data/DbError.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
void tell(const QString &text, Seams::MessageIcon icon = Seams::MessageIcon::Information)
{
    Seams::showMessage({AppTitle(), text, icon, false});
}
} // namespace

TForm_user_change::TForm_user_change(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_user_change"));
    setWindowTitle(QStringLiteral("更换用户"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    myImage1 = LoginWidgets::makeBanner(this, QStringLiteral("myImage1"), 150);
    const LoginWidgets::Credentials fields = LoginWidgets::makeCredentials(this);
    yhmc = fields.name;
    yhmm = fields.password;
    auto *form = fields.layout;

    Btn_dl = new QPushButton(QStringLiteral("登录[&D]"), this);
    Btn_dl->setObjectName(QStringLiteral("Btn_dl"));
    Btn_zt = new QPushButton(QStringLiteral("选择帐套↓"), this);
    Btn_zt->setObjectName(QStringLiteral("Btn_zt"));
    for (QPushButton *b : {Btn_dl, Btn_zt})
        b->setAutoDefault(false);
    connect(Btn_dl, &QPushButton::clicked, this, [this] { Btn_dlClick(); });
    connect(Btn_zt, &QPushButton::clicked, this, [this] { Btn_ztClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_dl);
    buttons->addWidget(Btn_zt);

    m_grid = LoginWidgets::makeAccountSetGrid(this);
    Query_zt = m_grid.model;
    GridEh_zt = m_grid.view;
    connect(GridEh_zt, &QTableView::doubleClicked, this, [this] { pickSet(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(myImage1);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(GridEh_zt, 1);
    layout->addStretch(0);

    // Enter in the password box logs in, as in the login window; in the
    // other boxes it moves on (eventFilter).
    LoginWidgets::enterLogsIn(yhmm, Btn_dl);
    // The combo box's line edit is a widget of its own that receives keys, so it is listed beside
    // the combo box.
    for (QObject *o : {static_cast<QObject *>(yhmc), static_cast<QObject *>(yhmc->lineEdit()), static_cast<QObject *>(yhmm),
                       static_cast<QObject *>(Btn_dl), static_cast<QObject *>(Btn_zt), static_cast<QObject *>(GridEh_zt)})
        o->installEventFilter(this);
    setTall(false);
    FormShow();
}

// Keeps the list's visibility, the fixed height and the button's arrow in step. Btn_ztClick reads
// the state back from the caption, so the texts in both places must stay the same.
void TForm_user_change::setTall(bool tall)
{
    GridEh_zt->setVisible(tall);
    setFixedSize(420, tall ? kTallHeight : kShortHeight);
    Btn_zt->setText(tall ? QStringLiteral("选择帐套↑") : QStringLiteral("选择帐套↓"));
}

void TForm_user_change::FormShow()
{
    yhmc->clear();
    try {
        yhmc->addItems(LoginOps::loginUserNames());
    } catch (const DbError &e) {
        tell(e.text(), Seams::MessageIcon::Critical);
    }
    yhmc->setCurrentIndex(-1);
    yhmc->setEditText(QString());
    // Read apart from the names, so that a failure of one list does not stop the other from
    // loading.
    try {
        m_sets = LoginOps::listAccountSets();
    } catch (const DbError &e) {
        // Emptied so that the grid shows no rows and pickSet finds none to take.
        m_sets.clear();
        tell(e.text(), Seams::MessageIcon::Critical);
    }
    LoginWidgets::fillAccountSetGrid(m_grid, m_sets);
}

void TForm_user_change::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    yhmc->setFocus();
}

void TForm_user_change::Btn_ztClick()
{
    // The down arrow stands for the folded state, so a click on it unfolds the list and a click on
    // the up arrow folds it.
    setTall(Btn_zt->text() == QStringLiteral("选择帐套↓"));
}

void TForm_user_change::pickSet()
{
    const int row = GridEh_zt->currentIndex().row();
    // The row is -1 when the list has no current entry; the upper check keeps the index inside
    // m_sets.
    if (row < 0 || row >= m_sets.size())
        return;
    const AccountSet set = m_sets.at(row);
    QStringList names;
    try {
        // The names are read before anything is changed: if this throws, an earlier pending set,
        // the name list and the unfolded view all stay as they were.
        names = LoginOps::loginUserNames(set.ljc);
    } catch (const DbError &e) {
        // The set cannot be reached: the current set stays in force.
        tell(e.text(), Seams::MessageIcon::Critical);
        return;
    }
    m_pending = set;
    // The old names came from another set, so they are replaced and the user has to choose again.
    yhmc->clear();
    yhmc->addItems(names);
    yhmc->setCurrentIndex(-1);
    yhmc->setEditText(QString());
    setTall(false);
    yhmc->setFocus();
}

void TForm_user_change::Btn_dlClick()
{
    const QString name = yhmc->currentText();
    if (name.isEmpty()) {
        tell(QStringLiteral("【用户名称】不能为空！"));
        yhmc->setFocus();
        return;
    }
    std::optional<LoginUser> user;
    try {
        // m_pending is empty unless pickSet has run to its end.
        user = LoginOps::changeUser(name, yhmm->text(), m_pending);
    } catch (const DbError &e) {
        tell(e.text(), Seams::MessageIcon::Critical);
        return;
    }
    if (!user) {
        tell(QStringLiteral("您输入的用户名或密码不正确！"));
        return;
    }
    yhmm->clear();
    // There may be no main window, in which case nothing needs reloading. The rights are read
    // after the change of user so that the menu follows the new user.
    if (TForm_main *main = TForm_main::current()) {
        main->xtcs_fresh();
        main->SoftQxFresh();
        main->writeStatusBar(name);
    }
    accept();
}

bool TForm_user_change::eventFilter(QObject *obj, QEvent *ev)
{
    // Key preview: Enter moves to the next control (in the password box it
    // logs in: LoginWidgets::enterLogsIn; it presses a focused button,
    // picks the set in the list), the Left arrow to the previous control.
    if (ev->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(ev);
        // Qt reports the main Return key and the number pad's Enter as different keys.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (obj == Btn_dl)
                Btn_dlClick();
            else if (obj == Btn_zt)
                Btn_ztClick();
            else if (obj == GridEh_zt)
                pickSet();
            else
                focusNextChild();
            // Consumes the key, so that neither the focused control nor the dialog acts on it a
            // second time.
            return true;
        }
        // The list keeps Left for its own movement. In the text boxes Left changes the focus and
        // does not move the text cursor.
        if (k->key() == Qt::Key_Left && obj != GridEh_zt) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

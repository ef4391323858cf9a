/*
 * Holds the user at a modal-style lock dialog until the password matches or the program is ended.
 * Enter in the password box and the unlock button both lead to the password check, while Esc and
 * the exit button both lead to ending the program. The close event is refused unless one of these
 * paths has first set its mark, m_unlocked or m_exiting, so the mark must be set before the dialog
 * is closed.
 */
#include "shell/admin/TForm_sjwh_sdxt.h"
#include "shell/MainOps.h"
#include "shell/TForm_main.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The picture on the left: a padlock.
QPixmap padlock()
{
    QPixmap pm(72, 96);
    // A new pixmap has undefined contents, so it is made transparent before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 8));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, so 180 * 16 is a half turn, the upper half of
    // the ellipse. Its ends lie at y = 8 + 48 / 2 = 32, where the two straight lines take over
    // down to the body at 44.
    p.drawArc(QRect(16, 8, 40, 48), 0, 180 * 16);
    p.drawLine(16, 32, 16, 44);
    p.drawLine(56, 32, 56, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4a, 0x90, 0xc2));
    // Painted after the shackle, so the body covers the ends of the thick lines.
    p.drawRoundedRect(QRect(6, 44, 60, 46), 6, 6);
    p.setBrush(QColor(0x1f, 0x4e, 0x79));
    p.drawEllipse(QPoint(36, 62), 6, 6);
    p.drawRect(QRect(33, 62, 6, 16));
    return pm;
}
} // namespace

TForm_sjwh_sdxt::TForm_sjwh_sdxt(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_sdxt"));
    setWindowTitle(QStringLiteral("锁定系统"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(padlock());
    auto *prompt = new QLabel(QStringLiteral("请输入您的登录密码解锁:"), this);
    prompt->setObjectName(QStringLiteral("Label1"));
    jsmm = new QLineEdit(this);
    jsmm->setObjectName(QStringLiteral("jsmm"));
    jsmm->setEchoMode(QLineEdit::Password);
    jsmm->installEventFilter(this);

    Btn_js = new QPushButton(QStringLiteral("解锁[&J]"), this);
    Btn_js->setObjectName(QStringLiteral("Btn_js"));
    Btn_tc = new QPushButton(QStringLiteral("退出[&E]"), this);
    Btn_tc->setObjectName(QStringLiteral("Btn_tc"));
    // With auto-default off, Enter cannot press the exit button; in the password box the event
    // filter handles it.
    Btn_js->setAutoDefault(false);
    Btn_tc->setAutoDefault(false);
    connect(Btn_js, &QPushButton::clicked, this, [this] { Btn_jsClick(); });
    connect(Btn_tc, &QPushButton::clicked, this, [this] { Btn_tcClick(); });

    auto *right = new QVBoxLayout;
    right->addWidget(prompt);
    right->addWidget(jsmm);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_js);
    buttons->addWidget(Btn_tc);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(image);
    layout->addLayout(right, 1);
    setFixedSize(sizeHint().expandedTo(QSize(380, 130)));
    jsmm->setFocus();
}

void TForm_sjwh_sdxt::Btn_jsClick()
{
    // Starts as false, so only a check that ran and agreed can unlock.
    bool matches = false;
    // A database error is shown with its own text; the screen stays locked.
    if (!RunAction([&] { matches = MainOps::currentUserPasswordMatches(jsmm->text()); }))
        return;
    if (!matches) {
        ShowMessageBox(QStringLiteral("您输入的解锁密码不正确！"));
        jsmm->setFocus();
        jsmm->selectAll();
        return;
    }
    // Set before accept(), so that a close event that follows finds the screen unlocked.
    m_unlocked = QStringLiteral("Y");
    accept();
}

void TForm_sjwh_sdxt::Btn_tcClick()
{
    // The lock screen goes first, then whatever it covered.
    m_exiting = true;
    close();
    TForm_main::endProgram();
}

// The base class version is left out on purpose of the rule above: QDialog answers a close event
// by calling reject(), which here ends the program.
void TForm_sjwh_sdxt::closeEvent(QCloseEvent *e)
{
    // The window frame, Alt+F4 and the like do nothing while locked.
    if (m_unlocked == QStringLiteral("Y") || m_exiting)
        e->accept();
    else
        e->ignore();
}

// Esc presses "退出[&E]".
void TForm_sjwh_sdxt::reject()
{
    // QDialog calls reject() on Esc, and its own version would dismiss the dialog without a
    // password.
    Btn_tcClick();
}

bool TForm_sjwh_sdxt::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == jsmm && ev->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(ev)->key();
        // Return is the main key and Enter the one on the keypad. Returning true stops the key
        // here, so the dialog does not handle it a second time.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Btn_jsClick();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

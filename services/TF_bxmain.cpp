/*
 * Shows a maximized menu from which four screens are opened modally. The constructor builds and
 * connects everything, but rights are applied only at the first show, when FormShow gates the four
 * screen buttons. A click handler opens its screen only if its button is enabled, so the button
 * state is where a right takes effect. The shortcut goes through Btn_1 as well and therefore
 * depends on the same state.
 */
#include "services/TF_bxmain.h"

#include "services/TForm_cxlr.h"
#include "services/TForm_xzlr.h"
#include "services/TF_bxdlr.h"
#include "services/TF_zh.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const QString kEntryRight = QStringLiteral("qx850");

template <class Screen>
void openModal(QWidget *parent)
{
    // On the stack: the screen is gone once execModal has returned, so every opening starts with a
    // fresh one and the parent is not left holding it.
    Screen screen(parent);
    Seams::execModal(&screen);
}
} // namespace

TF_bxmain::TF_bxmain(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_bxmain"));
    setWindowTitle(QStringLiteral("Orvane软件 － 保险管理系统"));
    setWindowState(Qt::WindowMaximized);

    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("保单录入"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("综合查询"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("险种录入"));
    Btn_4 = MakeButton(this, QStringLiteral("Btn_4"), QStringLiteral("车型录入"));
    Button3 = MakeButton(this, QStringLiteral("Button3"), QStringLiteral("退出"));
    auto *title = new QLabel(QStringLiteral("保险管理系统"), this);
    QFont f = title->font();
    // Twice the default size, so 9 points become 18.
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {Btn_1, Btn_2, Btn_3, Btn_4, Button3}) {
        b->setMinimumSize(160, 40);
        buttons->addWidget(b, 0, Qt::AlignHCenter);
    }
    auto *l = new QVBoxLayout(this);
    l->addStretch();
    l->addWidget(title);
    l->addSpacing(24);
    l->addLayout(buttons);
    l->addStretch();

    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { Btn_2Click(); });
    connect(Btn_3, &QPushButton::clicked, this, [this] { Btn_3Click(); });
    connect(Btn_4, &QPushButton::clicked, this, [this] { Btn_4Click(); });
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);

    // A key of this window only: the main window's key of the same name
    // (the report designer) acts only while the main window is active.
    auto *entry = new QAction(this);
    entry->setObjectName(QStringLiteral("CtrlAltR"));
    entry->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+R")));
    entry->setShortcutContext(Qt::WindowShortcut);
    addAction(entry);
    connect(entry, &QAction::triggered, this, [this] { entryKey(); });
    // Esc closes the window.
    KeyNavigator::install(this);
}

void TF_bxmain::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window can be shown more than once, for instance after being hidden; the flag keeps the
    // gating to the first time.
    if (!m_prepared)
        FormShow();
}

void TF_bxmain::FormShow()
{
    m_prepared = true;
    GateButton(Btn_1, kEntryRight);
    GateButton(Btn_2, QStringLiteral("qx851"));
    GateButton(Btn_3, QStringLiteral("qx852"));
    GateButton(Btn_4, QStringLiteral("qx854"));
}

void TF_bxmain::Btn_1Click()
{
    // The handler is public and can be called without a click, so the disabled state is checked
    // here too.
    if (Btn_1->isEnabled())
        openModal<TF_bxdlr>(this);
}

void TF_bxmain::Btn_2Click()
{
    if (Btn_2->isEnabled())
        openModal<TF_zh>(this);
}

void TF_bxmain::Btn_3Click()
{
    if (Btn_3->isEnabled())
        openModal<TForm_xzlr>(this);
}

void TF_bxmain::Btn_4Click()
{
    if (Btn_4->isEnabled())
        openModal<TForm_cxlr>(this);
}

void TF_bxmain::entryKey()
{
    // Through 保单录入 and its right.
    PressThrough(Btn_1);
}

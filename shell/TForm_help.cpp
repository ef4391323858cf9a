/*
 * Shows a help file in a small browser dialog with its own back and contents buttons. The browser
 * reports each clicked link instead of following it, and the dialog decides whether the target is
 * loaded here or passed to the desktop. Moving back and home relies on the browser's own history.
 */
#include "shell/TForm_help.h"

#include "core/common/Seams.h"
#include "toolkit/GridHelpers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TForm_help::TForm_help(const QString &path, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_help"));
    setWindowTitle(QStringLiteral("帮助"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("TextBrowser"));
    // Otherwise the browser would follow links itself, web addresses included.
    m_browser->setOpenLinks(false);
    // Pages of the file (and files beside it) open here; web addresses with the desktop.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // Relative links count from the page now shown; a bare "#part" stays in the same file.
        const QUrl target = m_browser->source().resolved(url);
        if (target.isLocalFile())
            m_browser->setSource(target);
        else
            Seams::openUrl(target.toString());
    });
    // The first page loaded is also the one home() returns to.
    m_browser->setSource(QUrl::fromLocalFile(path));
    auto *back = MakeButton(this, QStringLiteral("Btn_back"), QStringLiteral("后退"));
    auto *home = MakeButton(this, QStringLiteral("Btn_home"), QStringLiteral("目录"));
    auto *close = MakeButton(this, QStringLiteral("Btn_close"), QStringLiteral("关闭[Esc]"));
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(home, &QPushButton::clicked, m_browser, &QTextBrowser::home);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(home);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_browser, 1);
    l->addLayout(buttons);
    resize(900, 620);
}

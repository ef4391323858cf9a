#include "core/common/Seams.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QPointer>
#include <QUrl>

namespace {
Seams::MessageHandler g_message;
Seams::QuestionHandler g_question;
Seams::ModalHandler g_modal;
Seams::FileHandler g_file;
std::function<void()> g_quit;
std::function<bool(const QString &)> g_openUrl;
QDateTime g_fixed;

// Ends a local event loop when the watched window closes (it is hidden by
// the program: close(), hide(), its close button) or is destroyed. A hide the
// system sends on its own (the window manager minimising or unmapping the
// window) arrives as a spontaneous event and leaves the window open.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QWidget *w, QEventLoop *loop) : m_loop(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() == QEvent::Hide && !ev->spontaneous())
            QMetaObject::invokeMethod(m_loop, "quit", Qt::QueuedConnection);
        return false;
    }

private:
    QEventLoop *m_loop;
};

// The window a message box belongs to: the active one, but never a tool
// window (the business guide, a pick list), which may step back or vanish
// while the box is open.
QWidget *boxOwner()
{
    QWidget *w = QApplication::activeWindow();
    if (!w)
        w = QApplication::activeModalWidget();
    while (w && w->windowType() == Qt::Tool)
        w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return w;
}

// A message box sizes itself by its text; a long caption (the shop's name
// in the title) would be cut, so the box is made wide enough for its title
// beside the title bar's icon and buttons.
constexpr int kTitleBarChrome = 140;

// A text too long for the screen (a database's error with its details)
// shows its beginning; the whole text is under the box's details button.
constexpr int kShownCharacters = 600;

void setBoxText(QMessageBox &box, const QString &text)
{
    if (text.size() <= kShownCharacters) {
        box.setText(text);
        return;
    }
    box.setText(text.left(kShownCharacters) + QStringLiteral("…"));
    box.setDetailedText(text);
}

void fitTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QFont title = QApplication::font("QMdiSubWindowTitleBar");
    const int needed = QFontMetrics(title).horizontalAdvance(box.windowTitle()) + kTitleBarChrome;
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
} // namespace

void Seams::setMessageHandler(MessageHandler handler) { g_message = std::move(handler); }

bool Seams::showMessage(const MessageRequest &r)
{
    if (g_message)
        return g_message(r);
    QMessageBox box(boxOwner());
    box.setWindowTitle(r.caption);
    setBoxText(box, r.text);
    switch (r.icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    if (r.yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        fitTitle(box);
        return box.exec() == QMessageBox::Yes;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    fitTitle(box);
    return box.exec() == QMessageBox::Ok;
}

void Seams::setQuestionHandler(QuestionHandler handler) { g_question = std::move(handler); }

Seams::Answer Seams::askYesNoCancel(const MessageRequest &r)
{
    if (g_question)
        return g_question(r);
    QMessageBox box(boxOwner());
    box.setWindowTitle(r.caption);
    setBoxText(box, r.text);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    fitTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

void Seams::setModalHandler(ModalHandler handler) { g_modal = std::move(handler); }

int Seams::execModal(QWidget *window)
{
    if (g_modal)
        return g_modal(window);
    if (auto *dlg = qobject_cast<QDialog *>(window))
        return dlg->exec();
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    CloseWatcher watcher(window, &loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    loop.exec(QEventLoop::DialogExec);
    return 0;
}

void Seams::setFileHandler(FileHandler handler) { g_file = std::move(handler); }

QString Seams::chooseFile(QWidget *parent, const FileRequest &r)
{
    if (g_file)
        return g_file(r);
    switch (r.kind) {
    case FileRequest::Kind::Open:
        return QFileDialog::getOpenFileName(parent, r.caption, r.directory, r.filter);
    case FileRequest::Kind::Save:
        return QFileDialog::getSaveFileName(parent, r.caption, r.directory, r.filter, r.selectedFilter);
    case FileRequest::Kind::Directory:
        return QFileDialog::getExistingDirectory(parent, r.caption, r.directory);
    }
    return {};
}

void Seams::setQuitHandler(std::function<void()> handler) { g_quit = std::move(handler); }

void Seams::quitApplication()
{
    if (g_quit) {
        g_quit();
        return;
    }
    QCoreApplication::exit(0);
}

void Seams::setOpenUrlHandler(std::function<bool(const QString &)> handler) { g_openUrl = std::move(handler); }

bool Seams::openUrl(const QString &urlOrPath)
{
    if (g_openUrl)
        return g_openUrl(urlOrPath);
    const QUrl url = urlOrPath.contains(QStringLiteral("://")) ? QUrl(urlOrPath) : QUrl::fromLocalFile(urlOrPath);
    return QDesktopServices::openUrl(url);
}

QDateTime Clock::now() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }
QDate Clock::today() { return now().date(); }
void Clock::setFixed(const QDateTime &when) { g_fixed = when; }
void Clock::clearFixed() { g_fixed = QDateTime(); }

/*
 * Keeps one replaceable handler each for messages, file choice and quitting: a handler that is set
 * answers in place of Qt, an empty one leaves the real box, dialog or exit. The handlers belong to
 * the whole process, so one that is set stays until it is replaced.
 */
#include "restore/RestoreSeams.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace Restore::Seams {

namespace {
MessageHandler g_message;
FileHandler g_file;
std::function<void()> g_quit;
} // namespace

void setMessageHandler(MessageHandler handler) { g_message = std::move(handler); }

bool showMessage(const Message &m)
{
    if (g_message)
        return g_message(m);
    QMessageBox box(m.question ? QMessageBox::Question : QMessageBox::Information, m.caption, m.text,
                    m.question ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, QApplication::activeWindow());
    box.setDefaultButton(m.question ? QMessageBox::Yes : QMessageBox::Ok);
    const int r = box.exec();
    // Closing a question without pressing Yes counts as a refusal; an information box gives true
    // however it is closed.
    return m.question ? r == QMessageBox::Yes : true;
}

void setFileHandler(FileHandler handler) { g_file = std::move(handler); }

QString chooseFile(QWidget *parent, const FileRequest &request)
{
    if (g_file)
        return g_file(request);
    return QFileDialog::getOpenFileName(parent, request.caption, request.directory, request.filter);
}

void setQuitHandler(std::function<void()> handler) { g_quit = std::move(handler); }

void quitApplication()
{
    if (g_quit) {
        g_quit();
        return;
    }
    QCoreApplication::exit(0);
}

} // namespace Restore::Seams

#pragma once
// The restore tool's own seams: its message boxes, its file dialog and the end
// of the program go through these, so tests can answer and choose.

#include <QString>
#include <functional>

class QWidget;

namespace Restore::Seams {

struct Message {
    QString caption;
    QString text;
    bool question = false; // Yes/No with a question mark, else OK with the information icon
};
using MessageHandler = std::function<bool(const Message &)>;
void setMessageHandler(MessageHandler handler); // empty: real message boxes
// True for Yes (questions) or OK.
bool showMessage(const Message &message);

// What the file dialog is asked for: its caption, the folder it opens in and
// its file-type filter ("备份文件 (*.bak);;所有文件 (*)").
struct FileRequest {
    QString caption;
    QString directory;
    QString filter;
};
using FileHandler = std::function<QString(const FileRequest &request)>;
void setFileHandler(FileHandler handler);
// The chosen file, or empty when the person cancelled.
QString chooseFile(QWidget *parent, const FileRequest &request);

void setQuitHandler(std::function<void()> handler);
void quitApplication();

} // namespace Restore::Seams

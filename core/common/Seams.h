#pragma once
// Seams through which the program meets the person and the machine: message
// boxes, modal windows, file dialogs, the end of the program and the clock.
// The program uses the real thing; tests install handlers that answer
// questions, drive dialogs, choose files and fix "today".

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;

namespace Seams {

enum class MessageIcon { Information, Warning, Critical, Question };

struct MessageRequest {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    bool yesNo = false; // Yes/No buttons, else OK alone
};

// Returns true for Yes (Yes/No boxes) or OK.
using MessageHandler = std::function<bool(const MessageRequest &)>;
void setMessageHandler(MessageHandler handler); // empty: real message boxes
bool showMessage(const MessageRequest &request);

// A question with Yes, No and Cancel (the exit question). Closing the box
// counts as Cancel. Tests install a handler that answers instead.
enum class Answer { Yes, No, Cancel };
using QuestionHandler = std::function<Answer(const MessageRequest &)>;
void setQuestionHandler(QuestionHandler handler);
Answer askYesNoCancel(const MessageRequest &request);

// Shows a window modally and returns its result (QDialog::exec for dialogs;
// other windows run a local event loop until they close). A test handler
// receives the window, drives it and returns the result instead.
using ModalHandler = std::function<int(QWidget *)>;
void setModalHandler(ModalHandler handler);
int execModal(QWidget *window);

struct FileRequest {
    enum class Kind { Open, Save, Directory } kind = Kind::Open;
    QString caption;
    QString directory;
    QString filter;
    // Save dialogs with several file types: in, the type offered first;
    // out, the type the person chose (left alone when cancelled).
    QString *selectedFilter = nullptr;
};
using FileHandler = std::function<QString(const FileRequest &)>;
void setFileHandler(FileHandler handler);
// The chosen path, or empty when the person cancelled.
QString chooseFile(QWidget *parent, const FileRequest &request);

// Ends the program (the real handler quits the application's event loop).
void setQuitHandler(std::function<void()> handler);
void quitApplication();

// Opens a file or web address with the desktop's default program.
void setOpenUrlHandler(std::function<bool(const QString &)> handler);
bool openUrl(const QString &urlOrPath);

} // namespace Seams

namespace Clock {
QDateTime now();
QDate today();
void setFixed(const QDateTime &when); // tests
void clearFixed();
}

#pragma once
// 帮助: the help file shown inside the program, so it opens on a machine
// without a web browser. Links within the file move within it; links to
// other places open with the desktop.

#include <QDialog>

class QTextBrowser;

class TForm_help : public QDialog {
    Q_OBJECT
public:
    // Shows the HTML file at `path` (an existing file).
    explicit TForm_help(const QString &path, QWidget *parent = nullptr);
    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};

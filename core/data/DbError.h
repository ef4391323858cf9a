#pragma once
#include <QString>
#include <stdexcept>

// A failed database step. `text()` is the database's own message, safe to
// show: connection passwords never enter it.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// An action stopped on purpose after the user has been told why; the error
// boundary ends the action without a second message.
class ActionAborted : public std::exception {
public:
    const char *what() const noexcept override { return "action aborted"; }
};

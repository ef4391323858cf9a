#pragma once
// A search that waits for a pause in typing: every keystroke restarts the
// wait, and the search runs once the keys have stopped for kPause ms, so a
// text typed quickly costs one query and keys never wait for the database.
// Keys that act on the result (Down into a list, Enter, choosing) call
// flush() first, which runs a waiting search at once.

#include <QObject>
#include <functional>

class QTimer;

class TypingPause : public QObject {
    Q_OBJECT
public:
    static constexpr int kPause = 150; // ms

    TypingPause(QObject *parent, std::function<void()> search);

    // A key was typed: the search runs after the pause (again from now).
    void restart();
    // Runs a waiting search now; nothing when none waits.
    void flush();
    // Forgets a waiting search.
    void cancel();
    bool isPending() const;

private:
    QTimer *m_timer;
    std::function<void()> m_search;
};

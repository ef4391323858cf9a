/*
 * Holds one search behind a single-shot timer, whose active state is the only record that a search
 * is waiting.
 */
#include "toolkit/TypingPause.h"

#include <QTimer>

TypingPause::TypingPause(QObject *parent, std::function<void()> search) : QObject(parent), m_search(std::move(search))
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kPause);
    connect(m_timer, &QTimer::timeout, this, [this] { m_search(); });
}

void TypingPause::restart() { m_timer->start(); }

void TypingPause::flush()
{
    if (!m_timer->isActive())
        return;
    // Stopped before searching, so the same wait cannot run the search a second time.
    m_timer->stop();
    m_search();
}

void TypingPause::cancel() { m_timer->stop(); }

bool TypingPause::isPending() const { return m_timer->isActive(); }

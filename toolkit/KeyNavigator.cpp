#include "toolkit/KeyNavigator.h"

#include <QComboBox>
#include "toolkit/ButtonRoute.h"

#include "toolkit/TForm_search_grid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>
#include <QTextEdit>

namespace {

bool isMultiLine(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QTextEdit *>(p) || qobject_cast<const QPlainTextEdit *>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

bool isGrid(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

// The next (or previous) control of the form that takes the focus by Tab.
QWidget *neighbour(QWidget *form, QWidget *from, bool next)
{
    QWidget *w = from;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (!form->isAncestorOf(w) || w->focusProxy())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(form) && w->isEnabled())
            return w;
    }
}

} // namespace

namespace {

class WindowKeysFirst : public QObject {
public:
    explicit WindowKeysFirst(QWidget *form) : QObject(form), m_form(form) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt asks the focused box first (ShortcutOverride); a box that
        // takes the key keeps it from the shortcut. Leaving the event
        // unaccepted hands it to the form's shortcut.
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (w == m_form || !m_form->isAncestorOf(w))
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        // Typed characters stay the box's (a capital letter is Shift+letter).
        const bool typed = !k->text().isEmpty() && k->text().at(0).isPrint()
                        && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed)
            return false;
        const QKeySequence pressed(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key())));
        for (const QShortcut *s : m_form->findChildren<QShortcut *>())
            if (s->isEnabled() && s->context() == Qt::WindowShortcut && s->keys().contains(pressed))
                return true;
        return false;
    }

private:
    QWidget *m_form;
};

} // namespace

void LetWindowKeysWin(QWidget *form) { new WindowKeysFirst(form); }

QKeyEvent *OwnKeyPress(QWidget *form, QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(watched);
    QWidget *focus = QApplication::focusWidget();
    if ((focus ? w != focus : w != form) || (w != form && !form->isAncestorOf(w)))
        return nullptr;
    return static_cast<QKeyEvent *>(event);
}

bool HandleNavigationKey(QWidget *form, QKeyEvent *event)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !form->isAncestorOf(focus))
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    bool next;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (isGrid(focus) || isMultiLine(focus))
            return false;
        // Enter on a push button presses it rather than leaving it; a tick
        // box or a radio button is left like any other field.
        auto *button = qobject_cast<QAbstractButton *>(focus);
        if (button && !qobject_cast<QCheckBox *>(button) && !qobject_cast<QRadioButton *>(button)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        next = true;
    } else if (event->key() == Qt::Key_Left) {
        if (isGrid(focus) || isMultiLine(focus))
            return false;
        next = false;
    } else {
        return false;
    }
    QWidget *target = neighbour(form, focus, next);
    if (!target)
        return false;
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

KeyNavigator::KeyNavigator(QWidget *form) : QObject(form), m_form(form)
{
    qApp->installEventFilter(this);
}

KeyNavigator::~KeyNavigator()
{
    qApp->removeEventFilter(this);
}

KeyNavigator *KeyNavigator::install(QWidget *form, QAbstractButton *mainButton)
{
    auto *k = new KeyNavigator(form);
    if (mainButton)
        k->setMainButton(mainButton);
    return k;
}

void KeyNavigator::setMainButton(QAbstractButton *button)
{
    QPointer<QAbstractButton> b(button);
    m_main = [b] { PressThrough(b); };
}

void KeyNavigator::setMainAction(std::function<void()> action)
{
    m_main = std::move(action);
}

namespace {
// A drop-down box the user opened while it had no entries: nothing drops
// down, but to the user it is open, and Esc closes it before the screen.
const char *const kEmptyOpen = "emptyDropDownOpen";

QComboBox *comboOf(QWidget *w)
{
    if (!w)
        return nullptr;
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c;
    return qobject_cast<QComboBox *>(w->parentWidget());
}
} // namespace

bool KeyNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // The box itself: its button (a click into an editable box's text is typing).
        auto *c = qobject_cast<QComboBox *>(watched);
        if (c && c->count() == 0 && m_form->isAncestorOf(c))
            c->setProperty(kEmptyOpen, true);
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    // Only the first delivery, to the control that has the focus (or to the
    // screen itself when nothing inside it has).
    QWidget *focus = QApplication::focusWidget();
    if (focus ? w != focus : w != m_form)
        return false;
    if (w != m_form && !m_form->isAncestorOf(w))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (QComboBox *c = comboOf(w); c && c->property(kEmptyOpen).toBool()) {
        c->setProperty(kEmptyOpen, false);
        if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier)
            return true; // closes the (empty) drop-down, not the screen
    }
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (TForm_search_grid::hideVisibleOf(m_form))
            return true;
        if (m_closeOnEscape) {
            m_form->close();
            return true;
        }
        return false;
    }
    if (key->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
        if (m_main) {
            m_main();
            return true;
        }
        return false;
    }
    return HandleNavigationKey(m_form, key);
}

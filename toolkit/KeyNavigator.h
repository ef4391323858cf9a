#pragma once
// The keyboard of every screen: Enter moves to the next control (on a push
// button it presses the button; tick boxes and radio buttons are left as
// they are) and the Left arrow to the previous one
// (grids and multi-line text keep both keys); Esc hides the screen's open
// pick list, else closes the screen; F1 runs the screen's main action.
//
//   KeyNavigator::install(this, ui_Btn_cx);   // F1 clicks 查询[F1]

#include <QObject>
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// Enter and Left as above for a key pressed in `form`; true when the key
// was used (the focus moved, or a focused button was pressed).
bool HandleNavigationKey(QWidget *form, QKeyEvent *event);

// For a form that filters the application's events: the key press that is
// the form's own, that is pressed on the focused widget (on the form itself
// when nothing has the focus) inside the form; null for any other event.
QKeyEvent *OwnKeyPress(QWidget *form, QObject *watched, QEvent *event);

// Window keys before text-box keys: while the focus is in a box inside
// `form`, a key that is one of the form's own shortcuts (QShortcut children,
// the screen's hot keys) runs the shortcut instead of what the box would do
// with it (Ctrl+A selecting all, End moving to the end of the text). The
// document entry frames run their keys the same way through their own event
// filter, so Ctrl+A adds a party or vehicle from any box of either frame.
void LetWindowKeysWin(QWidget *form);

class KeyNavigator : public QObject {
    Q_OBJECT
public:
    explicit KeyNavigator(QWidget *form);
    ~KeyNavigator() override;

    // Installs the keys on `form`; F1 clicks `mainButton` when it is enabled.
    static KeyNavigator *install(QWidget *form, QAbstractButton *mainButton = nullptr);

    void setMainButton(QAbstractButton *button);
    void setMainAction(std::function<void()> action);
    // Esc closes the screen (default) or, off, only hides the pick list.
    void setCloseOnEscape(bool on) { m_closeOnEscape = on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
    std::function<void()> m_main;
    bool m_closeOnEscape = true;
};

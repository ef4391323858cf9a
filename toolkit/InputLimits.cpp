/*
 * Limits line edits through one event filter on the application, which calls apply when an edit is
 * polished, shown, focused or typed into. A property on the edit marks it as done, so later events
 * change nothing and the handler is connected once.
 */
#include "toolkit/InputLimits.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace {

constexpr int kQtDefaultLength = 32767;
const char *const kApplied = "tarnInputLimits";

class Filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::Show:
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                InputLimits::apply(edit);
            else if (auto *box = qobject_cast<QComboBox *>(watched); box && box->lineEdit())
                InputLimits::apply(box->lineEdit());
            break;
        default:
            break;
        }
        // The event goes on to the widget in any case.
        return false;
    }
};

} // namespace

void InputLimits::apply(QLineEdit *edit)
{
    if (!edit || edit->property(kApplied).toBool())
        return;
    edit->setProperty(kApplied, true);
    if (edit->maxLength() == kQtDefaultLength)
        edit->setMaxLength(kDefaultLength);
    // textEdited is not emitted by setText, so the correction below does not call this handler
    // again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        if (!text.contains(QChar(0)))
            return;
        // Each NUL before the cursor moves it back by one: after a, NUL, b it goes from 3 to 2.
        const int cursor = edit->cursorPosition() - int(text.left(edit->cursorPosition()).count(QChar(0)));
        QString clean = text;
        clean.remove(QChar(0));
        edit->setText(clean);
        edit->setCursorPosition(cursor);
    });
}

void InputLimits::install()
{
    static Filter *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

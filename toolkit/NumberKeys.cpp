/*
 * Filters the key presses of a line edit by the text they would type: true from eventFilter()
 * drops the key, false lets the box handle it.
 */
#include "toolkit/NumberKeys.h"

#include <QKeyEvent>
#include <QLineEdit>

NumberKeys::NumberKeys(QLineEdit *box, bool digitsOnly) : QObject(box), m_digitsOnly(digitsOnly)
{
    box->installEventFilter(this);
}

bool NumberKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Backspace)
        return false;
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    // isDigit() also accepts digits of other scripts; the code limit keeps to 0-9.
    if (typed.size() == 1 && typed.at(0).isDigit() && typed.at(0).unicode() < 128)
        return false;
    // The cast holds because the constructor installs the filter on a QLineEdit.
    if (!m_digitsOnly && (typed == QLatin1String(".") || typed == QLatin1String("-"))
        && !static_cast<QLineEdit *>(watched)->text().contains(QLatin1Char('.')))
        return false;
    return true; // dropped
}

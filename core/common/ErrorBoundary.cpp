/*
 * Runs a caller's action and turns its failures into a message box and a false result, so callers
 * need only test the return value.
 */
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/data/DbError.h"

#include <QString>
#include <QWidget>

bool RunAction(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const ActionAborted &) {
        return false;
    } catch (const DbError &e) {
        ShowMessageBox(e.text(), MsgIcon::Error);
    } catch (const std::exception &e) {
        ShowMessageBox(QString::fromUtf8(e.what()), MsgIcon::Error);
    }
    return false;
}

bool RunSaveOrClose(QWidget *window, const std::function<void()> &save)
{
    // Only DbError is handled here; anything else, ActionAborted included, passes on to the
    // caller.
    try {
        save();
        return true;
    } catch (const DbError &e) {
        ShowSaveFailed(e.text());
        window->close();
    }
    return false;
}

#pragma once
// Runs one user action. A database error or any other failure is shown in a
// message box with its own text and ends the action; ActionAborted ends it
// silently (the person has already been told). Returns true on success.

#include <functional>

bool RunAction(const std::function<void()> &action);

class QWidget;
// Runs a save of an entry window. A database error shows the standard
// save-failed message with the database's own text and closes `window`
// (the entry cannot be trusted to be stored); returns false then.
bool RunSaveOrClose(QWidget *window, const std::function<void()> &save);

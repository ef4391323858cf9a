#pragma once
// Runs one user action. A database error or any other failure is shown in a
// message box with its own text and ends the action; ActionAborted ends it
// silently (the person has already been told). Returns true on success.

#include <functional>

bool RunAction(const std::function<void()> &action);

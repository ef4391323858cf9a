#pragma once
// Message boxes with the program's standard texts, and the system log.

#include <QString>

// The icon a message box shows. A Yes/No box always shows the question mark.
enum class MsgIcon { Information, Warning, Error, Question };
// The buttons: OK alone (returns true for OK), or Yes and No (true for Yes).
enum class MsgButtons { Ok, YesNo };

// text: the message, or a standard code "0".."3" (StandardMessageText).
// Caption: LoginContext().MessageCaption.
bool ShowMessageBox(const QString &text, MsgIcon icon = MsgIcon::Information, MsgButtons buttons = MsgButtons::Ok);
// The text ShowMessageBox shows for text and buttons (the standard codes replaced).
QString StandardMessageText(const QString &text, MsgButtons buttons);
// The standard save-failed message (code "0") followed by the database's own
// text, as an error box.
void ShowSaveFailed(const QString &databaseText);

// Writes one SJWH005 row when the parameter rzsz_kg is exactly "1".
// Raises DbError when the insert fails.
void WriteSystemLog(const QString &description, const QString &operation);

// Deletes row `id` of `table` and logs `before` + the row's `nameColumn` +
// `after` with the operation "删除", in one transaction: both are written
// or neither. False (nothing written) when the row was gone; the deleted
// row's name in `name`. Raises DbError.
bool DeleteAndLog(const QString &table, qint64 id, const QString &nameColumn, const QString &before,
                  const QString &after, QString *name = nullptr);

#pragma once
// Message boxes with the program's standard texts, and the system log.

#include <QString>

// text: the message, or a standard code "0".."3"; icon: "1" information,
// "2" warning, "3" error, anything else a question mark; kind: "2" Yes/No
// (returns true for Yes), anything else OK alone (returns true for OK).
// Caption: LoginContext().MessageCaption.
bool ShowMessageBox(const QString &text, const QString &icon = QStringLiteral("1"), const QString &kind = QStringLiteral("1"));
// The text ShowMessageBox shows for text and kind (the standard codes replaced).
QString StandardMessageText(const QString &text, const QString &kind);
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

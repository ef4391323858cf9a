#pragma once
// Checks and look-ups of the main window, kept apart from the window so they
// can be tested without it.

#include <QString>

namespace MainOps {

// The administrator password check before the maintenance items: the typed
// password against the stored hash of the built-in administrator (the first
// SJWH004 row with nzgly "Y"), or against the installation's fallback hash
// when the set has no such row. Raises DbError.
bool administratorPasswordMatches(const QString &typed);

// The unlock check of the lock screen: the typed password against the hash
// of the logged-in user's row, found by its id and still carrying the name
// and code of the login. A deleted or renamed user never matches. Raises DbError.
bool currentUserPasswordMatches(const QString &typed);

// The help file of "1.帮助": 说明书.html beside the program, or the file
// the installation settings name (Help/file).
QString helpFilePath();

// The web address of the installation settings as an http or https address;
// empty when none is set or the setting is not a web address.
QString webSiteUrl();

// The texts of the exit question and of its system-log entry.
QString exitQuestionText();
QString exitLogDescription();

// Reads the shop's newest parameter row (SJWH003) into SystemParameters()
// and its newest company row (SJWH002) into CompanyInfo(); a missing row
// leaves the values as they were. Raises DbError.
void loadShopSettings(const QString &shop);
// The newest picture row (FZ002) of kind `bs` ("1" picture, "2"
// background) of the shop for this workstation (by name or address): its
// file name and style; false when there is none. Raises DbError.
bool newestPicture(const QString &bs, QString *name, QString *style);

} // namespace MainOps

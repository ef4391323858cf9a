#pragma once
// The character table ChinaWbM (CH_HZ a character, CH_WBJM its Wubi code),
// from which the Wubi initials of names are made. It is filled from the
// installation's Wubi dictionary (InstallSettings::wubiDictionaryPath(), by
// default the dictionary of the rime-data-wubi package) when a database is
// opened and the table is still empty, and only read afterwards.

#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace ChinaWbM {

// Reads a Wubi dictionary: tab-separated lines "text, code, weight[, stem]"
// after an optional header between "---" and "..."; lines starting with "#"
// are comments. Keeps the entries of single characters and gives each its
// full code: the longest of its codes, of the higher weight when two are
// equally long, else the first in alphabetical order. Codes of the wildcard
// key "z" and codes that are not one to four letters a to y are ignored.
// Returns an empty table when the file cannot be read.
QHash<QString, QString> readDictionary(const QString &path);

// Adds the characters of the dictionary at `path` to ChinaWbM of `db` in one
// transaction; characters already present keep their code. Returns the
// number of rows added. Raises DbError when the database refuses.
int fill(QSqlDatabase &db, const QString &path);

// Fills ChinaWbM from the installation's dictionary when the table is empty
// and the dictionary can be read; otherwise does nothing. Returns the number
// of rows added.
int fillIfEmpty(QSqlDatabase &db);

} // namespace ChinaWbM

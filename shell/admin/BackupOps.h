#pragma once
// Database backups of the main program: the backup file name rule, backing up
// an account set's database into one new backup file, and the listing and
// deleting of a backup folder's files.

#include "backup/BackupFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace BackupOps {

// The backup file name: database, "_", the time as "yyyy-MM-dd hh.mm.ss"
// (24-hour clock) and the extension ".bak" the restore tool looks for.
// TARNDB at 14:05:09 on 1 March 2024 gives "TARNDB_2024-03-01 14.05.09.bak".
QString backupFileName(const QString &database, const QDateTime &when);
// ".bak"
QString extension();
// The name with ".bak" added unless it ends with it already.
QString withExtension(const QString &fileName);
// The default backup folder: BackUp in the data folder (made when missing).
QString defaultFolder();
// The folder and the file name joined by exactly one separator.
QString backupPath(const QString &folder, const QString &fileName);
// The rule's name for `when`; when a file of that name is already in the
// folder (a second backup within the same second), "_2", "_3", ... before
// the extension: every backup is a file of its own.
QString freshFileName(const QString &folder, const QString &database, const QDateTime &when);

// The database a locator names, with the installation's server login.
BackupFormat::DatabaseRef databaseRef(const QString &locator);
// The locator of the current account set's database.
QString currentLocator();

// Backs up the database at `locator` into the new file `path` (written under
// a temporary name and renamed when complete). Raises DbError. Tables of the
// database that are not the program's stay out of the file: they are named
// to `leftOut` as soon as they are known, written to the system log once
// the backup is done (leftOutText) and returned.
QStringList backupDatabase(const QString &locator, const QString &databaseName, const QString &path,
                           const BackupFormat::Progress &progress = {}, const BackupFormat::LeftOutNotice &leftOut = {});
// "以下数据表不属于本程序,未备份: A, B".
QString leftOutText(const QStringList &tables);

// Backs up CurrentDatabase into the default folder under the rule's name for
// the current time, as the exit question and the clearing of business data
// do. Returns false with the reason in *error when it failed; *pathOut gets
// the file written.
bool backupCurrentDatabase(QString *pathOut, QString *error, const BackupFormat::Progress &progress = {},
                           const BackupFormat::LeftOutNotice &leftOut = {});

// The files directly inside the folder (no sub-folders), in the order the
// file system gives them, without the temporary files of backups and
// restores under way or killed; a missing folder lists nothing.
QStringList listFolder(const QString &folder);

enum class DeleteVerdict {
    Allowed,
    NotOurs,      // the name does not contain "TARNDB"
    LiveDatabase  // the file belongs to an account set's database
};
// Whether the backup list may delete that file. Raises DbError when the
// account sets cannot be read.
DeleteVerdict deleteVerdict(const QString &folder, const QString &fileName);
// Deletes the file; false when it could not be deleted.
bool deleteFile(const QString &folder, const QString &fileName);

} // namespace BackupOps

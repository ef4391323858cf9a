#pragma once
// The program's one portable backup format, written by the main program and
// read by the restore tool. The format and how a file is checked are
// described at the top of BackupFile.cpp.

#include "backup/BackupDatabase.h"
#include "backup/BackupError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace BackupFormat {

// 1: a content checksum in the description; 2: the digest of the file's bytes
// in a trailer (FileDigest.h), the file being the database itself; 3 (backups
// of a PostgreSQL database): the same trailer, the rows kept as the server's
// COPY text. All are read; the newest is kFormatVersion.
inline constexpr int kFormatVersion = 3;
inline constexpr int kPagesFormatVersion = 2;
inline constexpr int kCopyTextFormatVersion = 3;
// "TARN" in the SQLite header's application id.
inline constexpr quint32 kApplicationId = 0x5441524E;
inline const QString kFormatName = QStringLiteral("TARN-BACKUP");
inline const QString kMetaTable = QStringLiteral("tarn_backup_meta");

// Called as the work goes on with how much is done of the total (pages or
// rows). May throw to stop the work; nothing is then left half-written.
using Progress = std::function<void(qint64 done, qint64 total)>;

struct Info {
    int formatVersion = 0;
    QList<int> schemaVersions;
    QString sourceEngine; // "sqlite" or "postgresql"
    QString databaseName;
    QString createdAt;    // "yyyy-MM-dd hh:mm:ss"
    // Written backups: the tables of the database that are not the
    // program's and were left out of the file, by name.
    QStringList leftOut;
};

// Told, once they are known and before the rows are copied, the tables of
// the database that are not the program's: they stay out of the backup.
using LeftOutNotice = std::function<void(const QStringList &tables)>;

// Writes a backup of `source` to `path`, which must not exist yet (Exists).
// `databaseName` is recorded in the file (the account set's database name).
// Only the program's tables (those of the shipped schema files) go into the
// file, on either engine; any other table of the database is named to
// `leftOut` and in the returned Info.
Info writeBackup(const DatabaseRef &source, const QString &databaseName, const QString &path,
                 const Progress &progress = {}, const LeftOutNotice &leftOut = {});

// Reads and checks a file's header and description, and its content against
// the checksum the description carries. Raises BackupError with Kind
// NotBackup, Truncated, NewerFormat or Corrupt for a file that cannot be
// restored.
Info inspect(const QString &path);
// The same without reading the content (restore() checks it as it reads):
// refuses a file that is not a whole backup of this program at once.
Info readInfo(const QString &path);

// Restores the backup at `path` into `target`, creating the target when it is
// missing and replacing it when it exists. All or nothing: on any failure the
// previous target is unchanged and a target this call created is removed.
void restore(const QString &path, const DatabaseRef &target, const Progress &progress = {});

// The server's own databases ("postgres", the templates): never a target.
bool isServerDatabase(const QString &database);
// Whether a file name is that of a backup or restore under way (or killed):
// such files are never listed as backups.
bool isTemporaryName(const QString &fileName);
// Removes from the folder the temporary files that killed backups or
// restores left behind; a file whose writer is still at work stays.
void removeStaleTemporaryFiles(const QString &folder);

} // namespace BackupFormat

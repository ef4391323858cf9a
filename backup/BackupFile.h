#pragma once
// The program's one portable backup format, written by the main program and
// read by the restore tool.
//
// A backup file is a SQLite database holding every program table of the
// backed-up database with all its rows: of a SQLite database its own pages,
// copied with the SQLite backup API or as the file's bytes (format 2), with
// its autoincrement counters; of a PostgreSQL database the rows read in one
// snapshot, shared by several connections, and kept as the server's COPY
// text in parts of a few megabytes, with each table's columns and identity
// counter (format 3). The table tarn_backup_meta names the format,
// its version, the schema versions the data was taken at, the source engine,
// the database name and the time. After the database's last page a trailer
// carries the SHA-256 digest of all the file's bytes (FileDigest.h; format 1
// carried a checksum of the structure and rows in tarn_backup_meta instead,
// and such files are still read): a file changed afterwards is refused. The
// header's application id marks it as ours. One file holds one snapshot; it
// is written under a temporary name in the target folder and renamed only
// when complete, so a file under a backup's name is always whole.
//
// A restore checks the content against the checksum while it reads it and
// takes effect only when they match; all or nothing, and only the program's
// own objects come along. A SQLite target is built beside the old file and
// swapped in by a rename: from a file of format 2 it is the backup's own
// database, copied and checked byte for byte, with every object that the
// program's schema files do not make dropped (when the program's objects are
// not exactly the schema files', and from a file of format 1, the rows are
// loaded into a structure built from those files; from a file of format 3
// the parts' COPY text is decoded into such a structure, every row checked
// against its table's columns and their types). A PostgreSQL target
// is built from the shipped schema files of the backup's schema versions as a
// new database under a temporary name, loaded with the rows of the
// program's tables (the parts of format 3 handed to COPY as they are) and,
// when complete, takes the target's name (an existing target is renamed
// aside in the same transaction and dropped). A target that other programs
// have open is refused.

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

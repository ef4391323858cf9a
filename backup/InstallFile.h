#pragma once
// The installation settings file, as the program and the restore tool both
// read it: where it is (TARN_CONFIG, else TARN.ini beside the program, else
// TARN.ini in the user's configuration folder) and what it says about the
// database and the data folder.

#include <QString>

class QSettings;

namespace InstallFile {

// Whether finding the file in the user's configuration folder creates that
// folder: the program writes the file, the restore tool only reads it.
enum class Folder { Create, Leave };
QString locate(Folder folder);

struct Database {
    bool postgres = false;  // Database/engine "postgresql" (or "postgres..."), else SQLite
    QString host;           // Database/host, 127.0.0.1 by default
    int port = 5432;        // Database/port
    QString login, password;
};
Database database(const QSettings &ini);

// Paths/data, else TARN in the user's data folder; absolute, not created.
QString dataFolder(const QSettings &ini);

} // namespace InstallFile

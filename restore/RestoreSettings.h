#pragma once
// The installation settings the restore tool reads: the same INI file as the
// main program (TARN_CONFIG, else TARN.ini beside the program, else TARN.ini
// in the user's configuration folder), of which it uses the database engine,
// the server and its login, and the data folder.

#include "backup/BackupDatabase.h"

#include <QString>

namespace Restore {

struct Settings {
    bool postgres = false;
    BackupFormat::ServerLogin server;
    QString dataFolder; // holds Data/ with the SQLite databases
    QString iniPath;    // the settings file that was read

    // Reads `iniPath`, or the file found as described above when empty.
    static Settings load(const QString &iniPath = {});
    // What the tool writes to, for its window: the engine and the folder or
    // server, and the settings file ("SQLite: /home/x/.local/share/TARN/Data").
    QString whereText() const;
};

} // namespace Restore

#pragma once
// Installation settings: one INI file read through QSettings. Looked for, in
// order: the file named by TARN_CONFIG, TARN.ini beside the program, and
// TARN.ini in the user's configuration folder (created there when missing).

#include <QString>
#include <memory>

class QSettings;

class InstallSettings {
public:
    static InstallSettings &instance();
    // Points the settings at another file (tests, or a second installation).
    static void useFile(const QString &iniPath);

    QString filePath() const;

    // Database engine of the built-in database: "sqlite" (default) or "postgresql".
    QString engine() const;
    QString serverHost() const;
    int serverPort() const;
    QString serverLogin() const;
    QString serverPassword() const;
    // Locator of the built-in database, e.g. "sqlite:Data/TARNDB.db".
    QString builtinLocator() const;

    // Data folder holding Data/, BackUp/, Picture/ and Report/.
    QString dataFolder() const;
    QString dataPath(const QString &sub) const; // ensures the sub-folder exists

    QString fallbackAdminPasswordHash() const;
    QString initialAdminPassword() const; // used once on first start, when set
    // Removes the first-start password from the file once it has been used.
    void forgetInitialAdminPassword();
    QString webAddress() const;
    // Device or file of a printer port name ("LPT1") as mapped under
    // [Printer]; empty for a name the installation does not map.
    QString printerPortPath(const QString &portName) const;
    QString wubiDictionaryPath() const;

    QString value(const QString &key, const QString &def = {}) const;
    void setValue(const QString &key, const QString &value);
    void sync();

private:
    InstallSettings();
    std::unique_ptr<QSettings> m_s;
};

// Makes a file or folder the program created readable and writable by its
// owner only (folders also enterable).
void OwnerOnly(const QString &path);

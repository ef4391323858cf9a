#pragma once
// A progress dialog for a backup running on the user-interface thread: it
// appears when the work takes longer than half a second and keeps the
// window painted while the backup goes on.

#include "backup/BackupFile.h"

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

class BackupProgress {
public:
    BackupProgress(QWidget *parent, const QString &label);
    ~BackupProgress();
    BackupProgress(const BackupProgress &) = delete;
    BackupProgress &operator=(const BackupProgress &) = delete;

    // The callback to hand to the backup.
    BackupFormat::Progress callback();
    void close();

    // How long the work runs before the dialog appears (half a second); the
    // tests set 0 so the dialog always shows.
    static void setShowAfterMs(int ms);

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

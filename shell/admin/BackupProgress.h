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
    // The notice to hand to the backup: the tables it leaves out are named
    // under the label while it runs.
    BackupFormat::LeftOutNotice leftOutNotice();
    // A new label (the step under way) and the range of its values.
    void setStep(const QString &label, qint64 total);
    // How far the step is (0 .. its total); lets pending events run.
    void setDone(qint64 done);
    void close();

    // How long the work runs before the dialog appears (half a second); the
    // tests set 0 so the dialog always shows.
    static void setShowAfterMs(int ms);

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QString m_label;
    qint64 m_total = 0;
};

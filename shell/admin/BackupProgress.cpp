#include "shell/admin/BackupProgress.h"

#include <QProgressDialog>

BackupProgress::BackupProgress(QWidget *parent, const QString &label)
    : m_dialog(std::make_unique<QProgressDialog>(label, QString(), 0, 1000, parent))
{
    m_dialog->setObjectName(QStringLiteral("BackupProgress"));
    m_dialog->setWindowTitle(label);
    m_dialog->setCancelButton(nullptr);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(500);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
}

BackupProgress::~BackupProgress() = default;

BackupFormat::Progress BackupProgress::callback()
{
    QProgressDialog *d = m_dialog.get();
    return [d](qint64 done, qint64 total) {
        const int value = total > 0 ? int(done * 1000 / total) : 0;
        if (value != d->value())
            d->setValue(value); // a modal progress dialog lets pending events run here
    };
}

void BackupProgress::close()
{
    m_dialog->hide();
}

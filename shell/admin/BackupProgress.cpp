#include "shell/admin/BackupProgress.h"

#include "shell/admin/BackupOps.h"

#include <QProgressDialog>
#include <QWidget>

namespace {
int s_showAfterMs = 500;
}

void BackupProgress::setShowAfterMs(int ms)
{
    s_showAfterMs = ms;
}

BackupProgress::BackupProgress(QWidget *parent, const QString &label)
    : m_dialog(std::make_unique<QProgressDialog>(label, QString(), 0, 1000, parent)), m_label(label)
{
    m_dialog->setObjectName(QStringLiteral("BackupProgress"));
    m_dialog->setWindowTitle(label);
    m_dialog->setCancelButton(nullptr);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(s_showAfterMs);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
}

BackupProgress::~BackupProgress()
{
    // A progress window that was shown took the activation from the screen
    // that started the work; give it back, or the screen's own keys (F1)
    // would do nothing until the user clicked it.
    if (!m_dialog->isVisible())
        return;
    QWidget *owner = m_dialog->parentWidget();
    m_dialog->hide();
    if (owner)
        owner->window()->activateWindow();
}

BackupFormat::Progress BackupProgress::callback()
{
    QProgressDialog *d = m_dialog.get();
    return [d](qint64 done, qint64 total) {
        const int value = total > 0 ? int(done * 1000 / total) : 0;
        if (value != d->value())
            d->setValue(value); // a modal progress dialog lets pending events run here
    };
}

BackupFormat::LeftOutNotice BackupProgress::leftOutNotice()
{
    QProgressDialog *d = m_dialog.get();
    const QString label = m_label;
    return [d, label](const QStringList &tables) {
        d->setLabelText(label + QStringLiteral("\n") + BackupOps::leftOutText(tables));
    };
}

void BackupProgress::setStep(const QString &label, qint64 total)
{
    m_label = label;
    m_total = total;
    m_dialog->setLabelText(label);
    m_dialog->setValue(0);
}

void BackupProgress::setDone(qint64 done)
{
    callback()(done, m_total);
}

void BackupProgress::close()
{
    m_dialog->hide();
}

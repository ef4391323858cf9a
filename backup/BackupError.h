#pragma once
// A failed backup or restore. `text()` is safe to show: it carries the
// database's own message but never a password.

#include <QString>
#include <stdexcept>

namespace BackupFormat {

class BackupError : public std::runtime_error {
public:
    enum class Kind {
        Failed,       // a database or file step failed
        NotBackup,    // the file is not a backup written by this program
        Truncated,    // the file is shorter than its own header says
        NewerFormat,  // written by a newer program in a format this one cannot read
        NewerSchema,  // holds a database structure this program does not know
        Corrupt,      // the file's content is damaged
        InUse,        // the target database is open elsewhere
        Exists        // the file or database to create is already there
    };

    BackupError(Kind kind, const QString &text) : std::runtime_error(text.toStdString()), m_kind(kind), m_text(text) {}
    explicit BackupError(const QString &text) : BackupError(Kind::Failed, text) {}

    Kind kind() const { return m_kind; }
    const QString &text() const { return m_text; }
    // The text cut to what a message box shows well (a damaged file's
    // check can list thousands of lines).
    QString shortText(int maxChars = 300) const
    {
        return m_text.size() <= maxChars ? m_text : m_text.left(maxChars) + QStringLiteral("…");
    }

private:
    Kind m_kind;
    QString m_text;
};

} // namespace BackupFormat

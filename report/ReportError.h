#pragma once
// A report that cannot be printed: a template file that is missing or
// broken, a field the data lacks, a format the layer does not know. The text
// names the template file and, for a broken file, the line, and is shown to
// the person as it is.

#include <QString>
#include <stdexcept>

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

#pragma once
// Reads one worksheet of a workbook the user chose: .xlsx (libzip and an
// XML reader), .xls (freexl) or .csv (UTF-8 text). Every cell comes back as
// the text it holds; numbers as written in the file (xlsx) or in their
// shortest exact form (xls), so no binary floating point reaches an amount.
//
//   SheetData s = ReadSheet(path, 1);   // raises SpreadsheetError
//   s.header  -> the texts of the first row
//   s.rows    -> the following rows (row i is worksheet row i + 2)

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

struct SheetData {
    // What a cell holds besides its text: a plain value, a date or time
    // (its text is then the day count in xlsx, the date in xls), or a
    // formula whose result the file does not carry (its text is empty).
    enum class CellKind { Value, Date, NoValue };

    QStringList header;
    QList<QStringList> rows;
    // The cells that are not plain values, by (data row, column).
    QHash<QPair<int, int>, CellKind> kinds;
    // The value of column `column` (0-based) of data row `row`; "" when the
    // row is shorter.
    QString cell(int row, int column) const;
    CellKind kind(int row, int column) const { return kinds.value({row, column}, CellKind::Value); }
};

class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// Reads worksheet `sheet` (1 is the first sheet of the workbook). Trailing
// empty rows are dropped. `progress`, when given, is told the number of rows
// read so far now and then.
SheetData ReadSheet(const QString &path, int sheet, const std::function<void(int)> &progress = {});

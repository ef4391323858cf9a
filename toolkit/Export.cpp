/*
 * Turns the shown columns of a grid into a file on disk. sheetOf loads the remaining rows and
 * notes columns, titles and widths, and one of the format writers then walks that Sheet. Text,
 * CSV, HTML and RTF are built whole in memory and stored by writeBytes, while the workbook is
 * written cell by cell through libxlsxwriter. The writers return an error text, empty on success,
 * which the ExportGridTo functions show to the user.
 */
#include "toolkit/Export.h"

#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/ListGrid.h"
#include "toolkit/NumberFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <xlsxwriter.h>

namespace {

// ExportFormatOfFilter casts the index in this table to ExportFormat, so the order here must
// follow the values of that enum.
const char *const kFilters[] = {
    "Microsoft Office Excel 工作簿(*.xlsx)",
    "文本文件(*.txt)",
    "网页(*.htm *.html)",
    "RTF 格式 (*.rtf)",
    "CSV (逗号分隔)(*.csv)",
};

// The shown columns with their titles and widths.
struct Sheet {
    // Borrowed from the grid, which must outlive the Sheet.
    const ListModel *model;
    // columns, titles and widths run in parallel: entry i of each describes the same exported
    // column.
    QList<int> columns;
    QStringList titles;
    QList<int> widths;
    int rows;
};

Sheet sheetOf(const ListGrid *grid)
{
    grid->listModel()->fetchAll(); // every row of a list read by page
    // rowCount is read after fetchAll, or the rows of pages not yet loaded would be left out.
    Sheet s{grid->listModel(), grid->shownColumns(), {}, {}, grid->rowCount()};
    for (int c : std::as_const(s.columns)) {
        s.titles << s.model->column(c).title;
        s.widths << grid->columnWidth(c);
    }
    return s;
}

QString writeBytes(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves an earlier file of that name as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("无法创建文件 %1：%2").arg(path, f.errorString());
    if (f.write(bytes) != bytes.size() || !f.commit())
        return QStringLiteral("无法写入文件 %1：%2").arg(path, f.errorString());
    return {};
}

// The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of a text or CSV
// file.
const QByteArray kBom("\xEF\xBB\xBF");

// A text cell as the text and CSV files carry it. A spreadsheet opening such
// a file runs a cell that begins with "=", "+", "-" or "@" (or a tab or
// carriage return before one) as a formula; a leading apostrophe makes it
// show the text instead. Numbers keep their sign.
QString cellText(const Sheet &s, int row, int column)
{
    const QString t = s.model->displayText(row, column);
    if (t.isEmpty() || s.model->isNumeric(row, column))
        return t;
    static const QString risky = QStringLiteral("=+-@\t\r");
    // The text "=1+1" becomes "'=1+1", while a numeric -5 has already been returned unchanged.
    if (risky.contains(t.front()))
        return QLatin1Char('\'') + t;
    return t;
}

QByteArray textFile(const Sheet &s)
{
    QString out = s.titles.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    QStringList cells;
    for (int r = 0; r < s.rows; ++r) {
        cells.clear();
        for (int c : s.columns)
            cells << cellText(s, r, c);
        out += cells.join(QLatin1Char('\t'));
        out += QStringLiteral("\r\n");
    }
    return kBom + out.toUtf8();
}

QString csvField(const QString &v)
{
    // Fields without a comma, quote or line break go out bare. The field 3" pipe, steel becomes
    // "3"" pipe, steel".
    if (!v.contains(QLatin1Char(',')) && !v.contains(QLatin1Char('"')) && !v.contains(QLatin1Char('\n'))
        && !v.contains(QLatin1Char('\r')))
        return v;
    QString q = v;
    // Inner quotes are doubled before the outer pair is added, otherwise the outer ones would be
    // doubled as well.
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QByteArray csvFile(const Sheet &s)
{
    QStringList cells;
    for (const QString &t : s.titles)
        cells << csvField(t);
    QString out = cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (int r = 0; r < s.rows; ++r) {
        cells.clear();
        for (int c : s.columns)
            cells << csvField(cellText(s, r, c));
        out += cells.join(QLatin1Char(','));
        out += QStringLiteral("\r\n");
    }
    return kBom + out.toUtf8();
}

// Needs no byte order mark, as the meta tag names the encoding. Titles and cells are escaped so
// that "<" or "&" in a name shows as text instead of breaking the table.
QByteArray htmlFile(const Sheet &s)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title></title>\n</head>\n<body>\n"
                                 "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
    for (const QString &t : s.titles)
        out += QStringLiteral("<th>") + t.toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n");
    for (int r = 0; r < s.rows; ++r) {
        out += QStringLiteral("<tr>");
        for (int c : s.columns) {
            out += s.model->isNumeric(r, c) ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
            out += s.model->displayText(r, c).toHtmlEscaped();
            out += QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n</body>\n</html>\n");
    return out.toUtf8();
}

// RTF text: control characters escaped, everything beyond ASCII as \uN?.
QString rtfText(const QString &v)
{
    QString out;
    for (const QChar ch : v) {
        const ushort u = ch.unicode();
        // Backslash and braces are RTF syntax; unescaped, a brace in a cell would open or close a
        // group.
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += ch;
        } else if (ch == QLatin1Char('\n')) {
            out += QStringLiteral("\\line ");
        } else if (u < 0x20) {
            // Drops the remaining control characters, among them the carriage return, so "\r\n"
            // yields a single \line.
            continue;
        } else if (u < 0x80) {
            out += ch;
        } else {
            out += QStringLiteral("\\u%1?").arg(qint16(u));
        }
    }
    return out;
}

QByteArray rtfFile(const Sheet &s)
{
    QString row;
    int right = 0;
    for (int w : s.widths) {
        // \cellx takes the right edge of a cell measured from the start of the row, so the widths
        // add up. At 96 pixels to the inch a pixel is 15 twips; widths of 100 and 10 give edges at
        // 1500 and 1800, the second raised to the 20-pixel minimum.
        right += qMax(w, 20) * 15; // pixels to twips
        row += QStringLiteral("\\cellx%1").arg(right);
    }
    // RTF has no table object: the cell edges belong to a row, so this definition is repeated
    // before the title row and before each data row.
    const QString rowStart = QStringLiteral("\\trowd\\trgaph60") + row + QLatin1Char('\n');
    QString out = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\uc1\\f0\\fs18\n");
    out += rowStart;
    for (const QString &t : s.titles)
        out += QStringLiteral("\\pard\\intbl\\b ") + rtfText(t) + QStringLiteral("\\b0\\cell ");
    out += QStringLiteral("\\row\n");
    for (int r = 0; r < s.rows; ++r) {
        out += rowStart;
        for (int c : s.columns) {
            out += s.model->isNumeric(r, c) ? QStringLiteral("\\pard\\intbl\\qr ") : QStringLiteral("\\pard\\intbl ");
            out += rtfText(s.model->displayText(r, c));
            out += QStringLiteral("\\cell ");
        }
        out += QStringLiteral("\\row\n");
    }
    out += QStringLiteral("}\n");
    // The result is plain ASCII, since rtfText has escaped everything beyond it.
    return out.toUtf8();
}

// The spreadsheet number format matching a grid pattern: its decimals and
// thousands separators.
QByteArray sheetNumberFormat(const QString &pattern)
{
    // Only the part before the first ";" counts, the one for positive numbers:
    // "#,##0.00;-#,##0.00" is read as "#,##0.00" and gives that same format.
    const QString first = pattern.section(QLatin1Char(';'), 0, 0);
    const qsizetype point = first.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < first.size(); ++i) {
            if (first.at(i) == QLatin1Char('0') || first.at(i) == QLatin1Char('#'))
                ++decimals;
        }
    }
    // A comma counts as a thousands separator just in the whole-number part, before the point.
    const bool thousands = first.left(point < 0 ? first.size() : point).contains(QLatin1Char(','));
    QByteArray f = thousands ? "#,##0" : "0";
    // Optional places (#) become fixed zeros, at most four: "0.00####" has six places and gives
    // "0.0000".
    if (decimals > 0)
        f += '.' + QByteArray(qMin(decimals, 4), '0');
    return f;
}

// Writes the titles to the first sheet row and the data below it. Returns an error text, and
// removes the file at path when a step after creating the workbook fails. An empty sheetName
// leaves the naming to the library.
QString writeWorkbook(const Sheet &s, const QString &path, int firstColumn, const QString &sheetName = QString())
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook_options options{};
    // In this mode the library writes out a row once a later one is begun and keeps just the
    // current row in memory. Cells must therefore be written in row order, and the title row and
    // column widths must come before the data.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(file.constData(), &options);
    if (!wb)
        return QStringLiteral("无法创建文件 %1").arg(path);
    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName.isEmpty() ? nullptr : name.constData());
    if (!ws) {
        // workbook_close is also what frees the workbook, so it is called here too; the file it
        // may leave behind is then deleted.
        workbook_close(wb);
        QFile::remove(path);
        return QStringLiteral("无效的工作表名称 %1").arg(sheetName);
    }
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    // firstColumn counts from 1: 3 gives offset 2 and the table starts in sheet column C. Values
    // below 1 count as 1.
    const lxw_col_t offset = lxw_col_t(qMax(firstColumn, 1) - 1);

    // Parallel to s.columns; a null entry means the column has no pattern and its numbers get the
    // default format. The formats belong to the workbook and are freed with it.
    QList<lxw_format *> numberFormats;
    for (qsizetype i = 0; i < s.columns.size(); ++i) {
        const GridColumn &col = s.model->column(s.columns.at(i));
        lxw_format *nf = nullptr;
        if (!col.format.isEmpty()) {
            nf = workbook_add_format(wb);
            format_set_num_format(nf, sheetNumberFormat(col.format).constData());
        }
        numberFormats << nf;
        // Sheet widths are in characters, taken here as 7 pixels each: 84 pixels become 12.
        worksheet_set_column(ws, offset + lxw_col_t(i), offset + lxw_col_t(i), double(s.widths.at(i)) / 7.0, nullptr);
        worksheet_write_string(ws, 0, offset + lxw_col_t(i), s.titles.at(i).toUtf8().constData(), bold);
    }
    // A cell the workbook cannot hold (a text over its length limit, more
    // rows than a sheet has) fails the export rather than going missing.
    lxw_error cellError = LXW_NO_ERROR;
    int badRow = 0;
    for (int r = 0; r < s.rows && cellError == LXW_NO_ERROR; ++r) {
        for (qsizetype i = 0; i < s.columns.size(); ++i) {
            const int c = s.columns.at(i);
            // Sheet row 0 holds the titles, so grid row r goes to sheet row r + 1.
            const lxw_row_t row = lxw_row_t(r + 1);
            const lxw_col_t col = offset + lxw_col_t(i);
            lxw_error e = LXW_NO_ERROR;
            if (s.model->isNumeric(r, c)) {
                const GridColumn &gc = s.model->column(c);
                // A row-number column is counted here from 1. Other numbers come from the edit
                // value instead of the formatted text, so digits the pattern hides still reach the
                // sheet.
                const Decimal d = gc.isRowNumber ? Decimal(r + 1)
                                                 : Decimal::fromVariant(s.model->data(s.model->index(r, c), Qt::EditRole));
                e = worksheet_write_number(ws, row, col, d.toDouble(), numberFormats.at(i));
            } else {
                const QString t = s.model->displayText(r, c);
                // An empty text writes no cell at all, leaving the sheet cell blank.
                if (!t.isEmpty())
                    e = worksheet_write_string(ws, row, col, t.toUtf8().constData(), nullptr);
            }
            if (e != LXW_NO_ERROR) {
                cellError = e;
                // Counted from 1 without the title row, as the user sees the rows in the grid.
                badRow = r + 1;
                // Leaves the column loop; the condition of the row loop then ends the export.
                break;
            }
        }
    }
    // Called after a cell error too, since it releases the workbook. The cell error is reported
    // first, as it names the row.
    const lxw_error err = workbook_close(wb);
    if (cellError != LXW_NO_ERROR) {
        QFile::remove(path);
        return QStringLiteral("第%1行无法写入工作簿：%2").arg(badRow).arg(QString::fromUtf8(lxw_strerror(cellError)));
    }
    if (err != LXW_NO_ERROR) {
        QFile::remove(path);
        return QStringLiteral("无法写入文件 %1：%2").arg(path, QString::fromUtf8(lxw_strerror(err)));
    }
    return {};
}

} // namespace

QString ExportFileFilter()
{
    QStringList f;
    for (const char *x : kFilters)
        f << QString::fromUtf8(x);
    // Qt file dialogs separate filters with ";;".
    return f.join(QStringLiteral(";;"));
}

ExportFormat ExportFormatOfFilter(const QString &filter)
{
    // The bound must match the number of entries in kFilters. A filter not found there falls
    // through to the spreadsheet format.
    for (int i = 0; i < 5; ++i) {
        if (filter == QString::fromUtf8(kFilters[i]))
            return ExportFormat(i);
    }
    return ExportFormat::Spreadsheet;
}

QString ExportExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Spreadsheet: return QStringLiteral("xlsx");
    case ExportFormat::Text: return QStringLiteral("txt");
    case ExportFormat::WebPage: return QStringLiteral("htm");
    case ExportFormat::Rtf: return QStringLiteral("rtf");
    case ExportFormat::Csv: return QStringLiteral("csv");
    }
    return {};
}

QString ExportFileName(const QString &chosen, ExportFormat format)
{
    const QString ext = ExportExtension(format);
    // The comparison ignores case, so "List.XLSX" is kept as typed.
    if (chosen.right(ext.size()).compare(ext, Qt::CaseInsensitive) == 0)
        return chosen;
    // An old-style ending is extended instead of getting a second one: "a.xls" becomes "a.xlsx"
    // and "A.XLS" becomes "A.XLSX".
    if (format == ExportFormat::Spreadsheet && chosen.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return chosen + (chosen.at(chosen.size() - 1).isUpper() ? QStringLiteral("X") : QStringLiteral("x"));
    return chosen + QLatin1Char('.') + ext;
}

// Calls sheetOf once and hands the result to the writer for the format. firstColumn matters to the
// spreadsheet alone; the other formats start at the first column.
QString WriteGridFile(const ListGrid *grid, ExportFormat format, const QString &path, int firstColumn)
{
    const Sheet s = sheetOf(grid);
    switch (format) {
    case ExportFormat::Spreadsheet: return writeWorkbook(s, path, firstColumn);
    case ExportFormat::Text: return writeBytes(path, textFile(s));
    case ExportFormat::WebPage: return writeBytes(path, htmlFile(s));
    case ExportFormat::Rtf: return writeBytes(path, rtfFile(s));
    case ExportFormat::Csv: return writeBytes(path, csvFile(s));
    }
    return {};
}

QString WriteGridWorkbook(const ListGrid *grid, const QString &path, const QString &sheetName, int firstColumn)
{
    return writeWorkbook(sheetOf(grid), path, firstColumn, sheetName);
}

bool ExportGridToNewWorkbook(ListGrid *grid, const QString &sheetName)
{
    if (!grid->isOpen() || grid->rowCount() == 0)
        return false;
    // A new workbook of its own: a fresh file in the temporary folder, never
    // one written before.
    const QDir dir(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
    const QString stem = sheetName + QLatin1Char('_') + Clock::now().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString path = dir.filePath(stem + QStringLiteral(".xlsx"));
    // Two exports of one sheet name within the same second would share a name, so the later one
    // gets "_2", then "_3" and so on.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2.xlsx").arg(stem).arg(n));
    const QString error = WriteGridWorkbook(grid, path, sheetName);
    if (!error.isEmpty()) {
        ShowMessageBox(QStringLiteral("数据导出失败：") + error, MsgIcon::Warning);
        return false;
    }
    // When nothing can open the file, false comes back although the workbook has been written and
    // stays in the folder.
    if (!Seams::openUrl(path)) {
        ShowMessageBox(QStringLiteral("您的系统未安装Excel,请先安装!!!"), MsgIcon::Warning);
        return false;
    }
    return true;
}

void ExportGridToFile(ListGrid *grid)
{
    if (!grid->isOpen() || grid->rowCount() == 0)
        return;
    QString selected = QString::fromUtf8(kFilters[0]);
    Seams::FileRequest req;
    req.kind = Seams::FileRequest::Kind::Save;
    req.caption = QStringLiteral("导出");
    req.directory = QStringLiteral("File");
    req.filter = ExportFileFilter();
    // The dialog reports the chosen filter through this pointer, so the string has to live until
    // chooseFile returns. It starts as the spreadsheet filter.
    req.selectedFilter = &selected;
    const QString chosen = Seams::chooseFile(grid->window(), req);
    if (chosen.isEmpty())
        return;
    // The filter decides the format, not a typed ending: "a.csv" under the spreadsheet filter is
    // saved as the workbook "a.csv.xlsx".
    const ExportFormat format = ExportFormatOfFilter(selected);
    const QString error = WriteGridFile(grid, format, ExportFileName(chosen, format));
    if (error.isEmpty())
        ShowMessageBox(QStringLiteral("数据导出成功！"));
    else
        ShowMessageBox(QStringLiteral("数据导出失败：") + error);
}

void ExportGridToExcel(ListGrid *grid, int firstColumn)
{
    // Unlike the two exports above, an open list without rows is still written, as a workbook with
    // just its titles.
    if (!grid->isOpen())
        return;
    Seams::FileRequest req;
    req.kind = Seams::FileRequest::Kind::Save;
    req.caption = QStringLiteral("导出到Excel");
    req.filter = QString::fromUtf8(kFilters[0]);
    const QString chosen = Seams::chooseFile(grid->window(), req);
    if (chosen.isEmpty())
        return;
    const QString path = ExportFileName(chosen, ExportFormat::Spreadsheet);
    const QString error = WriteGridFile(grid, ExportFormat::Spreadsheet, path, firstColumn);
    if (!error.isEmpty()) {
        ShowMessageBox(QStringLiteral("数据导出失败：") + error);
        return;
    }
    // The file is already complete here, so failing to open it brings a warning and the success
    // message still follows.
    if (!Seams::openUrl(path))
        ShowMessageBox(QStringLiteral("数据已导出到 %1，但没有能打开它的程序。").arg(path), MsgIcon::Warning);
    ShowMessageBox(QStringLiteral("数据成功导出到Excel！"));
}

#pragma once
// Writing a grid to a file: a spreadsheet (.xlsx), tab-separated text, a web
// page, RTF or CSV. All rows are written (not only those on screen), with
// the shown columns under their titles, as the grid shows the values.

#include <QString>

class ListGrid;

enum class ExportFormat { Spreadsheet, Text, WebPage, Rtf, Csv };

// The save dialog's file types, in the order of ExportFormat.
QString ExportFileFilter();
// The format of one of the dialog's file types (Spreadsheet when unknown).
ExportFormat ExportFormatOfFilter(const QString &filter);
// The file's extension for a format: "xlsx", "txt", "htm", "rtf", "csv".
QString ExportExtension(ExportFormat format);
// The chosen name with "." and the extension appended when its last
// characters are not the extension (without regard to case); a name ending
// in ".xls" becomes ".xlsx", as the workbook is written in that format.
QString ExportFileName(const QString &chosen, ExportFormat format);

// Writes the grid's rows; firstColumn (1-based) puts the first shown
// column at that spreadsheet column. Returns an empty text on success,
// else what failed.
QString WriteGridFile(const ListGrid *grid, ExportFormat format, const QString &path, int firstColumn = 1);
// The spreadsheet alone, its sheet named `sheetName` (the default name when empty).
QString WriteGridWorkbook(const ListGrid *grid, const QString &path, const QString &sheetName, int firstColumn = 1);

// Asks for a file (preset name "File", the five types) and writes the
// grid; reports "数据导出成功！" or what failed. Does nothing, not even the
// dialog, unless the grid is open with rows.
void ExportGridToFile(ListGrid *grid);
// Writes the grid into a new workbook whose one sheet is named `sheetName`
// (a file of its own in the temporary folder, no file dialog) and opens it
// with the desktop's spreadsheet program. Nothing unless the grid is open
// with rows. False, after telling the user, when the workbook could not be
// written or no program opened it.
bool ExportGridToNewWorkbook(ListGrid *grid, const QString &sheetName);
// Asks for a spreadsheet file, writes the grid's shown columns from
// `firstColumn` on, opens the workbook and reports "数据成功导出到Excel！".
void ExportGridToExcel(ListGrid *grid, int firstColumn = 1);

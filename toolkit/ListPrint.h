#pragma once
// Printing a list as shown through a report template: the template's
// "detail" section runs the grid's own statement with its bound values, so
// the printout shows exactly the rows the list was opened with.

#include <QList>
#include <QPair>
#include <QString>

class ListGrid;

// True when the grid is open and has rows.
bool ListHasRows(const ListGrid *grid);

// Loads `templateName` from the report folder, sets the company parameters
// (SetCompanyParameters) and `parameters`, feeds "detail" with the grid's
// statement and previews or prints as the shop's print setting says.
// Raises DbError / ReportError.
void PrintShownList(const ListGrid *grid, const QString &templateName, const QList<QPair<QString, QString>> &parameters);
// The same with the title, when not empty, in the template's title
// parameter `titleParameter`.
void PrintShownList(const ListGrid *grid, const QString &templateName, const QString &title = QString(),
                    const QString &titleParameter = QStringLiteral("printisnot"));

// PrintShownList with `extra` when the grid has rows (else nothing); a
// failure is shown.
void PrintListThroughTemplate(const ListGrid *grid, const QString &templateName,
                              const QList<QPair<QString, QString>> &extra = {});

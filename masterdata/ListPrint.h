#pragma once
// Printing what a list screen shows through a list template.

#include <QString>

class ListGrid;

// Loads `templateName` from the report folder, sets the company parameters
// (SetCompanyParameters) and, when `title` is not empty, the template's
// title parameter `titleParameter` to it; feeds its section "detail" with the grid's own
// statement and bound values, so the rows are those of the current search;
// previews or prints by printpreview. Raises DbError / ReportError.
void PrintShownList(const ListGrid *grid, const QString &templateName, const QString &title = QString(),
                    const QString &titleParameter = QStringLiteral("printisnot"));

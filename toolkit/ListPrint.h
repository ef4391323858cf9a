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

// The template with the company parameters and `extra`; previewed or printed
// as the shop's print setting says. Does nothing unless the grid has rows;
// a failure is shown.
void PrintListThroughTemplate(const ListGrid *grid, const QString &templateName,
                              const QList<QPair<QString, QString>> &extra = {});

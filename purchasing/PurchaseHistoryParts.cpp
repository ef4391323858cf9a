/*
 * Makes the shared grid columns and fills the people boxes; field names are read as Latin-1 and
 * titles as UTF-8, so Chinese text belongs in titles only.
 */
#include "purchasing/PurchaseHistoryParts.h"

#include "toolkit/GridHelpers.h"

#include <QComboBox>

GridColumn HistoryText(const char *field, const char *title, int width)
{
    return GridColumn::text(QString::fromLatin1(field), QString::fromUtf8(title), width);
}

GridColumn HistoryMoney(const char *field, const char *title, const QString &format)
{
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(title), format);
}

void FillHistoryPeople(QComboBox *salesman, QComboBox *clerk)
{
    FillComboFromTable(salesman, ComboSource::salesmen());
    FillComboFromTable(clerk, ComboSource::allUsers());
    // Cleared after filling, because adding items to an empty QComboBox makes the first one
    // current.
    salesman->setEditText(QString());
    clerk->setEditText(QString());
}

/*
 * Runs the FormShow hook once per dialog and connects a list's export and print buttons to its
 * grid.
 */
#include "services/ServiceDialog.h"

#include "toolkit/Export.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListPrint.h"

#include <QAbstractButton>
#include <QShowEvent>

void ServiceDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous() && !m_shown) {
        // Set before the call, so a show event raised inside FormShow cannot run it a second time.
        m_shown = true;
        FormShow();
    }
}

void ServiceDialog::wireListButtons(QAbstractButton *xls, QAbstractButton *print, ListGrid *grid, const QString &templateName)
{
    if (xls)
        connect(xls, &QAbstractButton::clicked, this, [grid] {
            if (grid->hasRows())
                ExportGridToFile(grid);
        });
    if (print)
        connect(print, &QAbstractButton::clicked, this, [grid, templateName] { PrintListThroughTemplate(grid, templateName); });
}

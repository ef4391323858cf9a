#include "masterdata/PartyTarget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

void WritePartyIntoScreen(QWidget *form, const QString &nameBox, const QString &pickGrid, const PartyPick &party)
{
    QWidget *box = form->findChild<QWidget *>(nameBox);
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(party.mc);
    else if (auto *combo = qobject_cast<QComboBox *>(box))
        combo->setEditText(party.mc);
    if (QWidget *grid = form->findChild<QWidget *>(pickGrid))
        grid->hide();
}

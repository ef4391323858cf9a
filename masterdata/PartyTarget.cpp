/*
 * Connects a document screen's name box with its party pick grid: typed text fills the grid, its
 * current row becomes a pick, and the pick or the bare typed name becomes the party to store. No
 * state is kept here; the screen holds the pick between these calls.
 */
#include "masterdata/PartyTarget.h"

#include "masterdata/ArchiveLists.h"
#include "core/common/ShortCodes.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

void WritePartyIntoScreen(QWidget *form, const QString &nameBox, const QString &pickGrid, const PartyPick &party)
{
    // Found as a plain widget first, since the name box may be a line edit or an editable combo.
    QWidget *box = form->findChild<QWidget *>(nameBox);
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(party.mc);
    else if (auto *combo = qobject_cast<QComboBox *>(box))
        combo->setEditText(party.mc);
    if (QWidget *grid = form->findChild<QWidget *>(pickGrid))
        grid->hide();
}

void SearchParties(ListGrid *grid, const QString &table, const QString &typed, const QString &extraColumns)
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        grid->hide();
        return;
    }
    grid->open(ArchiveLists::partyPicks(table, text, extraColumns));
    grid->setVisible(!grid->isEmpty());
}

PartyPick PartyPickFromGrid(const ListGrid *grid)
{
    PartyPick p;
    p.bm = grid->text(QStringLiteral("bm"));
    p.mc = grid->text(QStringLiteral("mc"));
    p.mc_jm = grid->text(QStringLiteral("mc_jm"));
    p.mc_wbjm = grid->text(QStringLiteral("mc_wbjm"));
    p.xm = grid->text(QStringLiteral("xm"));
    p.dh = grid->text(QStringLiteral("dh"));
    return p;
}

PartyPick PartyForTypedName(const PartyPick &pick, const QString &typed)
{
    // The comparison is exact: after picking "AB", typing "ABC" drops the pick's code, contact and
    // telephone, so they cannot be stored under another name.
    if (!pick.mc.isEmpty() && pick.mc == typed)
        return pick;
    PartyPick p;
    p.mc = typed;
    p.mc_jm = PinyinInitials(typed);
    p.mc_wbjm = WubiInitials(typed);
    return p;
}

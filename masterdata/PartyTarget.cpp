#include "masterdata/PartyTarget.h"

#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"
#include "toolkit/SqlCondition.h"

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

void SearchParties(ListGrid *grid, const QString &table, const QString &typed, const QString &extraColumns)
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        grid->hide();
        return;
    }
    ListSource src;
    src.select = QStringLiteral("bm, mc, mc_jm, mc_wbjm, xm, dh");
    if (!extraColumns.isEmpty())
        src.select += QStringLiteral(", ") + extraColumns;
    src.from = table;
    src.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
             && (SqlCondition::contains(QStringLiteral("mc"), text) || SqlCondition::contains(QStringLiteral("mc_jm"), text)
                 || SqlCondition::contains(QStringLiteral("bm"), text));
    src.orderBy = QStringLiteral("mc");
    grid->open(src);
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
    if (!pick.mc.isEmpty() && pick.mc == typed)
        return pick;
    PartyPick p;
    p.mc = typed;
    p.mc_jm = PinyinInitials(typed);
    p.mc_wbjm = WubiInitials(typed);
    return p;
}

/*
 * Fills the settlement dialogs' drop-down lists from stored entries and selects the default, with
 * signals blocked so that a refill triggers none of the box's handlers.
 */
#include "repair/SettlementLists.h"

#include "masterdata/ValueListOps.h"
#include "repair/RepairDataOps.h"

#include <QComboBox>

void FillFlaggedList(QComboBox *box, const QString &kind)
{
    QSignalBlocker block(box);
    box->clear();
    int def = -1;
    for (const ValueListOps::Entry &e : ValueListOps::entries(kind)) {
        box->addItem(e.name, e.flag);
        // The first marked entry wins here, while in FillRateList the last one does.
        if (e.mark == QLatin1String("1") && def < 0)
            def = box->count() - 1;
    }
    box->setCurrentIndex(def >= 0 ? def : (box->count() ? 0 : -1));
}

void FillRateList(QComboBox *box, const QString &list)
{
    QSignalBlocker block(box);
    box->clear();
    int def = -1;
    for (const RepairDataOps::ListEntry &e : RepairDataOps::entries(list)) {
        box->addItem(e.mc);
        if (e.mr == QLatin1String("1"))
            def = box->count() - 1;
    }
    box->setCurrentIndex(def);
}

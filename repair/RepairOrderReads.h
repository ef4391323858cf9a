#pragma once
// What the order pages read of one repair order: its labour, part and fee
// lines (from the current tables, or from the current and archived ones
// for a settled order looked up later), its head, the reception checklist
// and the two reception notes. Every read names the shop and the number.

#include "repair/RepairOrderOps.h"
#include "repair/RepairOrderView.h"
#include "toolkit/ListSource.h"

#include <QHash>
#include <QVariant>

namespace RepairOrderReads {

// The lines of one table of the order in id order.
ListSource lines(const OrderKey &key, RepairLineTable table, bool withArchive);

struct ReceptionNotes {
    QHash<QString, QString> checklist; // mark (scfj) by checklist item (mc)
    QString complaint;                 // khcs
    QString diagnosis;                 // gzzd
};
// Raises DbError.
ReceptionNotes receptionNotes(const OrderKey &key, bool withArchive);

// Every column of the order's head by lower-case name, from WXGL001 or
// (withArchive) from the current and archived heads together; empty when
// there is none. Raises DbError.
QHash<QString, QVariant> head(const OrderKey &key, bool withArchive);

} // namespace RepairOrderReads

#pragma once
// The labour catalogue WXGL011: the standard labour items (code, name with
// its pinyin and Wubi initials, vehicle class, trade, standard and internal
// hours and prices). Labour lines of repair orders copy an item and point
// to it with glxm_id; changing or deleting an item leaves those lines alone.

#include "core/common/Decimal.h"

#include <QString>

struct LabourItem {
    qint64 id = 0; // 0: not stored yet
    QString xmbh, xmmc, xmmc_jm, wxcxfl, gz, bz;
    Decimal bzgs, bzdj, nbgs, nbdj;
};

namespace LabourItemOps {

// The internal hours or price an item gets from its standard value and the
// shop's ratio (wx_nbgsbl, wx_nbdjbl), to the cent: 2.5 hours at 0.8 give 2.00.
Decimal InternalValue(const Decimal &standard, const Decimal &ratio);

// Inserts an item with id 0 (the login's shop and operator stamp; the id
// is set) or updates the item of that id. The Wubi initials of the name are
// made here; the pinyin initials are stored as given. Returns false when
// the item to update is gone. Raises DbError.
bool save(LabourItem &item);
// The stored item; id 0 when it is gone.
LabourItem load(qint64 id);
// Deletes the item; false when it was gone.
bool remove(qint64 id);

} // namespace LabourItemOps

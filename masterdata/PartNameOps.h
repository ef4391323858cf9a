#pragma once
// The plain list of part names JCDA003 that the part-name picker offers.
// Each name is stored with its pinyin initials (pjmc_jm, as the user left
// them) and its Wubi initials (pjmc_wbjm, computed when the name is written),
// so the picker finds it by either.

#include "toolkit/ListSource.h"

#include <QString>

namespace PartNameOps {

// A name made only of blanks counts as empty.
bool isBlankName(const QString &name);

// Inserts a part name of the login's shop with the operator's stamp; the
// name is stored as typed. Returns the new id. Raises DbError.
qint64 add(const QString &name, const QString &pinyinInitials);
// Writes name and initials over row `id`; false when the row is gone.
bool update(qint64 id, const QString &name, const QString &pinyinInitials);
// Deletes row `id`; false when it was gone.
bool remove(qint64 id);

// What the picker lists for a typed text: the names of every shop whose
// name, pinyin initials or Wubi initials begin with the text (without
// regard to case), by name, at most kPickerMaxNames of them (typing more
// narrows the list, as in the pick lists). An empty text lists nothing.
ListSource pickerSource(const QString &typed);
constexpr int kPickerMaxNames = 500;

// The shop's part names, newest first (the definition screen's list).
ListSource shopNames();

} // namespace PartNameOps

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
// The same list read from the first `window` names in name order (one walk
// of the name index), of which those that match. When at least
// kPickerMaxNames of them match, they are exactly the first names of
// pickerSource (every later match comes after all of them by name): a short
// beginning that many names share is answered without gathering every
// match. With fewer, pickerSource must be read.
ListSource pickerWindowSource(const QString &typed, int window = 20000);
// The source the picker opens for `typed`: the window when it holds
// kPickerMaxNames matches (counted first, up to that many), else
// pickerSource. Raises DbError.
ListSource pickerChosenSource(const QString &typed, int window = 20000);

} // namespace PartNameOps

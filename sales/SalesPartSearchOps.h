#pragma once
// The part search dialog's remembered choice: the preferred field of the
// quick search (ckbmmcmr, "M" name or "B" code) and of the several-field
// search (ckcxtjsz, "A", "B" or "M"), kept in the shop's parameters.

#include <QString>

namespace SalesPartSearchOps {

enum class SearchPreference { QuickField, SearchField };
// Writes the choice to the shop's current parameter row and the login's
// copy of the parameters. Raises DbError.
void rememberPreference(SearchPreference which, const QString &value);

} // namespace SalesPartSearchOps

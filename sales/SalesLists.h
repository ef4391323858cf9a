#pragma once
// The lists the sales screens show besides the histories: the part
// history of sold lines, the lines of a quotation and the sales lines made
// from it, the stock list the part searches open, the stock names offered
// while a part name is typed.

#include "purchasing/PurchaseLists.h"
#include "toolkit/ListSource.h"

namespace SalesLists {

// Sold lines of the part (customer khmc), current and archived.
ListSource soldPartLines(const PartLinesFilter &f);
// The shop's lines of quotation `number`, in id order.
ListSource quotationLines(const QString &number);
// The shop's sales lines made from quotation `number` (ywdh_bj), the
// quotation's own lines left out, in id order.
ListSource salesLinesOfQuotation(const QString &number);
// The stock list of the sales screens: every column of KCGL001 where
// `where` (a condition of SalesPartSearch) holds, by `orderBy`.
ListSource stockRows(const SqlCondition &where, const QString &orderBy);
// All of the shop's stock rows in id order (the list's refresh when nothing
// was searched yet).
ListSource shopStock();
// The names of the shop's stock whose name or pinyin or wubi initials
// begin with `typed`, each once, by name.
ListSource stockNames(const QString &typed);

} // namespace SalesLists

#pragma once
// The stock searches of the sales screens (sales order, quotation,
// transfer): the typing filters of the code, name and model boxes with the
// "+" split into part and model, the quick search, and the several-field
// search of the part search dialog. The conditions are opened on KCGL001
// through SalesLists::stockRows.

#include "toolkit/SearchClause.h"

struct StockTypingSettings {
    SearchSettings search;  // shop, bmcxsz, mccxsz
    QString ckcxsz;         // "1": "+" splits the typed text into part and model
    static StockTypingSettings current();
};

namespace SalesPartSearch {

// Typing in the code box: BuildSearchClause for codes, or with ckcxsz "1"
// the code part (before the first "+") on pjbm and the model part on cx,
// both placed by bmcxsz.
SqlCondition byCode(const QString &typed, const StockTypingSettings &s = StockTypingSettings::current());
// Typing in the name box: the same with names (pjmc or pjmc_jm by mccxsz,
// or pjmc_wbjm starting with the text) and the model part placed by mccxsz.
SqlCondition byName(const QString &typed, const StockTypingSettings &s = StockTypingSettings::current());
// Typing in the model box: cx or cx_jm contains the text.
SqlCondition byModel(const QString &typed, const QString &shop);
// Quick search: every non-empty box must match (contains).
SqlCondition quick(const QString &name, const QString &code, const QString &model, const QString &shop);

// The fields of the part search dialog; empty fields add no condition.
struct Fields {
    QString pjbm, pjmc, cx, cd, ck, ycbm, hhm;
};
// pjbm, ycbm, hhm contain; pjmc or pjmc_jm contain; cx, cd, ck equal as
// typed (without regard to case, no wildcard added).
SqlCondition dialog(const Fields &f, const QString &shop);

} // namespace SalesPartSearch

#pragma once
// Search conditions of the code and name boxes of the document dialogs, and
// the placement rules ("S" starts with, "E" ends with, anything else
// contains) that the shop sets in its parameters bmcxsz and mccxsz.

#include "toolkit/SqlCondition.h"

class QLineEdit;

// Where the typed text must lie in the column.
enum class MatchPlacement { StartsWith, EndsWith, Contains };
// "S" starts with, "E" ends with, any other value (also "M", "") contains.
MatchPlacement PlacementFromParameter(const QString &value);
// column LIKE the pattern of `placement` (case-insensitive, wildcards typed
// by the user escaped). `table` as SqlCondition::contains says.
SqlCondition PlacedMatch(const QString &column, const QString &text, MatchPlacement placement,
                         const QString &table = {});

// The boxes BuildSearchClause serves; each names the column(s) it searches.
enum class SearchKind {
    PartCode,   // pjbm: by bmcxsz
    PartNumber, // hhm: by bmcxsz
    ItemCode,   // xmbh: by bmcxsz
    ItemName,   // xmmc or xmmc_jm: by mccxsz
    PartName,   // pjmc or pjmc_jm by mccxsz, or pjmc_wbjm starting with the text
};

struct SearchSettings {
    QString shopCode; // SOFT_ZFDMC of the rows searched
    QString bmcxsz;   // placement for codes
    QString mccxsz;   // placement for names
    // The login's shop and the loaded parameters.
    static SearchSettings current();
};

// SOFT_ZFDMC = the shop AND (the kind's test of the typed text). Callers
// append it to their own select after WHERE; `alias` qualifies the columns
// ("k" gives k.pjmc) when the select joins tables; `table` names the table
// searched (for SqlCondition::contains).
SqlCondition BuildSearchClause(SearchKind kind, const QString &typed,
                               const SearchSettings &settings = SearchSettings::current(),
                               const QString &alias = QString(), const QString &table = QString());
SqlCondition BuildSearchClause(SearchKind kind, const QLineEdit *edit);

// Which stored initials columns a name filter also searches.
enum class Initials { None, Pinyin, PinyinAndWubi };

// The text filter of the list screens: no condition for an empty text;
// "精确查询" (exact) equality, "模糊查询" contains; both without regard to
// case. With initials the name's column_jm (and column_wbjm) may match too.
// `table` names the table of the columns (see SqlCondition::contains): on
// SQLite the contains test of a mirrored column is then served by its mirror.
SqlCondition TextFilter(const QString &column, const QString &typed, bool exact,
                        Initials initials = Initials::None, const QString &table = {});

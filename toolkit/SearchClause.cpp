/*
 * Turns text typed in search boxes and list filters into SqlCondition objects. BuildSearchClause
 * picks the columns for a kind of box, turns the shop's two parameters into placements, has
 * PlacedMatch make the LIKE tests and joins them to the shop test. TextFilter works apart from
 * those parameters and chooses only between equality and contains.
 */
#include "toolkit/SearchClause.h"

#include "core/common/LoginContext.h"

#include <QLineEdit>

MatchPlacement PlacementFromParameter(const QString &value)
{
    if (value == QLatin1String("S"))
        return MatchPlacement::StartsWith;
    if (value == QLatin1String("E"))
        return MatchPlacement::EndsWith;
    return MatchPlacement::Contains;
}

SqlCondition PlacedMatch(const QString &column, const QString &text, MatchPlacement placement, const QString &table)
{
    switch (placement) {
    case MatchPlacement::StartsWith: return SqlCondition::startsWith(column, text);
    case MatchPlacement::EndsWith: return SqlCondition::endsWith(column, text, table);
    // The break leads to the final return, which also gives the function a result for a value
    // outside the enum.
    case MatchPlacement::Contains: break;
    }
    return SqlCondition::contains(column, text, table);
}

SearchSettings SearchSettings::current()
{
    return {LoginContext().ShopCode, SystemParameters().bmcxsz, SystemParameters().mccxsz};
}

SqlCondition BuildSearchClause(SearchKind kind, const QString &typed, const SearchSettings &settings, const QString &alias,
                               const QString &table)
{
    // With alias k, pjmc becomes k.pjmc. The alias itself must hold no dot, because checkedColumn
    // accepts one qualifier at most and raises DbError otherwise.
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    auto col = [&](const char *name) { return prefix + QLatin1String(name); };
    const MatchPlacement code = PlacementFromParameter(settings.bmcxsz);
    const MatchPlacement name = PlacementFromParameter(settings.mccxsz);

    SqlCondition test;
    switch (kind) {
    case SearchKind::PartCode: test = PlacedMatch(col("pjbm"), typed, code, table); break;
    case SearchKind::PartNumber: test = PlacedMatch(col("hhm"), typed, code, table); break;
    case SearchKind::ItemCode: test = PlacedMatch(col("xmbh"), typed, code, table); break;
    case SearchKind::ItemName:
        test = PlacedMatch(col("xmmc"), typed, name, table) || PlacedMatch(col("xmmc_jm"), typed, name, table);
        break;
    case SearchKind::PartName:
        // Wubi initials always match from the start, whatever mccxsz says.
        test = PlacedMatch(col("pjmc"), typed, name, table) || PlacedMatch(col("pjmc_jm"), typed, name, table)
            || SqlCondition::startsWith(col("pjmc_wbjm"), typed);
        break;
    }
    // The shop's value is bound before the typed text. The OR tests stay one group under the AND,
    // since text() puts parentheses round a compound condition.
    return SqlCondition::equals(col("SOFT_ZFDMC"), settings.shopCode) && test;
}

SqlCondition BuildSearchClause(SearchKind kind, const QLineEdit *edit)
{
    return BuildSearchClause(kind, edit ? edit->text() : QString());
}

SqlCondition TextFilter(const QString &column, const QString &typed, bool exact, Initials initials, const QString &table)
{
    if (typed.isEmpty())
        return {};
    auto one = [&](const QString &col) {
        return exact ? SqlCondition::equalsText(col, typed) : SqlCondition::contains(col, typed, table);
    };
    // Starting from the first test matters: an empty condition on either side of || would make the
    // whole result empty.
    SqlCondition c = one(column);
    if (initials != Initials::None)
        c = c || one(column + QStringLiteral("_jm"));
    if (initials == Initials::PinyinAndWubi)
        c = c || one(column + QStringLiteral("_wbjm"));
    return c;
}

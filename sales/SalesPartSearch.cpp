/*
 * Turns typed text or filled-in fields into one SqlCondition on the stock table. Each condition
 * built here starts from the shop and is narrowed from there, so blank fields never widen it past
 * the shop's own rows. The two typing filters follow ckcxsz: with "1" they split the text at a
 * plus sign and build the condition themselves, otherwise they hand the whole text to
 * BuildSearchClause.
 */
#include "sales/SalesPartSearch.h"

#include "core/common/LoginContext.h"

// As the default argument of byCode and byName this runs at each call, so a changed ckcxsz counts
// from the next search.
StockTypingSettings StockTypingSettings::current()
{
    return StockTypingSettings{SearchSettings::current(), SystemParameters().ckcxsz};
}

namespace {

SqlCondition shopOf(const QString &shop) { return SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), shop); }

// The table the screens open the conditions on, without an alias.
const QString kStock = QStringLiteral("KCGL001");

SqlCondition contains(const char *column, const QString &text)
{
    return SqlCondition::contains(QLatin1String(column), text, kStock);
}

SqlCondition placed(const char *column, const QString &text, MatchPlacement p)
{
    return PlacedMatch(QLatin1String(column), text, p, kStock);
}

// Splits at the first "+" into the part and the model text.
QPair<QString, QString> split(const QString &typed)
{
    // "1234+A6+L" gives "1234" and "A6+L": later plus signs stay in the model text.
    const qsizetype plus = typed.indexOf(QLatin1Char('+'));
    if (plus < 0)
        return {typed, QString()};
    return {typed.left(plus), typed.mid(plus + 1)};
}

} // namespace

SqlCondition SalesPartSearch::byCode(const QString &typed, const StockTypingSettings &s)
{
    if (s.ckcxsz != QLatin1String("1"))
        return BuildSearchClause(SearchKind::PartCode, typed, s.search, {}, kStock);
    const auto [part, model] = split(typed);
    const MatchPlacement p = PlacementFromParameter(s.search.bmcxsz);
    SqlCondition c = shopOf(s.search.shopCode) && placed("pjbm", part, p);
    // Asks for the plus sign, not for model text, so "1234+" still adds a cx condition, with empty
    // text.
    if (typed.contains(QLatin1Char('+')))
        c &= placed("cx", model, p);
    return c;
}

SqlCondition SalesPartSearch::byName(const QString &typed, const StockTypingSettings &s)
{
    if (s.ckcxsz != QLatin1String("1"))
        return BuildSearchClause(SearchKind::PartName, typed, s.search, {}, kStock);
    const auto [part, model] = split(typed);
    const MatchPlacement p = PlacementFromParameter(s.search.mccxsz);
    // The wubi initials are matched from their start whatever mccxsz says; the name and pjmc_jm
    // follow the parameter.
    SqlCondition c = shopOf(s.search.shopCode)
                  && (placed("pjmc", part, p) || placed("pjmc_jm", part, p)
                      || SqlCondition::startsWith(QStringLiteral("pjmc_wbjm"), part));
    if (typed.contains(QLatin1Char('+')))
        c &= placed("cx", model, p);
    return c;
}

SqlCondition SalesPartSearch::byModel(const QString &typed, const QString &shop)
{
    return shopOf(shop)
        && (contains("cx", typed) || contains("cx_jm", typed));
}

SqlCondition SalesPartSearch::quick(const QString &name, const QString &code, const QString &model, const QString &shop)
{
    // With all three boxes empty this condition stands alone and matches the shop's whole stock.
    SqlCondition c = shopOf(shop);
    if (!name.isEmpty())
        c &= contains("pjmc", name) || contains("pjmc_jm", name);
    if (!code.isEmpty())
        c &= contains("pjbm", code);
    if (!model.isEmpty())
        c &= contains("cx", model);
    return c;
}

SqlCondition SalesPartSearch::dialog(const Fields &f, const QString &shop)
{
    SqlCondition c = shopOf(shop);
    if (!f.pjbm.isEmpty())
        c &= contains("pjbm", f.pjbm);
    if (!f.pjmc.isEmpty())
        c &= contains("pjmc", f.pjmc) || contains("pjmc_jm", f.pjmc);
    // Equality here: part of a model name finds nothing, while quick accepts it through contains.
    if (!f.cx.isEmpty())
        c &= SqlCondition::equalsText(QStringLiteral("cx"), f.cx);
    if (!f.cd.isEmpty())
        c &= SqlCondition::equalsText(QStringLiteral("cd"), f.cd);
    if (!f.ck.isEmpty())
        c &= SqlCondition::equalsText(QStringLiteral("ck"), f.ck);
    if (!f.ycbm.isEmpty())
        c &= contains("ycbm", f.ycbm);
    if (!f.hhm.isEmpty())
        c &= contains("hhm", f.hhm);
    return c;
}

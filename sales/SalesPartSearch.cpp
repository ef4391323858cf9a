#include "sales/SalesPartSearch.h"

#include "core/common/LoginContext.h"

StockTypingSettings StockTypingSettings::current()
{
    return StockTypingSettings{SearchSettings::current(), SystemParameters().ckcxsz};
}

namespace {

SqlCondition shopOf(const QString &shop) { return SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), shop); }

// Splits at the first "+" into the part and the model text.
QPair<QString, QString> split(const QString &typed)
{
    const qsizetype plus = typed.indexOf(QLatin1Char('+'));
    if (plus < 0)
        return {typed, QString()};
    return {typed.left(plus), typed.mid(plus + 1)};
}

} // namespace

SqlCondition SalesPartSearch::byCode(const QString &typed, const StockTypingSettings &s)
{
    if (s.ckcxsz != QLatin1String("1"))
        return BuildSearchClause(SearchKind::PartCode, typed, s.search);
    const auto [part, model] = split(typed);
    const MatchPlacement p = PlacementFromParameter(s.search.bmcxsz);
    SqlCondition c = shopOf(s.search.shopCode) && PlacedMatch(QStringLiteral("pjbm"), part, p);
    if (typed.contains(QLatin1Char('+')))
        c &= PlacedMatch(QStringLiteral("cx"), model, p);
    return c;
}

SqlCondition SalesPartSearch::byName(const QString &typed, const StockTypingSettings &s)
{
    if (s.ckcxsz != QLatin1String("1"))
        return BuildSearchClause(SearchKind::PartName, typed, s.search);
    const auto [part, model] = split(typed);
    const MatchPlacement p = PlacementFromParameter(s.search.mccxsz);
    SqlCondition c = shopOf(s.search.shopCode)
                  && (PlacedMatch(QStringLiteral("pjmc"), part, p) || PlacedMatch(QStringLiteral("pjmc_jm"), part, p)
                      || SqlCondition::startsWith(QStringLiteral("pjmc_wbjm"), part));
    if (typed.contains(QLatin1Char('+')))
        c &= PlacedMatch(QStringLiteral("cx"), model, p);
    return c;
}

SqlCondition SalesPartSearch::byModel(const QString &typed, const QString &shop)
{
    return shopOf(shop)
        && (SqlCondition::contains(QStringLiteral("cx"), typed) || SqlCondition::contains(QStringLiteral("cx_jm"), typed));
}

SqlCondition SalesPartSearch::quick(const QString &name, const QString &code, const QString &model, const QString &shop)
{
    SqlCondition c = shopOf(shop);
    if (!name.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("pjmc"), name) || SqlCondition::contains(QStringLiteral("pjmc_jm"), name);
    if (!code.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("pjbm"), code);
    if (!model.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("cx"), model);
    return c;
}

SqlCondition SalesPartSearch::dialog(const Fields &f, const QString &shop)
{
    SqlCondition c = shopOf(shop);
    if (!f.pjbm.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("pjbm"), f.pjbm);
    if (!f.pjmc.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("pjmc"), f.pjmc) || SqlCondition::contains(QStringLiteral("pjmc_jm"), f.pjmc);
    if (!f.cx.isEmpty())
        c &= SqlCondition::equalsText(QStringLiteral("cx"), f.cx);
    if (!f.cd.isEmpty())
        c &= SqlCondition::equalsText(QStringLiteral("cd"), f.cd);
    if (!f.ck.isEmpty())
        c &= SqlCondition::equalsText(QStringLiteral("ck"), f.ck);
    if (!f.ycbm.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("ycbm"), f.ycbm);
    if (!f.hhm.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("hhm"), f.hhm);
    return c;
}

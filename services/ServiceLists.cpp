/*
 * Turns the typed values of the service screens into descriptions of queries: table, condition,
 * order and, where needed, the columns. Nothing is read from the database here; the grid or
 * drop-down that receives the ListSource or ComboSource does that. The helpers at the top hold the
 * conditions that several lists share, so a change there reaches each list built on them. Lists
 * that start from ListSource::shopTable are those of the shop, while openConsumptionLines names
 * the shop code itself.
 */
#include "services/ServiceLists.h"
#include "toolkit/GridHelpers.h"

#include "core/common/LoginContext.h"
#include "services/ToolOps.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/SearchClause.h"

namespace {

const QString kItems = QStringLiteral("XCMR008");
const QString kLines = QStringLiteral("XCMR010");
const QString kBeautyItems = QStringLiteral("XCMR005");
const QString kIdAsc = QStringLiteral("id ASC");
const QString kIdDesc = QStringLiteral("id DESC");

// Two numbers give a closed range: 100 and 200 give kh >= 100 AND kh <= 200. One number alone, in
// either box, asks for exactly that card and not for an open range. A box with only blanks counts
// as empty.
SqlCondition cardNumberRange(const QString &from, const QString &to)
{
    const QString a = from.trimmed(), b = to.trimmed();
    if (!a.isEmpty() && !b.isEmpty())
        return SqlCondition::raw(QStringLiteral("kh >= ? AND kh <= ?"), {from, to});
    if (!b.isEmpty())
        return SqlCondition::equals(QStringLiteral("kh"), to);
    if (!a.isEmpty())
        return SqlCondition::equals(QStringLiteral("kh"), from);
    return {};
}

// Used on the cards and on the consumption lines, so both tables need the columns kh and cph. The
// exact flag governs the plate only, never the card number.
SqlCondition cardSearch(const ServiceLists::CardFilter &f)
{
    return cardNumberRange(f.khFrom, f.khTo) && TextFilter(QStringLiteral("cph"), f.cph, f.exact, Initials::Pinyin);
}

ListSource byCard(const QString &table, const QString &kh, const QString &order)
{
    return ListSource{.from = table, .where = SqlCondition::equals(QStringLiteral("kh"), kh), .orderBy = order};
}

ListSource beautyItemsWhere(const SqlCondition &where, const QString &order)
{
    return ListSource{.from = kBeautyItems, .where = where, .orderBy = order};
}

// rk_bs "1" marks a settled line; openConsumptionLines asks for "0", so no line is in both lists.
ListSource settledLines(const QString &column, const QString &value)
{
    return ListSource{.from = kLines,
                      .where = SqlCondition::equals(column, value) && SqlCondition::equals(QStringLiteral("rk_bs"), QStringLiteral("1")),
                      .orderBy = kIdDesc};
}

// The empty condition means no restriction, so the register shows every tool.
SqlCondition bookRows(ServiceLists::ToolBook book)
{
    return book == ServiceLists::ToolBook::Lendings ? SqlCondition::equals(QStringLiteral("ghbs"), QStringLiteral("0")) : SqlCondition();
}

QString bookTable(ServiceLists::ToolBook book)
{
    return book == ServiceLists::ToolBook::Lendings ? QStringLiteral("GJGL002") : QStringLiteral("GJGL001");
}

} // namespace

namespace ServiceLists {

ListSource topUpCards(const CardFilter &f, CountedCards counted)
{
    SqlCondition cond = cardSearch(f);
    // All adds no condition, so a card whose kbs is neither "1" nor "0" appears only there.
    if (counted == CountedCards::Counted)
        cond &= SqlCondition::equals(QStringLiteral("kbs"), QStringLiteral("1"));
    else if (counted == CountedCards::NotCounted)
        cond &= SqlCondition::equals(QStringLiteral("kbs"), QStringLiteral("0"));
    // Designated initializers must follow the order in which ListSource declares its members, or
    // the code does not compile.
    return ListSource{.select = QStringLiteral("id, kh, kbs, klx, cph, je, ss, dw, lxr, lxdh, dz, sj, cz, czah, bz, jf, fkrq"),
                      .from = QStringLiteral("XCMR007"),
                      .where = cond,
                      .orderBy = kIdDesc};
}

ListSource historyCards(const CardFilter &f)
{
    return ListSource{.select = QStringLiteral("id, kh, kbs, klx, cph, je, dw, lxr, lxdh, jf"),
                      .from = QStringLiteral("XCMR007"),
                      .where = cardSearch(f),
                      .orderBy = kIdDesc};
}

ListSource cardItems(const QString &kh) { return byCard(kItems, kh, kIdAsc); }

ListSource tickableCardItems(const QString &kh)
{
    ListSource s = byCard(kItems, kh, kIdAsc);
    // xz is a constant of the query and not a stored column, so each new read brings every row
    // back unticked.
    s.select = QStringLiteral("id, kh, xmbm, xmmc, je, cs, '0' AS xz");
    return s;
}

ListSource cardTopUps(const QString &kh) { return byCard(QStringLiteral("XCMR004"), kh, kIdDesc); }

ListSource cardUses(const QString &kh) { return byCard(QStringLiteral("XCMR009"), kh, kIdDesc); }

ListSource cardUseSearch(const CardUseFilter &f)
{
    return ListSource{.from = QStringLiteral("XCMR009"),
                      .where = TextFilter(QStringLiteral("kh"), f.kh, f.exact) && DateFilterCondition(QStringLiteral("rq"), f.from, f.to),
                      .orderBy = kIdDesc};
}

ListSource firstBeautyItems(bool byCategory)
{
    return beautyItemsWhere(byCategory ? SqlCondition::equals(QStringLiteral("cxfl"), QString()) : SqlCondition(),
                            QStringLiteral("xmmc ASC"));
}

ListSource beautyItemsNamed(const QString &typed)
{
    // One placement serves both columns, so typed initials are matched by the same rule as a typed
    // name.
    const MatchPlacement how = PlacementFromParameter(SystemParameters().mccxsz);
    return beautyItemsWhere(PlacedMatch(QStringLiteral("xmmc"), typed, how) || PlacedMatch(QStringLiteral("xmmc_jm"), typed, how),
                            QStringLiteral("xmmc ASC"));
}

ListSource beautyItemsCoded(const QString &typed)
{
    const MatchPlacement how = PlacementFromParameter(SystemParameters().bmcxsz);
    return beautyItemsWhere(PlacedMatch(QStringLiteral("xmbm"), typed, how), QStringLiteral("xmbm ASC"));
}

ListSource beautyItemSearch(const BeautyItemPickFilter &f)
{
    SqlCondition cond;
    // The two matches are joined by OR before &= adds them, so a hit in either column must still
    // meet the code and category conditions.
    if (!f.xmmc.isEmpty())
        cond &= SqlCondition::contains(QStringLiteral("xmmc"), f.xmmc) || SqlCondition::contains(QStringLiteral("xmmc_jm"), f.xmmc);
    if (!f.xmbm.isEmpty())
        cond &= SqlCondition::contains(QStringLiteral("xmbm"), f.xmbm);
    if (!f.cxfl.isEmpty())
        cond &= SqlCondition::contains(QStringLiteral("cxfl"), f.cxfl);
    return beautyItemsWhere(cond, QStringLiteral("xmmc ASC"));
}

ListSource beautyItems(const BeautyItemFilter &f)
{
    return beautyItemsWhere(TextFilter(QStringLiteral("xmmc"), f.xmmc, f.exact, Initials::Pinyin)
                                && TextFilter(QStringLiteral("xmbm"), f.xmbm, f.exact),
                            kIdDesc);
}

ListSource openConsumptionLines(const QString &ywdh)
{
    // A NULL item name fails xmmc <> '' too, so unnamed lines stay out either way. The shop code
    // keeps out another shop's lines with the same ywdh.
    return ListSource{.from = kLines,
                      .where = SqlCondition::equals(QStringLiteral("ywdh"), ywdh)
                            && SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                            && SqlCondition::raw(QStringLiteral("xmmc <> '' AND rk_bs = '0'")),
                      .orderBy = kIdAsc};
}

ListSource settledLinesOfCard(const QString &kh) { return settledLines(QStringLiteral("kh"), kh); }

ListSource settledLinesOfPlate(const QString &cph) { return settledLines(QStringLiteral("cph"), cph); }

ListSource settledLineSearch(const SettledLineFilter &f)
{
    // The exact flag of the card filter also decides how the item name is matched.
    SqlCondition cond = SqlCondition::equals(QStringLiteral("rk_bs"), QStringLiteral("1")) && cardSearch(f.cards)
                     && TextFilter(QStringLiteral("xmmc"), f.xmmc, f.cards.exact, Initials::Pinyin)
                     && DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    // Tests whether a choice was made, not what it is: unset lists both kinds, false asks for
    // wx_bs "0" and true for "1".
    if (f.accounted)
        cond &= SqlCondition::equals(QStringLiteral("wx_bs"), *f.accounted ? QStringLiteral("1") : QStringLiteral("0"));
    return ListSource{.from = kLines, .where = cond, .orderBy = kIdDesc};
}

ListSource washCards(const WashCardFilter &f)
{
    // One exact flag governs all four texts, and a card has to meet every box that is filled.
    return ListSource{.from = QStringLiteral("XCMR001"),
                      .where = TextFilter(QStringLiteral("kh"), f.kh, f.exact) && TextFilter(QStringLiteral("cph"), f.cph, f.exact)
                            && TextFilter(QStringLiteral("xm"), f.xm, f.exact) && TextFilter(QStringLiteral("klx"), f.klx, f.exact)
                            && DateFilterCondition(QStringLiteral("fkrq"), f.from, f.to),
                      .orderBy = kIdDesc};
}

ListSource washes(const WashFilter &f)
{
    return ListSource{.from = QStringLiteral("XCMR003"),
                      .where = TextFilter(QStringLiteral("kh"), f.kh, f.exact) && TextFilter(QStringLiteral("cph"), f.cph, f.exact)
                            && DateFilterCondition(QStringLiteral("xcrq"), f.from, f.to),
                      .orderBy = kIdDesc};
}

ListSource cardKinds()
{
    // Card kinds and gift items are rows of one table, told apart only by lb.
    return ListSource::shopTable(QStringLiteral("XCMR002"), SqlCondition::equals(QStringLiteral("lb"), QStringLiteral("卡")), kIdAsc);
}

ListSource giftItems()
{
    return ListSource::shopTable(QStringLiteral("XCMR002"), SqlCondition::equals(QStringLiteral("lb"), QStringLiteral("赠送")), kIdAsc);
}

ListSource insuranceKinds() { return ListSource::shopTable(QStringLiteral("BXGL003"), {}, kIdAsc); }

ListSource tools(ToolBook book, const ToolFilter &f)
{
    // bookRows is added to whatever was typed, so a search in the lendings does not bring up
    // returned ones.
    return ListSource::shopTable(bookTable(book), ToolOps::searchCondition(f.exact, f.mc, f.bh) && bookRows(book), kIdDesc);
}

ListSource toolBook(ToolBook book) { return ListSource::shopTable(bookTable(book), bookRows(book), kIdDesc); }

ListSource returnedLendings(const QString &bh, const QString &mc)
{
    // The counterpart of the lendings book: a lending leaves that list and shows up here once its
    // ghbs goes from "0" to "1".
    return ListSource::shopTable(QStringLiteral("GJGL002"),
                                 SqlCondition::equals(QStringLiteral("bh"), bh) && SqlCondition::equals(QStringLiteral("mc"), mc)
                                     && SqlCondition::equals(QStringLiteral("ghbs"), QStringLiteral("1")),
                                 kIdDesc);
}

ListSource toolsToLend(const QString &typed)
{
    return ListSource{.from = QStringLiteral("GJGL001"), .where = ToolOps::lendingSearchCondition(typed), .orderBy = QStringLiteral("mc ASC")};
}

ListSource toolReturns(const ToolReturnFilter &f)
{
    // Names and codes are matched by the same ToolOps condition as in tools, here against the
    // return log.
    return ListSource{.from = QStringLiteral("GJGL003"),
                      .where = ToolOps::searchCondition(f.tool.exact, f.tool.mc, f.tool.bh)
                            && DateFilterCondition(QStringLiteral("ghrq"), f.from, f.to),
                      .orderBy = kIdDesc};
}

} // namespace ServiceLists

// No condition on lb is set, so card kinds and gift items come mixed until the caller narrows the
// source. ServiceLists.h only forward-declares ComboSource, so a caller needs its full definition.
ComboSource ServiceLists::cardKindNames()
{
    ComboSource s;
    s.table = QStringLiteral("XCMR002");
    s.column = QStringLiteral("klx");
    return s;
}

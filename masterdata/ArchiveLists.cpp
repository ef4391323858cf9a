/*
 * Describes the lists of the archive screens as table, condition and order, for a grid or
 * drop-down to open later. Filter texts become conditions joined with AND. The point to watch is
 * the shop: lists built with shopTable() or shop() are limited to the logged-in shop, while those
 * that fill a ListSource without shop() reach the rows of every shop.
 */
#include "masterdata/ArchiveLists.h"

#include "core/common/LoginContext.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/SearchClause.h"

namespace {

// Built at each call and not kept as a constant, so the condition carries the shop code of the
// login in force at that moment.
SqlCondition shop() { return SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode); }

const QString kParts = QStringLiteral("JCDA001");
const QString kEmployees = QStringLiteral("JCDA004");
const QString kVehicles = QStringLiteral("KHGL003");
const QString kStock = QStringLiteral("KCGL001");

} // namespace

namespace ArchiveLists {

ListSource parts(const PartCatalogueFilter &f)
{
    // All three filters must hold, and an empty box drops out. With every box empty no condition
    // is left, and the whole catalogue of all shops is listed.
    const SqlCondition c = TextFilter(QStringLiteral("pjbm"), f.pjbm, f.exact, Initials::None, kParts)
                        && TextFilter(QStringLiteral("pjmc"), f.pjmc, f.exact, Initials::Pinyin, kParts)
                        && TextFilter(QStringLiteral("cx"), f.cx, f.exact);
    // The id settles the order of parts that share a name, so they do not change places between
    // two loads.
    return ListSource{.from = kParts, .where = c, .orderBy = QStringLiteral("pjmc ASC, id ASC")};
}

// Narrower than parts() with an empty filter, which also lists other shops.
ListSource shopParts() { return ListSource::shopTable(kParts, {}, QStringLiteral("id ASC")); }

ListSource employees(const EmployeeFilter &f)
{
    const SqlCondition c = TextFilter(QStringLiteral("ygbh"), f.ygbh, f.exact)
                        && TextFilter(QStringLiteral("ygxm"), f.ygxm, f.exact, Initials::Pinyin)
                        && TextFilter(QStringLiteral("yglb"), f.yglb, f.exact);
    return ListSource{.from = kEmployees, .where = c, .orderBy = QStringLiteral("id ASC")};
}

ListSource shopEmployees() { return ListSource::shopTable(kEmployees, {}, QStringLiteral("id ASC")); }

ComboSource employeeNames() { return ComboSource{kEmployees, QStringLiteral("ygxm"), {}}; }

ListSource shopEmployeesByName() { return ListSource::shopTable(kEmployees, {}, QStringLiteral("ygxm, id ASC")); }

ListSource parties(PartyKind kind, const PartyFilter &f)
{
    const SqlCondition c = TextFilter(QStringLiteral("mc"), f.mc, f.exact, Initials::PinyinAndWubi)
                        && TextFilter(QStringLiteral("bm"), f.bm, f.exact) && TextFilter(QStringLiteral("dh"), f.dh, f.exact)
                        && TextFilter(QStringLiteral("xm"), f.xm, f.exact) && TextFilter(QStringLiteral("lb"), f.lb, f.exact)
                        && TextFilter(QStringLiteral("qy"), f.qy, f.exact);
    // One set of column names serves both kinds, so the customer and supplier tables must both
    // keep every column filtered above.
    return ListSource{.from = PartyOps::tableOf(kind), .where = c, .orderBy = QStringLiteral("id DESC")};
}

ListSource allParties(PartyKind kind)
{
    // No condition at all: unlike shopParts() and shopEmployees(), this list after a save is not
    // limited to the shop.
    return ListSource{.from = PartyOps::tableOf(kind), .orderBy = QStringLiteral("id ASC")};
}

ListSource partyPicks(const QString &table, const QString &text, const QString &extraColumns)
{
    // The alternatives are gathered into one condition before shop() is joined to it, so the shop
    // limit covers all three. A row of another shop stays out even when its code matches.
    const SqlCondition found = SqlCondition::contains(QStringLiteral("mc"), text) || SqlCondition::contains(QStringLiteral("mc_jm"), text)
                            || SqlCondition::contains(QStringLiteral("bm"), text);
    ListSource s{.from = table, .where = shop() && found, .orderBy = QStringLiteral("mc")};
    s.select = QStringLiteral("bm, mc, mc_jm, mc_wbjm, xm, dh");
    // The text goes into the statement as it is and cannot be bound, so it must be a
    // comma-separated column list fixed in code: "lb, qy" makes the selection end in "xm, dh, lb,
    // qy".
    if (!extraColumns.isEmpty())
        s.select += QStringLiteral(", ") + extraColumns;
    return s;
}

ListSource vehicles(const VehicleFilter &f)
{
    const SqlCondition c = TextFilter(QStringLiteral("khbm"), f.khbm, f.exact)
                        && TextFilter(QStringLiteral("cphm"), f.cphm, f.exact, Initials::Pinyin, kVehicles)
                        && TextFilter(QStringLiteral("khmc"), f.khmc, f.exact, Initials::Pinyin, kVehicles)
                        && TextFilter(QStringLiteral("jsy"), f.jsy, f.exact) && TextFilter(QStringLiteral("dh"), f.dh, f.exact)
                        && TextFilter(QStringLiteral("cx"), f.cx, f.exact);
    return ListSource{.from = kVehicles, .where = c, .orderBy = QStringLiteral("id DESC")};
}

ListSource shopVehicles() { return ListSource::shopTable(kVehicles, {}, QStringLiteral("id DESC")); }

ListSource cardsOfPlate(const QString &plate)
{
    // The plate must match in full, and no shop condition is set, so cards issued by other shops
    // are listed too.
    return ListSource{.select = QStringLiteral("id, kh, kbs, klx, cph, je, dw, lxr, lxdh, dz, sj, cz, czah, bz, jf, fkrq"),
                      .from = QStringLiteral("XCMR007"),
                      .where = SqlCondition::equals(QStringLiteral("cph"), plate),
                      .orderBy = QStringLiteral("id DESC")};
}

ListSource valueList(const QString &kind)
{
    // JCDA002 holds many value lists in one table; lx tells them apart.
    return ListSource::shopTable(QStringLiteral("JCDA002"), SqlCondition::equals(QStringLiteral("lx"), kind),
                                 QStringLiteral("id ASC"));
}

ListSource openBalances(BalanceSide side)
{
    // Negative amounts count as open: -50 is listed, 0 is not. A NULL sqje is left out as well,
    // since SQL does not treat the comparison as true.
    return ListSource::shopTable(BalanceColumns::of(side).table, SqlCondition::raw(QStringLiteral("sqje <> 0")),
                                 QStringLiteral("id DESC"));
}

ListSource balances(BalanceSide side, const OpeningBalanceFilter &f)
{
    // Table, code and name columns depend on the side; ywy, bz, fsrq and id must exist under the
    // same names in both tables. The false passed to each text filter asks for a contained text,
    // not an exact one.
    const BalanceColumns &c = BalanceColumns::of(side);
    const SqlCondition where = TextFilter(c.code, f.code, false) && TextFilter(c.name, f.name, false, Initials::Pinyin)
                            && TextFilter(QStringLiteral("ywy"), f.ywy, false) && TextFilter(QStringLiteral("bz"), f.bz, false)
                            && DateFilterCondition(QStringLiteral("fsrq"), f.from, f.to);
    return ListSource::shopTable(c.table, where, QStringLiteral("id ASC"));
}

ListSource openingStock(const StockFilter &f)
{
    // The caller's filter is const, so a copy loses its quantity range before condition() reads
    // it. A range starting at 5 therefore does not hide an opening row with qcsl 2.
    StockFilter names = f;
    names.slFrom.clear();
    names.slTo.clear();
    // The value is worked out by the query and not stored, so it follows later changes of price or
    // quantity: jhdj 1.23456 times qcsl 3 is 3.70368, shown as 3.7037.
    return ListSource{.select = QStringLiteral("*, ROUND(jhdj * qcsl, 4) AS qcjhje"),
                      .from = kStock,
                      .where = shop() && SqlCondition::equals(QStringLiteral("qckc_bs"), QStringLiteral("1")) && names.condition(kStock),
                      .orderBy = QStringLiteral("id ASC")};
}

} // namespace ArchiveLists

#pragma once
// The lists the archive screens show: the parts catalogue, employees,
// customers and suppliers, vehicles with their member cards, the value
// lists, the opening balances and the opening stock. Each takes the typed
// values of its screen's filter boxes; an empty text adds no condition.

#include "masterdata/OpeningBalanceOps.h"
#include "masterdata/PartyOps.h"
#include "stock/StockFilter.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <optional>

// 配件属性定义: code, name (or its pinyin initials), car model.
struct PartCatalogueFilter {
    QString pjbm, pjmc, cx;
    bool exact = false;
};

// 员工资料定义: number, name (or its pinyin initials), employee category.
struct EmployeeFilter {
    QString ygbh, ygxm, yglb;
    bool exact = false;
};

// 客户档案 / 供应商档案: name (or its pinyin or wubi initials), code,
// telephone, contact, category, region.
struct PartyFilter {
    QString mc, bm, dh, xm, lb, qy;
    bool exact = false;
};

// 车辆档案: customer code, plate and customer name (or their pinyin
// initials), driver, telephone, car model.
struct VehicleFilter {
    QString khbm, cphm, khmc, jsy, dh, cx;
    bool exact = false;
};

// The search of the opening receivables or payables: code, name (or its
// pinyin initials), salesman, remarks (all contained) and the date range.
struct OpeningBalanceFilter {
    QString code, name, ywy, bz;
    std::optional<QDate> from, to;
};

namespace ArchiveLists {

// Catalogue parts of every shop that match, by name then id.
ListSource parts(const PartCatalogueFilter &f);
// The shop's catalogue parts in id order (the list after a save).
ListSource shopParts();

// Employees of every shop that match, in id order.
ListSource employees(const EmployeeFilter &f);
// The shop's employees in id order (the list after a save).
ListSource shopEmployees();
// The shop's employees by name then id (the wage payment screen).
ListSource shopEmployeesByName();
// The names of the shop's employees in id order, for a drop-down list.
ComboSource employeeNames();

// Customers or suppliers of every shop that match, newest first.
ListSource parties(PartyKind kind, const PartyFilter &f);
// Every customer or supplier in id order (the list after a save).
ListSource allParties(PartyKind kind);

// The pick list under a document's customer or supplier box: the shop's
// parties of `table` (KHGL001, KHGL002) whose name, name initials or code
// contain `text`, by name: code, name, initials, contact, telephone and
// `extraColumns` (a fixed column list from code).
ListSource partyPicks(const QString &table, const QString &text, const QString &extraColumns = {});

// Vehicles of every shop that match, newest first.
ListSource vehicles(const VehicleFilter &f);
// The shop's vehicles, newest first (the list after a save).
ListSource shopVehicles();
// The member cards (XCMR007) issued for `plate`, newest first.
ListSource cardsOfPlate(const QString &plate);

// The shop's entries of one value list kind (lx), in id order.
ListSource valueList(const QString &kind);

// The shop's opening items still open (sqje <> 0), newest first.
ListSource openBalances(BalanceSide side);
// The shop's opening items that match, settled ones too, in id order.
ListSource balances(BalanceSide side, const OpeningBalanceFilter &f);

// The shop's opening stock rows (qckc_bs "1") that match `f` (its
// quantity range unused), in id order, with their opening value at cost
// as qcjhje.
ListSource openingStock(const StockFilter &f);

} // namespace ArchiveLists

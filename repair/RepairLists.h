#pragma once
// The lists the repair screens show besides the order pages: the stock
// rows offered while a part is added to an order, the labour items offered
// while an item is added and the labour catalogue, the repair value lists
// (WXGL006), the shop's repair staff and the shop's repair orders. Each
// takes the typed values of its screen's boxes; an empty text adds no
// condition unless said otherwise.

#include "toolkit/ListSource.h"

namespace RepairLists {

// --- 添加[维修领料]: the shop's stock rows (KCGL001) ---

// The first 1000 stock rows of the shop by name, of every warehouse.
ListSource firstStockRows();
// The box being typed in: part name, part code, car model, origin.
enum class StockBox { Name, Code, Model, Origin };
// The rows whose name (box Name, the shop's name search) or code (Code,
// the code search) matches `typed`, or whose model or origin contains it;
// only warehouse `ck` when it is not empty. By name for a name, else by code.
ListSource stockTyped(StockBox box, const QString &typed, const QString &ck);
// Every row of warehouse `ck`, by warehouse.
ListSource stockOfWarehouse(const QString &ck);
// 速查: name (or its pinyin initials), code, model, origin and warehouse
// each contain their text; by name.
struct StockPickFilter {
    QString pjmc, pjbm, cx, cd, ck;
};
ListSource stockSearch(const StockPickFilter &f);

// --- 添加[维修项目]: the labour items (WXGL011) ---

// The first 1000 items by name, of vehicle class `cls` when it is not
// empty, else of every class.
ListSource firstLabourItems(const QString &cls);
// The shop's items whose name (the item name search) matches `typed`, by name.
ListSource labourItemsByName(const QString &typed);
// The shop's items whose code (the item code search) matches `typed`, by code.
ListSource labourItemsByCode(const QString &typed);
// 速查: name (or its pinyin initials), code and vehicle class each contain
// their text; by name.
struct LabourItemPickFilter {
    QString xmmc, xmbh, wxcxfl;
};
ListSource labourItemSearch(const LabourItemPickFilter &f);

// --- 维修项目定义: the labour catalogue ---

// The whole catalogue by name (or its pinyin initials) and code, newest first.
struct LabourCatalogueFilter {
    QString xmmc, xmbh;
    bool exact = false;
};
ListSource labourCatalogue(const LabourCatalogueFilter &f);
// The shop's items, newest first (the list after a save).
ListSource shopLabourItems();

// --- 维修数据定义 (WXGL006) ---

// The shop's entries of `list` (lb), in id order.
ListSource dataEntries(const QString &list);
// The shop's car models of class `classId` (glid), in id order.
ListSource modelsOfClass(qint64 classId);

// --- 维修人员定义: the repair staff (WXGL009) ---

// Name, number and team, in id order.
struct StaffFilter {
    QString xm, gh, wxbz;
    bool exact = false;
};
ListSource staff(const StaffFilter &f);
// The shop's staff, in id order (the list after a save).
ListSource shopStaff();

// --- the shop's repair orders (WXGL001) ---

// Every order of the shop, newest first.
ListSource shopOrders();

} // namespace RepairLists

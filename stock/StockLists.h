#pragma once
// The lists the stock screens show: the catalogue window, the stock limit
// lists, the move and write-off records, the month-end stock, the stock
// maintenance list and the stocktaking sheets. Each takes the typed values
// of its screen's filter boxes; an empty text adds no condition.

#include "stock/StockFilter.h"
#include "stock/StocktakingOps.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <optional>

// 配件调仓查询 / 配件报损查询: part name, part code, operator and the date.
struct StockRecordFilter {
    bool move = false; // the moves (KCGL003), else the write-offs (KCGL002)
    bool exact = false;
    QString pjmc, pjbm, czy;
    std::optional<QDate> from, to;
};

// The month-end stock: the stock filter with the year and month chosen.
struct MonthEndStockFilter {
    StockFilter stock;
    std::optional<int> year, month;
};

// 盘点单 sheets: number, counter, clerk (the history only) and the date.
struct StocktakeSheetFilter {
    bool exact = false;
    QString ywdh, pdy, zdy;
    std::optional<QDate> from, to;
};

namespace StockLists {

// Every catalogue part (JCDA001), by name then id.
ListSource catalogue();
// The shop's stock below its lower limit (`shortage`) or above its upper
// limit, by name then id.
ListSource limits(bool shortage);
// The move or write-off records that match, newest first.
ListSource records(const StockRecordFilter &f);
// The month-end stock rows (KCJC001) that match, by name then id.
ListSource monthEnd(const MonthEndStockFilter &f);
// The stock rows of every shop that match, by name then id (stock
// maintenance; its filter panel checked the quantity boxes).
ListSource maintenance(const StockFilter &f);

// The stock query (库存查询): `columns` (what its grid shows) with the key
// and the flags its history jumps read, by name then id, read by page.
// The stock rows that match the filter;
ListSource stockQuery(const StockFilter &f, const QStringList &columns);
// the rows below their lower limit (`shortage`) or above their upper limit;
ListSource stockQueryLimits(bool shortage, const QStringList &columns);
// the shop's rows that share their part with another row (StockMaintenanceOps::sameGroupCondition).
ListSource stockQueryDuplicates(const QString &shop, const QStringList &columns);

// The lines of the shop's stocktaking sheet `number`, in id order.
ListSource stocktakeLines(const QString &number);
// The shop's stock rows the stocktaking search finds, by name.
ListSource stocktakeStock(const StocktakeSearch &search);
// The shop's sheets being counted (rk_bs "1") that match, newest first;
// all texts are contained.
ListSource openStocktakes(const StocktakeSheetFilter &f);
// The shop's completed sheets (rk_bs "2") that match, newest first.
ListSource doneStocktakes(const StocktakeSheetFilter &f);

} // namespace StockLists

#pragma once
// The filters of the stock lists (query and maintenance): code, name (or
// its pinyin initials), model, origin, warehouse, category, exact or
// contained, and the quantity range.

#include "core/common/Decimal.h"
#include "toolkit/SqlCondition.h"

#include <optional>

struct StockFilter {
    QString pjbm, pjmc, cx, cd, ck, pjfl;
    QString slFrom, slTo; // as typed
    bool exact = false;

    // A quantity box that is filled but not a number: "sl_1" or "sl_2", else empty.
    QString badQuantityBox() const;
    // The condition (no shop condition) on `table`, the stock table the
    // statement names without an alias; call after badQuantityBox() is empty.
    SqlCondition condition(const QString &table) const;
    // A code or name (or its initials) is typed: the rows found are a small
    // part of the stock, read with one statement (ListSource::fewRows).
    bool narrowsToFew() const { return !pjbm.trimmed().isEmpty() || !pjmc.trimmed().isEmpty(); }
};

// "您输入的库存数量不正确,请重新输入!"
QString StockQuantityFilterMessage();

#pragma once
// The stock list of a sales screen (sales order, quotation, transfer) as the
// part search dialog sees it: the dialog hands over the condition of its
// search and asks the screen to clear its own search boxes.

#include "toolkit/SqlCondition.h"

class SalesStockTarget {
public:
    virtual ~SalesStockTarget() = default;
    // Opens the screen's stock list on KCGL001 rows meeting `where`, ordered
    // by `orderBy` (fixed text), and focuses it.
    virtual void showStockRows(const SqlCondition &where, const QString &orderBy) = 0;
    // Clears the screen's code, name and model search boxes.
    virtual void clearStockSearchBoxes() = 0;
};

#pragma once
// The entry controls of a stock line, shared by the opening-stock screen and
// the stock-line dialog: part code and name with their initials, model,
// universal models, origin, unit, category, size (gg), maker's code,
// interchange code, warehouse, bin, stock limits, quantity, cost and the
// five selling prices, remarks. The initials follow the name; the selling
// prices follow the cost by the parameters' ratios.

#include "masterdata/OpeningStockOps.h"
#include <memory>

class FormFields;
class QLineEdit;
class QWidget;

class StockLineFields {
public:
    explicit StockLineFields(QWidget *form);
    ~StockLineFields();
    StockLineFields(const StockLineFields &) = delete;
    StockLineFields &operator=(const StockLineFields &) = delete;

    FormFields &fields() { return *m_fields; }
    QWidget *control(const QString &name) const;
    QLineEdit *partName() const;

    // Fills the six drop-down boxes from their value lists. Raises DbError.
    void fillCombos();
    // Shows a stored line; its own prices stay, whatever the cost gives.
    void show(const StockLine &line);
    // The line as the controls show it; false (after telling the user) when
    // an amount is no number.
    bool read(StockLine &line) const;

private:
    void costChanged();

    std::unique_ptr<FormFields> m_fields;
    bool m_showing = false;
};

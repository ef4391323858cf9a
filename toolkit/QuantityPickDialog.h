#pragma once
// A dialog that lists the lines of one document with a single editable
// quantity column (the partial transfer of a purchase order, the partial
// conversion of a quotation): the lines still open or, ticked, all of them;
// F1 runs the pick button, Esc closes. The member loads its rows and does
// what the pick means.

#include "core/common/Decimal.h"
#include "toolkit/RowSet.h"

#include <QDialog>
#include <QList>
#include <QMap>

class QCheckBox;
class QPushButton;
class QTableWidget;

struct QuantityPickColumn {
    const char *field;
    const char *title;
    const char *format; // number format; nullptr: text
};

struct QuantityPickSpec {
    QString objectName, caption;
    QString gridName;
    QString showAllName, showAllCaption;
    QString pickName, pickCaption;
    QString closeName;
    QList<QuantityPickColumn> columns;
    int editable = 0;     // the column edited
    QString invalidText;  // a value that is not a number
    QString negativeText; // a value below 0
    QString zeroText;     // every value 0
};

class QuantityPickDialog : public QDialog {
    Q_OBJECT
public:
    QuantityPickDialog(const QuantityPickSpec &spec, QWidget *parent);
    ~QuantityPickDialog() override;

    // The edited quantities by line id; false (the user told) when a value
    // is not a number or below 0.
    bool quantities(QMap<qint64, Decimal> &out) const;
    // The same, and false (the user told) when every quantity is 0.
    bool pickedQuantities(QMap<qint64, Decimal> &out) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Fills the list from `rows` (an id column and the fields), the
    // current cell on the first row's quantity.
    void fill(const RowSet &rows);
    bool showAll() const;
    // Reads the rows again (the tick changed, or the document was set).
    virtual void load() = 0;
    virtual void pick() = 0;

    QuantityPickSpec m_spec;
    QTableWidget *m_grid;
    QCheckBox *m_showAll;
    QPushButton *m_pick, *m_close;
};

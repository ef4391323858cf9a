#pragma once
// Copying lines of one document into another of the same line table (a
// purchase order into a goods receipt, a quotation into a sales order),
// inside the caller's transaction:
//   - the new lines are inserted with one INSERT ... SELECT straight under
//     the target's number, the source's number in the link column and the
//     quantity in sl, sl_yk and sl_kt;
//   - the source line's converted quantity sl_yr grows by what was taken
//     (sl_yr = sl_yr + n), so two transfers count each quantity once;
//   - the source's state is "2" when every line is converted exactly, else
//     "1" (more than ordered keeps it open).
// Table and column names are fixed text from code.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"

#include <QMap>
#include <QStringList>

struct LineTransferSpec {
    QString table;       // JHGL002, XSGL002
    QString link;        // column of the new lines naming the source: ywdh_dh, ywdh_bj
    QStringList copied;  // columns copied as they stand
    QString changedText; // refusal when the source lines changed meanwhile
};

namespace LineTransfer {

// Whether any line of the source still has something open (sl - sl_yr > 0).
bool anyOpen(const LineTransferSpec &spec, const QString &shop, const QString &source, const QString &conn);
// Copies what is still open (sl - sl_yr > 0) of every source line; each
// copied line is then fully converted. Returns the lines copied.
int copyOpen(const LineTransferSpec &spec, const QString &shop, const QString &source, const QString &target,
             const QString &conn);
// Copies the quantities given by source line id (each above 0; every id a
// line of the source, else changedText is raised).
void copyChosen(const LineTransferSpec &spec, const QString &shop, const QString &source, const QString &target,
                const QMap<qint64, Decimal> &quantities, const QString &conn);
// "2" when every source line is converted exactly, else "1".
QString sourceState(const LineTransferSpec &spec, const QString &shop, const QString &source, const QString &conn);
// The quantities above 0 of `quantities`; raises DbError(negativeText)
// for one below 0 and DbError(zeroText) when none is above 0.
QMap<qint64, Decimal> taken(const QMap<qint64, Decimal> &quantities, const QString &negativeText, const QString &zeroText);

} // namespace LineTransfer

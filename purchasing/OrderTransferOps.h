#pragma once
// Turning a purchase order ("DH", settled or approved) into lines of a goods
// receipt: the whole order, or chosen quantities of its lines.
//
// Every transfer is one transaction:
//   - the order's document lock is taken for the time of the transfer (so
//     two desks never transfer one order at the same moment) and released
//     after the commit; the receipt keeps its own number and its lock;
//   - the order head is locked and checked first: an order fully
//     transferred is refused, and a whole transfer of a partly transferred
//     order is refused;
//   - the new lines are inserted directly under the receipt's number (no
//     line is ever left without a number, so nothing of an interrupted
//     attempt is adopted later);
//   - the received quantity of each order line grows by what this transfer
//     took (sl_yr = sl_yr + n), so two transfers count each quantity once;
//   - the order's transfer state dh_bs is "2" when every line is received
//     exactly, else "1" (more than ordered keeps the order open).

#include "core/common/Decimal.h"
#include "purchasing/PurchaseDocumentOps.h"
#include "toolkit/RowSet.h"

#include <QMap>
#include <QString>

// The order head values a receipt takes over.
struct OrderHeadValues {
    QString number;
    QString gysmc, gysmc_jm, gysmc_wbjm, gysdm, lxr, lxdh;
    QString fkfs, fkfs_bs, fplx, ywy, bz;
    Decimal taxRate;
    QString transferState; // dh_bs after the transfer
};

namespace OrderTransferOps {

// The order's lines of the login's shop that the pick dialog lists, in id
// order: those with quantity left (sl_wr not 0)
// or, with `all`, every line. Raises DbError.
RowSet pickLines(const QString &order, bool all);

// "供应商名称:" + supplier + CR CR + "业务单号为:" + order + CR CR +
// "的单据己经被其它用户转入,你不能再转入!"
QString heldText(const QString &supplier, const QString &order);
QString zeroText();     // "本次入库数全部为零，不能转入库！"
QString negativeText(); // a negative quantity
QString fullyTransferredText(const QString &order);
QString partlyTransferredText(const QString &order);

// Every line of the order (its quantity not yet received) goes to the
// receipt. Only from dh_bs "0".
OrderHeadValues transferWhole(const PurchaseDocumentRef &receipt, const QString &order);

// `quantities` maps order line ids to the quantity taken now ("本次入库数");
// lines not named or 0 are not taken. More than still open is accepted.
OrderHeadValues transferPart(const PurchaseDocumentRef &receipt, const QString &order,
                             const QMap<qint64, Decimal> &quantities);

} // namespace OrderTransferOps

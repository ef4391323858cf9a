#pragma once
// Turning a quotation ("BJ", quoted or approved, not fully converted) into
// lines of the sales order on the screen: the whole quotation, or chosen
// quantities of its lines.
//
// Every conversion is one transaction:
//   - the quotation's document lock is taken for the time of the
//     conversion (two desks never convert one quotation at once) and
//     released after the commit; the sales order keeps its number and lock;
//   - the quotation head is locked and checked first: a quotation fully
//     converted (bj_bs "2") or not quoted is refused;
//   - the lines are copied with one INSERT ... SELECT straight under the
//     sales order's number (no line is ever left without a number);
//   - a whole conversion copies only what is still open (sl_wr > 0); a
//     partial one copies the quantities given, each more than 0 (more than
//     remains is accepted), and sl_yr grows by what was taken;
//   - the quotation's state bj_bs is "2" when every line is converted
//     exactly, else "1"; the sales order's head takes the quotation's
//     customer, payment, invoice type and tax rate and returns to "1".

#include "core/common/Decimal.h"
#include "sales/SalesDocumentOps.h"
#include "toolkit/RowSet.h"

#include <QMap>
#include <QString>

// The quotation head values a sales order takes over.
struct QuotationHead {
    QString number;
    QString khmc, khmc_jm, khmc_wbjm, khdm, lxr, lxdh;
    QString fkfs, fkfs_bs, fplx, ywy, bz, ysfs, bzfs;
    Decimal taxRate;
    QString conversionState; // bj_bs after the conversion
    QString orderState;      // the sales order's rk_bs after the conversion
    // A whole conversion of a quotation with nothing left open (converted
    // in parts up to or beyond its quantities) copies nothing: it only
    // marks the quotation converted ("2") and leaves the sales order alone.
    bool nothingOpen = false;
};

namespace SalesConversionOps {

// The quotation's lines of the login's shop that the pick dialog lists, in id
// order: those with quantity left (sl_wr not 0)
// or, with `all`, every line. Raises DbError.
RowSet pickLines(const QString &quotation, bool all);

// "客户名称为:" + customer + CR CR + "业务单号为:" + quotation + CR CR +
// "的单据己经被其它用户转入,你不能再转入!"
QString heldText(const QString &customer, const QString &quotation);
QString zeroText();     // "本次销售数量全部为零，不能转入销售单！"
QString negativeText(); // a quantity below 0

// "报价单号为【" + quotation + "】的单据己全部转入,不能再转入!"
QString allConvertedText(const QString &quotation);
QuotationHead convertWhole(const SalesDocumentRef &order, const QString &quotation, const QString &expected);
// `quantities` maps quotation line ids to the quantity converted now
// (sl_bc); lines not named or 0 are not taken.
QuotationHead convertPart(const SalesDocumentRef &order, const QString &quotation,
                          const QMap<qint64, Decimal> &quantities, const QString &expected);

} // namespace SalesConversionOps

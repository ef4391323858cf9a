#pragma once
// The urgent-parts register XSGL003: one row per part fetched from a
// supplier for one document (sales order, quotation, sales transfer or
// repair order). The urgent-part dialogs of sales and of the repair
// requisition add rows through `add`; the register screen lists, deletes
// and stocks rows in.
//
// Stock-in puts what was fetched and not sold (sl_nh - sl, which may be 0 or
// below) into stock as a new KCGL001 row marked jjkc_bs "1". The register
// row is claimed first (rk_bs "0" -> "1" by id, row count checked) and the
// stock row inserted only then, in one transaction, so two workstations
// never stock in one row twice.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <QString>
#include <optional>

struct UrgentRegisterEntry {
    QString ywdh;       // the document the part was fetched for
    QString nhrq;       // yyyy-MM-dd
    QString nhr, fkfs, bz, gysmc;
    QString pjbm, pjmc, cx, cd, dw;
    Decimal sl_nh;      // fetched
    Decimal jhdj;       // cost per unit
    Decimal sl;         // sold, quoted or used on the document
    Decimal xsdj;       // selling price
};

// The register screen's filters; empty texts add nothing.
struct UrgentRegisterFilter {
    enum class State { Open, Stocked, All };
    QString supplier, number, code, name;
    bool exact = true; // "精确查询", else "模糊查询"
    State state = State::Open;
    std::optional<QDate> from, to;
};

namespace UrgentRegisterOps {

// Adds a register row in the caller's transaction: the initials of the
// supplier, part and model are made here, nhsj is the time now; shop and
// operator stamp as given. Returns the row's id.
qint64 add(const UrgentRegisterEntry &entry, const QString &shop, const QString &operatorCode,
           const QString &operatorName, const QString &conn = Db::kConn);

// "此急件己经入库,您不能再执行入库操作!"
QString alreadyStockedText();

// Stocks the register row `id` of `shop` in to `warehouse`: claims the row,
// inserts the stock row (the row's part columns, prices and stamp,
// sl = sl_nh - sl) and writes the system log, in one transaction. Raises
// DbError with alreadyStockedText() when the row is not open (stocked in by
// anyone before, or gone). Returns the new stock row's id.
qint64 stockIn(qint64 id, const QString &shop, const QString &warehouse, const QString &conn = Db::kConn);

// Deletes the register row `id` and logs it; the document line and a stock
// row made by an earlier stock-in stay. False when the row was gone.
bool remove(qint64 id);

// The condition of the register list for `filter` (the shop is added by
// the list source).
SqlCondition condition(const UrgentRegisterFilter &filter);
// The shop's register rows that meet `filter`, in id order.
ListSource list(const UrgentRegisterFilter &filter);

} // namespace UrgentRegisterOps

#pragma once
// The value lists of JCDA002: the shop's short vocabularies (car models,
// units, payment methods, invoice types, warehouses, ...), one row per entry
// told apart by the kind lx. Payment methods and invoice types carry a flag
// or rate in bs; payment methods, invoice types and warehouses can mark one
// entry per kind and shop as the default (mc_mr "1").

#include "core/data/Sql.h"

#include <QString>
#include <QStringList>

namespace ValueListOps {

inline const QString kPayment = QStringLiteral("付款方式");
inline const QString kInvoice = QStringLiteral("发票类型");
inline const QString kWarehouse = QStringLiteral("仓库");

// The nineteen kinds in the order the screen shows them.
const QStringList &allKinds();
// Kinds whose entries carry a default mark (payment, invoice, warehouse).
bool hasDefaultMark(const QString &kind);
// Kinds whose entries carry bs (payment flag, invoice tax rate).
bool hasFlag(const QString &kind);

// A payment flag or default mark: exactly "0" or "1".
bool isZeroOrOne(const QString &text);
// An invoice tax rate in percent: empty (no rate), or digits with at most
// one "." and an optional leading "-", holding at least one digit.
bool isRate(const QString &text);
// A built-in warehouse (the warranty and defective-goods stores): bs read as
// a number is not 0, or its class ck_bs is "SBK" or "CCK".
bool isBuiltInWarehouse(const QString &bs, const QString &ckBs);

struct Entry {
    QString kind; // lx
    QString name; // mc, stored as typed
    QString flag; // bs: payment flag or invoice rate; not written for other kinds
    QString mark; // mc_mr: "1" default; only written for kinds with a default mark
};

// Whether an entry of the kind of the login's shop other than `exceptId`
// is marked as the default.
bool hasDefault(const QString &kind, qint64 exceptId = 0, const QString &conn = Db::kConn);

// Inserts an entry of the login's shop with the operator's stamp and returns
// its id. An entry marked "1" becomes the kind's only default: in the same
// transaction, under a lock that makes other workstations wait, every other
// default of the kind and shop is cleared first. Raises DbError.
qint64 add(const Entry &entry, const QString &conn = Db::kConn);
// Writes the entry's name (and flag and mark where the kind has them) over
// row `id`, keeping the one-default rule as add does. False when the row is
// gone. Raises DbError.
bool update(qint64 id, const Entry &entry, const QString &conn = Db::kConn);

// The entries of a kind of the login's shop in id order: name, flag (bs)
// and mark (mc_mr). `ordinaryOnly` keeps the entries of class ck_bs "0" (the
// ordinary warehouses, without the built-in stores). Raises DbError.
QList<Entry> entries(const QString &kind, bool ordinaryOnly = false, const QString &conn = Db::kConn);

// A warehouse of the login's shop with its class ck_bs ("0" ordinary, "CCK",
// "SBK" the built-in stores).
struct Warehouse {
    QString name;  // mc
    QString store; // ck_bs
};
// Every warehouse of the login's shop in id order. Raises DbError.
QList<Warehouse> warehouses(const QString &conn = Db::kConn);

enum class RemoveResult { Removed, Missing, BuiltInWarehouse };
// Deletes row `id`; a built-in warehouse is refused. Raises DbError.
RemoveResult remove(qint64 id, const QString &conn = Db::kConn);

} // namespace ValueListOps

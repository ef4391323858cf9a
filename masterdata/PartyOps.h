#pragma once
// The customer archive KHGL001 and the supplier archive KHGL002: one row per
// party with its contact data; customers also carry a credit limit and a
// prepayment. What the archive screens do to the database, and the name
// registration that sales (PR_KHGL001_XS) and purchasing (PR_KHGL002_RK)
// run when they post a document.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"

#include <QString>
#include <optional>

enum class PartyKind { Customer, Supplier };

// One customer or supplier as its dialog shows it. Texts are kept as typed.
struct PartyRow {
    qint64 id = 0; // 0: not stored yet
    QString bm, mc, mc_jm, lb, qy, xm, yb, dz, dh, cz, yx, wz, yh, zh, sh, bz;
    bool tzwl = false;  // "停止往来": stored as "己停止" or an empty text
    bool khgys = false; // also a supplier (customer) / also a customer (supplier)
    // Customers only.
    Decimal xyed;        // credit limit
    bool xyed_bs = false; // "启用信用额度": stored as "己启用" or an empty text
    Decimal yck;         // prepayment: written on insert, never by an update
};

// What a document screen holds of a party it picked or had added: the name
// goes into its name box, the rest into its held values.
struct PartyPick {
    QString bm, mc, mc_jm, mc_wbjm, xm, dh;
};
PartyPick PickOf(const PartyRow &row);

namespace PartyOps {

// "KHGL001" or "KHGL002".
QString tableOf(PartyKind kind);

// The stored row; a row with id 0 when it is gone. Raises DbError.
PartyRow load(PartyKind kind, qint64 id);

// The party of the login's shop with exactly this name (the first stored);
// nullopt when there is none. Raises DbError.
std::optional<PartyRow> findByName(PartyKind kind, const QString &name);

// Deletes the party of that id and logs "删除客户档案中客户名称为[name]的记录"
// (suppliers: "删除供应商档案中供应商名称为[name]的记录") with the operation
// "删除", in one transaction. Documents, vehicles and opening balances keep
// the name. Hands back the deleted name; false when the row was gone.
bool remove(PartyKind kind, qint64 id, QString *name = nullptr);

// A top-up of the prepayment typed into the prompt: a number (negative
// lowers the prepayment), or nullopt for anything else, blank included.
std::optional<Decimal> parseTopUp(const QString &answer);

// Raises the stored prepayment of customer `id` by `amount` in the database
// (yck = yck + amount), so a settlement made meanwhile elsewhere is kept.
// Returns the new prepayment; nullopt when the customer is gone. Raises DbError.
std::optional<Decimal> addPrepayment(qint64 id, const Decimal &amount);

} // namespace PartyOps

// The customer procedure: with id 0 inserts the customer with the login's
// shop and operator stamp (yck as given) and sets its id; otherwise updates
// every dialog column of that row except the prepayment, the shop and the
// stamp. The Wubi initials of the name are computed here. Returns false
// when the row to update is gone. Raises DbError.
bool PR_KHGL001(PartyRow &customer);
// The supplier procedure, as PR_KHGL001 without credit limit and prepayment.
bool PR_KHGL002(PartyRow &supplier);

// What a registration did.
enum class PartyRegistration {
    Inserted,     // a new row with the name
    AlreadyThere, // the shop already has a party of that name: left alone
    NoName,       // a blank name registers nothing
};

// Registers the customer name of a posted sales document, quotation,
// transfer or return. Within the shop SOFT_ZFDMC and by the name as given:
// a name the archive lacks is inserted with its initials and the stamp; an
// existing one is left alone. Check and insert run in one transaction under
// a lock, so two workstations posting at once add the name once. Runs on the
// named connection (the business connection by default). Raises DbError.
PartyRegistration PR_KHGL001_XS(const QString &MC, const QString &MC_JM, const QString &MC_WBJM,
                                const QString &SOFT_ZFDMC, const QString &sys_Code, const QString &sys_Name,
                                const QString &connection = Db::kConn);
// Registers the supplier name of a posted or approved purchase document
// (receipt, transfer in, order, return), as PR_KHGL001_XS does for customers.
PartyRegistration PR_KHGL002_RK(const QString &MC, const QString &MC_JM, const QString &MC_WBJM,
                                const QString &SOFT_ZFDMC, const QString &sys_Code, const QString &sys_Name,
                                const QString &connection = Db::kConn);

#pragma once
// Insurance kinds BXGL003: a name and an insured amount per kind, one list
// per shop. A name is held by one kind of the shop only: the check and the
// write run in one transaction under a lock, so two workstations cannot
// store one name twice.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"

#include <QString>

namespace InsuranceKindOps {

enum class Result {
    Done,
    EmptyName,     // add: "请输入您要保存的[险种名称]!"; change: "请双击选择您要修改的[险种名称]!"
    DuplicateName, // "数据库中己存在相同的险种名称,请重新输入!"
    Gone,          // the kind to change was deleted meanwhile
};

// The message for a refused add or change.
QString addMessage(Result result);
QString changeMessage(Result result);

// Adds a kind of the login's shop with its operator stamp; the name is
// stored and compared as typed (blanks kept); bfje is written equal to
// bxje. The new id in `id`. Raises DbError.
Result add(const QString &name, const Decimal &amount, qint64 *id = nullptr, const QString &conn = Db::kConn);
// Sets name and amount of kind `id`; refused when another kind of the shop
// has the name (the kind itself may keep it).
Result change(qint64 id, const QString &name, const Decimal &amount, const QString &conn = Db::kConn);
// Deletes kind `id` and logs "删除保险险种定义中险种为[name]的项" in one
// transaction. False when it was gone.
bool remove(qint64 id);

} // namespace InsuranceKindOps

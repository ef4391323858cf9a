#pragma once
// Workshop tools: the register GJGL001, the lendings GJGL002 and the return
// log GJGL003. What the tool screens do to the database.
//
// A tool's state zt moves between "空闲" (free; an empty state counts as
// free) and "借出" (lent out) by lending and return; the other states are
// set by hand in the register dialog and keep the tool from being lent.
// Lending claims the tool in the database with one conditional update, so
// two workstations can never lend one tool twice; a return is decided by one
// conditional update of the lending, so it is written once however often it
// is asked for.

#include "core/common/Decimal.h"
#include "core/data/Sql.h"
#include "toolkit/SqlCondition.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace ToolOps {

inline const QString kFree = QStringLiteral("空闲");
inline const QString kLent = QStringLiteral("借出");
// The states in the order the register dialog offers them.
QStringList states();
// Whether a tool in this state may be lent: "空闲" or empty.
bool isFree(const QString &state);

// One tool as the register dialog shows it. Texts as typed.
struct Tool {
    qint64 id = 0; // 0: not stored yet
    QString bh, mc, zt;
    Decimal sl, jz;
    std::optional<QDate> gzrq; // purchase date, when given
    QString bxq;               // warranty months, digits
    QString ghs, bgy;
    std::optional<QDate> zjjc; // last inspection, when given
    QString jczq;              // inspection period in days, digits
    QString bz;
};

enum class SaveResult { Saved, EmptyName };
// "[名称]不能为空!"
QString emptyNameMessage();

// Checks the name (not blank) and what the dialog's boxes take (texts of at
// most 200 characters but the remark, amounts within the money limit: DbError
// with the box's refusal), and stores the tool: a new one (id 0) with the
// login's shop and operator stamp, its id set; else the columns the dialog
// shows, in the row of that id (last borrower, last lending date and the
// stamp stay). The name's pinyin and Wubi initials are written each time.
// Raises DbError.
SaveResult save(Tool &tool);
// The stored tool; id 0 when it is gone. Raises DbError.
Tool load(qint64 id);
// Deletes the tool and logs "删除工具登记中工具名称为[name]的工具" in one
// transaction; its lendings stay. False when the tool was gone.
bool removeTool(qint64 id);

// The name and code filter of the tool lists: exact (name, pinyin or Wubi
// initials equal; code equal) or fuzzy (contains); an empty box sets no
// condition.
SqlCondition searchCondition(bool exact, const QString &name, const QString &code);
// The lending dialog's search: tools of the shop whose name or pinyin
// initials begin with the typed text.
SqlCondition lendingSearchCondition(const QString &typed);

// A lending as the lending dialog has it.
struct Lending {
    qint64 glid = 0; // the tool's id; 0 while none is chosen
    QString bh, mc;
    QDate rq;
    QString jbr, jyr, jyts, bz;
};

enum class LendResult {
    Lent,
    EmptyName,  // "借用工具名称不能为空!"
    NoTool,     // "请在[名称]框中查询出要借出的工具!"
    NoBorrower, // "请输入[借用人]!"
    NotFree,    // "该工具不在空闲状态!": lent or set aside meanwhile, or gone
};
QString messageFor(LendResult result);

// Checks the dialog's values (a text longer than its box, the remark aside,
// raises DbError with the box's refusal), then in one transaction claims the tool (its
// state must be free or empty; it becomes "借出" with the borrower and the
// lending date) and inserts the outstanding lending with the login's shop
// and stamp. Nothing is written unless Lent. Returns the lending's id in
// `id`. Raises DbError.
LendResult lend(const Lending &lending, qint64 *id = nullptr, const QString &conn = Db::kConn);

// Returns the outstanding lending `id` of the shop today by the operator:
// the lending is marked returned, its tool set free with the lending's
// borrower and date, and the return logged in GJGL003, in one transaction.
// False (nothing written) when the lending is no longer outstanding.
bool returnLending(qint64 id, const QString &conn = Db::kConn);

// Deletes the outstanding lending `id`: its tool becomes free with no last
// borrower or date, the deletion is logged, the row deleted, all in one
// transaction. No return is logged. False (nothing written) when the
// lending is no longer outstanding.
bool removeLending(qint64 id);

// Deletes one row of the return log; nothing else changes and nothing is
// logged. False when it was gone.
bool removeReturn(qint64 id);

} // namespace ToolOps

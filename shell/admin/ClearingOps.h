#pragma once
// Clearing of business data: the stock of the shop by one of four options,
// chosen kinds of documents and master data of the shop (nineteen boxes),
// or every business table of the database. Each action is one transaction
// with its system-log entry; a failure leaves everything as it was.
//
// The whole clearing empties exactly the tables of businessTables(); the
// configuration (keptTables(): schema version, shops, company data,
// parameters, users, value lists, part names, pictures, ...) is never
// touched, so the account set still opens and logs in afterwards.

#include <QString>
#include <QStringList>
#include <functional>

namespace Clearing {

enum class StockOption {
    DeleteAll,     // 清除库存数据
    DeleteZero,    // 清除库存数量为 0 记录
    DeleteNegative,// 清除库存数量 < 0 记录
    SetZero,       // 更新库存数据为 0
};
// Runs the option on the shop's stock rows and logs it. Returns the rows changed.
int clearStock(StockOption option);
QString stockCaption(StockOption option);

// The nineteen boxes C_1 ... C_19, in the order they are processed.
inline constexpr int kBoxCount = 19;
QString boxName(int box);    // "C_1" ... "C_19"
QString boxCaption(int box); // "清除销售数据" ...
// Clears the ticked boxes (numbers 1 to 19), in the order of the boxes, in
// one transaction, with one log entry per box.
void clearBoxes(const QList<int> &boxes);

// The tables the whole clearing empties, and those it keeps.
const QStringList &businessTables();
const QStringList &keptTables();
// Empties every business table (all shops), resets the opening-data flags
// of every shop's parameter rows and logs the clearing, in one transaction.
// `progress(n)` is called before the n-th table (1, 2, ...).
void clearAll(const std::function<void(int)> &progress = {});

} // namespace Clearing

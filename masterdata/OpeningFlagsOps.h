#pragma once
// The "initialised" flags of the shop's current parameter row (SJWH003, the
// shop's row with the highest id): once a kind of opening data is
// initialised ("Y"), its rows can no longer be entered, edited or deleted.

#include <QDate>
#include <QString>

enum class OpeningKind {
    Stock,       // csh_kc
    Receivables, // csh_ysk
    Payables,    // csh_yfk
};

namespace OpeningFlagsOps {

// The column of the flag.
QString columnOf(OpeningKind kind);

// Whether the flag is "Y" in the database now (not in the copy of the
// parameters loaded at login). Run inside a write's transaction so that a
// flag another workstation set meanwhile is seen. Raises DbError.
bool isInitialised(OpeningKind kind);

// Whether the shop has a stock row made otherwise than as an opening row
// (a receipt or another movement has posted). Raises DbError.
bool stockMovementPosted();

// Sets the flags of the ticked kinds to "Y" and the start-of-accounts date
// csh_jzrq in the shop's current parameter row, creating the shop's row when
// it has none, logs "执行[期初库存]初始数据" (期初应收款, 期初应付款) with the
// operation "初始数据" for each, all in one transaction; then puts the new
// values into SystemParameters. Raises DbError (nothing stored) when a flag
// could not be written.
void initialise(bool stock, bool receivables, bool payables, const QDate &startOfAccounts);

} // namespace OpeningFlagsOps

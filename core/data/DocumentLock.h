#pragma once
// The document lock: keeps two workstations from editing one document.
//
// A document number of a shop is locked by one row of TempTable holding the
// address of the workstation that has it open. Taking the lock is one
// atomic insert that the table's key decides, so of two workstations asking
// at the same moment exactly one gets it. The same workstation asking again
// for a number it already holds is not refused. Nothing expires a lock: a
// workstation that stops without closing its screens leaves its rows until
// they are released.

#include "core/data/Sql.h"

// Takes the lock of document `ywdh` of shop `shop` for the workstation
// `myip` (LoginContext().ComputerIP). Returns 1 when another workstation
// holds it (the holder stays unchanged), 0 when the caller holds it now.
// An empty number cannot be locked and raises DbError, as does any database
// failure.
int PR_TempTable_Out(const QString &ywdh, const QString &shop, const QString &myip, const QString &conn = Db::kConn);
int PR_TempTable_Out(const QSqlDatabase &db, const QString &ywdh, const QString &shop, const QString &myip);

// Releases the lock of document `ywdh` of shop `shop`, whoever holds it.
// Releasing a number that is not locked does nothing.
void PR_TempTable_Del(const QString &ywdh, const QString &shop, const QString &conn = Db::kConn);
void PR_TempTable_Del(const QSqlDatabase &db, const QString &ywdh, const QString &shop);

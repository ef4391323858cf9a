#pragma once
// RAII transaction: commit() at the end of the action, rollback on any path
// that leaves the scope without it (an exception, an early return).
// A guard opened while another is active on the same connection joins it;
// only the outermost guard commits.

#include "core/data/Sql.h"

class Transaction {
public:
    explicit Transaction(const QString &connectionName = Db::kConn);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    // True while any guard is open on that connection.
    static bool active(const QString &connectionName = Db::kConn);

private:
    QString m_conn;
    bool m_outer = false;
    bool m_done = false;
};

#include "core/data/Transaction.h"
#include "core/data/Dialect.h"

#include <QHash>
#include <QSqlError>

namespace {
struct State {
    int depth = 0;
    bool rollbackOnly = false;
};
// Per thread: a connection belongs to the thread that opened it, and tools
// and tests may run work on several threads, each with its own connection.
QHash<QString, State> &states()
{
    static thread_local QHash<QString, State> s;
    return s;
}
void rawExec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        QString t = q.lastError().databaseText().trimmed();
        throw DbError(t.isEmpty() ? q.lastError().text() : t);
    }
}
} // namespace

Transaction::Transaction(const QString &connectionName) : m_conn(connectionName)
{
    State &st = states()[m_conn];
    if (st.depth == 0) {
        QSqlDatabase db = Db::database(m_conn);
        if (!db.isOpen())
            throw DbError(QStringLiteral("数据库连接未打开"));
        rawExec(db, Dialect::of(db).beginWrite());
        st.rollbackOnly = false;
        m_outer = true;
    }
    ++st.depth;
}

Transaction::~Transaction()
{
    State &st = states()[m_conn];
    --st.depth;
    if (m_done)
        return;
    if (!m_outer) {
        st.rollbackOnly = true; // an inner step failed: the whole action must not commit
        return;
    }
    QSqlDatabase db = Db::database(m_conn);
    if (db.isOpen()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
    st.rollbackOnly = false;
}

void Transaction::commit()
{
    State &st = states()[m_conn];
    if (m_done)
        return;
    if (!m_outer) {
        m_done = true;
        return;
    }
    if (st.rollbackOnly)
        throw DbError(QStringLiteral("事务中有步骤失败,全部操作已撤销"));
    rawExec(Db::database(m_conn), QStringLiteral("COMMIT"));
    m_done = true;
}

bool Transaction::active(const QString &connectionName)
{
    return states().value(connectionName).depth > 0;
}

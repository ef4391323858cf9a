#pragma once
// A trigger that makes the database refuse a statement, to show that an
// operation writing several rows leaves nothing behind when one fails.
//
//   FailureInjection f("ZYGL002", "INSERT", "NEW.ygxm = '坏'");
//   QVERIFY_THROWS_EXCEPTION(DbError, WageOps::payAll(month));

#include "TestSupport.h"
#include "core/data/Sql.h"

class FailureInjection {
public:
    // event: "INSERT", "UPDATE" or "DELETE"; when: a condition on NEW/OLD.
    FailureInjection(const QString &table, const QString &event, const QString &when) : m_table(table)
    {
        if (TestSupport::onPostgres()) {
            Sql::exec(QStringLiteral("CREATE FUNCTION tst_injected_failure() RETURNS trigger AS $$ BEGIN "
                                     "IF %1 THEN RAISE EXCEPTION '注入的故障'; END IF; "
                                     "RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END; END $$ LANGUAGE plpgsql")
                          .arg(when));
            Sql::exec(QStringLiteral("CREATE TRIGGER tst_injected_failure BEFORE %1 ON %2 FOR EACH ROW "
                                     "EXECUTE FUNCTION tst_injected_failure()")
                          .arg(event, table));
        } else {
            Sql::exec(QStringLiteral("CREATE TRIGGER tst_injected_failure BEFORE %1 ON %2 WHEN %3 "
                                     "BEGIN SELECT RAISE(ABORT, '注入的故障'); END")
                          .arg(event, table, when));
        }
    }
    ~FailureInjection()
    {
        if (TestSupport::onPostgres()) {
            Sql::exec(QStringLiteral("DROP TRIGGER tst_injected_failure ON %1").arg(m_table));
            Sql::exec(QStringLiteral("DROP FUNCTION tst_injected_failure()"));
        } else {
            Sql::exec(QStringLiteral("DROP TRIGGER tst_injected_failure"));
        }
    }

private:
    QString m_table;
};

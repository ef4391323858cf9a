/*
 * Stores a search preference in the shop's parameter row with the highest id, then in the
 * parameters held in memory.
 */
#include "sales/SalesPartSearchOps.h"

#include "core/common/LoginContext.h"
#include "core/data/Sql.h"

void SalesPartSearchOps::rememberPreference(SearchPreference which, const QString &value)
{
    const bool quick = which == SearchPreference::QuickField;
    Sql::exec(QStringLiteral("UPDATE SJWH003 SET ") + (quick ? QStringLiteral("ckbmmcmr") : QStringLiteral("ckcxtjsz"))
                  + QStringLiteral(" = ? WHERE id = (SELECT MAX(id) FROM SJWH003 WHERE SOFT_ZFDMC = ?)"),
              {value, LoginContext().ShopCode});
    // Reached after the write has succeeded, so a DbError leaves the copy in memory as it was.
    if (quick)
        SystemParameters().ckbmmcmr = value;
    else
        SystemParameters().ckcxtjsz = value;
}

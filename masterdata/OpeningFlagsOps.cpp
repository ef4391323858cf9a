/*
 * Reads and sets the flags that close the entry of opening stock, receivables and payables for the
 * login's shop. The readers query the database directly, so the opening-stock writes can call them
 * inside their own transaction. initialise writes the flags and the log in one transaction and
 * touches the parameters in memory only after the commit.
 */
#include "masterdata/OpeningFlagsOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/Transaction.h"

QString OpeningFlagsOps::columnOf(OpeningKind kind)
{
    switch (kind) {
    case OpeningKind::Stock:
        return QStringLiteral("csh_kc");
    case OpeningKind::Receivables:
        return QStringLiteral("csh_ysk");
    case OpeningKind::Payables:
        break;
    }
    return QStringLiteral("csh_yfk");
}

bool OpeningFlagsOps::isInitialised(OpeningKind kind)
{
    // A column name cannot be bound as a parameter, so it is put into the text; columnOf yields
    // only fixed names. With no row the value is invalid, its text is empty and the answer is
    // false.
    const QVariant v = Sql::scalar(QStringLiteral("SELECT %1 FROM SJWH003 WHERE SOFT_ZFDMC = ? ORDER BY id DESC LIMIT 1")
                                       .arg(columnOf(kind)),
                                   {LoginContext().ShopCode});
    return v.toString() == QLatin1String("Y");
}

bool OpeningFlagsOps::stockMovementPosted()
{
    // COALESCE makes a row with a NULL mark count as a movement; a plain comparison with NULL
    // would leave that row out.
    return Sql::scalar(QStringLiteral("SELECT id FROM KCGL001 WHERE SOFT_ZFDMC = ? AND COALESCE(qckc_bs, '0') <> '1' LIMIT 1"),
                       {LoginContext().ShopCode})
        .isValid();
}

void OpeningFlagsOps::initialise(bool stock, bool receivables, bool payables, const QDate &startOfAccounts)
{
    const LoginContextData &login = LoginContext();
    const QString date = startOfAccounts.toString(QStringLiteral("yyyy-MM-dd"));
    const std::tuple<bool, OpeningKind, const char *> steps[] = {
        {stock, OpeningKind::Stock, "执行[期初库存]初始数据"},
        {receivables, OpeningKind::Receivables, "执行[期初应收款]初始数据"},
        {payables, OpeningKind::Payables, "执行[期初应付款]初始数据"},
    };
    Transaction tx;
    if (stock || receivables || payables) {
        // MAX over no rows still gives one row holding NULL, hence the isNull test that leads to
        // creating the shop's row.
        QVariant row = Sql::scalar(QStringLiteral("SELECT MAX(id) FROM SJWH003 WHERE SOFT_ZFDMC = ?"), {login.ShopCode});
        if (row.isNull())
            row = Sql::insertReturningId(
                QStringLiteral("INSERT INTO SJWH003 (SOFT_ZFDMC, sys_Code, sys_Name) VALUES (?, ?, ?) RETURNING id"),
                {login.ShopCode, login.OperatorCode, login.OperatorName});
        for (const auto &[ticked, kind, log] : steps) {
            if (!ticked)
                continue;
            // Exactly one row must change. Throwing here skips the commit, so flags set by earlier
            // steps of the loop are not stored either.
            if (Sql::exec(QStringLiteral("UPDATE SJWH003 SET %1 = 'Y', csh_jzrq = ? WHERE id = ?").arg(columnOf(kind)),
                          {date, row})
                != 1)
                throw DbError(QStringLiteral("期初数据初始化标志未能保存"));
            WriteSystemLog(QString::fromUtf8(log), QStringLiteral("初始数据"));
        }
    }
    tx.commit();
    // The copy in memory follows the commit, so a failed write leaves it in agreement with the
    // database.
    SystemParametersData &p = SystemParameters();
    if (stock)
        p.csh_kc = QStringLiteral("Y");
    if (receivables)
        p.csh_ysk = QStringLiteral("Y");
    if (payables)
        p.csh_yfk = QStringLiteral("Y");
    if (stock || receivables || payables)
        p.csh_jzrq = date;
}

/*
 * Checks a typed cost-price password against the shop's parameters, which are fetched at each
 * call; cancelling the box skips the hash check altogether.
 */
#include "stock/CostPassword.h"

#include "core/common/InputBoxPwd.h"
#include "core/common/LoginContext.h"
#include "core/common/PasswordHash.h"

bool CostPassword::matches(const QString &typed)
{
    return PasswordHash::verify(typed, SystemParameters().cbjmm);
}

bool CostPassword::askToShow()
{
    if (SystemParameters().cbjmm_bs == QLatin1String("0"))
        return true;
    QString typed;
    return InputPassword(QStringLiteral("密码验证"), QStringLiteral("请输入查看成本价密码："), typed) && matches(typed);
}

/*
 * Holds the login values, parameters and company data as one mutable object each, created on first
 * use and returned by reference.
 */
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"

QString AppTitle()
{
    return QStringLiteral("Orvane汽修");
}

LoginContextData &LoginContext()
{
    static LoginContextData d;
    return d;
}

SystemParametersData &SystemParameters()
{
    static SystemParametersData d;
    return d;
}

CompanyInfoData &CompanyInfo()
{
    static CompanyInfoData d;
    return d;
}

void TakeRunDate()
{
    // Read once, so the three texts agree even around midnight.
    const QDate today = Clock::today();
    LoginContext().StartDateText = today.toString(QStringLiteral("yyyyMMdd"));
    LoginContext().StartMonthText = today.toString(QStringLiteral("yyyyMM"));
    LoginContext().StartYearText = today.toString(QStringLiteral("yyyy"));
}

void ResetLoginState()
{
    // Assigns into the existing objects, so references taken earlier stay valid.
    LoginContext() = LoginContextData();
    SystemParameters() = SystemParametersData();
    CompanyInfo() = CompanyInfoData();
}

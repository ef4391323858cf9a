/*
 * Works out the numbers of the guide's first page and whether the month-end stock closing is due.
 * count picks a table and a condition per counter and sends them through shopRows, which adds the
 * login's shop, or through awaitingApproval, which adds the document kind on top. Appointments
 * skip the shop, and the five vehicle counters go to VehicleReminders. Everything depends on
 * LoginContext already holding the shop code, and nothing is written to the database.
 */
#include "shell/GuideOps.h"

#include "shell/VehicleReminderOps.h"
#include "core/common/LoginContext.h"
#include "core/common/MonthEndCalendar.h"
#include "core/data/Sql.h"

namespace Guide {
namespace {

// Year first and zero-padded, so comparing these texts in SQL gives date order.
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// Builds a LIKE pattern that matches the letters anywhere: "XS" becomes "%XS%".
QString contains(const char *kind) { return QStringLiteral("%") + QString::fromLatin1(kind) + QStringLiteral("%"); }

// Table and condition become part of the SQL text, so they must be fixed texts from this code;
// anything variable belongs in values, in the order of the question marks.
int rows(const QString &table, const QString &condition, const QVariantList &values)
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, condition), values).toInt();
}

// The condition is joined on with AND, so one containing OR needs its own brackets, as InWork has;
// without them its second half would count rows of other shops.
int shopRows(const QString &table, const QString &condition, QVariantList values = {})
{
    // The shop's question mark comes first in the statement, so its value must go in front of the
    // caller's.
    values.prepend(LoginContext().ShopCode);
    return rows(table, QStringLiteral("SOFT_ZFDMC = ? AND ") + condition, values);
}

// One table holds several kinds of document, told apart by letters in ywdh; rk_bs '3' is the state
// counted as waiting.
int awaitingApproval(const QString &table, const char *kind)
{
    return shopRows(table, QStringLiteral("ywdh LIKE ? AND rk_bs = '3'"), {contains(kind)});
}

} // namespace

// The list is built once on the first call and lives until the program ends, so callers may keep
// the reference. Its entries follow the order of the enum; a new counter needs an entry here, a
// case in count and a higher kCounterCount.
const QList<CounterInfo> &counters()
{
    static const char *const reminders = "系统提醒 →";
    static const char *const approvals = "业务审核 →";
    static const QList<CounterInfo> list{
        {Counter::Received, "RzL_jccl", "进厂车辆", reminders},
        {Counter::InWork, "RzL_zxcl", "在修车辆", reminders},
        {Counter::RepairChase, "RzL_wxzk", "维修追款", reminders},
        {Counter::RepairVisit, "RzL_wxhf", "维修回访", reminders},
        {Counter::Insurance, "RzL_bxtx", "保险提醒", reminders},
        {Counter::Compulsory, "RzL_jqxtx", "交强险提醒", reminders},
        {Counter::Inspection, "RzL_cjtx", "车检提醒", reminders},
        {Counter::Licence, "RzL_jzns", "驾照年审", reminders},
        {Counter::Birthday, "RzL_srtx", "生日提醒", reminders},
        {Counter::Appointments, "RzL_yyjc", "预约接车", reminders},
        {Counter::SalesChase, "RzL_xszk", "销售追款", reminders},
        {Counter::Overstock, "RzL_kcjy", "库存积压", reminders},
        {Counter::Shortage, "RzL_kcqh", "库存缺货", reminders},
        {Counter::SalesApproval, "RzL_xssh", "销售审核", approvals},
        {Counter::TransferApproval, "RzL_dbsh", "调拨审核", approvals},
        {Counter::QuoteApproval, "RzL_bjsh", "报价审核", approvals},
        {Counter::ReturnApproval, "RzL_thsh", "退货审核", approvals},
        {Counter::ReceiptApproval, "RzL_rksh", "入库审核", approvals},
        {Counter::TransferInApproval, "RzL_rdsh", "入调审核", approvals},
        {Counter::OrderApproval, "RzL_dhsh", "订货审核", approvals},
        {Counter::PurchaseReturnApproval, "RzL_rtsh", "入退审核", approvals},
    };
    return list;
}

// Each call runs its query afresh, nothing is cached. The switch has no default, so every counter
// needs its own case or it would show 0.
int count(Counter c, const QDate &today)
{
    const QString t = day(today);
    switch (c) {
    case Counter::Received:
        return shopRows(QStringLiteral("WXGL001"), QStringLiteral("rk_bs = '2'"));
    case Counter::InWork:
        // Two combinations count: wx_bs '0' with rk_bs '3' or '4', and wx_bs '1' with rk_bs '1'.
        return shopRows(QStringLiteral("WXGL001"),
                        QStringLiteral("((wx_bs = '0' AND rk_bs IN ('3', '4')) OR (wx_bs = '1' AND rk_bs = '1'))"));
    case Counter::RepairChase:
        // The test for an empty hkrq is needed because an empty text sorts before every date and
        // would pass as overdue. The day itself counts, and a row whose wx_sqje is 0 does not.
        return shopRows(QStringLiteral("WXGL001"),
                        QStringLiteral("hkrq_bs = '1' AND hkrq <> '' AND hkrq <= ? AND rk_bs = '5' AND wx_sqje <> 0"), {t});
    case Counter::RepairVisit:
        return shopRows(QStringLiteral("WXGL001"), QStringLiteral("hfrq_bs = '1' AND hfrq <> '' AND hfrq <= ? AND rk_bs = '5'"),
                        {t});
    case Counter::Insurance:
        // The date is handed on as a QDate, since the conditions for the vehicle counters are kept
        // in VehicleReminders.
        return VehicleReminders::count(VehicleReminders::Kind::Insurance, today);
    case Counter::Compulsory:
        return VehicleReminders::count(VehicleReminders::Kind::Compulsory, today);
    case Counter::Inspection:
        return VehicleReminders::count(VehicleReminders::Kind::Inspection, today);
    case Counter::Licence:
        return VehicleReminders::count(VehicleReminders::Kind::Licence, today);
    case Counter::Birthday:
        return VehicleReminders::count(VehicleReminders::Kind::Birthday, today);
    case Counter::Appointments:
        // Appointments carry no shop.
        return rows(QStringLiteral("WXGL013"), QStringLiteral("yybs = '0'"), {});
    case Counter::SalesChase:
        // XSGL001 also holds the BJ documents that QuoteApproval counts, so they are excluded here
        // by their letters.
        return shopRows(QStringLiteral("XSGL001"),
                        QStringLiteral("hkbs = '1' AND hkrq <= ? AND ywdh NOT LIKE '%BJ%' AND rk_bs IN ('2', '4') AND sqje <> 0"),
                        {t});
    case Counter::Overstock:
        // Strictly above the limit: with kcsx 10, a stock of 10 is not counted and 11 is. Shortage
        // is strict in the same way, and a row whose limit is NULL matches neither.
        return shopRows(QStringLiteral("KCGL001"), QStringLiteral("sl > kcsx"));
    case Counter::Shortage:
        return shopRows(QStringLiteral("KCGL001"), QStringLiteral("sl < kcxx"));
    case Counter::SalesApproval:
        // The sales-side kinds XS, DB, BJ and TH are looked up in XSGL001, the RK, RD, DH and RT
        // kinds below in JHGL001.
        return awaitingApproval(QStringLiteral("XSGL001"), "XS");
    case Counter::TransferApproval:
        return awaitingApproval(QStringLiteral("XSGL001"), "DB");
    case Counter::QuoteApproval:
        return awaitingApproval(QStringLiteral("XSGL001"), "BJ");
    case Counter::ReturnApproval:
        return awaitingApproval(QStringLiteral("XSGL001"), "TH");
    case Counter::ReceiptApproval:
        return awaitingApproval(QStringLiteral("JHGL001"), "RK");
    case Counter::TransferInApproval:
        return awaitingApproval(QStringLiteral("JHGL001"), "RD");
    case Counter::OrderApproval:
        return awaitingApproval(QStringLiteral("JHGL001"), "DH");
    case Counter::PurchaseReturnApproval:
        return awaitingApproval(QStringLiteral("JHGL001"), "RT");
    }
    return 0;
}

// The date is used only when due is set, so an invalid date never reaches the text.
QString ClosingReminder::text() const
{
    return due ? QStringLiteral("库存结存日为[") + day(date) + QStringLiteral("]请您结存库存") : QStringLiteral("未到结存日");
}

// Starts from "not due" with an invalid date and returns that unchanged when the shop has no
// usable closing day.
ClosingReminder closingReminder(const QDate &today)
{
    ClosingReminder r;
    const QString shop = LoginContext().ShopCode;
    const QString kcjc =
        Sql::scalar(QStringLiteral("SELECT kcjc FROM SJWH003 WHERE SOFT_ZFDMC = ? ORDER BY id DESC LIMIT 1"), {shop})
            .toString()
            .trimmed();
    bool isNumber = false;
    // An empty or non-numeric kcjc leaves isNumber false, which keeps it apart from a real number.
    const int closingDay = kcjc.toInt(&isNumber);
    // Without a closing day no closing date can be formed: nothing to remind.
    if (!isNumber || closingDay < 1 || closingDay > 31)
        return r;
    // Takes the year and month of today, so the date moves on with each new month.
    r.date = MonthEndCalendar::closingDate(today.year(), today.month(), closingDay);
    const QString newest =
        Sql::scalar(QStringLiteral("SELECT jcrq FROM KCJC001 WHERE SOFT_ZFDMC = ? ORDER BY id DESC LIMIT 1"), {shop}).toString();
    // Example with kcjc 25: on 20 April the date is 25 April and nothing is due; from the 25th it
    // is due until the newest jcrq reads that date. A shop without closings gives an empty text,
    // which matches no date, so it is reminded too.
    r.due = newest != day(r.date) && today >= r.date;
    return r;
}

} // namespace Guide

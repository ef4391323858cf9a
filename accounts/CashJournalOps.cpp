/*
 * Collects a shop's money movements into six keyed sections and renders them as memo text or as a
 * printed report. emptyJournal fixes keys, headings and order; build fills each section and its
 * sum from one of two database views; memoLines and printReport only read the finished journal.
 * The key ties it all together, since it selects the view section, the sub-report and the terms of
 * the profit.
 */
#include "accounts/CashJournalOps.h"

#include "core/common/LoginContext.h"
#include "core/data/Sql.h"
#include "report/ReportFormats.h"
#include "report/TextPrinter.h"
#include "toolkit/DateRangeFilter.h"

namespace {

const QString kYuan = QStringLiteral("￥0.00");

QString yuan(const Decimal &d) { return ReportFormats::formatNumber(d, kYuan); }

// The line character U+2500 takes two bytes in GBK, so 64 of them rule a width of 128 after the
// leading blank.
QString separator() { return QStringLiteral(" ") + QString(64, QChar(0x2500)); }

// nameGap is the space between the name heading and 结算方式. Heading and gap should together fill the
// 56 bytes memoLines gives the name: 客户名称 is 8 bytes plus 48, 供应商名称 is 10 bytes plus 46.
CashSection makeSection(const char *key, const QString &title, const QString &dateHead, const QString &nameHead,
                        const QString &amountHead, int nameGap = 48)
{
    CashSection s;
    s.key = QString::fromLatin1(key);
    s.title = title;
    s.dateHead = dateHead;
    s.nameHead = nameHead;
    s.amountHead = amountHead;
    s.nameGap = nameGap;
    // The names follow the order of the SELECT lists in readSection, which appends its row values
    // by position.
    s.rows.columns = {QStringLiteral("ywrq"), QStringLiteral("mc"), QStringLiteral("fkfs"), QStringLiteral("je")};
    return s;
}

// The view's section of each key; "mr" reads the card money view instead.
QString viewSection(const QString &key)
{
    if (key == QLatin1String("wx")) return QStringLiteral("WX");
    if (key == QLatin1String("xs")) return QStringLiteral("XS");
    if (key == QLatin1String("rk")) return QStringLiteral("RK");
    if (key == QLatin1String("sr")) return QStringLiteral("SR");
    // Any key not listed above ends up here, so a new section needs its own line or it would show
    // the ZC movements.
    return QStringLiteral("ZC");
}

// Appends the rows to the section and adds to its sum, so it expects a section fresh from
// emptyJournal; a second run on the same one would count everything twice.
void readSection(CashSection &s, const SqlCondition &dates)
{
    SqlQuery q;
    if (s.key == QLatin1String("mr")) {
        q.run(QStringLiteral("SELECT ywrq, mc, fkfs, je FROM VIEW_XCMR007_010 WHERE ") + dates.text() +
                  QStringLiteral(" ORDER BY ywrq"),
              dates.values());
    } else {
        const SqlCondition where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode) &&
                                   SqlCondition::equals(QStringLiteral("lb"), viewSection(s.key)) && dates;
        // Ordering by number after date keeps movements of the same day in a steady order.
        q.run(QStringLiteral("SELECT ywrq, mc, fkfs, je FROM VIEW_XSGL_JHGL_ZYGL_TJ WHERE ") + where.text() +
                  QStringLiteral(" ORDER BY ywrq, ywdh"),
              where.values());
    }
    while (q.next()) {
        // The sum adds the exact decimal, while the row keeps the amount as text with four
        // decimals; memoLines turns that text back into a Decimal for display.
        const Decimal je = q.dec(3);
        s.sum += je;
        s.rows.rows << QVariantList{q.text(0), q.text(1), q.text(2), je.toString(4)};
    }
}

} // namespace

// Looks a section up by key. An unknown key yields a shared empty section instead of failing, so a
// misspelt key in profit or memoLines would go unnoticed. A found section is a reference into this
// journal and must not outlive it.
const CashSection &CashJournal::section(const QString &key) const
{
    for (const CashSection &s : sections)
        if (s.key == key)
            return s;
    static const CashSection none;
    return none;
}

Decimal CashJournal::profit() const
{
    auto sum = [this](const char *k) { return section(QString::fromLatin1(k)).sum; };
    // With wx 500, mr 100, xs 300 and sr 50 against rk 400 and zc 150, the profit is 950 - 550 =
    // 400. A loss comes out negative.
    return sum("wx") + sum("mr") + sum("xs") + sum("sr") - (sum("rk") + sum("zc"));
}

CashJournal CashJournalOps::emptyJournal()
{
    const QString settled = QStringLiteral("结算日期");
    CashJournal j;
    // This order is also the order of sections in the memo and of the sub-reports. The keys must
    // stay as they are, because template and parameter names are built from them.
    j.sections << makeSection("wx", QStringLiteral("维修收入"), settled, QStringLiteral("车牌号码"), QStringLiteral("收款金额"))
               << makeSection("mr", QStringLiteral("美容洗车"), settled, QStringLiteral("卡号/车牌"), QStringLiteral("收款金额"))
               << makeSection("xs", QStringLiteral("配件销售收入"), settled, QStringLiteral("客户名称"), QStringLiteral("收款金额"))
               << makeSection("rk", QStringLiteral("配件入库支出"), settled, QStringLiteral("供应商名称"), QStringLiteral("付款金额"), 46)
               << makeSection("sr", QStringLiteral("营业外收入"), QStringLiteral("收入日期"), QStringLiteral("项目名称"), QStringLiteral("收入金额"))
               << makeSection("zc", QStringLiteral("营业外支出"), QStringLiteral("支出日期"), QStringLiteral("项目名称"), QStringLiteral("支出金额"));
    return j;
}

CashJournal CashJournalOps::build(std::optional<QDate> from, std::optional<QDate> to)
{
    CashJournal j = emptyJournal();
    // Built once and shared, so all sections cover the same span.
    const SqlCondition dates = DateFilterCondition(QStringLiteral("ywrq"), from, to);
    for (CashSection &s : j.sections)
        readSection(s, dates);
    return j;
}

// Writes each section as title, headings, rows and subtotal, then the closing totals. Columns are
// lined up by blanks counted in GBK bytes, where a Chinese character takes two, so padding by
// character count would shift them.
QStringList CashJournalOps::memoLines(const CashJournal &j)
{
    QStringList out{QStringLiteral(" "), separator()};
    for (const CashSection &s : j.sections) {
        out << QStringLiteral(" [%1]").arg(s.title);
        out << QStringLiteral(" ") + s.dateHead + Gbk::blanks(23) + s.nameHead + Gbk::blanks(s.nameGap) +
                   QStringLiteral("结算方式") + Gbk::blanks(24) + s.amountHead;
        out << separator();
        for (const QVariantList &r : s.rows.rows) {
            // A ten-character date with the leading blank and 21 more ends at 32, the same place
            // as 1 + 8 + 23 in the heading for 结算日期. The name then takes 56 and the payment method
            // 32, so the amount starts after 120.
            out << QStringLiteral(" ") + r.at(0).toString() + Gbk::blanks(21) + Gbk::padRight(r.at(1).toString(), 56) +
                       Gbk::padRight(r.at(2).toString(), 32) +
                       ReportFormats::formatNumber(Decimal::fromVariant(r.at(3)), QStringLiteral("0.00"));
        }
        out << Gbk::blanks(113) + QStringLiteral("小计:") + yuan(s.sum);
        out << separator();
    }
    auto sum = [&j](const char *k) { return j.section(QString::fromLatin1(k)).sum; };
    out << QStringLiteral(" 维修收入总金额:") + yuan(sum("wx"));
    out << QStringLiteral(" 美容洗车总金额:") + yuan(sum("mr"));
    out << QStringLiteral(" 销售收入总金额:") + Gbk::padRight(yuan(sum("xs")), 24) + QStringLiteral("入库支出总金额:") + yuan(sum("rk"));
    out << QStringLiteral(" 营业外收入总额:") + Gbk::padRight(yuan(sum("sr")), 24) + QStringLiteral("营业外支出总额:") + yuan(sum("zc"));
    out << QStringLiteral(" 经营情况总利润:") + yuan(j.profit());
    return out;
}

Report CashJournalOps::printReport(const CashJournal &j)
{
    Report master(QStringLiteral("zjlsz.grf"));
    SetCompanyParameters(master);
    for (const CashSection &s : j.sections) {
        // For the key wx this loads zjlsz_wx.grf, puts it into the control gr_wx and sets the
        // parameter sys_wx_je. The templates must use the same names.
        Report sub(QStringLiteral("zjlsz_%1.grf").arg(s.key));
        sub.setSection(QStringLiteral("detail"), s.rows);
        master.setSubReport(QStringLiteral("gr_") + s.key, sub);
        master.setParameter(QStringLiteral("sys_%1_je").arg(s.key), yuan(s.sum));
    }
    master.setParameter(QStringLiteral("sys_lr"), yuan(j.profit()));
    return master;
}

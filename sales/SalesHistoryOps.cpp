/*
 * Builds the list queries behind the sales history, recall and payment-chase lists, and carries
 * out the small updates that chasing needs. The list functions only describe a query as a
 * ListSource: they pick a table or view, join the filter conditions and set the order, and whoever
 * receives the source runs it. The chase updates and the last-price lookup go to the database at
 * once. The updates limit themselves to the login's shop and commit only when exactly one row
 * changed.
 */
#include "sales/SalesHistoryOps.h"

#include "core/data/SignedAmount.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/Sql.h"
#include "core/data/Transaction.h"
#include "sales/SalesFamily.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/SearchClause.h"

namespace {

QString S(const char *s) { return QString::fromUtf8(s); }

SqlCondition shop() { return SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode); }

// Numbers begin with their kind's prefix ("XS...", "BJ..."), so a prefix
// test finds the kind and the number index serves it.
SqlCondition kind(const QString &prefix) { return SqlCondition::startsWith(QStringLiteral("ywdh"), prefix); }

// "2" is a head settled directly, "4" one settled through approval; heads still at "1" or "3" do
// not count as done.
SqlCondition done() { return SqlCondition::in(QStringLiteral("rk_bs"), {QStringLiteral("2"), QStringLiteral("4")}); }

// Picks the head table by mode. Current leaves the switch and takes the return at the end, as
// would a value outside the listed cases, so a mode added later reads XSGL001 until it gets its
// own case.
QString headSource(RecordMode m)
{
    switch (m) {
    case RecordMode::History:
        return QStringLiteral("XSGL006");
    case RecordMode::Both:
        return QStringLiteral("VIEW_XSGL001_JOIN_XSGL006");
    case RecordMode::Current:
        break;
    }
    return QStringLiteral("XSGL001");
}

QString lineSource(RecordMode m)
{
    switch (m) {
    case RecordMode::History:
        return QStringLiteral("VIEW_XSGL006_JOIN_XSGL007");
    case RecordMode::Both:
        return QStringLiteral("VIEW_XSGL001_2_ALL_XSGL006_7");
    case RecordMode::Current:
        break;
    }
    return QStringLiteral("VIEW_XSGL001_JOIN_XSGL002");
}

// The payment state of a sales history, or the conversion state of a
// quotation history.
SqlCondition stateCondition(const QString &kindPrefix, const QString &chosen)
{
    // The chosen text is compared character by character with these literals, so a caption changed
    // on the screen must change here too. Text that matches none, such as an "all" choice, gives a
    // default condition instead of an error.
    if (kindPrefix == QLatin1String("BJ")) {
        if (chosen == S("全部未入"))
            return SqlCondition::equals(QStringLiteral("bj_bs"), QStringLiteral("0"));
        if (chosen == S("部分转入"))
            return SqlCondition::equals(QStringLiteral("bj_bs"), QStringLiteral("1"));
        if (chosen == S("全部己入"))
            return SqlCondition::equals(QStringLiteral("bj_bs"), QStringLiteral("2"));
        return {};
    }
    // These compare sqje with ysje. With ysje at 100, sqje 0 is the first choice, 40 the second
    // and 100 the third. A head with both at 0 meets the first and the third, and a negative sqje
    // meets none unless it equals ysje.
    if (chosen == S("全部结清"))
        return SqlCondition::raw(QStringLiteral("sqje = 0"));
    if (chosen == S("部分结款"))
        return SqlCondition::raw(QStringLiteral("sqje > 0 AND sqje < ysje"));
    if (chosen == S("尚未结款"))
        return SqlCondition::raw(QStringLiteral("sqje = ysje"));
    return {};
}

ListSource make(const QString &select, const QString &from, const SqlCondition &where, const QString &order)
{
    ListSource s;
    s.select = select;
    s.from = from;
    s.where = where;
    s.orderBy = order;
    return s;
}

} // namespace

ListSource SalesHistoryOps::heads(const SalesHistoryFilter &f)
{
    const bool x = f.exact;
    SqlCondition w = shop() && kind(f.kind) && done();
    w &= TextFilter(QStringLiteral("khmc"), f.customer, x, Initials::Pinyin);
    w &= TextFilter(QStringLiteral("ywdh"), f.number, x);
    w &= TextFilter(QStringLiteral("fkfs"), f.payMethod, x);
    w &= TextFilter(QStringLiteral("fplx"), f.invoiceType, x);
    w &= TextFilter(QStringLiteral("zdy"), f.clerk, x);
    w &= TextFilter(QStringLiteral("ywy"), f.salesman, x);
    // The kind goes along with the text because quotations are judged by bj_bs and the other kinds
    // by their amounts.
    w &= stateCondition(f.kind, f.state);
    w &= DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    // The columns the heads grid shows (and the key): a ten-year list reads
    // no column nobody sees.
    ListSource s = make(QStringLiteral("id, bj_bs, ywrq, ywdh, khmc, fkfs, fplx, zjje, yfyf, yhje, ysje, yisje, bhsje, zzs, zdy, ywy, "
                                       "bz, shy, shrq, shbz"),
                        headSource(f.mode), w, QStringLiteral("id DESC"));
    s.byPage = true; // with no date, years of sales
    return s;
}

// Lists single lines across documents. No rk_bs test is added here, unlike in heads(), so the
// source decides which head states appear. The computed lr_mx takes a null amount as 0: xsje 120
// with jhje 90.5 gives 29.5, and a null jhje gives 120 instead of null.
ListSource SalesHistoryOps::lines(const SalesHistoryLineFilter &f)
{
    const bool x = f.exact;
    SqlCondition w = shop() && kind(f.kind);
    w &= TextFilter(QStringLiteral("pjbm"), f.partCode, x);
    w &= TextFilter(QStringLiteral("pjmc"), f.partName, x, Initials::Pinyin);
    w &= TextFilter(QStringLiteral("cx"), f.model, x);
    w &= TextFilter(QStringLiteral("cd"), f.origin, x);
    w &= TextFilter(QStringLiteral("ck"), f.warehouse, x);
    w &= TextFilter(QStringLiteral("khmc"), f.customer, x, Initials::Pinyin);
    w &= DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    // The columns the lines grid shows (and the key), and the profit its
    // printed list shows.
    ListSource s = make(QStringLiteral("id, ck_dd, ywrq, ywdh, khmc, pjbm, pjmc, cx, sl, xsdj, xsje, jhdj, jhje, cd, dw, ck, hw, "
                                       "bhsje, zzs, se, pjbm_dd, pjmc_dd, cx_dd, cd_dd, sl_dd, xsdj_dd, xsje_dd, pjbz, "
                                       "ROUND(COALESCE(xsje, 0) - COALESCE(jhje, 0), 4) AS lr_mx"),
                        lineSource(f.mode), w, QStringLiteral("ywdh ASC, id DESC"));
    s.byPage = true;
    return s;
}

// Reads the view that lines() uses for RecordMode::Both, so the caller need not know which mode
// the document was found in.
ListSource SalesHistoryOps::documentLines(const QString &number)
{
    return ListSource::shopTable(QStringLiteral("VIEW_XSGL001_2_ALL_XSGL006_7"),
                                 SqlCondition::equals(QStringLiteral("ywdh"), number), QStringLiteral("id ASC"));
}

// Takes one exact rk_bs value from the filter, where heads() accepts both done states, and reads
// XSGL001 alone.
ListSource SalesHistoryOps::openHeads(const OpenSalesFilter &f)
{
    const bool x = f.exact;
    SqlCondition w = shop() && kind(f.kind) && SqlCondition::equals(QStringLiteral("rk_bs"), f.state);
    w &= TextFilter(QStringLiteral("khmc"), f.customer, x, Initials::Pinyin);
    w &= TextFilter(QStringLiteral("ywdh"), f.number, x);
    w &= TextFilter(QStringLiteral("zdy"), f.clerk, x);
    w &= TextFilter(QStringLiteral("ywy"), f.salesman, x);
    w &= DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    return make(QStringLiteral("*"), QStringLiteral("XSGL001"), w, QStringLiteral("id DESC"));
}

ListSource SalesHistoryOps::openLines(const QString &number)
{
    return ListSource::shopTable(QStringLiteral("XSGL002"), SqlCondition::equals(QStringLiteral("ywdh"), number),
                                 QStringLiteral("id ASC"));
}

ListSource SalesHistoryOps::recallDocuments(const QString &prefix, RecallChoice choice, const RecallPageFilter &filter)
{
    // Done covers "2" and "4", Awaiting is "3", and whatever choice remains falls to "1". A head
    // still at "0" therefore matches none of them.
    const SqlCondition state = choice == RecallChoice::Done
                                   ? SqlCondition::in(QStringLiteral("rk_bs"), {QStringLiteral("2"), QStringLiteral("4")})
                                   : SqlCondition::equals(QStringLiteral("rk_bs"), choice == RecallChoice::Awaiting
                                                                                       ? QStringLiteral("3")
                                                                                       : QStringLiteral("1"));
    return RecallHeadsSource({QStringLiteral("XSGL001"), QStringLiteral("khmc"), QStringLiteral("bj_bs"), prefix, state, true}, filter);
}

// Offers done quotations whose bj_bs is not "2", so one converted in part ("1") can be recalled
// again for the rest. The "!" applies to the bj_bs test alone, not to the state test before it.
ListSource SalesHistoryOps::recallQuotations(const RecallPageFilter &filter)
{
    return RecallHeadsSource({QStringLiteral("XSGL001"), QStringLiteral("khmc"), QStringLiteral("bj_bs"), SalesFamily::quotation().prefix,
                              SqlCondition::in(QStringLiteral("rk_bs"), {QStringLiteral("2"), QStringLiteral("4")})
                                  && !SqlCondition::equals(QStringLiteral("bj_bs"), QStringLiteral("2"))},
                             filter);
}

ListSource SalesHistoryOps::chaseList(const SalesChaseFilter &f)
{
    // condition() returns the SQL text and fills openerValues through its argument. Keep it as a
    // statement of its own: inside the raw() call the values could be read before they are filled,
    // as C++ does not fix the order in which arguments are evaluated.
    QVariantList openerValues;
    const QString openerText = f.opener.condition(openerValues);
    SqlCondition w = shop() && SqlCondition::raw(openerText, openerValues);
    // Excludes quotations by prefix and lets the other kinds through, so returns appear beside
    // orders and transfers.
    w &= !SqlCondition::startsWith(QStringLiteral("ywdh"), QStringLiteral("BJ"));
    w &= done();
    // setChaseDate() sets this flag when asked to mark, and stopChase() clears it, which takes the
    // head off the list.
    w &= SqlCondition::equals(QStringLiteral("hkbs"), QStringLiteral("1"));
    w &= SqlCondition::raw(QStringLiteral("sqje <> 0"));
    w &= TextFilter(QStringLiteral("khmc"), f.customer, false, Initials::Pinyin);
    w &= DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    // A return owes the customer: its amounts, and so the footers, count negative.
    return make(QStringLiteral("id, ywrq, ywdh, khmc, %1, %2, %3, hkrq")
                    .arg(SignedAmount::column(QStringLiteral("ysje")), SignedAmount::column(QStringLiteral("yisje")),
                         SignedAmount::column(QStringLiteral("sqje"))),
                QStringLiteral("XSGL001"), w, QStringLiteral("id DESC"));
}

// Asking for hkbs = '1' in the update makes a repeated call change no row, so it returns false and
// writes no second log entry.
bool SalesHistoryOps::stopChase(qint64 id, const QString &customer)
{
    Transaction tx;
    const int changed = Sql::exec(QStringLiteral("UPDATE XSGL001 SET hkbs = '0' WHERE id = ? AND SOFT_ZFDMC = ? AND hkbs = '1'"),
                                  {id, LoginContext().ShopCode});
    if (changed != 1)
        return false;
    // The log entry is written after the row count is checked and before the commit, so a refused
    // call leaves no entry.
    WriteSystemLog(S("停止客户名称为[") + customer + S("]的追款记录"), S("停止追款"));
    tx.commit();
    return true;
}

// Sets the chase date and, with mark, also puts the head on the chase list; without mark hkbs
// keeps its value. The date must be valid, because an invalid QDate becomes an empty string when
// formatted.
bool SalesHistoryOps::setChaseDate(qint64 id, const QDate &date, const QString &customer, bool mark)
{
    Transaction tx;
    // Both forms hold one placeholder, and it comes first in the statement, so the bound values
    // keep the order date, id, shop either way.
    const QString set = mark ? QStringLiteral("hkrq = ?, hkbs = '1'") : QStringLiteral("hkrq = ?");
    const int changed = Sql::exec(QStringLiteral("UPDATE XSGL001 SET %1 WHERE id = ? AND SOFT_ZFDMC = ?").arg(set),
                                  {date.toString(QStringLiteral("yyyy-MM-dd")), id, LoginContext().ShopCode});
    if (changed != 1)
        return false;
    WriteSystemLog(S("设置客户名称为[") + customer + S("]的追款记录"), S("追款日期"));
    tx.commit();
    return true;
}

// Finds the price on the newest line this customer had for the stock row: of lines with ids 10 and
// 42, the xsdj of 42 is taken. The customer is matched by name, so the text must equal the stored
// khmc. A view name cannot be bound as a value and is joined into the SQL, so pass only a fixed
// name such as SalesFamily's lastPriceView, never typed text.
QVariant SalesHistoryOps::lastPrice(const QString &lastPriceView, const QString &customer, const QVariant &stockRow)
{
    return Sql::scalar(QStringLiteral("SELECT xsdj FROM ") + lastPriceView
                           + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND khmc = ? AND glkc_id = ? ORDER BY id DESC LIMIT 1"),
                       {LoginContext().ShopCode, customer, stockRow});
}

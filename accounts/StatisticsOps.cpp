/*
 * Builds the queries behind the statistics: trade documents and their lines, party statements,
 * repair orders with their details, and the rankings. The list functions run nothing themselves;
 * they fill a ListSource with its select, from, where and order parts for the caller to open,
 * while stockTotal and orderChecklist query at once. Views, number prefixes and column names come
 * from descriptions built on first use (TradeSide, RepairLineStat), and a filter's record mode
 * picks one of their three views. Each query is limited to the shop code in the login context.
 */
#include "accounts/StatisticsOps.h"

#include "core/common/LoginContext.h"
#include "core/data/SignedAmount.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/SearchClause.h"

namespace {

QString S(const char *s) { return QString::fromUtf8(s); }
// Splits a literal into field names. It reads one byte as one character, so it suits ASCII names
// only; Chinese text has to go through S. Doubled spaces produce no empty name.
QStringList words(const char *s) { return QString::fromLatin1(s).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Reads the shop code anew at each call, so the result must not be kept in a static: it would go
// on naming the shop of the first call.
SqlCondition shop() { return SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode); }

// The result indexes arrays of three views, so RecordMode's values must stay within 0 to 2, and
// each array must list its views in the enum's order.
int index(RecordMode m) { return static_cast<int>(m); }

// Tells the kind of a document by the prefix of its number. For sales, XS... is Main and DB... is
// Transfer.
SqlCondition tradeKind(const TradeSide &side, TradeKind kind)
{
    switch (kind) {
    case TradeKind::Main:
        return SqlCondition::startsWith(QStringLiteral("ywdh"), side.mainPrefix);
    case TradeKind::Transfer:
        return SqlCondition::startsWith(QStringLiteral("ywdh"), side.transferPrefix);
    case TradeKind::All:
        break;
    }
    // All means everything but the excluded prefix, not Main plus Transfer. A sales return
    // numbered TH... therefore appears under All and under neither of the other two.
    return !SqlCondition::startsWith(QStringLiteral("ywdh"), side.excludedPrefix);
}

// The rk_bs states that tradeHeads, both statements and the sales ranking count. Repair orders use
// state 5 instead and don't go through here.
SqlCondition done() { return SqlCondition::in(QStringLiteral("rk_bs"), {QStringLiteral("2"), QStringLiteral("4")}); }

// 全部结清 nothing owed, 部分结款 some paid, 尚未结款 nothing paid.
SqlCondition payState(const QStringList &states, const QString &chosen, const QString &owed, const QString &due)
{
    // The position in states decides, not the wording, so both sides must list their words in the
    // same order. value() gives an empty string past the end: with fewer than three words, an
    // empty choice would match here and filter the list. The column names are joined into raw SQL,
    // so they must come from code, never from typed text.
    if (chosen == states.value(0))
        return SqlCondition::raw(owed + QStringLiteral(" = 0"));
    // With 500 due, 200 owed falls here, 0 owed in the case above and 500 owed in the case below.
    if (chosen == states.value(1))
        return SqlCondition::raw(owed + QStringLiteral(" > 0 AND ") + owed + QStringLiteral(" < ") + due);
    // A document with 0 due and 0 owed satisfies this test as well as the first one.
    if (chosen == states.value(2))
        return SqlCondition::raw(owed + QStringLiteral(" = ") + due);
    // An empty condition leaves the list unfiltered, which is what an unselected or unknown choice
    // gives.
    return {};
}

// Assembles the parts of an ungrouped list. Without signedColumns every column is read as stored.
// Grouping, having and paging keep their defaults, so a caller that needs them sets them on the
// result, as repairLines does with byPage.
ListSource source(const QStringList &columns, const QString &from, const SqlCondition &where, const QString &order,
                  const QStringList &signedColumns = {})
{
    ListSource s;
    s.select = StatisticsOps::selectList(columns, signedColumns);
    s.from = from;
    s.where = where;
    s.orderBy = order;
    return s;
}

// In the order payState expects: nothing owed, part owed, all owed. Shared by the sales side and
// the repair orders; purchase() has its own three words in the same order.
const QStringList kPayWords = {S("全部结清"), S("部分结款"), S("尚未结款")};

} // namespace

// Built once, on the first call, then shared by reference. Each name in a signed list must also
// stand in the matching column list: selectList looks up only the names it is writing, so an extra
// signed name has no effect.
const TradeSide &TradeSide::sales()
{
    static const TradeSide s = [] {
        TradeSide t;
        t.headViews[0] = QStringLiteral("VIEW_XSGL001_TJ");
        t.headViews[1] = QStringLiteral("VIEW_XSGL006_TJ");
        t.headViews[2] = QStringLiteral("VIEW_XSGL001_ALL_XSGL006");
        t.lineViews[0] = QStringLiteral("VIEW_XSGL001_JOIN_XSGL002_TJ");
        t.lineViews[1] = QStringLiteral("VIEW_XSGL006_JOIN_XSGL007_TJ");
        t.lineViews[2] = QStringLiteral("VIEW_XSGL001_2_ALL_XSGL006_7_TJ");
        t.mainPrefix = QStringLiteral("XS");
        t.transferPrefix = QStringLiteral("DB");
        t.excludedPrefix = QStringLiteral("BJ");
        t.party = QStringLiteral("khmc");
        t.due = QStringLiteral("ysje");
        t.payStates = kPayWords;
        t.headColumns = words("ywrq ywdh khmc fkfs fplx zjje ysje jhje pjlr yfyf yhje yisje bhsje zzs zdy ywy bz shy shrq shbz");
        t.signedHeadColumns = words("zjje ysje jhje pjlr yfyf yhje yisje bhsje zzs");
        // The blank at the end of the first literal matters: the two literals are joined before
        // the split, and without it se and pjbm_dd would become one unknown column.
        t.lineColumns = words("ck_dd ywrq ywdh khmc pjbm pjmc cx sl xsdj xsje jhdj jhje lr_mx cd dw ck hw bhsje zzs se "
                              "pjbm_dd pjmc_dd cx_dd cd_dd sl_dd xsdj_dd xsje_dd pjbz");
        // Quantities and amounts are signed but unit prices are not, so price times quantity still
        // gives the amount. A return of 2 at 50 reads as sl -2, xsdj 50, xsje -100.
        t.signedLineColumns = words("sl xsje jhje lr_mx se sl_dd xsje_dd");
        return t;
    }();
    return s;
}

// The purchase counterpart, with the same structure and the same rules for the signed lists.
// Party, due column and prefixes differ, so shared code must take them from the side and not name
// khmc or ysje itself.
const TradeSide &TradeSide::purchase()
{
    static const TradeSide s = [] {
        TradeSide t;
        t.headViews[0] = QStringLiteral("VIEW_JHGL001_001_TJ");
        t.headViews[1] = QStringLiteral("VIEW_JHGL004_004_TJ");
        t.headViews[2] = QStringLiteral("VIEW_JHGL001_ALL_JHGL004_TJ");
        t.lineViews[0] = QStringLiteral("VIEW_JHGL001_JOIN_JHGL002_TJ");
        t.lineViews[1] = QStringLiteral("VIEW_JHGL004_JOIN_JHGL005_TJ");
        t.lineViews[2] = QStringLiteral("VIEW_JHGL001_2_ALL_JHGL004_5_TJ");
        t.mainPrefix = QStringLiteral("RK");
        t.transferPrefix = QStringLiteral("RD");
        t.excludedPrefix = QStringLiteral("DH");
        t.party = QStringLiteral("gysmc");
        t.due = QStringLiteral("yfje");
        t.payStates = {S("全部付清"), S("部分付款"), S("尚未付款")};
        t.headColumns = words("ywrq ywdh gysmc fkfs fplx zjje yfyf yfje sfje hxje bhsje zzs zdy ywy bz shy shrq shbz");
        t.signedHeadColumns = words("zjje yfyf yfje sfje hxje bhsje zzs");
        t.lineColumns = words("ywrq ywdh gysmc pjbm pjmc cx sl jhdj jhje cd dw ck hw xsdj xsje ycdj ycje pfdj pfje "
                              "dbdj dbje wbdj wbje bhsje zzs se tycx gg ycbm hhm pjbz");
        t.signedLineColumns = words("sl jhje xsje ycje pfje dbje wbje se");
        return t;
    }();
    return s;
}

// repairLines takes the sort column from orderBy by cutting at the first blank, so orderBy must
// begin with a plain column name followed by a blank and the direction.
const RepairLineStat &RepairLineStat::labour()
{
    static const RepairLineStat s = [] {
        RepairLineStat r;
        r.views[0] = QStringLiteral("VIEW_WXGL001_JOIN_WXGL002");
        r.views[1] = QStringLiteral("VIEW_WXGL021_JOIN_WXGL022");
        r.views[2] = QStringLiteral("VIEW_WXGL001_WXGL002_ALL_WXGL021_WXGL022");
        r.dateColumn = QStringLiteral("jsrq");
        r.orderBy = QStringLiteral("ywdh DESC");
        r.columns = words("ywdh jsrq cphm sgdh xmbh xmmc bzgs bzdj bzje nbgs nbdj nbje wxbz zxr splb");
        r.nameColumns = words("xmmc cphm");
        return r;
    }();
    return s;
}

// Starts as a copy of labour() and replaces only the columns, so a change to the views, date
// column, order or name columns there applies here too. The order's ywdh isn't among these
// columns; repairLines adds it.
const RepairLineStat &RepairLineStat::commission()
{
    static const RepairLineStat s = [] {
        RepairLineStat r = labour();
        r.columns = words("jsrq cphm sgdh xmbh xmmc wxbz zxr nbje tcbl tcje splb");
        return r;
    }();
    return s;
}

// Dated by cksj, not by the jsrq of the other three, so the same date range can pick lines of
// different orders here.
const RepairLineStat &RepairLineStat::materials()
{
    static const RepairLineStat s = [] {
        RepairLineStat r;
        r.views[0] = QStringLiteral("VIEW_WXGL001_JOIN_WXGL003");
        r.views[1] = QStringLiteral("VIEW_WXGL001_JOIN_WXGL023");
        r.views[2] = QStringLiteral("VIEW_WXGL001_WXGL003_ALL_WXGL021_WXGL023");
        r.dateColumn = QStringLiteral("cksj");
        r.orderBy = QStringLiteral("ywdh DESC");
        r.columns = words("cksj pjbm pjmc cphm sgdh sl xsdj xsje jhdj jhje pjlr lly cx cd ck dw splb");
        r.nameColumns = words("pjmc cphm");
        return r;
    }();
    return s;
}

// Sorted by date, not by document number. Many lines can share a date, so the id that repairLines
// appends is what settles their order.
const RepairLineStat &RepairLineStat::fees()
{
    static const RepairLineStat s = [] {
        RepairLineStat r;
        r.views[0] = QStringLiteral("VIEW_WXGL001_JOIN_WXGL004");
        r.views[1] = QStringLiteral("VIEW_WXGL021_JOIN_WXGL024");
        r.views[2] = QStringLiteral("VIEW_WXGL001_WXGL004_ALL_WXGL021_WXGL024");
        r.dateColumn = QStringLiteral("jsrq");
        r.orderBy = QStringLiteral("jsrq DESC");
        r.columns = words("jsrq fymc je splb");
        r.nameColumns = words("fymc");
        return r;
    }();
    return s;
}

SqlCondition StatisticsOps::dateCondition(const QString &column, const DateSpan &dates)
{
    return DateFilterCondition(column, dates.from, dates.to);
}

// Makes the select text in the order of the given columns. A signed column is replaced by an
// expression and the others stand as they are.
QString StatisticsOps::selectList(const QStringList &columns, const QStringList &signedColumns)
{
    QStringList out;
    for (const QString &c : columns) {
        // The name goes into the SQL as text and can't be bound like a value, so it is put through
        // the check before it is used.
        SqlCondition::checkedColumn(c);
        if (signedColumns.contains(c))
            out << SignedAmount::column(c);
        else
            out << c;
    }
    return out.join(QStringLiteral(", "));
}

// Joins the fixed conditions (shop, kind, state) with those of the form. The party column and the
// due column come from the side, so one function serves sales and purchases. Only the party is
// also matched by pinyin initials.
ListSource StatisticsOps::tradeHeads(const TradeSide &side, const TradeHeadFilter &f)
{
    const bool x = f.exact;
    SqlCondition w = shop() && tradeKind(side, f.kind) && done();
    w &= TextFilter(side.party, f.party, x, Initials::Pinyin);
    w &= TextFilter(QStringLiteral("ywdh"), f.ywdh, x);
    w &= TextFilter(QStringLiteral("fkfs"), f.fkfs, x);
    w &= TextFilter(QStringLiteral("fplx"), f.fplx, x);
    w &= TextFilter(QStringLiteral("zdy"), f.zdy, x);
    w &= TextFilter(QStringLiteral("ywy"), f.ywy, x);
    // Tests the stored sqje although the list doesn't select it: a WHERE may use any column of the
    // view.
    w &= payState(side.payStates, f.payState, QStringLiteral("sqje"), side.due);
    w &= dateCondition(QStringLiteral("ywrq"), f.dates);
    return source(side.headColumns, side.headViews[index(f.mode)], w, QStringLiteral("id DESC"), side.signedHeadColumns);
}

ListSource StatisticsOps::tradeLines(const TradeSide &side, const TradeLineFilter &f)
{
    const bool x = f.exact;
    SqlCondition w = shop() && tradeKind(side, f.kind);
    w &= TextFilter(QStringLiteral("pjbm"), f.pjbm, x);
    w &= TextFilter(QStringLiteral("pjmc"), f.pjmc, x, Initials::Pinyin);
    w &= TextFilter(QStringLiteral("cx"), f.cx, x);
    w &= TextFilter(QStringLiteral("cd"), f.cd, x);
    w &= TextFilter(QStringLiteral("ck"), f.ck, x);
    w &= TextFilter(side.party, f.party, x, Initials::Pinyin);
    w &= dateCondition(QStringLiteral("ywrq"), f.dates);
    // Groups the lines by document number, and within one document puts the highest id first.
    return source(side.lineColumns, side.lineViews[index(f.mode)], w, QStringLiteral("ywdh ASC, id DESC"), side.signedLineColumns);
}

// Reads the first head view only, as the statement has no record mode. The kind is All, so
// transfers and returns are included and quotations are not.
ListSource StatisticsOps::statementSales(const QString &party, const DateSpan &dates)
{
    const TradeSide &side = TradeSide::sales();
    SqlCondition w = shop() && tradeKind(side, TradeKind::All) && done();
    // No party text adds no condition, so the statement then covers all customers.
    if (!party.isEmpty())
        w &= SqlCondition::contains(QStringLiteral("khmc"), party);
    w &= dateCondition(QStringLiteral("ywrq"), dates);
    return source(words("ywrq ywdh khmc fkfs fplx ysje yisje sqje bz"), side.headViews[0], w, QStringLiteral("id DESC"),
                  words("ysje yisje sqje"));
}

// Mirrors statementSales on the purchase side, with gysmc as the party and yfje and sfje as the
// amounts; a change to the rules of one usually belongs in the other.
ListSource StatisticsOps::statementPurchases(const QString &party, const DateSpan &dates)
{
    const TradeSide &side = TradeSide::purchase();
    SqlCondition w = shop() && tradeKind(side, TradeKind::All) && done();
    if (!party.isEmpty())
        w &= SqlCondition::contains(QStringLiteral("gysmc"), party);
    w &= dateCondition(QStringLiteral("ywrq"), dates);
    return source(words("ywrq ywdh gysmc fkfs fplx yfje sfje sqje bz"), side.headViews[0], w, QStringLiteral("id DESC"),
                  words("yfje sfje sqje"));
}

Decimal StatisticsOps::stockTotal()
{
    SqlQuery q;
    // SUM over no rows is NULL, so COALESCE turns the total of an empty stock into 0. An aggregate
    // without GROUP BY returns one row even then, which leaves the empty Decimal below as a mere
    // fallback.
    q.run(QStringLiteral("SELECT COALESCE(SUM(jhje), 0) FROM KCGL001 WHERE SOFT_ZFDMC = ?"), {LoginContext().ShopCode});
    return q.next() ? q.dec(0) : Decimal();
}

QString StatisticsOps::stockTotalText(const Decimal &total)
{
    return FormatNumber(total, QStringLiteral(",0.00")) + S("(人民币)");
}

ListSource StatisticsOps::repairOrders(const RepairOrderFilter &f)
{
    static const QString views[3] = {QStringLiteral("WXGL001"), QStringLiteral("WXGL021"),
                                     QStringLiteral("VIEW_WXGL001_JOIN_WXGL021")};
    static const QStringList named = words("cphm khmc");
    // Box names are used as column names in the SQL, so only these are let through. A box with
    // another name is skipped silently: a new box on the form needs its name added here.
    static const QStringList allowed = words("cphm khmc ywdh sgdh khbh jcr zdy fkfs fplx skr bxgs sbcs wxlb wxfs cx");
    SqlCondition w = shop() && SqlCondition::equals(QStringLiteral("rk_bs"), QStringLiteral("5"));
    for (const auto &[box, text] : f.boxes) {
        if (!allowed.contains(box))
            continue;
        w &= TextFilter(box, text, f.exact, named.contains(box) ? Initials::Pinyin : Initials::None);
    }
    // The same three choices as for sales, tested on the repair columns for owed and due.
    w &= payState(kPayWords, f.payState, QStringLiteral("wx_sqje"), QStringLiteral("wx_jsje_true"));
    w &= dateCondition(QStringLiteral("jsrq"), f.dates);
    return source(words("ywdh jsrq cphm khbh khmc wx_jsje_true khjs_je_true bxjs_je sbjs_je khjs_je_yh wx_lr fkfs fplx "
                        "skr jcr wxlb wxfs dh lxr cx sgdh bxgs sbcs khcs gzzd"),
                  views[index(f.mode)], w, QStringLiteral("id DESC"));
}

// Picks the lines by number and shop alone, without a state or date test, so the details of an
// order show whatever its state. Ascending id gives the lines a stable order; orderParts and
// orderFees work the same way.
ListSource StatisticsOps::orderLabour(const QString &ywdh)
{
    return source(words("xz_bs xmbh xmmc bzgs bzdj bzje nbgs nbdj nbje splb"), QStringLiteral("VIEW_WXGL002_ALL_WXGL022"),
                  shop() && SqlCondition::equals(QStringLiteral("ywdh"), ywdh), QStringLiteral("id ASC"));
}

ListSource StatisticsOps::orderParts(const QString &ywdh)
{
    return source(words("dd_bs pjbm pjmc cx sl xsdj xsje cd ck dw hw lly splb pjbm_dd pjmc_dd cx_dd cd_dd sl_dd xsdj_dd "
                        "xsje_dd xmjd"),
                  QStringLiteral("VIEW_WXGL003_ALL_WXGL023"), shop() && SqlCondition::equals(QStringLiteral("ywdh"), ywdh),
                  QStringLiteral("id ASC"));
}

ListSource StatisticsOps::orderFees(const QString &ywdh)
{
    return source(words("fymc je splb"), QStringLiteral("VIEW_WXGL004_ALL_WXGL024"),
                  shop() && SqlCondition::equals(QStringLiteral("ywdh"), ywdh), QStringLiteral("id ASC"));
}

QList<QPair<QString, QString>> StatisticsOps::orderChecklist(const QString &ywdh)
{
    SqlQuery q;
    // The values are bound by position: first the number, then the shop. An order without marks
    // gives an empty list.
    q.run(QStringLiteral("SELECT mc, scfj FROM WXGL005 WHERE ywdh = ? AND SOFT_ZFDMC = ? ORDER BY id"),
          {ywdh, LoginContext().ShopCode});
    QList<QPair<QString, QString>> out;
    while (q.next())
        out << qMakePair(q.text(0), q.text(1));
    return out;
}

ListSource StatisticsOps::repairLines(const RepairLineStat &stat, const RepairLineFilter &f)
{
    // Only settled orders count, in the current mode as in the others. The
    // state is written out, not bound, so the settled orders' own index by
    // number (ix_wxgl001_settled_ywdh) applies.
    SqlCondition w = shop() && SqlCondition::raw(QStringLiteral("rk_bs = '5'"));
    for (const auto &[column, text] : f.boxes)
        w &= TextFilter(column, text, f.exact, stat.nameColumns.contains(column) ? Initials::Pinyin : Initials::None);
    w &= dateCondition(stat.dateColumn, f.dates);
    // The line's id orders the lines of one document: each page is read
    // by a statement of its own, which must agree with the others on ties.
    // The order's columns are read too: each page after the first starts
    // after the last row's values of them.
    QStringList columns = stat.columns;
    // For commission(), "ywdh DESC" yields ywdh, which its columns lack, so ywdh and id are both
    // added. For fees(), jsrq is already there and only id is added.
    for (const QString &c : {stat.orderBy.section(QLatin1Char(' '), 0, 0), QStringLiteral("id")})
        if (!columns.contains(c, Qt::CaseInsensitive))
            columns << c;
    ListSource s = source(columns, stat.views[index(f.mode)], w, stat.orderBy + QStringLiteral(", id DESC"));
    s.byPage = true; // with no date, years of lines
    return s;
}

// Both branches name their results khmc and xsje, so one order clause and one grid serve both. In
// the repair branch khmc holds the plate number cphm.
ListSource StatisticsOps::customerRanking(bool repair, const DateSpan &dates)
{
    ListSource s;
    if (repair) {
        s.select = QStringLiteral("cphm AS khmc, SUM(wx_jsje_true) AS xsje");
        s.from = QStringLiteral("WXGL001");
        s.where = shop() && SqlCondition::equals(QStringLiteral("rk_bs"), QStringLiteral("5")) &&
                  dateCondition(QStringLiteral("jsrq"), dates);
        s.groupBy = QStringLiteral("cphm");
    } else {
        const TradeSide &side = TradeSide::sales();
        // Without COALESCE an empty hxje would make the whole difference NULL, and SUM would skip
        // the document. The sign is applied to the difference, not to ysje alone: a return of 100
        // with 10 written off counts as -90.
        s.select = QStringLiteral("khmc, SUM(") + SignedAmount::sql(QStringLiteral("ysje - COALESCE(hxje, 0)"))
                 + QStringLiteral(") AS xsje");
        s.from = side.headViews[0];
        s.where = shop() && dateCondition(QStringLiteral("ywrq"), dates) && tradeKind(side, TradeKind::All) && done();
        s.groupBy = QStringLiteral("khmc");
    }
    s.orderBy = QStringLiteral("xsje DESC");
    return s;
}

// Groups by code and name plus the chosen keys. With only byCx set, the select has cx, '' AS cd
// and '' AS ck, and the grouping is pjbm, pjmc, cx.
ListSource StatisticsOps::partsRanking(const PartsRankFilter &f)
{
    // The grid keeps its columns; a key left out is read as an empty text.
    QStringList keys{QStringLiteral("pjbm"), QStringLiteral("pjmc")};
    QStringList shown = keys;
    for (const auto &[on, key] : {std::pair{f.byCx, "cx"}, std::pair{f.byCd, "cd"}, std::pair{f.byCk, "ck"}}) {
        if (on) {
            keys << QString::fromLatin1(key);
            shown << QString::fromLatin1(key);
        } else {
            shown << QStringLiteral("'' AS ") + QString::fromLatin1(key);
        }
    }
    SqlCondition w = shop() && dateCondition(QStringLiteral("jsrq"), f.dates);
    // Repair documents are told by WX in their number, and Sales is the exact opposite. All adds
    // no condition.
    if (f.kind == PartsRankKind::Repair)
        w &= SqlCondition::contains(QStringLiteral("ywdh"), QStringLiteral("WX"));
    else if (f.kind == PartsRankKind::Sales)
        w &= !SqlCondition::contains(QStringLiteral("ywdh"), QStringLiteral("WX"));
    ListSource s;
    // Prices are averages weighted by quantity: 2 pieces at 10 and 1 at 40 give 60 / 3 = 20, not
    // 25. The factor 1.0 keeps the division from being done in whole numbers.
    s.select = shown.join(QStringLiteral(", ")) +
               QStringLiteral(", SUM(sl) AS sl, ROUND(SUM(xsje) * 1.0 / SUM(sl), 2) AS xsdj, SUM(xsje) AS xsje, "
                              "ROUND(SUM(jhje) * 1.0 / SUM(sl), 2) AS jhdj, SUM(jhje) AS jhje, SUM(xsje) - SUM(jhje) AS lr");
    s.from = QStringLiteral("VIEW_WXGL001_WXGL003_ALL_XSGL001_XSGL002");
    s.where = w;
    s.groupBy = keys.join(QStringLiteral(", "));
    // Keeps out the groups for which the price columns would divide by zero. It repeats the SUM
    // because sl alone is also the name of the stored column.
    s.having = QStringLiteral("SUM(sl) <> 0");
    s.orderBy = QStringLiteral("sl DESC");
    return s;
}

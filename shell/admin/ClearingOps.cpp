/*
 * Deletes business data in three ways: the shop's stock rows by option, the chosen boxes of a
 * fixed list, or whole tables for all shops at once. clearStock, clearBoxes and clearAll each open
 * one Transaction, run their statements, write the system log and commit last, so a failing
 * statement leaves no half-done clearing. A box is known by its number, its place in boxes()
 * counted from 1, which boxName, boxCaption and clearBoxes share. clearAll does not use the boxes
 * but walks businessTables.
 */
#include "shell/admin/ClearingOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/Sql.h"
#include "core/data/Transaction.h"

namespace Clearing {
namespace {

// Read anew at each call: the box list is built once and kept, so a shop stored in it would go
// stale after a change of login.
QString shop() { return LoginContext().ShopCode; }

// A document head table and its lines, the rows of the shop whose number
// contains the kind.
void deleteDocuments(const QString &head, const QString &lines, const QString &kind)
{
    // The same condition serves both tables, because the lines carry the shop and the document
    // number themselves and need no join to the head. The kind in the number is what tells apart
    // the documents sharing one table: "XS" gives the pattern "%XS%", "TH" gives "%TH%".
    const QString cond = QStringLiteral("SOFT_ZFDMC = ? AND ywdh LIKE ? ESCAPE '\\'");
    const QVariantList values{shop(), QStringLiteral("%") + Sql::likeEscape(kind) + QStringLiteral("%")};
    Sql::exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(lines, cond), values);
    Sql::exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(head, cond), values);
}

// Deletes in the order given, so callers name line tables before their head. The table name is put
// into the SQL text because a placeholder can stand only for a value; the names must therefore be
// fixed ones from the code.
void deleteShopRows(const QStringList &tables)
{
    for (const QString &t : tables)
        Sql::exec(QStringLiteral("DELETE FROM %1 WHERE SOFT_ZFDMC = ?").arg(t), {shop()});
}

// One check box: its caption as UTF-8 text and the work it does. The work opens no transaction of
// its own but relies on the one clearBoxes holds.
struct Box {
    const char *caption;
    std::function<void()> run;
};

const QList<Box> &boxes()
{
    // The order is part of the contract: the first entry is box 1 ("C_1"), the last is box 19.
    // Inserting or moving an entry renumbers those after it, and kBoxCount must not exceed the
    // length of the list, since it bounds the index.
    static const QList<Box> list{
        {"清除销售数据", [] { deleteDocuments(QStringLiteral("XSGL001"), QStringLiteral("XSGL002"), QStringLiteral("XS")); }},
        {"清除销售调拨", [] { deleteDocuments(QStringLiteral("XSGL001"), QStringLiteral("XSGL002"), QStringLiteral("DB")); }},
        {"清除报价数据", [] { deleteDocuments(QStringLiteral("XSGL001"), QStringLiteral("XSGL002"), QStringLiteral("BJ")); }},
        {"清除销售退货", [] { deleteDocuments(QStringLiteral("XSGL001"), QStringLiteral("XSGL002"), QStringLiteral("TH")); }},
        {"清除销售急件", [] { deleteShopRows({QStringLiteral("XSGL003")}); }},
        {"清除入库数据", [] { deleteDocuments(QStringLiteral("JHGL001"), QStringLiteral("JHGL002"), QStringLiteral("RK")); }},
        {"清除入库调拨", [] { deleteDocuments(QStringLiteral("JHGL001"), QStringLiteral("JHGL002"), QStringLiteral("RD")); }},
        {"清除订货数据", [] { deleteDocuments(QStringLiteral("JHGL001"), QStringLiteral("JHGL002"), QStringLiteral("DH")); }},
        {"清除入库退货", [] { deleteDocuments(QStringLiteral("JHGL001"), QStringLiteral("JHGL002"), QStringLiteral("RT")); }},
        {"清除盘点数据", [] { deleteShopRows({QStringLiteral("KCGL005"), QStringLiteral("KCGL004")}); }},
        {"清除属性库数据", [] { deleteShopRows({QStringLiteral("JCDA001")}); }},
        {"清除工资核算", [] { deleteShopRows({QStringLiteral("ZYGL002")}); }},
        {"清除员工资料", [] { deleteShopRows({QStringLiteral("JCDA004")}); }},
        {"清除客户档案", [] { deleteShopRows({QStringLiteral("KHGL001")}); }},
        {"清除供应商档案", [] { deleteShopRows({QStringLiteral("KHGL002")}); }},
        {"清除维修数据",
         [] {
             deleteShopRows({QStringLiteral("WXGL002"), QStringLiteral("WXGL003"), QStringLiteral("WXGL004"),
                             QStringLiteral("WXGL005"), QStringLiteral("WXGL001")});
         }},
        {"清除车辆档案", [] { deleteShopRows({QStringLiteral("KHGL003")}); }},
        {"清除维修项目定义", [] { deleteShopRows({QStringLiteral("WXGL008"), QStringLiteral("WXGL007")}); }},
        // The vehicle-insurance register keeps no shop: it is emptied whole;
        // the insurance kinds stay, and the shop's vehicles lose their mark.
        {"清除保险车辆资料",
         [] {
             Sql::exec(QStringLiteral("DELETE FROM bxmain"));
             // When the box for the vehicle files is chosen too, it has run earlier and this
             // update finds no rows.
             Sql::exec(QStringLiteral("UPDATE KHGL003 SET bx_bs = '0' WHERE SOFT_ZFDMC = ?"), {shop()});
         }},
    };
    return list;
}

} // namespace

QString stockCaption(StockOption option)
{
    switch (option) {
    case StockOption::DeleteAll:
        return QStringLiteral("清除库存数据");
    case StockOption::DeleteZero:
        return QStringLiteral("清除库存数量为 0 记录");
    case StockOption::DeleteNegative:
        return QStringLiteral("清除库存数量 < 0 记录");
    // Leaves the switch for the final return, so the function has a result on every path.
    case StockOption::SetZero:
        break;
    }
    return QStringLiteral("更新库存数据为 0");
}

// Returns the number of rows touched. For a shop with quantities 5, 0 and -2, DeleteZero and
// DeleteNegative give 1 each, while DeleteAll and SetZero give 3, because SetZero also rewrites
// rows that are 0 already. A row whose quantity is NULL matches neither comparison, but DeleteAll
// and SetZero reach it.
int clearStock(StockOption option)
{
    Transaction tx;
    int n = 0;
    const QVariantList values{shop()};
    switch (option) {
    case StockOption::DeleteAll:
        n = Sql::exec(QStringLiteral("DELETE FROM KCGL001 WHERE SOFT_ZFDMC = ?"), values);
        break;
    case StockOption::DeleteZero:
        n = Sql::exec(QStringLiteral("DELETE FROM KCGL001 WHERE SOFT_ZFDMC = ? AND sl = 0"), values);
        break;
    case StockOption::DeleteNegative:
        n = Sql::exec(QStringLiteral("DELETE FROM KCGL001 WHERE SOFT_ZFDMC = ? AND sl < 0"), values);
        break;
    case StockOption::SetZero:
        n = Sql::exec(QStringLiteral("UPDATE KCGL001 SET sl = 0 WHERE SOFT_ZFDMC = ?"), values);
        break;
    }
    // The log keeps the final blank of the zeroing's description.
    WriteSystemLog(option == StockOption::SetZero ? QStringLiteral("更新库存数据为 0 ") : stockCaption(option),
                   QStringLiteral("清除数据"));
    tx.commit();
    return n;
}

QString boxName(int box) { return QStringLiteral("C_%1").arg(box); }

// The range is tested before the list is indexed; a number outside 1 to kBoxCount gives an empty
// caption.
QString boxCaption(int box)
{
    return (box >= 1 && box <= kBoxCount) ? QString::fromUtf8(boxes()[box - 1].caption) : QString();
}

void clearBoxes(const QList<int> &chosen)
{
    // One transaction spans all chosen boxes: if the third fails, the first two are undone as
    // well.
    Transaction tx;
    // Walks the box numbers, not the choice, so boxes run in list order and once each, and unknown
    // numbers are passed over: {5, 2, 2, 0} runs box 2, then box 5.
    for (int box = 1; box <= kBoxCount; ++box) {
        if (!chosen.contains(box))
            continue;
        boxes()[box - 1].run();
        WriteSystemLog(boxCaption(box), QStringLiteral("清除数据"));
    }
    tx.commit();
}

// The tables clearAll empties, in this order. A new table with business data has to be entered
// here, after its line tables, or clearAll leaves its rows in place.
const QStringList &businessTables()
{
    // Lines before their heads, so that no moment shows a line without its head.
    static const QStringList tables{
        QStringLiteral("XSGL002"), QStringLiteral("XSGL001"), QStringLiteral("XSGL003"), QStringLiteral("XSGL004"),
        QStringLiteral("XSGL005"), QStringLiteral("XSGL007"), QStringLiteral("XSGL006"),
        QStringLiteral("JHGL002"), QStringLiteral("JHGL001"), QStringLiteral("JHGL003"), QStringLiteral("JHGL005"),
        QStringLiteral("JHGL004"),
        QStringLiteral("KCGL001"), QStringLiteral("KCGL002"), QStringLiteral("KCGL003"), QStringLiteral("KCGL005"),
        QStringLiteral("KCGL004"), QStringLiteral("KCJC001"),
        QStringLiteral("JCDA001"), QStringLiteral("JCDA004"), QStringLiteral("JCDA005"), QStringLiteral("JCDA006"),
        QStringLiteral("KHGL001"), QStringLiteral("KHGL002"), QStringLiteral("KHGL003_PLATE_GRAM"), QStringLiteral("KHGL003"),
        QStringLiteral("WXGL002"), QStringLiteral("WXGL003"), QStringLiteral("WXGL004"), QStringLiteral("WXGL005"),
        QStringLiteral("WXGL001"), QStringLiteral("WXGL010"), QStringLiteral("tarn_receipt_part"), QStringLiteral("WXGL013"), QStringLiteral("WXGL022"),
        QStringLiteral("WXGL023"), QStringLiteral("WXGL024"), QStringLiteral("WXGL025"), QStringLiteral("WXGL021"),
        QStringLiteral("WXGL026"),
        QStringLiteral("XCMR001"), QStringLiteral("XCMR002"), QStringLiteral("XCMR003"), QStringLiteral("XCMR004"),
        QStringLiteral("XCMR005"), QStringLiteral("XCMR006"), QStringLiteral("XCMR007"), QStringLiteral("XCMR008"),
        QStringLiteral("XCMR009"), QStringLiteral("XCMR010"), QStringLiteral("XCMR011"), QStringLiteral("XCMR012"),
        QStringLiteral("ZYGL002"), QStringLiteral("ZYGL003"), QStringLiteral("ZYGL004"), QStringLiteral("ZYGL005"),
        QStringLiteral("GJGL003"), QStringLiteral("GJGL002"), QStringLiteral("GJGL001"),
        QStringLiteral("bxmain"), QStringLiteral("SJWH005"),
    };
    return tables;
}

// The tables that keep their rows, among them the users (SJWH004) and the list of account sets
// (FZ001), so that logging in still works after a clearing. clearAll does not consult this list;
// it keeps these tables by not naming them, though it resets some columns of SJWH003.
const QStringList &keptTables()
{
    static const QStringList tables{
        QStringLiteral("schema_version"), QStringLiteral("SJWH001"), QStringLiteral("SJWH002"),
        QStringLiteral("SJWH003"), QStringLiteral("SJWH004"), QStringLiteral("JCDA002"), QStringLiteral("JCDA003"),
        QStringLiteral("BXGL003"), QStringLiteral("FZ001"), QStringLiteral("FZ002"), QStringLiteral("FZ003"),
        QStringLiteral("ChinaWbM"), QStringLiteral("WXGL006"), QStringLiteral("WXGL007"), QStringLiteral("WXGL008"),
        QStringLiteral("WXGL009"), QStringLiteral("WXGL011"), QStringLiteral("xzindex"), QStringLiteral("cxindex"),
        // The running programs' document locks and sessions.
        QStringLiteral("TempTable"), QStringLiteral("tarn_session"),
        // The numbers reserved so far: a cleared set never hands them out again.
        QStringLiteral("tarn_number_mark"),
    };
    return tables;
}

void clearAll(const std::function<void(int)> &progress)
{
    Transaction tx;
    int n = 0;
    for (const QString &t : businessTables()) {
        // Called before the table is emptied and counted from 1, so the last call reports the full
        // number of tables while the last one is still to be done. An empty function is allowed
        // and skipped, as calling it would throw.
        if (progress)
            progress(++n);
        // No shop condition: unlike most boxes, this removes the rows of every shop in the
        // database.
        Sql::exec(QStringLiteral("DELETE FROM %1").arg(t));
    }
    // Opening stock, receivables and payables can be entered again in every shop.
    Sql::exec(QStringLiteral("UPDATE SJWH003 SET csh_kc = 'N', csh_ysk = 'N', csh_yfk = 'N', csh_jzrq = ''"));
    WriteSystemLog(QStringLiteral("清除所有业务记录"), QStringLiteral("清除数据"));
    tx.commit();
    // The parameters held in memory have to match the reset columns, or the running program would
    // go on treating the opening entries as done. They change only after the commit, so a failed
    // clearing leaves them agreeing with the database.
    SystemParametersData &p = SystemParameters();
    p.csh_kc = p.csh_ysk = p.csh_yfk = QStringLiteral("N");
    p.csh_jzrq.clear();
}

} // namespace Clearing

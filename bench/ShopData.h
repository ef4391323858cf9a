#pragma once
// Ten years of a busy shop in an account set, for the benchmarks and for
// trying the program on realistic data. Sized by a factor (1.0: 20,000
// customers and vehicles, 2,000 suppliers, 30,000 catalogue parts, 50,000
// stock rows, 150,000 repair orders with 1.5 million lines, half of them in
// the archive twins, 40,000 receipts, returns and transfers in with 320,000
// lines, 30,000 sales, 100 stocktakes, 120 month-end closings, receivables
// and their receipts) and deterministic from a seed: the same seed and
// factor give the same rows on either engine. The seed varies the values
// (quantities, prices, which vehicle and part a line takes), not the sizes.
//
// Data whose writing is not the point is inserted in bulk, one
// INSERT ... SELECT per table over a recursive count. What the program
// posts is posted by the program: the newest receipts go through
// StockPosting::postReceipt and the orders waiting for their parts through
// StockPosting::postRepairIssue, each in a transaction of its own.
//
// Dates run from 2016-01-01 over 3,650 days; documents are numbered in date
// order. Every row belongs to the shop `kShop`. Ids are the program's: the
// archived orders were made in the current tables and moved as the history
// transfer moves them, so the shop can go on being transferred.

#include "core/common/LoginContext.h"
#include "core/data/Sql.h"
#include "core/data/Transaction.h"
#include "stock/StockPosting.h"

#include <QDate>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace ShopData {

inline const QString kShop = QStringLiteral("MORVIX");
inline constexpr int kDays = 3650;
inline const QDate kFirstDay(2016, 1, 1);

struct Size {
    qint64 customers, suppliers, parts, stock, orders, receipts, sales, stocktakes, stocktakeLines, closingRows;
    static constexpr int kLabourPerOrder = 3, kPartsPerOrder = 5, kFeesPerOrder = 2, kLinesPerReceipt = 8, kLinesPerSale = 3;
    static Size of(double factor)
    {
        auto n = [factor](double full, qint64 least) { return std::max(least, qint64(std::llround(full * factor))); };
        Size s{n(20000, 20), n(2000, 5), n(30000, 60), n(50000, 100), n(150000, 200), n(40000, 50), n(30000, 30),
               100,          n(500, 5),  n(5000, 10)};
        s.stock = std::max(s.stock, s.parts); // every catalogue part has a row in the main warehouse
        s.closingRows = std::min(s.closingRows, s.stock);
        return s;
    }
    qint64 orderLines() const { return orders * (kLabourPerOrder + kPartsPerOrder + kFeesPerOrder); }
    // Orders 1 .. archived() are in the archive twins, the rest current.
    qint64 archived() const { return orders / 2; }
    // The newest fiftieth of the current orders runs through every state
    // before settlement ("0" .. "4"); the rest are settled ("5").
    qint64 firstOpen() const { return orders - orders / 50 + 1; }
    // The newest receipts are posted by the program.
    qint64 firstPostedReceipt() const { return receipts - std::max<qint64>(1, receipts / 100) + 1; }
};

struct Report {
    Size size;
    qint64 ms = 0;
    int receiptsPosted = 0, ordersIssued = 0;
};

namespace detail {

// Part words with their pinyin initials, combined as side + part.
inline const QStringList kSides = {QStringLiteral("前|q"), QStringLiteral("后|h"), QStringLiteral("左|z"), QStringLiteral("右|y"),
                                   QStringLiteral("上|s"), QStringLiteral("下|x"), QStringLiteral("内|n"), QStringLiteral("外|w"),
                                   QStringLiteral("大|d"), QStringLiteral("小|x")};
inline const QStringList kParts = {
    QStringLiteral("刹车片|scp"), QStringLiteral("机油滤清器|jylqq"), QStringLiteral("空气滤芯|kqlx"), QStringLiteral("火花塞|hhs"),
    QStringLiteral("雨刮片|ygp"), QStringLiteral("轮胎|lt"), QStringLiteral("蓄电池|xdc"), QStringLiteral("离合器片|lhqp"),
    QStringLiteral("水泵|sb"), QStringLiteral("正时皮带|zspd"), QStringLiteral("减震器|jzq"), QStringLiteral("灯总成|dzc"),
    QStringLiteral("刹车盘|scp"), QStringLiteral("发电机|fdj"), QStringLiteral("起动机|qdj"), QStringLiteral("节温器|jwq"),
    QStringLiteral("喷油嘴|pyz"), QStringLiteral("方向机|fxj"), QStringLiteral("球头|qt"), QStringLiteral("半轴|bz")};
inline const QStringList kSurnames = {QStringLiteral("张|z"), QStringLiteral("王|w"), QStringLiteral("李|l"), QStringLiteral("赵|z"),
                                      QStringLiteral("刘|l"), QStringLiteral("陈|c"), QStringLiteral("杨|y"), QStringLiteral("黄|h"),
                                      QStringLiteral("吴|w"), QStringLiteral("周|z")};
inline const QStringList kGiven = {QStringLiteral("伟|w"), QStringLiteral("芳|f"), QStringLiteral("娜|n"), QStringLiteral("敏|m"),
                                   QStringLiteral("静|j"), QStringLiteral("丽|l"), QStringLiteral("强|q"), QStringLiteral("磊|l"),
                                   QStringLiteral("军|j"), QStringLiteral("洋|y")};

// A helper table (n, mc, jm) of every pair first + second.
inline void pairTable(const QString &table, const QStringList &first, const QStringList &second)
{
    Sql::exec(QStringLiteral("CREATE TABLE %1 (n INTEGER PRIMARY KEY, mc TEXT, jm TEXT)").arg(table));
    QStringList tuples;
    QVariantList values;
    for (int a = 0; a < first.size(); ++a)
        for (int b = 0; b < second.size(); ++b) {
            const QStringList x = first.at(a).split(QLatin1Char('|')), y = second.at(b).split(QLatin1Char('|'));
            tuples << QStringLiteral("(?, ?, ?)");
            values << a * int(second.size()) + b << x.at(0) + y.at(0) << (x.at(1) + y.at(1)).toUpper();
        }
    Sql::exec(QStringLiteral("INSERT INTO %1 (n, mc, jm) VALUES ").arg(table) + tuples.join(QLatin1Char(',')), values);
}

// INSERT INTO table (columns) SELECT values over i = 1 .. count (a BIGINT),
// with `joins` after the count "s" (which may use s.i). One statement.
inline void fill(const QString &table, const QString &columns, const QString &values, qint64 count, const QString &joins = {})
{
    if (count <= 0)
        return;
    Sql::exec(QStringLiteral("INSERT INTO %1 (%2) WITH RECURSIVE s(i) AS (SELECT CAST(1 AS BIGINT) UNION ALL SELECT i + 1 FROM s "
                             "WHERE i < %3) SELECT %4 FROM s %5")
                  .arg(table, columns)
                  .arg(count)
                  .arg(values, joins));
}

// "(<expr> * 7919 + seed) % m": a value of 0 .. m-1 that the seed moves.
inline QString mix(const QString &expr, quint32 seed, qint64 m)
{
    return QStringLiteral("((%1) * 7919 + %2) % %3").arg(expr).arg(seed).arg(m);
}

// Day row of document `index` of `count` (1-based): documents in date order.
inline QString dayOf(const QString &index, qint64 count)
{
    return QStringLiteral("JOIN gen_days d ON d.n = ((%1) - 1) * %2 / %3").arg(index).arg(kDays).arg(count);
}

} // namespace detail

// Fills the open, empty account set of `conn` (Db::kConn) and returns what
// it made. Raises DbError; each step commits on its own.
inline Report generate(double factor, quint32 seed)
{
    using namespace detail;
    QElapsedTimer timer;
    timer.start();
    Report rep;
    const Size z = Size::of(factor);
    rep.size = z;
    LoginContext().ShopCode = kShop;
    const QString shop = QStringLiteral("'%1'").arg(kShop);
    const QString seedText = QString::number(seed);
    auto step = [](const std::function<void()> &f) {
        Transaction tx;
        f();
        tx.commit();
    };

    step([&] {
        Sql::exec(QStringLiteral("CREATE TABLE gen_days (n INTEGER PRIMARY KEY, d TEXT)"));
        QStringList tuples;
        QVariantList values;
        for (int i = 0; i < kDays; ++i) {
            tuples << QStringLiteral("(?, ?)");
            values << i << kFirstDay.addDays(i).toString(QStringLiteral("yyyy-MM-dd"));
            if (tuples.size() == 500 || i == kDays - 1) {
                Sql::exec(QStringLiteral("INSERT INTO gen_days (n, d) VALUES ") + tuples.join(QLatin1Char(',')), values);
                tuples.clear();
                values.clear();
            }
        }
        pairTable(QStringLiteral("gen_parts"), kSides, kParts);
        pairTable(QStringLiteral("gen_people"), kSurnames, kGiven);
    });

    // Customers, suppliers, vehicles (vehicle i belongs to customer i).
    step([&] {
        fill(QStringLiteral("KHGL001"), QStringLiteral("bm, mc, mc_jm, dh, lb, SOFT_ZFDMC"),
             QStringLiteral("'K' || CAST(100000 + s.i AS TEXT), p.mc || CAST(s.i AS TEXT), p.jm || CAST(s.i AS TEXT), "
                            "'138' || CAST(10000000 + %1 AS TEXT), '个人', %2")
                 .arg(mix(QStringLiteral("s.i"), seed, 89999999), shop),
             z.customers, QStringLiteral("JOIN gen_people p ON p.n = s.i % 100"));
        fill(QStringLiteral("KHGL002"), QStringLiteral("bm, mc, mc_jm, dh, SOFT_ZFDMC"),
             QStringLiteral("'G' || CAST(10000 + s.i AS TEXT), '供应商' || CAST(s.i AS TEXT), 'GYS' || CAST(s.i AS TEXT), '010', %1").arg(shop),
             z.suppliers);
        fill(QStringLiteral("KHGL003"), QStringLiteral("cphm, cphm_jm, cx, cp, khmc, khmc_jm, khbm, dh, SOFT_ZFDMC"),
             QStringLiteral("'京A' || CAST(100000 + s.i AS TEXT), 'JA' || CAST(100000 + s.i AS TEXT), "
                            "CASE WHEN s.i % 3 = 0 THEN '捷达' WHEN s.i % 3 = 1 THEN '桑塔纳' ELSE '卡罗拉' END, '大众', "
                            "p.mc || CAST(s.i AS TEXT), p.jm || CAST(s.i AS TEXT), 'K' || CAST(100000 + s.i AS TEXT), '139', %1")
                 .arg(shop),
             z.customers, QStringLiteral("JOIN gen_people p ON p.n = s.i % 100"));
    });

    // The catalogue, the part names and the stock: every part in the main
    // warehouse, the rows beyond the catalogue's size a second warehouse.
    step([&] {
        const QString part = QStringLiteral(
            "'P' || CAST(100000 + s.i AS TEXT), g.mc || CAST(s.i / 200 AS TEXT), g.jm || CAST(s.i / 200 AS TEXT), "
            "CASE WHEN s.i % 3 = 0 THEN '捷达' WHEN s.i % 3 = 1 THEN '桑塔纳' ELSE '卡罗拉' END, '国产', '个'");
        fill(QStringLiteral("JCDA001"), QStringLiteral("pjbm, pjmc, pjmc_jm, cx, cd, dw, ckjj, cksj, SOFT_ZFDMC"),
             part + QStringLiteral(", 10 + %1, 20 + %1, %2").arg(mix(QStringLiteral("s.i"), seed, 500), shop), z.parts,
             QStringLiteral("JOIN gen_parts g ON g.n = s.i % 200"));
        fill(QStringLiteral("JCDA003"), QStringLiteral("pjmc, pjmc_jm, SOFT_ZFDMC"),
             QStringLiteral("g.mc || CAST(s.i AS TEXT), g.jm || CAST(s.i AS TEXT), %1").arg(shop), z.parts,
             QStringLiteral("JOIN gen_parts g ON g.n = s.i % 200"));
        fill(QStringLiteral("KCGL001"),
             QStringLiteral("pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, hw, kcsx, kcxx, sl, qcsl, jhdj, xsdj, SOFT_ZFDMC"),
             QStringLiteral("c.pjbm, c.pjmc, c.pjmc_jm, c.cx, c.cd, c.dw, CASE WHEN s.i <= %1 THEN '主库' ELSE '二库' END, "
                            "'A' || CAST(s.i % 40 AS TEXT), 50, 2, 5 + %2, 0, c.ckjj, c.cksj, %3")
                 .arg(z.parts)
                 .arg(mix(QStringLiteral("s.i"), seed, 40), shop),
             z.stock, QStringLiteral("JOIN JCDA001 c ON c.id = (s.i - 1) % %1 + 1").arg(z.parts));
    });

    // Repair orders. Order o: day by number, vehicle by the seed, quick or
    // staged, state by age; the older half archived (settled).
    const qint64 R = z.orders, A = z.archived();
    auto stateOf = [&](const QString &o) {
        return QStringLiteral("CASE WHEN %1 >= %2 THEN CAST(%1 % 5 AS TEXT) ELSE '5' END").arg(o).arg(z.firstOpen());
    };
    const QString headColumns = QStringLiteral(
        "ywdh, wx_bs, rk_bs, ywrq, ywsj, jcrq, jsrq, cphm, cphm_jm, khbh, khmc, khmc_jm, cx, fkfs, fplx, jcr, skr, wxlb, wxfs, sgdh, "
        "khjs_je, khjs_je_yjk, wxll_jhje, SOFT_ZFDMC");
    // Every tenth settled order is still unpaid (a receivable).
    auto headValues = [&](const QString &o, bool archive) {
        const QString st = archive ? QStringLiteral("'5'") : stateOf(o);
        return QStringLiteral(
                   "'WX' || CAST(1000000 + %1 AS TEXT), CASE WHEN %1 % 3 = 0 THEN '0' ELSE '1' END, %2, d.d, '08:00', d.d, "
                   "CASE WHEN %2 = '5' THEN d.d ELSE '' END, v.cphm, v.cphm_jm, v.khbm, v.khmc, v.khmc_jm, v.cx, '现金', '普通', "
                   "'王师傅', '李会计', '一般维修', '店内', 'S' || CAST(%1 AS TEXT), "
                   "CASE WHEN %2 = '5' THEN 200 + %3 ELSE 0 END, CASE WHEN %2 = '5' AND %1 % 10 <> 0 THEN 200 + %3 ELSE 0 END, "
                   "100 + %4, %5")
            .arg(o, st, mix(o, seed, 3000), mix(o, seed + 1, 1000), shop);
    };
    auto vehicleJoin = [&](const QString &o) {
        return QStringLiteral(" JOIN KHGL003 v ON v.id = %1 + 1").arg(mix(o, seed, z.customers));
    };
    // Every order is made in the current tables, so heads and lines get
    // their ids as the program gives them; the older half then moves to the
    // archive twins as the history transfer moves it (whole rows, ids kept).
    step([&] {
        const QString o = QStringLiteral("s.i");
        fill(QStringLiteral("WXGL001"), headColumns, headValues(o, false), R, dayOf(o, R) + vehicleJoin(o));
    });

    // Order lines: line i of a kind belongs to order (i - 1) / k + 1.
    auto lines = [&](const QString &table, const QString &columns, const QString &values, int perOrder,
                     const QString &extraJoin = {}) {
        const QString o = QStringLiteral("((s.i - 1) / %1 + 1)").arg(perOrder);
        fill(table, columns, QString(values).replace(QLatin1String("{o}"), o).replace(QLatin1String("{state}"), stateOf(o)),
             R * perOrder, dayOf(o, R) + extraJoin);
    };
    step([&] {
        lines(QStringLiteral("WXGL002"), QStringLiteral("ywdh, xmbh, xmmc, xmmc_jm, bzgs, bzdj, nbgs, nbdj, wxbz, zxr, SOFT_ZFDMC"),
              QStringLiteral("'WX' || CAST(1000000 + {o} AS TEXT), 'X' || CAST(s.i % 300 AS TEXT), '保养项目' || CAST(s.i % 300 AS TEXT), "
                             "'BYXM' || CAST(s.i % 300 AS TEXT), 1, 40 + s.i % 80, 1, 20, '一组', '张师傅', %1")
                  .arg(shop),
              Size::kLabourPerOrder);
        // Parts: issued (rk_bs "1", sl_1 = sl, cksj the order's day) once
        // the order has its parts (state "4" and "5"); state "4" orders
        // are left unissued here and issued by the posting below.
        const QString issued = QStringLiteral("({state} = '5')");
        lines(QStringLiteral("WXGL003"),
              QStringLiteral("ywdh, dd_bs, glkc_id, pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, sl, jhdj, xsdj, rk_bs, sl_1, cksj, lly, SOFT_ZFDMC"),
              QStringLiteral("'WX' || CAST(1000000 + {o} AS TEXT), '0', k.id, k.pjbm, k.pjmc, k.pjmc_jm, k.cx, k.cd, k.dw, k.ck, 1 + s.i % 3, "
                             "k.jhdj, k.xsdj, CASE WHEN %1 THEN '1' ELSE '0' END, CASE WHEN %1 THEN 1 + s.i % 3 ELSE 0 END, "
                             "CASE WHEN %1 THEN d.d ELSE '' END, '张师傅', %2")
                  .arg(issued, shop),
              Size::kPartsPerOrder, QStringLiteral(" JOIN KCGL001 k ON k.id = %1 + 1").arg(mix(QStringLiteral("s.i"), seed + 2, z.stock)));
        lines(QStringLiteral("WXGL004"), QStringLiteral("ywdh, fymc, fymc_jm, je, SOFT_ZFDMC"),
              QStringLiteral("'WX' || CAST(1000000 + {o} AS TEXT), CASE WHEN s.i % 2 = 0 THEN '拖车费' ELSE '材料费' END, "
                             "CASE WHEN s.i % 2 = 0 THEN 'TCF' ELSE 'CLF' END, 20 + s.i % 60, %1")
                  .arg(shop),
              Size::kFeesPerOrder);
    });
    step([&] {
        // Orders 1 .. A and their lines (the lines of order o are the
        // k(o - 1) + 1 .. k o of their table, in the order they were made).
        Sql::exec(QStringLiteral("INSERT INTO WXGL021 SELECT * FROM WXGL001 WHERE id <= ?"), {A});
        const QList<std::tuple<QString, QString, int>> twins{{QStringLiteral("WXGL002"), QStringLiteral("WXGL022"), Size::kLabourPerOrder},
                                                             {QStringLiteral("WXGL003"), QStringLiteral("WXGL023"), Size::kPartsPerOrder},
                                                             {QStringLiteral("WXGL004"), QStringLiteral("WXGL024"), Size::kFeesPerOrder}};
        for (const auto &[current, archive, perOrder] : twins) {
            Sql::exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE id <= ?").arg(archive, current), {A * perOrder});
            Sql::exec(QStringLiteral("DELETE FROM %1 WHERE id <= ?").arg(current), {A * perOrder});
        }
        Sql::exec(QStringLiteral("DELETE FROM WXGL001 WHERE id <= ?"), {A});
    });

    // Receipts of money on the settled current orders that are paid.
    step([&] {
        Sql::exec(QStringLiteral("INSERT INTO WXGL010 (ywdh, sgdh, khmc, khmc_jm, cphm, cphm_jm, ysje, bcjk, jsfs, skr, skrq, SOFT_ZFDMC) "
                                 "SELECT ywdh, sgdh, khmc, khmc_jm, cphm, cphm_jm, khjs_je, khjs_je_yjk, '现金', skr, jsrq, SOFT_ZFDMC "
                                 "FROM WXGL001 WHERE SOFT_ZFDMC = ? AND rk_bs = '5' AND khjs_je_yjk > 0 ORDER BY id"),
                  {kShop});
    });

    // Receipts ("RK"), purchase returns ("RT") and transfers in ("RD") with
    // their lines, each line a stock row of the main warehouse; the newest
    // receipts wait for the posting below.
    const qint64 P = z.receipts, firstPosted = z.firstPostedReceipt();
    const QString kind = QStringLiteral("CASE WHEN %1 % 10 = 0 THEN 'RT' WHEN %1 % 10 = 5 THEN 'RD' ELSE 'RK' END");
    step([&] {
        fill(QStringLiteral("JHGL001"), QStringLiteral("ywdh, rk_bs, ywrq, gysmc, gysmc_jm, fkfs, zjje, SOFT_ZFDMC"),
             QStringLiteral("%1 || CAST(1000000 + s.i AS TEXT), CASE WHEN s.i >= %2 THEN '1' ELSE '2' END, d.d, g.mc, g.mc_jm, '转帐', "
                            "100 + %3, %4")
                 .arg(kind.arg(QStringLiteral("s.i")))
                 .arg(firstPosted)
                 .arg(mix(QStringLiteral("s.i"), seed, 5000), shop),
             P, dayOf(QStringLiteral("s.i"), P) + QStringLiteral(" JOIN KHGL002 g ON g.id = %1 + 1").arg(mix(QStringLiteral("s.i"), seed, z.suppliers)));
        const QString h = QStringLiteral("((s.i - 1) / %1 + 1)").arg(Size::kLinesPerReceipt);
        fill(QStringLiteral("JHGL002"), QStringLiteral("ywdh, pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, sl, jhdj, xsdj, zzsl, rk_bs, SOFT_ZFDMC"),
             QStringLiteral("%1 || CAST(1000000 + %2 AS TEXT), k.pjbm, k.pjmc, k.pjmc_jm, k.cx, k.cd, k.dw, k.ck, 1 + s.i % 10, k.jhdj, k.xsdj, "
                            "17, CASE WHEN %2 >= %3 THEN '0' ELSE '1' END, %4")
                 .arg(kind.arg(h), h)
                 .arg(firstPosted)
                 .arg(shop),
             P * Size::kLinesPerReceipt, QStringLiteral("JOIN KCGL001 k ON k.id = %1 + 1").arg(mix(QStringLiteral("s.i"), seed + 3, z.parts)));
    });

    // Sales with their lines.
    step([&] {
        fill(QStringLiteral("XSGL001"), QStringLiteral("ywdh, rk_bs, ywrq, khmc, khmc_jm, fkfs, zjje, yisje, SOFT_ZFDMC"),
             QStringLiteral("'XS' || CAST(1000000 + s.i AS TEXT), '2', d.d, c.mc, c.mc_jm, '现金', 50 + %1, 50 + %1, %2")
                 .arg(mix(QStringLiteral("s.i"), seed, 900), shop),
             z.sales, dayOf(QStringLiteral("s.i"), z.sales) + QStringLiteral(" JOIN KHGL001 c ON c.id = %1 + 1").arg(mix(QStringLiteral("s.i"), seed, z.customers)));
        const QString h = QStringLiteral("((s.i - 1) / %1 + 1)").arg(Size::kLinesPerSale);
        fill(QStringLiteral("XSGL002"), QStringLiteral("ywdh, glkc_id, pjbm, pjmc, pjmc_jm, cx, cd, ck, sl, sl_1, xsdj, jhdj, rk_bs, SOFT_ZFDMC"),
             QStringLiteral("'XS' || CAST(1000000 + %1 AS TEXT), k.id, k.pjbm, k.pjmc, k.pjmc_jm, k.cx, k.cd, k.ck, 1, 1, k.xsdj, k.jhdj, '1', %2")
                 .arg(h, shop),
             z.sales * Size::kLinesPerSale, QStringLiteral("JOIN KCGL001 k ON k.id = %1 + 1").arg(mix(QStringLiteral("s.i"), seed + 4, z.stock)));
    });

    // Stocktakes (ten a year) and 120 month-end closings, each a copy of the
    // first closingRows stock rows.
    step([&] {
        fill(QStringLiteral("KCGL004"), QStringLiteral("ywdh, rk_bs, ywrq, zmzje, pdy, SOFT_ZFDMC"),
             QStringLiteral("'PD' || CAST(1000000 + s.i AS TEXT), '2', d.d, 0, '赵库管', %1").arg(shop), z.stocktakes,
             dayOf(QStringLiteral("s.i"), z.stocktakes));
        const QString h = QStringLiteral("((s.i - 1) / %1 + 1)").arg(z.stocktakeLines);
        fill(QStringLiteral("KCGL005"), QStringLiteral("ywdh, glkc_id, pjbm, pjmc, pjmc_jm, cx, cd, ck, dw, sl, sl_pd_s, sl_pd, jhdj, SOFT_ZFDMC"),
             QStringLiteral("'PD' || CAST(1000000 + %1 AS TEXT), k.id, k.pjbm, k.pjmc, k.pjmc_jm, k.cx, k.cd, k.ck, k.dw, k.sl, k.sl, "
                            "k.sl - s.i % 2, k.jhdj, %2")
                 .arg(h, shop),
             z.stocktakes * z.stocktakeLines, QStringLiteral("JOIN KCGL001 k ON k.id = %1 + 1").arg(mix(QStringLiteral("s.i"), seed + 5, z.stock)));
        const QString copied = QStringLiteral("glkc_id, pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, hw, kcsx, kcxx, sl, jhdj, xsdj, SOFT_ZFDMC");
        const QString from = QStringLiteral("id, pjbm, pjmc, pjmc_jm, cx, cd, dw, ck, hw, kcsx, kcxx, sl, jhdj, xsdj, SOFT_ZFDMC");
        for (int m = 0; m < 120; ++m) {
            const QDate day = kFirstDay.addMonths(m).addDays(24);
            Sql::exec(QStringLiteral("INSERT INTO KCJC001 (") + copied + QStringLiteral(", jcrq, nf, yf) SELECT ") + from
                          + QStringLiteral(", ?, ?, ? FROM KCGL001 WHERE SOFT_ZFDMC = ? AND id <= ? ORDER BY id"),
                      {day.toString(QStringLiteral("yyyy-MM-dd")), QString::number(day.year()),
                       QStringLiteral("%1").arg(day.month(), 2, 10, QLatin1Char('0')), kShop, z.closingRows});
        }
    });

    // What the program posts: the newest receipts into the stock, and the
    // parts of the orders waiting for them (state "4") out of it.
    {
        auto numbers = [](const QString &sql) {
            QStringList out;
            SqlQuery q;
            q.run(sql, {kShop});
            while (q.next())
                out << q.text(0);
            return out;
        };
        const QStringList receipts = numbers(QStringLiteral(
            "SELECT DISTINCT ywdh FROM JHGL002 WHERE SOFT_ZFDMC = ? AND rk_bs = '0' AND ywdh LIKE 'RK%' ORDER BY ywdh"));
        const QStringList orders = numbers(QStringLiteral("SELECT ywdh FROM WXGL001 WHERE SOFT_ZFDMC = ? AND rk_bs = '4' ORDER BY ywdh"));
        for (const QString &n : receipts)
            step([&] {
                StockPosting::postReceipt({kShop, n, Decimal(17), CostingMode::MovingAverage, StockMatchRule{}});
                Sql::exec(QStringLiteral("UPDATE JHGL001 SET rk_bs = '2' WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '1'"), {kShop, n});
                ++rep.receiptsPosted;
            });
        for (const QString &n : orders)
            step([&] {
                StockPosting::postRepairIssue({kShop, n, QStringLiteral("2025-12-20")});
                ++rep.ordersIssued;
            });
    }
    step([&] {
        for (const char *t : {"gen_days", "gen_parts", "gen_people"})
            Sql::exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
    });
    Sql::exec(QStringLiteral("ANALYZE"));
    rep.ms = timer.elapsed();
    return rep;
}

inline QString describe(const Report &r)
{
    const Size &z = r.size;
    return QStringLiteral("%1 customers and vehicles, %2 suppliers, %3 parts, %4 stock rows, %5 repair orders (%6 archived) with %7 lines, "
                          "%8 receipts/returns/transfers with %9 lines, %10 sales, %11 stocktakes, 120 closings of %12 rows; "
                          "posted by the program: %13 receipts, %14 repair issues; %15 s")
        .arg(z.customers).arg(z.suppliers).arg(z.parts).arg(z.stock).arg(z.orders).arg(z.archived()).arg(z.orderLines())
        .arg(z.receipts).arg(z.receipts * Size::kLinesPerReceipt).arg(z.sales).arg(z.stocktakes).arg(z.closingRows)
        .arg(r.receiptsPosted).arg(r.ordersIssued).arg(double(r.ms) / 1000.0, 0, 'f', 1);
}

} // namespace ShopData

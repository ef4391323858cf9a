#pragma once
// The statistics of trade documents, stock, repair orders and the two
// rankings as list sources: fixed SQL text chosen in code and typed filter
// values bound. Each list selects only the columns its grid shows.
//
// Returns count negative in every sum: the signed columns of a sales return
// (TH...) or a return to a supplier (RT...) are read with their sign turned,
// while the filters compare the stored amounts.

#include "core/common/Decimal.h"
#include "toolkit/ListSource.h"
#include "toolkit/RecordModeBox.h"

#include <QDate>
#include <QStringList>
#include <optional>


// The kind radio of the trade statistics: 销售/入库, 调拨, 全部.
enum class TradeKind { Main, Transfer, All };

struct DateSpan {
    std::optional<QDate> from, to;
};

// What differs between the sales and the purchase statistics.
struct TradeSide {
    QString headViews[3];  // by RecordMode
    QString lineViews[3];
    QString mainPrefix;    // XS / RK
    QString transferPrefix; // DB / RD
    QString excludedPrefix; // BJ / DH: quotations and purchase orders
    QString party;         // khmc / gysmc
    QString due;           // ysje / yfje
    QStringList payStates; // 全部结清, 部分结款, 尚未结款 (or 付清 ...)
    QStringList headColumns, signedHeadColumns;
    QStringList lineColumns, signedLineColumns;

    static const TradeSide &sales();
    static const TradeSide &purchase();
};

struct TradeHeadFilter {
    RecordMode mode = RecordMode::Current;
    TradeKind kind = TradeKind::All;
    bool exact = true;
    QString party, ywdh, fkfs, fplx, zdy, ywy;
    QString payState; // one of TradeSide::payStates; other text adds nothing
    DateSpan dates;
};

struct TradeLineFilter {
    RecordMode mode = RecordMode::Current;
    TradeKind kind = TradeKind::All;
    bool exact = true;
    QString pjbm, pjmc, cx, cd, ck, party;
    DateSpan dates;
};

struct RepairOrderFilter {
    RecordMode mode = RecordMode::Current;
    bool exact = true;
    // Box name -> typed text: cphm, khmc, ywdh, sgdh, khbh, jcr, zdy, fkfs,
    // fplx, skr, bxgs, sbcs, wxlb, wxfs, cx.
    QList<QPair<QString, QString>> boxes;
    QString payState; // 全部结清, 部分结款, 尚未结款
    DateSpan dates;
};

// One of the four repair line statistics.
struct RepairLineStat {
    QString views[3];
    QString dateColumn;
    QString orderBy;
    QStringList columns;
    QStringList nameColumns; // filters that also match their _jm column

    static const RepairLineStat &labour();     // 维修项目, also 提成
    static const RepairLineStat &commission();
    static const RepairLineStat &materials();
    static const RepairLineStat &fees();
};

struct RepairLineFilter {
    RecordMode mode = RecordMode::Current;
    bool exact = true;
    QList<QPair<QString, QString>> boxes; // column -> typed text
    DateSpan dates;
};

// The parts ranking's kind radio and grouping.
enum class PartsRankKind { All, Repair, Sales };
struct PartsRankFilter {
    PartsRankKind kind = PartsRankKind::Repair;
    bool byCx = true, byCd = true, byCk = true;
    DateSpan dates;
};

namespace StatisticsOps {

// The date condition of the lists: both dates from..to inclusive, only the
// first that day, only the second up to it, none no condition.
SqlCondition dateCondition(const QString &column, const DateSpan &dates);
// The columns, each signed one as SignedAmount::column (negative on a return).
QString selectList(const QStringList &columns, const QStringList &signedColumns);

ListSource tradeHeads(const TradeSide &side, const TradeHeadFilter &f);
ListSource tradeLines(const TradeSide &side, const TradeLineFilter &f);

// The in-out statement: done sales and purchase documents whose party name
// contains the text.
ListSource statementSales(const QString &party, const DateSpan &dates);
ListSource statementPurchases(const QString &party, const DateSpan &dates);

// The cost value of the shop's stock; raises DbError.
Decimal stockTotal();
// ",0.00" followed by "(人民币)".
QString stockTotalText(const Decimal &total);

// Settled repair orders (rk_bs "5") in every record mode.
ListSource repairOrders(const RepairOrderFilter &f);
// The detail tabs of one order, current and archived lines together.
ListSource orderLabour(const QString &ywdh);
ListSource orderParts(const QString &ywdh);
ListSource orderFees(const QString &ywdh);
// The checklist marks (mc, scfj) of an order in id order; raises DbError.
QList<QPair<QString, QString>> orderChecklist(const QString &ywdh);

// Lines of settled orders only, in every record mode.
ListSource repairLines(const RepairLineStat &stat, const RepairLineFilter &f);

// Vehicles by settled repair amount or customers by sales amount (each
// document its receivable less its written-off amount; returns negative).
ListSource customerRanking(bool repair, const DateSpan &dates);
// Parts by quantity used and sold, current and archived documents; groups
// whose quantity adds up to 0 are left out.
ListSource partsRanking(const PartsRankFilter &f);

} // namespace StatisticsOps

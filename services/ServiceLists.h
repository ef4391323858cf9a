#pragma once
// The lists the service screens show: member cards with their items,
// top-ups and uses, beauty items and consumption lines, wash cards and
// washes, the card kinds and gift items, insurance kinds, and the tool
// register, lendings and returns. Each takes the typed values of its
// screen's boxes; an empty text adds no condition.

#include "toolkit/ListSource.h"

#include <QDate>
#include <optional>

struct ComboSource;

namespace ServiceLists {

// --- member cards (XCMR007) and what hangs on them ---

// The card search: the card number range (both boxes: from .. to as text,
// both ends included; one box: that number) and the plate (exact or
// contained, also its pinyin initials).
struct CardFilter {
    QString khFrom, khTo, cph;
    bool exact = false;
};
// Which cards of the top-up list: all, counted (次卡, kbs "1") or not.
enum class CountedCards { All, Counted, NotCounted };
// The top-up list's cards, newest first.
ListSource topUpCards(const CardFilter &f, CountedCards counted);
// The consumption history's cards, newest first.
ListSource historyCards(const CardFilter &f);

// The items (XCMR008) of card `kh`, in id order.
ListSource cardItems(const QString &kh);
// The same with a tick column xz, every row unticked.
ListSource tickableCardItems(const QString &kh);
// The top-ups (XCMR004) of card `kh`, newest first.
ListSource cardTopUps(const QString &kh);
// The uses (XCMR009) of card `kh`, newest first.
ListSource cardUses(const QString &kh);
// The uses of the cards matching `kh` used within the dates, newest first.
struct CardUseFilter {
    QString kh;
    bool exact = false;
    std::optional<QDate> from, to;
};
ListSource cardUseSearch(const CardUseFilter &f);

// --- beauty items (XCMR005) and consumption lines (XCMR010) ---

// 添加[美容项目] on opening: every item by name; with categories in use
// (`byCategory`) the items without one.
ListSource firstBeautyItems(bool byCategory);
// The items whose name or its initials (placement by the parameter
// mccxsz) match `typed`, by name.
ListSource beautyItemsNamed(const QString &typed);
// The items whose code (placement by the parameter bmcxsz) matches
// `typed`, by code.
ListSource beautyItemsCoded(const QString &typed);
// 速查: name (or its initials), code and category each contain their text;
// by name.
struct BeautyItemPickFilter {
    QString xmmc, xmbm, cxfl;
};
ListSource beautyItemSearch(const BeautyItemPickFilter &f);
// 美容项目定义: name (or its pinyin initials) and code, newest first.
struct BeautyItemFilter {
    QString xmmc, xmbm;
    bool exact = false;
};
ListSource beautyItems(const BeautyItemFilter &f);

// The open lines (named, not yet settled) of the shop's consumption `ywdh`.
ListSource openConsumptionLines(const QString &ywdh);
// The settled consumption lines of card `kh`, newest first.
ListSource settledLinesOfCard(const QString &kh);
// The settled consumption lines of plate `cph`, newest first.
ListSource settledLinesOfPlate(const QString &cph);
// 消费明细: settled lines of the matching cards by item name (or its pinyin
// initials) and date; `accounted` keeps those booked (wx_bs "1") or not.
struct SettledLineFilter {
    CardFilter cards;
    QString xmmc;
    std::optional<QDate> from, to;
    std::optional<bool> accounted;
};
ListSource settledLineSearch(const SettledLineFilter &f);

// --- wash cards (XCMR001) and washes (XCMR003) ---

struct WashCardFilter {
    QString kh, cph, xm, klx;
    bool exact = false;
    std::optional<QDate> from, to; // issue date fkrq
};
ListSource washCards(const WashCardFilter &f);
struct WashFilter {
    QString kh, cph;
    bool exact = false;
    std::optional<QDate> from, to; // wash date xcrq
};
ListSource washes(const WashFilter &f);

// --- value lists ---

// The shop's card kinds (XCMR002 lb "卡"), in id order.
ListSource cardKinds();
// The names of every card kind (XCMR002.klx), for a drop-down; narrowed
// with .where("lb", "卡") or .where("lb", "赠送").
ComboSource cardKindNames();
// The shop's gift items (XCMR002 lb "赠送"), in id order.
ListSource giftItems();
// The shop's insurance kinds (BXGL003), in id order.
ListSource insuranceKinds();

// --- tools ---

// The register (GJGL001, every tool) or the lendings (GJGL002, those not
// returned).
enum class ToolBook { Register, Lendings };
struct ToolFilter {
    QString mc, bh;
    bool exact = false;
};
// The shop's rows of the book by name (or its initials) and code, newest first.
ListSource tools(ToolBook book, const ToolFilter &f);
// The shop's rows of the book, newest first (the list as first shown).
ListSource toolBook(ToolBook book);
// The shop's returned lendings of the tool with code `bh` and name `mc`,
// newest first.
ListSource returnedLendings(const QString &bh, const QString &mc);
// The shop's tools whose name or its initials begin with `typed`, by name.
ListSource toolsToLend(const QString &typed);
// The return log (GJGL003) by name and code and return date, newest first.
struct ToolReturnFilter {
    ToolFilter tool;
    std::optional<QDate> from, to;
};
ListSource toolReturns(const ToolReturnFilter &f);

} // namespace ServiceLists

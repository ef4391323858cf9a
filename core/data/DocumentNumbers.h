#pragma once
// Document numbers: every document (sales, purchase, repair order, stocktake,
// beauty consumption) is known by its number ywdh, made of a two-letter
// prefix, an optional date part and a serial, for example RK-2024-00001.
// Opening a document screen reserves the next number at once by inserting the
// document's head row in state "0".
//
// The layout follows the parameter djbhsz:
//   "0"          P-serial              serial width 6
//   "1"          P-yyyy-serial         width 5, the login year
//   "2"          P-yyyyMM-serial       width 4, the login month
//   anything     P-yyyyMMdd-serial     width 3, the login day
// The date part is the day the user logged in, not the day of the call. The
// serial counts per prefix, shop and date part (a series); a serial that
// outgrows its width keeps all its digits (…-999, …-1000, …-1001).
//
// A number once reserved is never reserved again: a void deletes the head,
// but receipts and register rows stay under its number. Each series keeps
// the highest serial ever reserved as a number (tarn_number_mark), written
// in the reservation's transaction; the next serial is above that mark and
// above the last number of the series in the heads and their archives
// (the highest in byte order, which an index serves without a sort: a
// wider serial that only the heads know, written before the marks were
// kept, is found taken).

#include "core/data/Dialect.h"
#include "core/data/Sql.h"

#include <QString>
#include <optional>

namespace DocumentNumbers {

// The head tables that carry reserved numbers. A fixed list: the table name
// in the statements always comes from here.
enum class HeadTable { XSGL001, JHGL001, WXGL001, KCGL004, XCMR010 };

QString tableName(HeadTable table);
// The archive twin the history transfer moves old heads into, empty when the
// table has none. Numbers found there count as used.
QString archiveName(HeadTable table);
// Whether `prefix` is one of the prefixes of `table` (XS/BJ/DB/TH sales,
// RK/RD/DH/RT purchasing, WX repair, PD stocktake, MR beauty consumption).
bool prefixBelongsTo(HeadTable table, const QString &prefix);

struct Layout {
    QString datePart;  // empty in mode "0"
    int serialWidth = 3;
};
// The layout of mode `djbhsz` with the run's date texts (yyyy, yyyyMM, yyyyMMdd).
Layout layoutFor(const QString &djbhsz, const QString &startYear, const QString &startMonth, const QString &startDate);
// Prefix, "-", date part and "-" when there is one: what every number of the
// series starts with.
QString seriesStart(const QString &prefix, const Layout &layout);
// The number with `serial` zero-padded to the width (a serial that needs more
// digits keeps all of them).
QString format(const QString &prefix, const Layout &layout, qint64 serial);
// The serial of `number` of the series that begins with `start`: every
// character after `start` read as a whole number; 0 when there is no number.
// Nothing when the number is not of the series or its serial is not digits.
std::optional<qint64> serialOf(const QString &number, const QString &start);

// The look-up of the last number of a series: the highest ywdh of `shop` in
// `table` that begins with `start` (what seriesStart gives), in byte order;
// with `noDatePart` numbers that carry a date part are left out.
struct Statement {
    QString sql;
    QVariantList values;
};
Statement lastNumberStatement(const Dialect &dialect, const QString &table, const QString &shop, const QString &start,
                              bool noDatePart);

// Everything one reservation needs, so it can run without the login globals
// (on another connection or thread).
struct Request {
    HeadTable table = HeadTable::XSGL001;
    QString prefix;
    QString headFlag;       // written to wx_bs
    QString djbhsz;         // numbering mode
    QString startYear;      // yyyy of the login day
    QString startMonth;     // yyyyMM
    QString startDate;      // yyyyMMdd
    QString businessDate;   // ywrq of the new head, yyyy-MM-dd
    QString shop;           // SOFT_ZFDMC
    QString operatorCode;   // sys_Code
    QString operatorName;   // sys_Name
};
// A request filled from LoginContext, SystemParameters and today's date.
Request requestFromLogin(HeadTable table, const QString &prefix, const QString &headFlag);

// Makes the next number and reserves it on `connection`: the serial after
// the highest of the series' mark, its last number in the head table and its
// last number in the archive; checks that the number is free in both tables,
// inserts the head row (ywdh, wx_bs, rk_bs "0", ywrq, shop and operator
// stamp) and raises the mark to it. Runs in one transaction that holds the
// numbering lock; the unique index on (SOFT_ZFDMC, ywdh) decides as well, so
// two workstations never get the same number. Returns the number, or nothing
// when it is taken (then no row was written). Raises DbError on a database
// failure, a prefix that does not belong to the table, or a last number whose
// serial cannot be read.
std::optional<QString> reserve(const Request &request, const QString &connection = Db::kConn);

} // namespace DocumentNumbers

// Reserves the next number of `prefix` in `table` for the logged-in user and
// writes the head flag `headFlag` into wx_bs. On success `number` receives the
// new number and the head row exists. When the number is taken the user is
// told "业务单号己被占用,请再点击一次进入页面!", no row is written, `number`
// keeps what the caller had and the result is false: the caller must not go
// on working without a number. Database errors raise DbError.
[[nodiscard]] bool ReserveDocumentNumber(DocumentNumbers::HeadTable table, const QString &prefix,
                                         const QString &headFlag, QString &number);

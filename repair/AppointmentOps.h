#pragma once
// The appointment book WXGL013: list, enter, change, delete, mark arrived,
// and take a booking over into a repair document. A booking is "0" open or
// "1" arrived; nothing sets it back.

#include "toolkit/ListSource.h"

#include <QDate>
#include <optional>
#include <stdexcept>

enum class AppointmentStatus { Open, Arrived, All };

struct AppointmentFilter {
    AppointmentStatus status = AppointmentStatus::Open;
    QString cphm, khmc;
    std::optional<QDate> from, to; // ticked dates only
};

struct Appointment {
    qint64 id = 0; // 0 for a new booking
    QString yysj, ysj, khmc, cphm, yyr, lxdh, wxxm, djr, djrq, bz;
};

// What a repair document takes over from a booking.
struct AppointmentTake {
    QString cphm, cphm_jm, khmc, khmc_jm, dh, lxr, khcs;
};

class AppointmentTaken : public std::runtime_error {
public:
    AppointmentTaken();
    // "此预约己被其他工作站导入,请重新查询!"
    static QString message();
};

namespace AppointmentOps {

// The bookings the filter finds, newest first; the register's columns
// (id, yybs, yysj, ysj, khmc, cphm, yyr, lxdh, wxxm, djr, djrq, bz).
ListSource listSource(const AppointmentFilter &f);
// "己接车" for "1", "未接车" otherwise.
QString statusText(const QString &yybs);

std::optional<Appointment> load(qint64 id);
// Registers the vehicle (PR_KHGL003_CP, empty customer code and operator)
// and inserts or updates the booking, in one transaction. Returns the id.
qint64 save(const Appointment &a);
// False when the row was gone.
bool remove(qint64 id);
// Marks an open booking arrived; false when it was no longer open.
bool markArrived(qint64 id);

// Takes an open booking over: marks it arrived only while it is still open
// (yybs "0") and returns its values; AppointmentTaken when another desk
// took it first.
AppointmentTake take(qint64 id);

} // namespace AppointmentOps

/*
 * Reads and writes the bookings in WXGL013. Changes to an existing row are judged by the number of
 * rows they touched, so a booking that is gone or no longer open shows up without a separate check
 * beforehand. save and take run several statements in one Transaction and throw before the commit
 * when the booking is not as expected. take relies on markArrived to hand a booking over only
 * once.
 */
#include "repair/AppointmentOps.h"

#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "core/data/Sql.h"
#include "core/data/Transaction.h"
#include "masterdata/VehicleOps.h"
#include "toolkit/DateRangeFilter.h"

AppointmentTaken::AppointmentTaken() : std::runtime_error(message().toStdString()) {}

QString AppointmentTaken::message() { return QStringLiteral("此预约己被其他工作站导入,请重新查询!"); }

ListSource AppointmentOps::listSource(const AppointmentFilter &f)
{
    SqlCondition c;
    switch (f.status) {
    case AppointmentStatus::Open: c = SqlCondition::equals(QStringLiteral("yybs"), QStringLiteral("0")); break;
    case AppointmentStatus::Arrived: c = SqlCondition::equals(QStringLiteral("yybs"), QStringLiteral("1")); break;
    // All still names both marks, so a row whose yybs is neither 0 nor 1 stays out of all three
    // lists.
    case AppointmentStatus::All:
        c = SqlCondition::in(QStringLiteral("yybs"), {QStringLiteral("0"), QStringLiteral("1")});
        break;
    }
    if (!f.cphm.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("cphm"), f.cphm) || SqlCondition::contains(QStringLiteral("cphm_jm"), f.cphm);
    if (!f.khmc.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("khmc"), f.khmc) || SqlCondition::contains(QStringLiteral("khmc_jm"), f.khmc);
    c &= DateFilterCondition(QStringLiteral("yysj"), f.from, f.to);
    ListSource src;
    src.select = QStringLiteral("id, yybs, yysj, ysj, khmc, cphm, yyr, lxdh, wxxm, djr, djrq, bz");
    src.from = QStringLiteral("WXGL013");
    src.where = c;
    src.orderBy = QStringLiteral("id DESC");
    return src;
}

QString AppointmentOps::statusText(const QString &yybs)
{
    return yybs == QLatin1String("1") ? QStringLiteral("己接车") : QStringLiteral("未接车");
}

std::optional<Appointment> AppointmentOps::load(qint64 id)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT yysj, ysj, khmc, cphm, yyr, lxdh, wxxm, djr, djrq, bz FROM WXGL013 WHERE id = ?"), {id});
    if (!q.next())
        return std::nullopt;
    Appointment a;
    a.id = id;
    int i = 0;
    // The pointers follow the column order of the SELECT, because i counts the columns; change
    // both together.
    for (QString *f : {&a.yysj, &a.ysj, &a.khmc, &a.cphm, &a.yyr, &a.lxdh, &a.wxxm, &a.djr, &a.djrq, &a.bz})
        *f = q.text(i++);
    return a;
}

qint64 AppointmentOps::save(const Appointment &a)
{
    Transaction tx;
    PR_KHGL003_CP(a.cphm, PinyinInitials(a.cphm), WubiInitials(a.cphm), QString(), a.khmc, PinyinInitials(a.khmc),
                  WubiInitials(a.khmc), LoginContext().ShopCode, QString(), QString());
    const QVariantList v{a.yysj, a.ysj, a.khmc, PinyinInitials(a.khmc), a.cphm, PinyinInitials(a.cphm), a.yyr, a.lxdh,
                         a.wxxm, a.djr, a.djrq, a.bz};
    qint64 id = a.id;
    // Neither statement names yybs: an edit leaves the booking's mark as it was, and a new row
    // gets the column's default.
    if (id == 0) {
        id = Sql::insertReturningId(QStringLiteral("INSERT INTO WXGL013 (yysj, ysj, khmc, khmc_jm, cphm, cphm_jm, yyr, lxdh,"
                                                   " wxxm, djr, djrq, bz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
                                    v);
    } else if (Sql::exec(QStringLiteral("UPDATE WXGL013 SET yysj = ?, ysj = ?, khmc = ?, khmc_jm = ?, cphm = ?, cphm_jm = ?,"
                                        " yyr = ?, lxdh = ?, wxxm = ?, djr = ?, djrq = ?, bz = ? WHERE id = ?"),
                         QVariantList(v) << id)
               != 1) {
        // Throwing skips the commit, so the vehicle registration made above is not kept without
        // its booking.
        throw DbError(QStringLiteral("此预约己被删除!"));
    }
    tx.commit();
    return id;
}

bool AppointmentOps::remove(qint64 id)
{
    return Sql::exec(QStringLiteral("DELETE FROM WXGL013 WHERE id = ?"), {id}) == 1;
}

bool AppointmentOps::markArrived(qint64 id)
{
    // The old mark is part of the WHERE clause, so when two desks mark the same booking, one
    // changes the row and the other gets a count of 0 and false.
    return Sql::exec(QStringLiteral("UPDATE WXGL013 SET yybs = ? WHERE id = ? AND yybs = ?"),
                     {QStringLiteral("1"), id, QStringLiteral("0")})
        == 1;
}

AppointmentTake AppointmentOps::take(qint64 id)
{
    Transaction tx;
    // Marking comes before reading, so the values are fetched only for a booking this call has
    // claimed. A deleted booking ends here with the same exception as one already taken.
    if (!markArrived(id))
        throw AppointmentTaken();
    SqlQuery q;
    q.run(QStringLiteral("SELECT cphm, cphm_jm, khmc, khmc_jm, lxdh, yyr, wxxm FROM WXGL013 WHERE id = ?"), {id});
    if (!q.next())
        throw AppointmentTaken();
    AppointmentTake t;
    int i = 0;
    // Three values change names on the way: lxdh goes to dh, yyr to lxr and wxxm to khcs. The
    // order must match the SELECT.
    for (QString *f : {&t.cphm, &t.cphm_jm, &t.khmc, &t.khmc_jm, &t.dh, &t.lxr, &t.khcs})
        *f = q.text(i++);
    tx.commit();
    return t;
}

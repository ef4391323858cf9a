/*
 * Stores, loads and deletes the vehicle rows of KHGL003, registers plates for other screens and
 * builds the query of the plate list. Static tables pair column names with members of VehicleRow;
 * columnValues walks them to write and load walks them to read, which keeps both directions in
 * step. save and PR_KHGL003_CP open a transaction, take the vehicle lock, look for an existing row
 * and only then write, because the lock has to cover the look-up as well as the write.
 */
#include "masterdata/VehicleOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "core/data/Dialect.h"
#include "core/data/PlateGrams.h"
#include "core/data/Transaction.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace {

// Makes the vehicle writes of several workstations queue up, so that two of
// them cannot store the same (owner, plate) pair at once.
constexpr int kVehicleLock = 727031;

const QString kDay = QStringLiteral("yyyy-MM-dd");

// Call it inside an open transaction and before the look-up it guards: taken later, two
// workstations could both find no row and both insert.
void takeVehicleLock()
{
    const QString lock = Dialect::of(Db::database()).transactionLock(kVehicleLock);
    if (!lock.isEmpty())
        SqlQuery().run(lock);
}

// The plain text columns and where the row keeps them.
struct TextColumn {
    const char *name;
    QString VehicleRow::*member;
};
// One entry serves both saving and loading, so a new text column needs only its member and a line
// here. The name must be a real column, since it goes into the SQL as written.
const TextColumn kTextColumns[] = {
    {"cphm", &VehicleRow::cphm},   {"cphm_jm", &VehicleRow::cphm_jm}, {"cx", &VehicleRow::cx},
    {"cp", &VehicleRow::cp},       {"cxfl", &VehicleRow::cxfl},       {"yc", &VehicleRow::yc},
    {"syxz", &VehicleRow::syxz},   {"xslc", &VehicleRow::xslc},       {"fdjh", &VehicleRow::fdjh},
    {"vinh", &VehicleRow::vinh},   {"cjh", &VehicleRow::cjh},         {"dph", &VehicleRow::dph},
    {"khmc", &VehicleRow::khmc},   {"khmc_jm", &VehicleRow::khmc_jm}, {"khbm", &VehicleRow::khbm},
    {"dh", &VehicleRow::dh},       {"cz", &VehicleRow::cz},           {"yb", &VehicleRow::yb},
    {"dz", &VehicleRow::dz},       {"lxr", &VehicleRow::lxr},         {"sj", &VehicleRow::sj},
    {"email", &VehicleRow::email}, {"khh", &VehicleRow::khh},         {"zh", &VehicleRow::zh},
    {"sh", &VehicleRow::sh},       {"jsy", &VehicleRow::jsy},         {"jsydh", &VehicleRow::jsydh},
    {"sfzh", &VehicleRow::sfzh},   {"jszh", &VehicleRow::jszh},       {"bxgs", &VehicleRow::bxgs},
    {"bdh", &VehicleRow::bdh},     {"sbcs", &VehicleRow::sbcs},       {"ccbh", &VehicleRow::ccbh},
    {"clbz", &VehicleRow::clbz},
};

struct ReminderColumn {
    const char *name;
    VehicleReminder VehicleRow::*member;
};
// Each name stands for four columns: "sr" is written to sr, sr_ts, sr_bs and sr_tx.
const ReminderColumn kReminders[] = {
    {"sr", &VehicleRow::sr},   {"bxrq", &VehicleRow::bxrq}, {"cjrq", &VehicleRow::cjrq},
    {"jqx", &VehicleRow::jqx}, {"jzns", &VehicleRow::jzns},
};

struct DateColumn {
    const char *name;
    VehicleDate VehicleRow::*member;
};
// Each name stands for two columns, such as ccrq and its flag ccrq_bs.
const DateColumn kDates[] = {{"ccrq", &VehicleRow::ccrq}, {"gcrq", &VehicleRow::gcrq}};

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Every column the dialog writes, with its value, in a fixed order.
std::vector<std::pair<QString, QVariant>> columnValues(const VehicleRow &v)
{
    std::vector<std::pair<QString, QVariant>> out;
    for (const TextColumn &c : kTextColumns)
        out.emplace_back(QString::fromLatin1(c.name), v.*(c.member));
    // These three initials are derived afresh on each call, so they cannot lag behind an edited
    // model, owner or plate. cphm_jm and khmc_jm, by contrast, are taken from the row as given.
    out.emplace_back(QStringLiteral("cx_jm"), PinyinInitials(v.cx));
    out.emplace_back(QStringLiteral("khmc_wbjm"), WubiInitials(v.khmc));
    out.emplace_back(QStringLiteral("cphm_wbjm"), WubiInitials(v.cphm));
    out.emplace_back(QStringLiteral("yck"), v.yck.toVariant());
    out.emplace_back(QStringLiteral("xyed"), v.xyed.toVariant());
    out.emplace_back(QStringLiteral("xyed_bs"), flag(v.xyed_bs));
    out.emplace_back(QStringLiteral("tzwl"), flag(v.tzwl));
    for (const DateColumn &c : kDates) {
        const VehicleDate &d = v.*(c.member);
        const QString name = QString::fromLatin1(c.name);
        // A date that is switched off is dropped, not kept behind its flag: after a reload it is
        // an invalid QDate.
        out.emplace_back(name, d.on ? d.date.toString(kDay) : QString());
        out.emplace_back(name + QStringLiteral("_bs"), flag(d.on));
    }
    for (const ReminderColumn &c : kReminders) {
        const ReminderColumns rc = ReminderColumnsOf(v.*(c.member));
        const QString name = QString::fromLatin1(c.name);
        out.emplace_back(name, rc.date);
        out.emplace_back(name + QStringLiteral("_ts"), rc.days);
        out.emplace_back(name + QStringLiteral("_bs"), rc.flag);
        out.emplace_back(name + QStringLiteral("_tx"), rc.remindDate);
    }
    return out;
}

// The first ten characters hold the day, so a text with a time after it still reads. Empty or
// malformed text gives an invalid QDate.
QDate dateOf(const QString &text) { return QDate::fromString(text.left(10), kDay); }

} // namespace

ReminderColumns ReminderColumnsOf(const VehicleReminder &r)
{
    ReminderColumns c;
    // A reminder that is on but has no valid date is stored as off, with days 0 and empty dates.
    if (!r.on || !r.date.isValid()) {
        c.flag = QStringLiteral("0");
        return c;
    }
    c.date = r.date.toString(kDay);
    c.days = r.days;
    c.flag = QStringLiteral("1");
    // Counts back from the date: 10 March with 3 days ahead gives 7 March as the remind date.
    c.remindDate = r.date.addDays(-r.days).toString(kDay);
    return c;
}

QString VehicleOps::messageFor(SaveResult result)
{
    switch (result) {
    case SaveResult::EmptyPlate:
        return QStringLiteral("[车牌号码]不能为空!");
    case SaveResult::EmptyName:
        return QStringLiteral("[客户名称]不能为空!");
    case SaveResult::Duplicate:
        return QStringLiteral("[车牌号码]己存在,请重新输入!");
    case SaveResult::Saved:
        break;
    }
    return {};
}

VehicleOps::SaveResult VehicleOps::save(VehicleRow &v)
{
    if (v.cphm.trimmed().isEmpty())
        return SaveResult::EmptyPlate;
    if (v.khmc.trimmed().isEmpty())
        return SaveResult::EmptyName;

    // Built before the transaction, so the initials are not worked out while the lock is held.
    const auto values = columnValues(v);
    Transaction tx;
    takeVehicleLock();
    // A new vehicle has id 0, which spares no stored row; an existing one spares itself, so saving
    // it unchanged is no duplicate. Owner and plate must both match: one plate may stand under two
    // owners.
    const int same = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM KHGL003 WHERE khmc = ? AND cphm = ? AND id <> ?"),
                                 {v.khmc, v.cphm, v.id})
                         .toInt();
    if (same > 0)
        return SaveResult::Duplicate;

    // Both lists grow in step, as a value is matched to its column by position alone.
    QStringList names;
    QVariantList binds;
    for (const auto &[name, value] : values) {
        names << name;
        binds << value;
    }
    if (v.id == 0) {
        const LoginContextData &login = LoginContext();
        names << QStringLiteral("SOFT_ZFDMC") << QStringLiteral("sys_Code") << QStringLiteral("sys_Name");
        binds << login.ShopCode << login.OperatorCode << login.OperatorName;
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        const qint64 id = Sql::insertReturningId(QStringLiteral("INSERT INTO KHGL003 (%1) VALUES (%2) RETURNING id")
                                                     .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                                 binds);
        tx.commit();
        // Set after the commit, so a failed commit leaves id 0 and a retry inserts again instead
        // of updating a row that is not there.
        v.id = id;
    } else {
        binds << v.id;
        // The join puts " = ?" after every name but the last, and the pattern supplies that one:
        // names a and b give "a = ?, b = ?". The id, bound last, fills the WHERE.
        Sql::exec(QStringLiteral("UPDATE KHGL003 SET %1 = ? WHERE id = ?").arg(names.join(QStringLiteral(" = ?, "))), binds);
        tx.commit();
    }
    return SaveResult::Saved;
}

VehicleRow VehicleOps::load(qint64 id)
{
    VehicleRow v;
    SqlQuery q;
    q.run(QStringLiteral("SELECT * FROM KHGL003 WHERE id = ?"), {id});
    if (!q.next())
        return v;
    v.id = id;
    // The initials that columnValues derives and the _tx dates are not read back, as the next save
    // works them out again.
    for (const TextColumn &c : kTextColumns)
        v.*(c.member) = q.text(QString::fromLatin1(c.name));
    v.yck = q.dec(QStringLiteral("yck"));
    v.xyed = q.dec(QStringLiteral("xyed"));
    v.xyed_bs = q.text(QStringLiteral("xyed_bs")) == QLatin1String("1");
    v.tzwl = q.text(QStringLiteral("tzwl")) == QLatin1String("1");
    for (const DateColumn &c : kDates) {
        const QString name = QString::fromLatin1(c.name);
        VehicleDate &d = v.*(c.member);
        d.on = q.text(name + QStringLiteral("_bs")) == QLatin1String("1");
        d.date = dateOf(q.text(name));
    }
    for (const ReminderColumn &c : kReminders) {
        const QString name = QString::fromLatin1(c.name);
        VehicleReminder &r = v.*(c.member);
        r.on = q.text(name + QStringLiteral("_bs")) == QLatin1String("1");
        r.date = dateOf(q.text(name));
        r.days = int(q.integer(name + QStringLiteral("_ts")));
    }
    return v;
}

bool VehicleOps::remove(qint64 id, QString *plate)
{
    return DeleteAndLog(QStringLiteral("KHGL003"), id, QStringLiteral("cphm"), QStringLiteral("删除车牌档案,车牌号码为["),
                        QStringLiteral("]"), plate);
}

VehicleRegistration PR_KHGL003_CP(const QString &cphm, const QString &cphm_JM, const QString &cphm_WBJM,
                                  const QString &khbm, const QString &khmc, const QString &khmc_jm,
                                  const QString &khmc_wbjm, const QString &SOFT_ZFDMC, const QString &sys_Code,
                                  const QString &sys_Name)
{
    if (cphm.trimmed().isEmpty())
        return VehicleRegistration::NoPlate;

    Transaction tx;
    takeVehicleLock();
    // The shop's rows of this plate: does one have this owner, and which has none?
    SqlQuery q;
    q.run(QStringLiteral("SELECT id, khmc FROM KHGL003 WHERE SOFT_ZFDMC = ? AND cphm = ? ORDER BY id"),
          {SOFT_ZFDMC, cphm});
    bool any = false;
    bool sameOwner = false;
    // Keeps the lowest id among the rows without an owner, as the rows come in id order: with row
    // 5 under another owner and rows 8 and 9 blank, row 8 takes the owner.
    qint64 ownerless = 0;
    while (q.next()) {
        any = true;
        const QString owner = q.text(1);
        if (owner == khmc)
            sameOwner = true;
        else if (owner.trimmed().isEmpty() && ownerless == 0)
            ownerless = q.integer(0);
    }

    VehicleRegistration result;
    // The test of any matters when no owner name is given: a plate the shop does not hold yet is
    // still inserted.
    if (any && (khmc.trimmed().isEmpty() || sameOwner)) {
        result = VehicleRegistration::AlreadyThere;
    } else if (ownerless != 0) {
        Sql::exec(QStringLiteral("UPDATE KHGL003 SET khmc = ?, khmc_jm = ?, khmc_wbjm = ? WHERE id = ?"),
                  {khmc, khmc_jm, khmc_wbjm, ownerless});
        // An empty customer code is not written, so a code the row already has survives.
        if (!khbm.isEmpty())
            Sql::exec(QStringLiteral("UPDATE KHGL003 SET khbm = ? WHERE id = ?"), {khbm, ownerless});
        result = VehicleRegistration::OwnerFilled;
    } else {
        Sql::exec(QStringLiteral("INSERT INTO KHGL003 (cphm, cphm_jm, cphm_wbjm, khbm, khmc, khmc_jm, khmc_wbjm, "
                                 "SOFT_ZFDMC, sys_Code, sys_Name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {cphm, cphm_JM, cphm_WBJM, khbm, khmc, khmc_jm, khmc_wbjm, SOFT_ZFDMC, sys_Code, sys_Name});
        result = VehicleRegistration::Inserted;
    }
    tx.commit();
    return result;
}

ListSource VehicleOps::plateSource(const QString &text, const QString &columns)
{
    ListSource src;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return src;
    const QString vehicles = QStringLiteral("KHGL003");
    const QString shop = LoginContext().ShopCode;
    src.select = columns;
    src.from = vehicles;
    src.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), shop);
    // The inner query cuts at the same row count and in the same plate order as the list itself,
    // so the two must be changed together: with another outer order, the rows shown would no
    // longer be its first ones.
    if (t.size() <= PlateGrams::kLongest) {
        // The pieces' index holds the shop, the piece and the plate in
        // order: the first rows of the list are its first entries.
        src.where &= SqlCondition::raw(QStringLiteral("id IN (SELECT vehicle_id FROM KHGL003_PLATE_GRAM WHERE SOFT_ZFDMC = ? "
                                                      "AND gram = UPPER(?) ORDER BY cphm, vehicle_id LIMIT %1)")
                                           .arg(kPlateListRows),
                                       {shop, t});
    } else {
        // The two contains tests are joined before &= applies, so the shop condition holds for a
        // match on either column.
        src.where &= SqlCondition::contains(QStringLiteral("cphm"), t, vehicles)
                     || SqlCondition::contains(QStringLiteral("cphm_jm"), t, vehicles);
    }
    src.orderBy = QStringLiteral("cphm, id");
    src.limit = kPlateListRows;
    return src;
}

#pragma once
// The vehicle archive KHGL003: one row per vehicle with its owner, driver,
// insurance data and five dated reminders. What the vehicle screens do to
// the database, and the registration of a plate by the repair, appointment
// and card screens (PR_KHGL003_CP).

#include "core/common/Decimal.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <QString>

// A dated reminder (birthday, insurance, inspection, compulsory insurance,
// licence review): on or off, its date and how many days ahead to remind.
struct VehicleReminder {
    bool on = false;
    QDate date;
    int days = 0; // 0 to 365
};

// The four columns a reminder is stored in: date, days ahead (_ts), flag
// (_bs) and remind date (_tx). Off gives empty dates, "0" days, flag "0".
struct ReminderColumns {
    QString date;
    int days = 0;
    QString flag;
    QString remindDate;
};
ReminderColumns ReminderColumnsOf(const VehicleReminder &r);

// An optional date with its flag only (manufacture, purchase).
struct VehicleDate {
    bool on = false;
    QDate date;
};

// One vehicle as the dialog shows it. Texts are kept as typed.
struct VehicleRow {
    qint64 id = 0; // 0: not stored yet

    QString cphm, cphm_jm; // plate and its pinyin initials (the box beside it)
    QString cx, cp, cxfl, yc, syxz, xslc, fdjh, vinh, cjh, dph;
    QString khmc, khmc_jm; // owner and its pinyin initials (the box beside it)
    QString khbm, dh, cz, yb, dz, lxr, sj, email, khh, zh, sh;
    Decimal yck, xyed;
    bool xyed_bs = false;
    bool tzwl = false;
    QString jsy, jsydh, sfzh, jszh;
    QString bxgs, bdh, sbcs, ccbh;
    VehicleDate ccrq, gcrq;
    QString clbz;
    VehicleReminder sr, bxrq, cjrq, jqx, jzns;
};

namespace VehicleOps {

enum class SaveResult {
    Saved,
    EmptyPlate, // "[车牌号码]不能为空!"
    EmptyName,  // "[客户名称]不能为空!"
    Duplicate,  // "[车牌号码]己存在,请重新输入!"
};
// The message shown for a refused save (empty for Saved).
QString messageFor(SaveResult result);

// Checks and stores the vehicle in one transaction: plate and owner name
// must not be blank, and no other row may hold the same (owner name, plate)
// pair, compared as typed and across shops. A row with id 0 is inserted
// with the login's shop and operator stamp and gets its id; otherwise the
// row of that id is updated (shop and stamp kept). The name's Wubi initials,
// the plate's Wubi initials and the model's pinyin initials are computed
// here. Nothing is written unless Saved. Raises DbError.
SaveResult save(VehicleRow &vehicle);

// The stored row; a row with id 0 when it is gone. Raises DbError.
VehicleRow load(qint64 id);

// Deletes the vehicle of that id and logs "删除车牌档案,车牌号码为[plate]"
// with the operation "删除", in one transaction. Repair orders and cards
// keep the plate. Hands back the deleted plate; false when the row was gone.
bool remove(qint64 id, QString *plate = nullptr);

// The plate drop-downs of the order and card screens: the vehicles of the
// login's shop whose plate or plate initials contain `text` (letters in any
// case), `columns` of them in plate order, at most kPlateListRows: typing
// more narrows the list. One to three characters are found from the plate
// pieces (KHGL003_PLATE_GRAM) in plate order, longer texts by the contains
// search (trigram indexes or mirrors). An invalid source for a blank text.
constexpr int kPlateListRows = 50;
ListSource plateSource(const QString &text, const QString &columns);

} // namespace VehicleOps

// What PR_KHGL003_CP did.
enum class VehicleRegistration {
    Inserted,     // a new row for the plate (and owner)
    OwnerFilled,  // the plate's row had no owner yet and got this one
    AlreadyThere, // the shop already holds the plate (with this owner, or no owner was given)
    NoPlate,      // a blank plate registers nothing
};

// Registers a plate with its owner so that the plate searches of the repair
// and card screens find it afterwards. Called by the reception sheet, the
// quick order's settlement, the appointments and the card issues and washes,
// every value a text as those screens have it.
//
// Matching, within the shop SOFT_ZFDMC and by the plate as given:
// - no row holds the plate: a row is inserted with every value given;
// - no owner name given, or a row with the plate and this owner exists:
//   nothing changes;
// - a row with the plate but no owner name exists: it takes the owner (name,
//   its initials, and the customer code when one is given);
// - otherwise the plate belongs to another owner: a row is inserted for this
//   (owner, plate) pair, as the vehicle dialog would store it.
// Runs in one transaction under the vehicle lock. Raises DbError.
VehicleRegistration PR_KHGL003_CP(const QString &cphm, const QString &cphm_JM, const QString &cphm_WBJM,
                                  const QString &khbm, const QString &khmc, const QString &khmc_jm,
                                  const QString &khmc_wbjm, const QString &SOFT_ZFDMC, const QString &sys_Code,
                                  const QString &sys_Name);

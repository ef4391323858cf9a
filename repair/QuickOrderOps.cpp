/*
 * Reads and writes quick repair orders: the head in WXGL001, the checklist in WXGL005, the sources
 * for the vehicle and recall lists, and the settlement. An order is addressed by shop and number
 * through kKey and withKey(). The methods that write open a transaction, lock the head, make their
 * changes and commit last, so an exception on the way skips the commit. Head updates also name the
 * accepted states in their WHERE and pass the result to requireHeadChanged(). Columns and values
 * are matched by position throughout, so a column list and its values must be changed together.
 */
#include "repair/QuickOrderOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "core/common/ShortCodes.h"
#include "core/data/HeadLock.h"
#include "core/data/Transaction.h"
#include "masterdata/VehicleOps.h"
#include "stock/StockPosting.h"
#include "toolkit/SqlCondition.h"

using namespace RepairOrder;

namespace {

// The leading blank lets it follow "WHERE" directly. Its two marks are filled by withKey(), shop
// first, then number.
const QString kKey = QStringLiteral(" SOFT_ZFDMC = ? AND ywdh = ?");

// Appends the key after the values given, so the key condition must follow their marks in the
// statement. Values for conditions after the key are added to the result, as recallHead() does.
QVariantList withKey(QVariantList values, const OrderKey &key)
{
    values << key.shop << key.ywdh;
    return values;
}

// Amounts are rounded to four places before they are bound: 12.34567 is stored as 12.3457.
QVariant money(const Decimal &d) { return d.rounded(4).toVariant(); }

QString nowTime() { return Clock::now().toString(QStringLiteral("hh:mm:ss")); }

// headFrom() reads these columns by position, so a column added or moved here needs the same
// change there.
const QString kHeadColumns = QStringLiteral(
    "sgdh, jcrq, zdy, cphm, cphm_jm, khbh, khmc, khmc_jm, cx, cxfl, cp, fdjh, vinh, dph, syxz, csyc, dh, lxr, dz, yb,"
    " wxlb, wxfs, jcr, sxr, ylb, lc, xcbylc, ywgr, khcs, gzzd, hfrq, hfrq_bs, hkrq, hkrq_bs, bxgs, sbcs");

// Expects `q` to stand on a row selected with kHeadColumns. The running index must advance once
// for each column, also for those that are only tested.
RepairHead headFrom(SqlQuery &q)
{
    RepairHead h;
    int i = 0;
    for (QString *f : {&h.sgdh, &h.jcrq, &h.zdy, &h.cphm, &h.cphm_jm, &h.khbh, &h.khmc, &h.khmc_jm, &h.cx, &h.cxfl, &h.cp,
                       &h.fdjh, &h.vinh, &h.dph, &h.syxz, &h.csyc, &h.dh, &h.lxr, &h.dz, &h.yb, &h.wxlb, &h.wxfs, &h.jcr,
                       &h.sxr, &h.ylb, &h.lc, &h.xcbylc})
        *f = q.text(i++);
    const QString ywgr = q.text(i++);
    // writeHead() joins date and time with one blank, and this splits them again: "D 08:30" gives
    // D and 08:30. A stored single blank gives two empty texts.
    h.ywgrDate = ywgr.section(QLatin1Char(' '), 0, 0);
    h.ywgrTime = ywgr.section(QLatin1Char(' '), 1, 1);
    h.khcs = q.text(i++);
    h.gzzd = q.text(i++);
    const QString hfrq = q.text(i++);
    // The date counts only when the flag column after it is "1"; otherwise the head gets an empty
    // date. writeHead() sets that flag from whether the date is empty. The same holds for hkrq
    // below.
    h.hfrq = q.text(i++) == QLatin1String("1") ? hfrq : QString();
    const QString hkrq = q.text(i++);
    h.hkrq = q.text(i++) == QLatin1String("1") ? hkrq : QString();
    h.bxgs = q.text(i++);
    h.sbcs = q.text(i++);
    return h;
}

} // namespace

// `shown` keeps the computed amounts as they were, for settle() to compare with its own. se and
// bcsk start from them but are separate members, and settle() stores those two.
QuickSettlement QuickOrderOps::settlementOf(const SettlementInputs &in)
{
    QuickSettlement s;
    s.inputs = in;
    s.shown = RepairSettlement::quick(in);
    s.se = s.shown.se;
    s.bcsk = s.shown.bcsk;
    return s;
}

// Writes the whole head and moves it to `newState`, provided that the stored state is one of
// `expected`. `expected` must hold at least one state, as an empty list would build "IN ()". An
// empty `kind` leaves wx_bs untested.
void QuickOrderOps::writeHead(const OrderKey &key, const QString &kind, const QStringList &expected,
                              const QString &newState, const RepairHead &h)
{
    Transaction tx;
    RepairOrderOps::lockHead(key, expected);
    // One reading of the clock serves the date and both times, so they cannot fall on two sides of
    // midnight.
    const QDateTime now = Clock::now();
    QVariantList v{newState, h.sgdh, now.toString(QStringLiteral("yyyy-MM-dd")), now.toString(QStringLiteral("hh:mm:ss")),
                   h.jcrq, now.toString(QStringLiteral("hh:mm:ss"))};
    v << h.zdy << h.cphm << h.cphm_jm << h.khbh << h.khmc << h.khmc_jm << h.cx << h.cxfl << h.cp << h.fdjh << h.vinh
      << h.dph << h.syxz << h.csyc << h.dh << h.lxr << h.dz << h.yb << h.wxlb << h.wxfs << h.jcr << h.sxr << h.ylb << h.lc
      << h.xcbylc << (h.ywgrDate + QStringLiteral(" ") + h.ywgrTime) << h.khcs << h.gzzd << h.hfrq
      << (h.hfrq.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")) << h.hkrq
      << (h.hkrq.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")) << h.bxgs << h.sbcs;
    // The values follow the marks of the statement: the SET values, the key, the expected states,
    // then the kind. Two expected states give "rk_bs IN (?,?)" and two more values.
    v = withKey(v, key);
    QStringList marks;
    for (const QString &e : expected) {
        marks << QStringLiteral("?");
        v << e;
    }
    QString sql = QStringLiteral("UPDATE WXGL001 SET rk_bs = ?, sgdh = ?, ywrq = ?, ywsj = ?, jcrq = ?, jcsj = ?, zdy = ?,"
                                 " cphm = ?, cphm_jm = ?, khbh = ?, khmc = ?, khmc_jm = ?, cx = ?, cxfl = ?, cp = ?, fdjh = ?,"
                                 " vinh = ?, dph = ?, syxz = ?, csyc = ?, dh = ?, lxr = ?, dz = ?, yb = ?, wxlb = ?, wxfs = ?,"
                                 " jcr = ?, sxr = ?, ylb = ?, lc = ?, xcbylc = ?, ywgr = ?, khcs = ?, gzzd = ?, hfrq = ?,"
                                 " hfrq_bs = ?, hkrq = ?, hkrq_bs = ?, bxgs = ?, sbcs = ? WHERE")
                + kKey + QStringLiteral(" AND rk_bs IN (") + marks.join(u',') + QStringLiteral(")");
    if (!kind.isEmpty()) {
        sql += QStringLiteral(" AND wx_bs = ?");
        v << kind;
    }
    // Checked before the commit, so that an update that the WHERE kept from the row is not
    // committed as a success.
    RepairOrderOps::requireHeadChanged(Sql::exec(sql, v), key);
    tx.commit();
}

// A settled order stays settled when its head is saved; an order shown in another state becomes
// kSaved. Only the shown state is accepted as the stored one, and the state written is returned so
// that the caller can go on with it.
QString QuickOrderOps::saveHead(const OrderKey &key, const QString &shownState, const RepairHead &h)
{
    const QString state = shownState == kSettled ? kSettled : kSaved;
    writeHead(key, QString(), {shownState}, state, h);
    return state;
}

HeadMarks QuickOrderOps::marksOf(const RepairHead &h)
{
    return HeadMarks{h.cphm, h.cphm_jm, h.khbh, h.khmc, h.khmc_jm, h.sgdh, h.jcrq, h.jcr};
}

// Takes the order whatever its state or kind and gives nullopt when there is none; recallHead() is
// the strict form.
std::optional<RepairHead> QuickOrderOps::loadHead(const OrderKey &key)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT ") + kHeadColumns + QStringLiteral(" FROM WXGL001 WHERE") + kKey, withKey({}, key));
    if (!q.next())
        return std::nullopt;
    return headFrom(q);
}

namespace {
// Serves as the select list in vehicleSource() and as the column names in vehicleAt(), whose
// fields must stand in this same order.
const char *const kVehicleColumns[] = {"cphm", "cphm_jm", "khbm", "khmc", "khmc_jm", "cx", "cp", "syxz", "yc", "cxfl",
                                       "fdjh", "vinh", "dph", "dh", "lxr", "dz", "yb", "bxgs", "sbcs"};
}

// A search by plate is left to VehicleOps with the same columns. The others look up the login
// shop's vehicles by customer code or name; for these, blank text gives a source with nothing set
// rather than the whole table.
ListSource QuickOrderOps::vehicleSource(VehicleLookup by, const QString &text)
{
    QStringList cols;
    for (const char *col : kVehicleColumns)
        cols << QLatin1String(col);
    if (by == VehicleLookup::Plate)
        return VehicleOps::plateSource(text, cols.join(QStringLiteral(", ")));
    ListSource src;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return src;
    const QString vehicles = QStringLiteral("KHGL003");
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode);
    if (by == VehicleLookup::CustomerCode) {
        c &= SqlCondition::contains(QStringLiteral("khbm"), t, vehicles);
        src.orderBy = QStringLiteral("khbm, id");
    } else {
        // The || is evaluated before the &=, so this adds "name or khmc_jm contains the text" as
        // one condition, and the shop condition still holds for both.
        c &= SqlCondition::contains(QStringLiteral("khmc"), t, vehicles)
             || SqlCondition::contains(QStringLiteral("khmc_jm"), t, vehicles);
        // The id after the name gives vehicles of the same customer a fixed order, which matters
        // because the list is cut at a limit.
        src.orderBy = QStringLiteral("khmc, id");
    }
    src.select = cols.join(QStringLiteral(", "));
    src.from = vehicles;
    src.where = c;
    // As many as the plate list: typing more narrows it.
    src.limit = VehicleOps::kPlateListRows;
    return src;
}

// Reads by column name, so `model` must hold a list made from vehicleSource().
VehiclePick QuickOrderOps::vehicleAt(const ListModel &model, int row)
{
    VehiclePick v;
    int i = 0;
    for (QString *f : {&v.cphm, &v.cphm_jm, &v.khbm, &v.khmc, &v.khmc_jm, &v.cx, &v.cp, &v.syxz, &v.yc, &v.cxfl, &v.fdjh,
                       &v.vinh, &v.dph, &v.dh, &v.lxr, &v.dz, &v.yb, &v.bxgs, &v.sbcs})
        *f = model.text(row, QLatin1String(kVehicleColumns[i++]));
    return v;
}

// Adds up wx_sqje over the plate's settled orders in the login shop, so 100 and 50 give 150.
// COALESCE turns the NULL that SUM gives without rows into 0.
Decimal QuickOrderOps::openDebt(const QString &plate)
{
    return Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT COALESCE(SUM(wx_sqje), 0) FROM WXGL001"
                                                           " WHERE SOFT_ZFDMC = ? AND cphm = ? AND rk_bs = ?"),
                                            {LoginContext().ShopCode, plate, kSettled}));
}

// The last visit is the settled order with the highest id, not the latest ywrq. Without one the
// text is four blanks, not empty.
QString QuickOrderOps::lastVisitText(const QString &plate)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT ywrq, lc FROM WXGL001 WHERE SOFT_ZFDMC = ? AND cphm = ? AND rk_bs = ? ORDER BY id DESC LIMIT 1"),
          {LoginContext().ShopCode, plate, kSettled});
    if (!q.next())
        return QStringLiteral("    ");
    return QStringLiteral("上次修车日期/里程:") + q.text(0) + QStringLiteral("/") + q.text(1);
}

// Entries whose name has no ChecklistLabel are left out of the result.
QuickOrderOps::Checklist QuickOrderOps::loadChecklist(const OrderKey &key)
{
    Checklist marks;
    SqlQuery q;
    q.run(QStringLiteral("SELECT mc, scfj FROM WXGL005 WHERE") + kKey + QStringLiteral(" ORDER BY id ASC"), withKey({}, key));
    while (q.next())
        if (!ChecklistLabel(q.text(0)).isEmpty())
            marks.insert(q.text(0), q.text(1));
    return marks;
}

namespace {

void insertMarks(const OrderKey &key, const QuickOrderOps::Checklist &marks)
{
    // An INSERT without any row after VALUES is not valid SQL. In changeChecklist() the delete has
    // run by then, so empty marks leave the order without a checklist.
    if (marks.isEmpty())
        return;
    const LoginContextData &c = LoginContext();
    QStringList rows;
    QVariantList v;
    for (auto it = marks.begin(); it != marks.end(); ++it) {
        // Each mark adds one group and six values in the order of the column list: three marks
        // make three groups and 18 values.
        rows << QStringLiteral("(?, ?, ?, ?, ?, ?)");
        v << key.ywdh << it.key() << it.value() << key.shop << c.OperatorCode << c.OperatorName;
    }
    Sql::exec(QStringLiteral("INSERT INTO WXGL005 (ywdh, mc, scfj, SOFT_ZFDMC, sys_Code, sys_Name) VALUES ") + rows.join(u','),
              v);
}

} // namespace

void QuickOrderOps::saveChecklist(const OrderKey &key, const Checklist &marks)
{
    // Storing twice (two clicks, a second desk) never leaves a second set.
    changeChecklist(key, marks);
}

void QuickOrderOps::changeChecklist(const OrderKey &key, const Checklist &marks)
{
    // The stored checklist becomes exactly the boxes: one delete, one insert,
    // after the head is locked (a voided order takes nothing).
    Transaction tx;
    RepairOrderOps::lockHead(key, {});
    Sql::exec(QStringLiteral("DELETE FROM WXGL005 WHERE") + kKey, withKey({}, key));
    insertMarks(key, marks);
    tx.commit();
}

// Builds the recall list of the login shop's quick orders. Each filter that is filled in narrows
// it further, and empty ones are skipped. With neither state chosen the source has nothing set;
// with both chosen, settled wins.
ListSource QuickOrderOps::recallSource(const RecallFilter &f)
{
    ListSource src;
    if (!f.settled && !f.parked)
        return src;
    // The parked orders include the new ones a stopped program left.
    const SqlCondition kind = f.settled ? SqlCondition::equals(QStringLiteral("rk_bs"), kSettled)
                                        : RepairOrderOps::parkedOrLeftCondition(QString());
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
                  && SqlCondition::equals(QStringLiteral("wx_bs"), kQuick) && kind;
    if (!f.cphm.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("cphm"), f.cphm) || SqlCondition::contains(QStringLiteral("cphm_jm"), f.cphm);
    if (!f.ywdh.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("ywdh"), f.ywdh);
    if (!f.sgdh.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("sgdh"), f.sgdh);
    if (!f.khbh.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("khbh"), f.khbh);
    if (!f.khmc.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("khmc"), f.khmc) || SqlCondition::contains(QStringLiteral("khmc_jm"), f.khmc);
    // Settled orders are filtered by jsrq, the others by jcrq. Both ends count: from the 3rd to
    // the 5th takes three days. A start alone means exactly that day, while an end alone means
    // everything up to and including it.
    const QString dateColumn = f.settled ? QStringLiteral("jsrq") : QStringLiteral("jcrq");
    if (!f.from.isEmpty() && !f.to.isEmpty())
        c &= SqlCondition::raw(dateColumn + QStringLiteral(" >= ? AND ") + dateColumn + QStringLiteral(" <= ?"), {f.from, f.to});
    else if (!f.from.isEmpty())
        c &= SqlCondition::equals(dateColumn, f.from);
    else if (!f.to.isEmpty())
        c &= SqlCondition::raw(dateColumn + QStringLiteral(" <= ?"), {f.to});
    src.select = QStringLiteral("cphm, khmc, khbh, ywdh, sgdh, jcrq, jsrq, jcr, rk_bs");
    src.from = QStringLiteral("WXGL001");
    src.where = c;
    src.orderBy = QStringLiteral("id DESC");
    // The parked quick orders are the shop's work in hand, a short list;
    // the settled ones are years of them.
    src.fewRows = !f.settled;
    return src;
}

// Loads the head only while the order is still a quick order in the state the list showed. If it
// has moved on since, OrderChangedElsewhere is thrown instead of returning a head in another
// state.
RepairHead QuickOrderOps::recallHead(const OrderKey &key, const QString &state)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT ") + kHeadColumns + QStringLiteral(" FROM WXGL001 WHERE") + kKey
              + QStringLiteral(" AND wx_bs = ? AND rk_bs = ?"),
          withKey({}, key) << kQuick << state);
    if (!q.next())
        throw OrderChangedElsewhere(key.ywdh);
    return headFrom(q);
}

// Settles the order in a fixed sequence: lock, recompute and compare, save the head, post the
// stock issue, write the amounts. The checks come before the first write. Refusals are raised as
// exceptions, so the caller must be ready to catch them.
void QuickOrderOps::settle(const OrderKey &key, const QString &shownState, const RepairHead &head, const QuickSettlement &s)
{
    if (s.fkfs.trimmed().isEmpty())
        throw std::invalid_argument("no payment method");
    Transaction tx;
    // Whatever the state the screen shows, an order settled before keeps
    // what was received on it since that settlement: refused then.
    RepairOrderOps::lockHeadForChange(key, {shownState});
    RepairOrderOps::requireNothingReceivedSince(key);
    // The figures stored are computed here, from the lines as they are now;
    // the dialog's are only compared with them.
    SettlementInputs in = s.inputs;
    // The other inputs stay as the dialog gave them; only the totals are replaced by those of the
    // stored lines.
    in.totals = RepairOrderOps::loadTotals(key);
    const SettlementAmounts a = RepairSettlement::quick(in);
    // Either difference refuses the settlement, so the user does not settle on figures other than
    // the ones shown.
    if (in.totals != s.inputs.totals || a != s.shown)
        throw DocumentChangedElsewhere(HeadLock::changedText());
    // The amount received may equal the amount due but not exceed it: with 100 due, 100 passes and
    // 100.01 is refused.
    if (s.bcsk > a.jsje)
        throw std::invalid_argument("[本次收款]不能大于[结算金额]!");
    const OrderTotals &t = in.totals;
    const SettlementShares face = RepairSettlement::faceSharesOf(t);
    // Leaves the order in kSaved, or in kSettled if it was shown as settled. The last update
    // accepts exactly these two states. It also writes bxgs and sbcs again, so the values in `s`
    // replace those of the head.
    saveHead(key, shownState, head);
    // With `face` set, the issue is posted with an empty last member and the customer and vehicle
    // data go to PR_KHGL003_CP. Otherwise it is posted with jsrq and that call is not made.
    if (s.face) {
        const LoginContextData &c = LoginContext();
        StockPosting::postRepairIssue(RepairIssueRequest{key.shop, key.ywdh, QString()});
        // A short form missing from the head is worked out from the plate or the name; one that is
        // there is passed on as it is.
        PR_KHGL003_CP(head.cphm, head.cphm_jm.isEmpty() ? PinyinInitials(head.cphm) : head.cphm_jm, WubiInitials(head.cphm),
                      head.khbh, head.khmc, head.khmc_jm.isEmpty() ? PinyinInitials(head.khmc) : head.khmc_jm,
                      WubiInitials(head.khmc), key.shop, c.OperatorCode, c.OperatorName);
    } else {
        StockPosting::postRepairIssue(RepairIssueRequest{key.shop, key.ywdh, s.jsrq});
    }
    // The values stand in the order of the SET list below. An amount given twice in a row fills
    // two columns, as a.gsf does for wxxm_bzje and wxxm_jsje. The rate is bound as it is, without
    // the rounding of money().
    QVariantList v{kSettled, s.fkfs, s.fplx, s.jsrq, nowTime(), s.skr, s.bz, s.bxgs, s.sbcs, s.spy,
                   money(a.gsf), money(a.gsf), money(t.LN), money(t.LF), money(t.LC), money(t.PC), money(a.clf),
                   money(a.clf), money(t.PF), money(a.fjf), money(a.fjf), money(a.ysje), s.rate, money(s.se),
                   money(a.jsje), money(a.jsje), money(in.hxje), money(s.bcsk), money(s.bcsk),
                   money(a.bxjs), money(a.sbjs), money(a.jsje_dd), money(in.yhje_dd),
                   money(a.jsje_dd_true), money(a.se_dd), money(face.customer()), money(face.insurer),
                   money(face.warranty)};
    v = withKey(v, key);
    // These fill the two marks after the key, so they must be added after withKey().
    v << kSaved << kSettled;
    RepairOrderOps::requireHeadChanged(
        Sql::exec(QStringLiteral("UPDATE WXGL001 SET rk_bs = ?, fkfs = ?, fplx = ?, jsrq = ?, jssj = ?, skr = ?, bz = ?,"
                                 " bxgs = ?, sbcs = ?, spy = ?, wxxm_bzje = ?, wxxm_jsje = ?, wxxm_nbje = ?, wxxm_bzje_dd = ?,"
                                 " wxxm_tcje = ?, wxll_jhje = ?, wxll_xsje = ?, wxll_jsje = ?, wxll_xsje_dd = ?, fjfy_je = ?,"
                                 " fjfy_jsje = ?, wx_je = ?, wx_sl = ?, wx_se = ?, wx_jsje = ?, khjs_je = ?, khjs_je_yh = ?,"
                                 " khjs_je_yjk = ?, khjs_je_dsjke = ?, bxjs_je = ?, sbjs_je = ?, wx_jsje_dd = ?,"
                                 " wx_yhje_dd = ?, wx_jsje_dd_true = ?, wx_se_dd = ?, khjs_je_dd = ?, bxjs_je_dd = ?,"
                                 " sbjs_je_dd = ? WHERE")
                      + kKey + QStringLiteral(" AND rk_bs IN (?, ?)"),
                  v),
        key);
    tx.commit();
}

/*
 * Writes and removes the labour, part and fee rows of a repair order under the guard of the
 * order's head row. An add or edit checks its values and works out the claim shares before any
 * transaction is open, so refused input costs no lock. It then opens a Transaction, locks the
 * head, writes the rows and commits last; a throw or early return in between leaves the work
 * uncommitted. The SQL binds by position, so kKey, withKey and the value lists have to keep the
 * same order as the placeholders. The price, stock and duplicate lookups take no lock and answer
 * for the moment they run.
 */
#include "repair/RepairLineOps.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "core/common/ShortCodes.h"
#include "core/data/Transaction.h"
#include "masterdata/VehicleOps.h"
#include "stock/UrgentRegisterOps.h"

using namespace RepairOrder;

// The switch has no default, so the compiler can warn when an enumerator is added without a code;
// a value outside the enumerators gives a null string.
QString RepairOpenerCode(RepairOpener opener)
{
    switch (opener) {
    case RepairOpener::QuickOrder: return QStringLiteral("KXKD");
    case RepairOpener::Reception: return QStringLiteral("JCD");
    case RepairOpener::Dispatch: return QStringLiteral("PGD");
    case RepairOpener::Completion: return QStringLiteral("JSD");
    case RepairOpener::Requisition: return QStringLiteral("LLD");
    }
    return QString();
}

// Equality passes: with 5 on hand, issuing 5 is Pass and issuing 6 is Refuse under "N" and Ask
// otherwise. The comparison is case-sensitive, so "n" or an empty parameter asks. For an edited
// line with sl 5 and sl_1 2, the caller passes 3.
StockCheck QuantityCheck(const Decimal &toIssue, const Decimal &onHand, const QString &ckslsz)
{
    if (toIssue <= onHand)
        return StockCheck::Pass;
    return ckslsz == QLatin1String("N") ? StockCheck::Refuse : StockCheck::Ask;
}

// The mirror of QuantityCheck, with the price as the side that must not be lower: at cost 80, a
// price of 79.99 is refused or asked about.
StockCheck PriceCheck(const Decimal &price, const Decimal &cost, const QString &ckjgsz)
{
    if (price >= cost)
        return StockCheck::Pass;
    return ckjgsz == QLatin1String("N") ? StockCheck::Refuse : StockCheck::Ask;
}

namespace {

// Starts with a space but ends without one, so text appended after it needs its own leading space.
// It follows either WHERE or an AND already written by the statement.
const QString kKey = QStringLiteral(" SOFT_ZFDMC = ? AND ywdh = ?");

// Appends the shop and then the number, in kKey's order. Values for placeholders before kKey go in
// `values`; values for placeholders after it are streamed onto the result.
QVariantList withKey(QVariantList values, const OrderKey &key)
{
    values << key.shop << key.ywdh;
    return values;
}

QVariant money(const Decimal &d) { return d.toVariant(); }

// The lines store empty texts as empty, never NULL (an empty box gives a
// null string).
QVariantList stored(QVariantList values)
{
    // The type test keeps other variants out: an invalid variant also converts to a null string
    // and would otherwise become text.
    for (QVariant &v : values)
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    return values;
}

// A line update or delete by id that found no row: the line was deleted on
// another workstation.
void requireLine(int rowsAffected)
{
    // The statements match id, shop and number together, so a row belonging to another order
    // counts as not found too. The throw comes before the caller's commit.
    if (rowsAffected != 1)
        throw DbError(QStringLiteral("此记录己被其它用户删除,请刷新后再操作!"));
}

// Moves the head to "1" from the state the screen read, when `moves`.
QString moveHead(const OrderKey &key, bool moves, const QString &shownState)
{
    if (!moves)
        return shownState;
    // The shown state is the sole state passed as a permitted starting point, so the move depends
    // on the same state that the lock was taken with.
    RepairOrderOps::changeState(key, {shownState}, kSaved);
    return kSaved;
}

// Takes the first column of the first row, so the statement itself must sort newest first. No row
// gives nullopt, which keeps "never sold" apart from a price of zero.
std::optional<Decimal> newestPrice(const QString &sql, const QVariantList &values)
{
    SqlQuery q;
    q.run(sql, values);
    if (!q.next())
        return std::nullopt;
    return q.dec(0);
}

// What the labour dialogs refuse: no name or claim class, a text longer
// than its box, an amount beyond the limit.
void checkLabour(const LabourLineValues &v)
{
    EntryChecks::required(v.xmmc, QStringLiteral("请输入您要保存的[项目名称]名称!"));
    EntryChecks::required(v.splb, QStringLiteral("请选择您要保存的[索赔类别]名称!"));
    // The spelled-out std::pair fixes the element type for the bare braces after it, so one
    // element has to keep it. The values are held by pointer, which avoids copying them.
    for (const auto &[caption, value] : {std::pair{"项目编号", &v.xmbh}, {"项目名称", &v.xmmc}, {"工种", &v.gz},
                                          {"索赔类别", &v.splb}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    for (const auto &[caption, value] : {std::pair{"标准工时", &v.bzgs}, {"标准单价", &v.bzdj}, {"开单单价", &v.kddj},
                                          {"内部工时", &v.nbgs}, {"内部单价", &v.nbdj}})
        EntryChecks::withinLimit(QString::fromUtf8(caption), *value);
    // Two factors can each be within the limit while their product is not, so the amounts are
    // checked as well as their parts.
    EntryChecks::withinLimit(QStringLiteral("标准金额"), v.bzgs * v.bzdj);
    // The opening amount multiplies kddj by the standard hours bzgs, as there is no separate
    // quantity for it; only the internal price goes with nbgs.
    EntryChecks::withinLimit(QStringLiteral("开单金额"), v.bzgs * v.kddj);
    EntryChecks::withinLimit(QStringLiteral("内部金额"), v.nbgs * v.nbdj);
}

// What the fee dialog refuses.
void checkFee(const FeeLineValues &v)
{
    EntryChecks::required(v.fymc, QStringLiteral("请输入您要保存的[费用名称]!"));
    EntryChecks::required(v.splb, QStringLiteral("请选择您要保存的[索赔类别]名称!"));
    EntryChecks::text(QStringLiteral("费用名称"), v.fymc);
    EntryChecks::text(QStringLiteral("索赔类别"), v.splb);
    EntryChecks::withinLimit(QStringLiteral("金额"), v.je);
}

} // namespace

// Tests whether a row came back, not what its id is. The glxm_id placeholder stands after kKey, so
// its value is streamed on after the key. addLabourLine does not repeat this test, so a caller
// that cares about duplicates asks first.
bool RepairLineOps::hasLabourItem(const OrderKey &key, qint64 glxm_id)
{
    return Sql::scalar(QStringLiteral("SELECT id FROM WXGL002 WHERE") + kKey + QStringLiteral(" AND glxm_id = ? LIMIT 1"),
                       withKey({}, key) << glxm_id)
        .isValid();
}

QString RepairLineOps::addLabourLine(const OrderKey &key, RepairOpener opener, const QString &shownState,
                                     const LabourLineValues &v, const HeadMarks &newHead)
{
    checkLabour(v);
    // The shares come from standard hours and standard price; neither kddj nor the internal
    // figures affect them.
    const ClaimShares s = LabourClaimSplit(v.splb, v.bzgs, v.bzdj);
    const LoginContextData &c = LoginContext();
    Transaction tx;
    // The lock precedes the first write, so a head in another state stops the action before the
    // marks or the line are stored.
    RepairOrderOps::lockHeadForChange(key, {shownState});
    RepairOrderOps::markHead(key, newHead);
    // xm_add is "1" just for lines added from the completion screen. The 21 columns and the 21
    // values run in the same order, and a new column needs its value at the same position.
    Sql::exec(QStringLiteral("INSERT INTO WXGL002 (glxm_id, xz_bs, xm_add, ywdh, xmbh, xmmc, xmmc_jm, gz, bzgs, bzdj, kddj,"
                             " nbgs, nbdj, splb, khjs, bxjs, sbjs, xmjd, SOFT_ZFDMC, sys_Code, sys_Name)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              stored({v.glxm_id, v.faceOnly ? kLabourFaceOnly : kLabourReal,
               opener == RepairOpener::Completion ? QStringLiteral("1") : QStringLiteral("0"), key.ywdh, v.xmbh, v.xmmc,
               PinyinInitials(v.xmmc), v.gz, money(v.bzgs), money(v.bzdj), money(v.kddj), money(v.nbgs), money(v.nbdj), v.splb,
               money(s.khjs), money(s.bxjs), money(s.sbjs), QStringLiteral("未派工"), key.shop, c.OperatorCode,
               c.OperatorName}));
    // Runs inside the transaction, so the line and the head's new state are committed together.
    // Openers other than QuickOrder get their own `shownState` back.
    const QString state = moveHead(key, opener == RepairOpener::QuickOrder, shownState);
    tx.commit();
    return state;
}

// glxm_id, faceOnly and the opener have no effect here: the catalogue link, xz_bs, xm_add, the
// progress text and the operator stay as they were inserted.
void RepairLineOps::updateLabourLine(const OrderKey &key, const QString &shownState, qint64 id, const LabourLineValues &v)
{
    checkLabour(v);
    const ClaimShares s = LabourClaimSplit(v.splb, v.bzgs, v.bzdj);
    Transaction tx;
    RepairOrderOps::lockHeadForChange(key, {shownState});
    // Thirteen SET values come first, then the id, then the two key values from withKey: 16 in
    // all. The initials and claim shares are rewritten with the texts and prices they derive from,
    // so they cannot go stale.
    requireLine(Sql::exec(QStringLiteral("UPDATE WXGL002 SET xmbh = ?, xmmc = ?, xmmc_jm = ?, gz = ?, bzgs = ?, bzdj = ?, kddj = ?,"
                                         " nbgs = ?, nbdj = ?, splb = ?, khjs = ?, bxjs = ?, sbjs = ? WHERE id = ? AND")
                              + kKey,
                          withKey(stored({v.xmbh, v.xmmc, PinyinInitials(v.xmmc), v.gz, money(v.bzgs), money(v.bzdj), money(v.kddj),
                                   money(v.nbgs), money(v.nbdj), v.splb, money(s.khjs), money(s.bxjs), money(s.sbjs), id}),
                                  key)));
    tx.commit();
}

std::optional<Decimal> RepairLineOps::lastLabourPrice(const QString &shop, const QString &plate, qint64 glxm_id)
{
    // Newest means the highest id, not a date, and the plate has to match exactly.
    return newestPrice(QStringLiteral("SELECT bzdj FROM VIEW_WXGL001_WXGL002_SCBZDJ WHERE SOFT_ZFDMC = ? AND cphm = ?"
                                      " AND glxm_id = ? ORDER BY id DESC LIMIT 1"),
                       {shop, plate, glxm_id});
}

QString RepairLineOps::saveFeeLine(const OrderKey &key, RepairOpener opener, const QString &shownState, qint64 id,
                                   const FeeLineValues &v, const HeadMarks &newHead)
{
    checkFee(v);
    // A fee has one amount and no hours, so the split takes `je` directly instead of going through
    // LabourClaimSplit.
    const ClaimShares s = ClaimSplit(v.splb, v.je);
    const LoginContextData &c = LoginContext();
    Transaction tx;
    RepairOrderOps::lockHeadForChange(key, {shownState});
    RepairOrderOps::markHead(key, newHead);
    // Zero marks a line not stored yet. The branch stores fj_add, the shop and the operator, which
    // the update below leaves alone.
    if (id == 0) {
        Sql::exec(QStringLiteral("INSERT INTO WXGL004 (fj_add, ywdh, fymc, fymc_jm, je, splb, khjs, bxjs, sbjs, SOFT_ZFDMC,"
                                 " sys_Code, sys_Name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  stored({opener == RepairOpener::Completion ? QStringLiteral("1") : QStringLiteral("0"), key.ywdh, v.fymc,
                          PinyinInitials(v.fymc), money(v.je), v.splb, money(s.khjs), money(s.bxjs), money(s.sbjs), key.shop,
                          c.OperatorCode, c.OperatorName}));
    } else {
        // A missing row throws here, so the marks already written to the head are not committed
        // either.
        requireLine(Sql::exec(QStringLiteral("UPDATE WXGL004 SET fymc = ?, fymc_jm = ?, je = ?, splb = ?, khjs = ?, bxjs = ?,"
                                             " sbjs = ? WHERE id = ? AND")
                                  + kKey,
                              withKey({v.fymc, PinyinInitials(v.fymc), money(v.je), v.splb, money(s.khjs), money(s.bxjs),
                                       money(s.sbjs), id},
                                      key)));
    }
    // The test looks at the opener and not at the id, so changing an existing fee from these two
    // screens moves the head just as adding one does.
    const QString state =
        moveHead(key, opener == RepairOpener::QuickOrder || opener == RepairOpener::Reception, shownState);
    tx.commit();
    return state;
}

// Works like hasLabourItem, on the part lines. Urgent lines are inserted without a glkc_id, so
// they give no match.
bool RepairLineOps::hasStockLine(const OrderKey &key, qint64 glkc_id)
{
    return Sql::scalar(QStringLiteral("SELECT id FROM WXGL003 WHERE") + kKey + QStringLiteral(" AND glkc_id = ? LIMIT 1"),
                       withKey({}, key) << glkc_id)
        .isValid();
}

// The shop is part of the condition, so an id from another shop's stock gives nullopt rather than
// that shop's figures.
std::optional<StockLevel> RepairLineOps::stockLevel(const QString &shop, qint64 glkc_id)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT sl, jhdj FROM KCGL001 WHERE id = ? AND SOFT_ZFDMC = ?"), {glkc_id, shop});
    if (!q.next())
        return std::nullopt;
    // Filled by position: the quantity column has to be selected before the cost, since both are
    // Decimal and a swap would still compile.
    return StockLevel{q.dec(0), q.dec(1)};
}

std::optional<Decimal> RepairLineOps::lastPartPrice(const QString &shop, const QString &plate, qint64 glkc_id)
{
    // As with labour, the highest id wins; the price is the one the line was sold at, not the
    // current price of the stock row.
    return newestPrice(QStringLiteral("SELECT xsdj FROM VIEW_WXGL001_WXGL003_SCXSDJ WHERE SOFT_ZFDMC = ? AND cphm = ?"
                                      " AND glkc_id = ? ORDER BY id DESC LIMIT 1"),
                       {shop, plate, glkc_id});
}

namespace {

// The face columns of a part line: the values of a replacement, empty
// texts and zeros otherwise.
QVariantList faceValues(const PartLineValues &v)
{
    // Face values left in `v` without the replacement flag are dropped here. Turning a replacement
    // line back into a normal one therefore clears its face columns on update.
    const PartFace f = v.replacement ? v.face : PartFace{};
    const ClaimShares s = v.replacement ? ClaimSplit(f.splb, f.sl * f.xsdj) : ClaimShares{};
    // The twelve values follow the order of the _dd columns in both the INSERT of addPartLine and
    // the UPDATE of updatePartLine, so a change here has to be made in both statements.
    return {f.pjbm, f.pjmc, PinyinInitials(f.pjmc), WubiInitials(f.pjmc), f.cx, f.cd, money(f.sl), money(f.xsdj), f.splb,
            money(s.khjs), money(s.bxjs), money(s.sbjs)};
}

// What the part dialogs refuse: a quantity of 0 or less, a negative price,
// a text longer than its box, an amount beyond the limit.
void checkPart(const PartLineValues &v)
{
    // The face texts are checked even when `replacement` is off and faceValues will discard them.
    for (const auto &[caption, value] : {std::pair{"车型", &v.cx}, {"产地", &v.cd}, {"索赔类别", &v.splb}, {"领料员", &v.lly},
                                          {"配件编码", &v.face.pjbm}, {"配件名称", &v.face.pjmc}, {"车型", &v.face.cx},
                                          {"产地", &v.face.cd}, {"索赔类别", &v.face.splb}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    EntryChecks::quantityAboveZero(QStringLiteral("数量"), v.sl);
    EntryChecks::priceNotNegative(QStringLiteral("销售单价"), v.xsdj);
    EntryChecks::withinLimit(QStringLiteral("销售金额"), v.sl * v.xsdj);
    // The face quantity and price get the limit check but not the above-zero check, since a normal
    // line carries zeros there.
    EntryChecks::withinLimit(QStringLiteral("数量"), v.face.sl);
    EntryChecks::withinLimit(QStringLiteral("单价"), v.face.xsdj);
    EntryChecks::withinLimit(QStringLiteral("金额"), v.face.sl * v.face.xsdj);
}

} // namespace

qint64 RepairLineOps::addPartLine(const OrderKey &key, const QString &shownState, const StockPick &pick, const PartLineValues &v,
                                  const HeadMarks &newHead)
{
    checkPart(v);
    // The picked stock texts are copied into the line too, so they have to meet the same length
    // rules as typed ones.
    for (const auto &[caption, value] : {std::pair{"配件编码", &pick.pjbm}, {"配件名称", &pick.pjmc}, {"仓库", &pick.ck},
                                          {"货位", &pick.hw}, {"单位", &pick.dw}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    // Replacement is tested first, so a line with both flags set is stored as a replacement.
    const QString kind = v.replacement ? kPartReplacement : v.faceOnly ? kPartFaceOnly : kPartNormal;
    // Uses the real quantity and price; faceValues works out a second set of shares from the face
    // figures. With sl 2 and xsdj 50 the amount split here is 100.
    const ClaimShares s = ClaimSplit(v.splb, v.sl * v.xsdj);
    const LoginContextData &c = LoginContext();
    // The cost and warehouse come from the picked row, while model, origin, quantity and price
    // come from the dialog, which may differ from the pick.
    QVariantList values{kind, pick.id, key.ywdh, pick.pjbm, pick.pjmc, pick.pjmc_jm, pick.pjmc_wbjm, v.cx, v.cd, pick.dw,
                        money(v.sl), money(pick.jhdj), money(v.xsdj), pick.ck, pick.hw, v.splb, money(s.khjs), money(s.bxjs),
                        money(s.sbjs)};
    // Must stay between the claim shares and lly, where the _dd columns stand in the statement.
    values += faceValues(v);
    values << v.lly << QStringLiteral("未出库") << key.shop << c.OperatorCode << c.OperatorName;
    Transaction tx;
    RepairOrderOps::lockHeadForChange(key, {shownState});
    RepairOrderOps::markHead(key, newHead);
    // cl_add is the literal '0' in the SQL and has no entry in `values`: 37 columns take 36 bound
    // values, made up of 19, the 12 face values and 5. Adding cl_add to the list would shift
    // everything after the kind.
    const qint64 id = Sql::insertReturningId(
        QStringLiteral("INSERT INTO WXGL003 (dd_bs, cl_add, glkc_id, ywdh, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cd, dw, sl, jhdj,"
                       " xsdj, ck, hw, splb, khjs, bxjs, sbjs, pjbm_dd, pjmc_dd, pjmc_jm_dd, pjmc_wbjm_dd, cx_dd, cd_dd, sl_dd,"
                       " xsdj_dd, splb_dd, khjs_dd, bxjs_dd, sbjs_dd, lly, xmjd, SOFT_ZFDMC, sys_Code, sys_Name)"
                       " VALUES (?, '0', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?, ?, ?, ?) RETURNING id"),
        stored(values));
    tx.commit();
    return id;
}

std::optional<StoredPartLine> RepairLineOps::loadPartLine(const OrderKey &key, qint64 id)
{
    SqlQuery q;
    // The fields below are read by column number, so a column added in the middle of this list
    // shifts every index after it.
    q.run(QStringLiteral("SELECT id, glkc_id, dd_bs, pjbm, pjmc, cx, cd, splb, lly, rk_bs, sl, sl_1, xsdj,"
                         " pjbm_dd, pjmc_dd, cx_dd, cd_dd, splb_dd, sl_dd, xsdj_dd FROM WXGL003 WHERE id = ? AND")
              + kKey,
          withKey({id}, key));
    if (!q.next())
        return std::nullopt;
    StoredPartLine l;
    l.id = q.integer(0);
    // An urgent line has no stock row behind it; leaving the optional empty tells it apart from a
    // line whose stock id is known.
    if (!q.value(1).isNull())
        l.glkc_id = q.integer(1);
    l.dd_bs = q.text(2);
    l.pjbm = q.text(3);
    l.pjmc = q.text(4);
    l.cx = q.text(5);
    l.cd = q.text(6);
    l.splb = q.text(7);
    l.lly = q.text(8);
    l.rk_bs = q.text(9);
    l.sl = q.dec(10);
    l.sl_1 = q.dec(11);
    l.xsdj = q.dec(12);
    l.face = PartFace{q.text(13), q.text(14), q.text(15), q.text(16), q.text(17), q.dec(18), q.dec(19)};
    return l;
}

void RepairLineOps::updatePartLine(const OrderKey &key, const QString &shownState, qint64 id, const PartLineValues &v)
{
    checkPart(v);
    // Recomputed from the new quantity and price, because the stored shares belong to the old
    // amount.
    const ClaimShares s = ClaimSplit(v.splb, v.sl * v.xsdj);
    // Kinds "2" and "3" keep their kind; the others follow the replacement box.
    QVariantList values{v.replacement ? kPartReplacement : kPartNormal, v.cx, v.cd, money(v.sl), money(v.xsdj), v.splb,
                        money(s.khjs), money(s.bxjs), money(s.sbjs)};
    // Written for every kind. A line of kind "2" saved with `replacement` on keeps "2" but still
    // receives the face values.
    values += faceValues(v);
    values << v.lly << id;
    Transaction tx;
    RepairOrderOps::lockHeadForChange(key, {shownState});
    // The CASE reads the kind from the row itself, so the caller need not know it. Its placeholder
    // is bound even when the old kind is kept: 23 values plus the two of the key make 25.
    requireLine(Sql::exec(
        QStringLiteral("UPDATE WXGL003 SET dd_bs = CASE WHEN dd_bs IN ('2', '3') THEN dd_bs ELSE ? END, cx = ?, cd = ?, sl = ?,"
                       " xsdj = ?, splb = ?, khjs = ?, bxjs = ?, sbjs = ?, pjbm_dd = ?, pjmc_dd = ?, pjmc_jm_dd = ?,"
                       " pjmc_wbjm_dd = ?, cx_dd = ?, cd_dd = ?, sl_dd = ?, xsdj_dd = ?, splb_dd = ?, khjs_dd = ?, bxjs_dd = ?,"
                       " sbjs_dd = ?, lly = ? WHERE id = ? AND")
            + kKey,
        withKey(stored(values), key)));
    tx.commit();
}

// Callable before any database work, and addUrgentPart runs it again, so a caller that skips it
// still cannot store refused values.
void RepairLineOps::checkUrgentPart(const UrgentPartValues &v)
{
    for (const auto &[caption, value] : {std::pair{"配件编码", &v.pjbm}, {"配件名称", &v.pjmc}, {"车型", &v.cx}, {"产地", &v.cd},
                                          {"单位", &v.dw}, {"索赔类别", &v.splb}, {"拿货人", &v.nhr}, {"付款方式", &v.fkfs},
                                          {"供应商名称", &v.gysmc}, {"备注", &v.bz}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    EntryChecks::quantityAboveZero(QStringLiteral("拿货数量"), v.sl_nh);
    EntryChecks::quantityAboveZero(QStringLiteral("销售数量"), v.sl);
    // Using all of what was fetched is allowed: 4 of 4 passes, 5 of 4 is refused.
    EntryChecks::soldWithinFetched(v.sl, v.sl_nh);
    EntryChecks::priceNotNegative(QStringLiteral("拿货单价"), v.jhdj);
    EntryChecks::priceNotNegative(QStringLiteral("销售单价"), v.xsdj);
    // The fetched amount pairs the fetched quantity with the cost, the selling amount pairs the
    // used quantity with the selling price.
    EntryChecks::withinLimit(QStringLiteral("拿货金额"), v.sl_nh * v.jhdj);
    EntryChecks::withinLimit(QStringLiteral("销售金额"), v.sl * v.xsdj);
}

qint64 RepairLineOps::addUrgentPart(const OrderKey &key, const QString &shownState, const UrgentPartValues &v,
                                    const HeadMarks &newHead)
{
    checkUrgentPart(v);
    // The split is over the quantity used, not fetched: 4 fetched, 3 used at 50 gives 150 to
    // divide.
    const ClaimShares s = ClaimSplit(v.splb, v.xsdj * v.sl);
    const LoginContextData &c = LoginContext();
    const QString jm = PinyinInitials(v.pjmc);
    const QString wbjm = WubiInitials(v.pjmc);
    Transaction tx;
    RepairOrderOps::lockHeadForChange(key, {shownState});
    RepairOrderOps::markHead(key, newHead);
    // The part does not come from a stock row, so no glkc_id is stored and the warehouse and shelf
    // are fixed texts. The person who fetched it also becomes the lly, and the line starts as
    // already drawn, where addPartLine starts it as not issued.
    const qint64 id = Sql::insertReturningId(
        QStringLiteral("INSERT INTO WXGL003 (dd_bs, ywdh, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cd, dw, sl, jhdj, xsdj, ck, hw,"
                       " splb, khjs, bxjs, sbjs, lly, xmjd, SOFT_ZFDMC, sys_Code, sys_Name)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
        stored({kPartUrgent, key.ywdh, v.pjbm, v.pjmc, jm, wbjm, v.cx, v.cd, v.dw, money(v.sl), money(v.jhdj), money(v.xsdj),
         QStringLiteral("急件库"), QStringLiteral("*JJ*"), v.splb, money(s.khjs), money(s.bxjs), money(s.sbjs), v.nhr,
         QStringLiteral("己领料"), key.shop, c.OperatorCode, c.OperatorName}));
    // Inside the same transaction, so the order line cannot stay without its register row. The
    // entry is filled by position, and the two quantities and two prices share one type, so their
    // order must be kept.
    UrgentRegisterOps::add(UrgentRegisterEntry{key.ywdh, v.nhrq, v.nhr, v.fkfs, v.bz, v.gysmc, v.pjbm, v.pjmc, v.cx, v.cd, v.dw,
                                            v.sl_nh, v.jhdj, v.sl, v.xsdj},
                        key.shop, c.OperatorCode, c.OperatorName);
    tx.commit();
    return id;
}

RepairIssueResult RepairLineOps::issueParts(const OrderKey &key, const QString &shownState, const QString &issueDate)
{
    Transaction tx;
    RepairOrderOps::lockHeadForChange(key, {shownState});
    // Posts for the whole order, not for one line; its result is handed back to the caller after
    // the commit.
    const RepairIssueResult r = StockPosting::postRepairIssue(RepairIssueRequest{key.shop, key.ywdh, issueDate});
    tx.commit();
    return r;
}

RepairIssueResult RepairLineOps::issuePartsAndRegisterVehicle(const OrderKey &key, const QString &shownState,
                                                              const QString &cphm, const QString &khbh, const QString &khmc)
{
    const LoginContextData &c = LoginContext();
    Transaction tx;
    // issueParts opens and commits a Transaction of its own inside the outer one. Issue and
    // registration stay joined only as long as that inner commit leaves the outer transaction
    // open. The empty string is the case without an issue date.
    const RepairIssueResult r = issueParts(key, shownState, QString());
    PR_KHGL003_CP(cphm, PinyinInitials(cphm), WubiInitials(cphm), khbh, khmc, PinyinInitials(khmc), WubiInitials(khmc),
                  key.shop, c.OperatorCode, c.OperatorName);
    tx.commit();
    return r;
}

namespace {

// Deletes one line of `table` and logs it with the deleted row's `nameColumn`.
// The log reads "删除单据中[number]的<what>为[name]的<kind>".
bool deleteAndLog(const OrderKey &key, const QString &shownState, qint64 id, const QString &table,
                  const QString &nameColumn, const QString &what, const QString &kind)
{
    Transaction tx;
    RepairOrderOps::lockHeadForChange(key, {shownState});
    QString name;
    bool found = false;
    {
        // The block ends the query object before the log is written and the transaction commits.
        SqlQuery q;
        // RETURNING takes the name from the very row being deleted, so no separate read is needed
        // beforehand. Identifiers cannot be bound, so `table` and `nameColumn` are joined in as
        // text; the callers pass literals.
        q.run(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE id = ? AND") + kKey + QStringLiteral(" RETURNING ")
                  + nameColumn,
              withKey({id}, key));
        found = q.next();
        name = found ? q.text(0) : QString();
    }
    if (!found)
        return false;
    // Written after the delete is known to have hit, so a line that was already gone leaves no log
    // entry.
    WriteSystemLog(QStringLiteral("删除单据中[") + key.ywdh + QStringLiteral("]的") + what + QStringLiteral("为[") + name
                       + QStringLiteral("]的") + kind,
                   QStringLiteral("删除"));
    tx.commit();
    return true;
}

} // namespace

bool RepairLineOps::deleteLabourLine(const OrderKey &key, const QString &shownState, qint64 id)
{
    return deleteAndLog(key, shownState, id, QStringLiteral("WXGL002"), QStringLiteral("xmmc"), QStringLiteral("项目名称"),
                        QStringLiteral("工时"));
}

bool RepairLineOps::deleteFeeLine(const OrderKey &key, const QString &shownState, qint64 id)
{
    return deleteAndLog(key, shownState, id, QStringLiteral("WXGL004"), QStringLiteral("fymc"), QStringLiteral("附加费用"),
                        QStringLiteral("费用"));
}

bool RepairLineOps::deletePartLine(const OrderKey &key, const QString &shownState, qint64 id)
{
    if (id == 0)
        return false; // 0 would mean every line of the order
    Transaction tx;
    RepairOrderOps::lockHeadForChange(key, {shownState});
    // Handles the stock and the row in one call, which is why parts do not go through
    // deleteAndLog. The names of the deleted parts come back in the result.
    const RepairReturnResult r = StockPosting::returnRepairLines(key.shop, key.ywdh, id);
    // An empty list means no line with this id was deleted; returning here skips both the log and
    // the commit.
    if (r.deletedParts.isEmpty())
        return false;
    WriteSystemLog(QStringLiteral("删除单据中[") + key.ywdh + QStringLiteral("]的配件名称为[") + r.deletedParts.first()
                       + QStringLiteral("]的材料"),
                   QStringLiteral("删除"));
    tx.commit();
    return true;
}

void RepairLineOps::voidOrder(const OrderKey &key, const QString &shownState, const QString &logText)
{
    Transaction tx;
    RepairOrderOps::lockHeadForChange(key, {shownState});
    // The state is repeated in the condition, and the affected count goes to requireHeadChanged.
    // This happens before stock is given back or any line is removed.
    RepairOrderOps::requireHeadChanged(Sql::exec(QStringLiteral("DELETE FROM WXGL001 WHERE") + kKey + QStringLiteral(" AND rk_bs = ?"),
                                                 withKey({}, key) << shownState),
                                       key);
    // Zero selects every line of the order, the meaning deletePartLine guards against.
    StockPosting::returnRepairLines(key.shop, key.ywdh, 0);
    // WXGL003 is absent from the list because the call above already removed the part lines;
    // deleting them here first would lose what had to be given back.
    for (const char *table : {"WXGL002", "WXGL004", "WXGL005"})
        Sql::exec(QStringLiteral("DELETE FROM ") + QLatin1String(table) + QStringLiteral(" WHERE") + kKey, withKey({}, key));
    WriteSystemLog(logText.isEmpty() ? QStringLiteral("作废单据[") + key.ywdh + QStringLiteral("]") : logText,
                   QStringLiteral("作废"));
    tx.commit();
}

#include "masterdata/PartNameOps.h"

#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "core/data/Sql.h"

namespace PartNameOps {

bool isBlankName(const QString &name)
{
    return name.trimmed().isEmpty();
}

qint64 add(const QString &name, const QString &pinyinInitials)
{
    const LoginContextData &c = LoginContext();
    return Sql::insertReturningId(
        QStringLiteral("INSERT INTO JCDA003 (pjmc, pjmc_jm, pjmc_wbjm, SOFT_ZFDMC, sys_Code, sys_Name) "
                       "VALUES (?, ?, ?, ?, ?, ?) RETURNING id"),
        {name, pinyinInitials, WubiInitials(name), c.ShopCode, c.OperatorCode, c.OperatorName});
}

bool update(qint64 id, const QString &name, const QString &pinyinInitials)
{
    return Sql::exec(QStringLiteral("UPDATE JCDA003 SET pjmc = ?, pjmc_jm = ?, pjmc_wbjm = ? WHERE id = ?"),
                     {name, pinyinInitials, WubiInitials(name), id})
        > 0;
}

bool remove(qint64 id)
{
    return Sql::exec(QStringLiteral("DELETE FROM JCDA003 WHERE id = ?"), {id}) > 0;
}

ListSource pickerSource(const QString &typed)
{
    ListSource s;
    s.select = QStringLiteral("id, pjmc");
    s.from = QStringLiteral("JCDA003");
    // No shop condition: the names of every shop of the database are offered.
    s.where = typed.isEmpty() ? SqlCondition::raw(QStringLiteral("1=0"))
                              : SqlCondition::startsWith(QStringLiteral("pjmc"), typed)
                                    || SqlCondition::startsWith(QStringLiteral("pjmc_jm"), typed)
                                    || SqlCondition::startsWith(QStringLiteral("pjmc_wbjm"), typed);
    s.orderBy = QStringLiteral("pjmc ASC, id ASC");
    s.limit = kPickerMaxNames;
    return s;
}

ListSource pickerWindowSource(const QString &typed, int window)
{
    ListSource s = pickerSource(typed);
    s.from = QStringLiteral("(SELECT id, pjmc, pjmc_jm, pjmc_wbjm FROM JCDA003 ORDER BY pjmc, id LIMIT %1) w")
                 .arg(qMax(window, kPickerMaxNames));
    return s;
}

namespace {
// Matches among the first `window` names in order, counted up to `cap`.
qint64 matchesInWindow(const QString &typed, int window, int cap)
{
    const ListSource inWindow = pickerWindowSource(typed, window);
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %2 LIMIT %3) f")
                           .arg(inWindow.from, inWindow.where.text())
                           .arg(cap),
                       inWindow.where.values())
        .toLongLong();
}
} // namespace

ListSource pickerChosenSource(const QString &typed, int window)
{
    // A look at the first tenth of the window first: a beginning that few
    // names share (most typing) costs that short walk and then its own
    // indexed query; only a dense one is counted through the window.
    window = qMax(window, kPickerMaxNames);
    const int probe = qMin(window, qMax(window / 10, kPickerMaxNames));
    const qint64 expected = qint64(kPickerMaxNames) * probe / window;
    if (typed.isEmpty() || matchesInWindow(typed, probe, int(expected)) < expected
        || matchesInWindow(typed, window, kPickerMaxNames) < kPickerMaxNames)
        return pickerSource(typed);
    return pickerWindowSource(typed, window);
}

} // namespace PartNameOps

/*
 * Maintains the list of part names and builds the list sources for the definition screen and the
 * picker. Both writes compute the Wubi initials from the name, while the pinyin initials are taken
 * as the caller gives them. The sources only describe a query; nothing is read here.
 */
#include "masterdata/PartNameOps.h"

#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "core/data/Sql.h"

namespace PartNameOps {

bool isBlankName(const QString &name)
{
    // Trimming serves the test alone; add and update store the name with its blanks.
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
    // The Wubi initials are rewritten with the name, as the picker would otherwise still find the
    // row by its old name's initials. The shop and operator stamp stays as inserted.
    return Sql::exec(QStringLiteral("UPDATE JCDA003 SET pjmc = ?, pjmc_jm = ?, pjmc_wbjm = ? WHERE id = ?"),
                     {name, pinyinInitials, WubiInitials(name), id})
        > 0;
}

bool remove(qint64 id)
{
    return Sql::exec(QStringLiteral("DELETE FROM JCDA003 WHERE id = ?"), {id}) > 0;
}

ListSource shopNames() { return ListSource::shopTable(QStringLiteral("JCDA003"), {}, QStringLiteral("id DESC")); }

ListSource pickerSource(const QString &typed)
{
    ListSource s;
    // For an empty text the condition 1=0 matches no row, so the picker starts empty and does not
    // list the first names of the table.
    s.select = QStringLiteral("id, pjmc");
    s.from = QStringLiteral("JCDA003");
    // No shop condition: the names of every shop of the database are offered.
    s.where = typed.isEmpty() ? SqlCondition::raw(QStringLiteral("1=0"))
                              : SqlCondition::startsWith(QStringLiteral("pjmc"), typed)
                                    || SqlCondition::startsWith(QStringLiteral("pjmc_jm"), typed)
                                    || SqlCondition::startsWith(QStringLiteral("pjmc_wbjm"), typed);
    // The id settles the order of equal names, so the cut at the limit falls at the same place
    // each time.
    s.orderBy = QStringLiteral("pjmc ASC, id ASC");
    s.limit = kPickerMaxNames;
    return s;
}

} // namespace PartNameOps

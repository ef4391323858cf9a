/*
 * Saves, loads and deletes rows of the parts catalogue, using two tables that pair column names
 * with PartRow members. PR_JCDA001 inserts or updates depending on whether the part already has an
 * id, and load reads back through the same tables. An id of 0 therefore has to mean "not stored"
 * throughout.
 */
#include "masterdata/PartCatalogueOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "core/data/Transaction.h"

namespace {

struct TextColumn {
    const char *name;
    QString PartRow::*member;
};
// A column listed here is both written and read. One missing here would be neither saved nor
// loaded, without an error.
const TextColumn kTexts[] = {
    {"pjbm", &PartRow::pjbm}, {"pjmc", &PartRow::pjmc}, {"pjmc_jm", &PartRow::pjmc_jm}, {"pjmc_wbjm", &PartRow::pjmc_wbjm},
    {"cx", &PartRow::cx},     {"tycx", &PartRow::tycx}, {"cd", &PartRow::cd},           {"dw", &PartRow::dw},
    {"pjfl", &PartRow::pjfl}, {"ycbm", &PartRow::ycbm}, {"hhm", &PartRow::hhm},         {"bz", &PartRow::bz},
};
struct AmountColumn {
    const char *name;
    Decimal PartRow::*member;
};
const AmountColumn kAmounts[] = {
    {"ckjj", &PartRow::ckjj}, {"cksj", &PartRow::cksj}, {"zdsj", &PartRow::zdsj}, {"zgjj", &PartRow::zgjj}};

} // namespace

bool PR_JCDA001(PartRow &p)
{
    QStringList names;
    QVariantList binds;
    for (const TextColumn &c : kTexts) {
        names << QString::fromLatin1(c.name);
        binds << p.*(c.member);
    }
    for (const AmountColumn &c : kAmounts) {
        names << QString::fromLatin1(c.name);
        binds << (p.*(c.member)).toVariant();
    }
    // The initials are added outside the tables because PartRow has no member for them; they are
    // derived again from the model at each save.
    names << QStringLiteral("cx_jm");
    binds << PinyinInitials(p.cx);

    if (p.id == 0) {
        const LoginContextData &login = LoginContext();
        // Shop and operator are written on insert only, so a later edit by someone else keeps the
        // stamp of whoever entered the part.
        names << QStringLiteral("SOFT_ZFDMC") << QStringLiteral("sys_Code") << QStringLiteral("sys_Name");
        binds << login.ShopCode << login.OperatorCode << login.OperatorName;
        // Storing the new id in the caller's part makes a second save of the same object an
        // update, not another insert.
        p.id = Sql::insertRow(QStringLiteral("JCDA001"), names, binds);
        return true;
    }
    return Sql::updateRow(QStringLiteral("JCDA001"), names, binds, p.id) > 0;
}

PartRow PartCatalogueOps::load(qint64 id)
{
    PartRow p;
    SqlQuery q;
    q.run(QStringLiteral("SELECT * FROM JCDA001 WHERE id = ?"), {id});
    // The part returned here still has id 0, which is how callers recognise a missing row.
    if (!q.next())
        return p;
    p.id = id;
    for (const TextColumn &c : kTexts)
        p.*(c.member) = q.text(QString::fromLatin1(c.name));
    for (const AmountColumn &c : kAmounts)
        p.*(c.member) = q.dec(QString::fromLatin1(c.name));
    return p;
}

bool PartCatalogueOps::remove(qint64 id, QString *name)
{
    return DeleteAndLog(QStringLiteral("JCDA001"), id, QStringLiteral("pjmc"), QStringLiteral("删除配件资料,配件名称为["),
                        QStringLiteral("]"), name);
}

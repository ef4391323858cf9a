/*
 * Stores and reads the vehicle policies in bxmain and the two name lists kept beside them. Both
 * add and update take their columns from columnsOf, so an insert and an edit store a value in the
 * same form. An edit starts with load and ends with update, which needs the policy as it was
 * loaded to work out what changed. The update and delete functions learn from the affected row
 * count whether their row was there, while search and nameSource only describe a query for a list.
 */
#include "services/PolicyOps.h"

#include "core/data/Sql.h"
#include "toolkit/DateRangeFilter.h"

namespace {

// Used for writing and for reading back; if load expected another format, stored dates would come
// back invalid.
const QString kDay = QStringLiteral("yyyy-MM-dd");

// The columns the entry and edit dialogs write, with their values.
QList<std::pair<QString, QVariant>> columnsOf(const PolicyOps::Policy &p)
{
    // update pairs two of these lists by position, so the order must not depend on the policy's
    // contents. skr and fksj are left out, which leaves them to collect. A column added here must
    // also be read in load, or update would compare the edit with a default value.
    return {
        {QStringLiteral("bbxr"), p.bbxr},
        {QStringLiteral("bxrq"), p.bxrq.toString(kDay)},
        {QStringLiteral("ch"), p.ch},
        {QStringLiteral("cx"), p.cx},
        {QStringLiteral("sybxdh"), p.sybxdh},
        {QStringLiteral("sybxje"), p.sybxje.toVariant()},
        {QStringLiteral("jqxdh"), p.jqxdh},
        {QStringLiteral("jqxje"), p.jqxje.toVariant()},
        {QStringLiteral("tbxz"), p.tbxz},
        {QStringLiteral("rykh"), p.rykh},
        {QStringLiteral("kje"), p.kje.toVariant()},
        {QStringLiteral("fkfs"), p.paid ? PolicyOps::kPaid : PolicyOps::kUnpaid},
    };
}

QString tableOf(PolicyOps::NameList list)
{
    return list == PolicyOps::NameList::Models ? QStringLiteral("cxindex") : QStringLiteral("xzindex");
}

} // namespace

void PolicyOps::add(Policy &p)
{
    QStringList names, marks;
    QVariantList values;
    // The three lists grow together, so the n-th question mark gets the value of the n-th column.
    for (const auto &[name, value] : columnsOf(p)) {
        names << name;
        marks << QStringLiteral("?");
        values << value;
    }
    p.id = Sql::insertReturningId(QStringLiteral("INSERT INTO bxmain (%1) VALUES (%2) RETURNING id")
                                      .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                  values);
}

PolicyOps::Policy PolicyOps::load(qint64 id)
{
    Policy p;
    SqlQuery q;
    q.run(QStringLiteral("SELECT bbxr, bxrq, ch, cx, sybxdh, sybxje, jqxdh, jqxje, tbxz, rykh, kje, fkfs, skr, fksj "
                         "FROM bxmain WHERE id = ?"),
          {id});
    if (!q.next())
        return p;
    p.id = id;
    p.bbxr = q.text(QStringLiteral("bbxr"));
    // Only the day is kept: "2024-03-05 08:30:00" gives 5 March 2024. An empty text gives an
    // invalid date, which columnsOf turns back into an empty text.
    p.bxrq = QDate::fromString(q.text(QStringLiteral("bxrq")).left(10), kDay);
    p.ch = q.text(QStringLiteral("ch"));
    p.cx = q.text(QStringLiteral("cx"));
    p.sybxdh = q.text(QStringLiteral("sybxdh"));
    p.sybxje = q.dec(QStringLiteral("sybxje"));
    p.jqxdh = q.text(QStringLiteral("jqxdh"));
    p.jqxje = q.dec(QStringLiteral("jqxje"));
    p.tbxz = q.text(QStringLiteral("tbxz"));
    p.rykh = q.text(QStringLiteral("rykh"));
    p.kje = q.dec(QStringLiteral("kje"));
    p.paid = q.text(QStringLiteral("fkfs")) == kPaid;
    p.skr = q.text(QStringLiteral("skr"));
    p.fksj = q.text(QStringLiteral("fksj"));
    return p;
}

QStringList PolicyOps::update(const Policy &loaded, const Policy &edited, bool *found)
{
    const auto before = columnsOf(loaded);
    const auto after = columnsOf(edited);
    QStringList changed, sets;
    QVariantList values;
    for (qsizetype i = 0; i < after.size(); ++i) {
        // If only ch and sybxje differ, the SET part becomes "ch = ?, sybxje = ?", with those two
        // values followed by the id.
        if (after.at(i).second == before.at(i).second)
            continue;
        changed << after.at(i).first;
        sets << after.at(i).first + QStringLiteral(" = ?");
        values << after.at(i).second;
    }
    if (found)
        *found = true;
    // No statement runs in this case, so found stays true without the row being looked up.
    if (changed.isEmpty())
        return changed;
    values << loaded.id;
    const int n = Sql::exec(QStringLiteral("UPDATE bxmain SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", "))), values);
    // An empty result also means that nothing changed; only found tells the two cases apart.
    if (n != 1) {
        if (found)
            *found = false;
        return {};
    }
    return changed;
}

bool PolicyOps::collect(qint64 id, const QString &payee, const QDate &date)
{
    // The test for unpaid is part of the UPDATE itself: when two workstations collect the same
    // policy, the second matches no row and gets false, and the first payee stays.
    return Sql::exec(QStringLiteral("UPDATE bxmain SET fkfs = ?, skr = ?, fksj = ? WHERE id = ? AND fkfs = ?"),
                     {kPaid, payee, date.toString(kDay), id, kUnpaid})
        == 1;
}

bool PolicyOps::remove(qint64 id)
{
    return Sql::exec(QStringLiteral("DELETE FROM bxmain WHERE id = ?"), {id}) == 1;
}

ListSource PolicyOps::search(const Filter &f)
{
    ListSource s;
    // Without COALESCE one NULL premium would make the whole total NULL; this way 950.5 and NULL
    // give 950.5.
    s.select = QStringLiteral("*, ROUND(COALESCE(sybxje, 0) + COALESCE(jqxje, 0), 4) AS hjje");
    s.from = QStringLiteral("bxmain");
    SqlCondition where;
    const std::pair<const char *, const QString *> boxes[] = {
        {"ch", &f.ch}, {"sybxdh", &f.sybxdh}, {"bbxr", &f.bbxr}, {"jqxdh", &f.jqxdh}};
    for (const auto &[column, typed] : boxes) {
        if (!typed->isEmpty())
            where &= SqlCondition::contains(QString::fromLatin1(column), *typed);
    }
    if (f.payment == Filter::Payment::Paid)
        where &= SqlCondition::equals(QStringLiteral("fkfs"), kPaid);
    else if (f.payment == Filter::Payment::Unpaid)
        where &= SqlCondition::equals(QStringLiteral("fkfs"), kUnpaid);
    where &= DateFilterCondition(QStringLiteral("bxrq"), f.from, f.to);
    s.where = where;
    s.orderBy = QStringLiteral("id DESC");
    return s;
}

QStringList PolicyOps::kindsIn(const QString &text, const QStringList &kinds)
{
    QStringList out;
    for (const QString &k : kinds) {
        // Every text contains the empty string, so an empty list entry would otherwise be reported
        // each time. Names match as substrings: the text "abc" yields both "AB" and "ABC".
        if (!k.isEmpty() && text.contains(k, Qt::CaseInsensitive))
            out << k;
    }
    return out;
}

QString PolicyOps::kindsText(const QStringList &ticked) { return ticked.join(QLatin1Char(',')); }

QString PolicyOps::nameColumn(NameList list)
{
    return list == NameList::Models ? QStringLiteral("cxname") : QStringLiteral("xzname");
}

QList<PolicyOps::NameEntry> PolicyOps::names(NameList list)
{
    SqlQuery q;
    // Column first, table second here; addName and renameName pass them the other way round.
    q.run(QStringLiteral("SELECT id, %1 FROM %2 ORDER BY id").arg(nameColumn(list), tableOf(list)));
    QList<NameEntry> out;
    while (q.next())
        out << NameEntry{q.integer(0), q.text(1)};
    return out;
}

ListSource PolicyOps::nameSource(NameList list)
{
    ListSource s;
    s.select = QStringLiteral("id, ") + nameColumn(list);
    s.from = tableOf(list);
    s.orderBy = QStringLiteral("id ASC");
    return s;
}

qint64 PolicyOps::addName(NameList list, const QString &name)
{
    return Sql::insertReturningId(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (?) RETURNING id").arg(tableOf(list), nameColumn(list)), {name});
}

bool PolicyOps::renameName(NameList list, qint64 id, const QString &name)
{
    return Sql::exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(tableOf(list), nameColumn(list)), {name, id}) == 1;
}

bool PolicyOps::removeName(NameList list, qint64 id)
{
    return Sql::exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(tableOf(list)), {id}) == 1;
}

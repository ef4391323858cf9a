/*
 * Loads the Wubi codes of single characters from a dictionary file into ChinaWbM. fillIfEmpty()
 * looks for an existing row and for the file, then hands over to fill(). That calls
 * readDictionary(), which reduces the lines to one code per character, and inserts the result in
 * chunks within one transaction. An unreadable or empty dictionary gives an empty hash, and fill()
 * then returns 0 before it starts a transaction.
 */
#include "core/data/ChinaWbM.h"
#include "core/data/Settings.h"
#include "core/data/Sql.h"
#include "core/data/Transaction.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <algorithm>

namespace {

// Rows per INSERT: one statement is prepared once and run for every full
// chunk, so a dictionary of 70,000 characters takes some 140 round trips.
constexpr int kChunk = 500;

bool isWubiCode(const QString &code)
{
    if (code.isEmpty() || code.size() > 4)
        return false;
    for (const QChar ch : code) {
        if (ch < QLatin1Char('a') || ch > QLatin1Char('y'))
            return false;
    }
    return true;
}

// One character: one code point (a pair of surrogates counts as one).
bool isSingleCharacter(const QString &text)
{
    if (text.size() == 1)
        return !text.at(0).isSurrogate();
    return text.size() == 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate();
}

struct Candidate {
    QString code;
    double weight = 0;
};

// The better of two codes of one character: longer, then heavier, then first
// in alphabetical order.
bool better(const Candidate &a, const Candidate &b)
{
    // Length outranks weight: "abcd" of weight 1 beats "abc" of weight 900.
    if (a.code.size() != b.code.size())
        return a.code.size() > b.code.size();
    if (a.weight != b.weight)
        return a.weight > b.weight;
    return a.code < b.code;
}

// `rows` must be at least 1. Each row takes two values, character before code, so 500 rows need
// 1000 binds.
QString insertStatement(int rows)
{
    QStringList values;
    values.reserve(rows);
    for (int i = 0; i < rows; ++i)
        values << QStringLiteral("(?, ?)");
    return QStringLiteral("INSERT INTO ChinaWbM (CH_HZ, CH_WBJM) VALUES ") + values.join(QStringLiteral(", "))
        + QStringLiteral(" ON CONFLICT (CH_HZ) DO NOTHING");
}

} // namespace

QHash<QString, QString> ChinaWbM::readDictionary(const QString &path)
{
    QHash<QString, Candidate> best;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    bool inHeader = false;
    QString line;
    while (in.readLineInto(&line)) {
        if (line == QStringLiteral("---")) {
            inHeader = true;
            continue;
        }
        if (line == QStringLiteral("...")) {
            inHeader = false;
            continue;
        }
        // A header that is never closed by "..." swallows the rest of the file.
        if (inHeader || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() < 2 || !isSingleCharacter(parts.at(0)))
            continue;
        Candidate c;
        c.code = parts.at(1).trimmed();
        if (!isWubiCode(c.code))
            continue;
        // A weight that is not a number becomes 0, the same as a missing column.
        if (parts.size() > 2)
            c.weight = parts.at(2).trimmed().toDouble();
        auto it = best.find(parts.at(0));
        if (it == best.end())
            best.insert(parts.at(0), c);
        else if (better(c, *it))
            *it = c;
    }
    QHash<QString, QString> out;
    out.reserve(best.size());
    for (auto it = best.cbegin(); it != best.cend(); ++it)
        out.insert(it.key(), it->code);
    return out;
}

int ChinaWbM::fill(QSqlDatabase &db, const QString &path)
{
    const QHash<QString, QString> codes = readDictionary(path);
    if (codes.isEmpty())
        return 0;
    QStringList characters = codes.keys();
    // QHash returns its keys in no fixed order; sorting makes the insert order repeatable.
    std::sort(characters.begin(), characters.end());

    Transaction tx(db.connectionName());
    int added = 0;
    SqlQuery full(db);
    full.prepare(insertStatement(kChunk));
    for (qsizetype start = 0; start < characters.size(); start += kChunk) {
        const qsizetype rows = std::min<qsizetype>(kChunk, characters.size() - start);
        SqlQuery rest(db);
        // The placeholder count is fixed in the statement, so a shorter last chunk needs its own.
        // With 1200 characters, `full` runs for rows 0 to 499 and 500 to 999, and `rest` is
        // prepared for the last 200.
        SqlQuery &q = rows == kChunk ? full : rest.prepare(insertStatement(int(rows)));
        for (qsizetype i = start; i < start + rows; ++i)
            q.bind(characters.at(i)).bind(codes.value(characters.at(i)));
        q.exec();
        added += q.rowsAffected();
    }
    tx.commit();
    return added;
}

int ChinaWbM::fillIfEmpty(QSqlDatabase &db)
{
    {
        // The inner block ends this query before fill() starts its transaction on the same
        // database.
        SqlQuery q(db);
        q.run(QStringLiteral("SELECT 1 FROM ChinaWbM LIMIT 1"));
        if (q.next())
            return 0;
    }
    const QString path = InstallSettings::instance().wubiDictionaryPath();
    if (path.isEmpty() || !QFile::exists(path))
        return 0;
    return fill(db, path);
}

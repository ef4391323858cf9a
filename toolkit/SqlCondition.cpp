/*
 * Builds WHERE conditions whose text and bound values are kept in step, so that each ? has its
 * value at the same position. The text tests take their form from the business database's dialect,
 * and the operators combine finished conditions through joined. Contains and ends-with tests may
 * carry a mirror pre-filter on SQLite, and with it a plain twin that operator! uses.
 */
#include "toolkit/SqlCondition.h"

#include "core/data/ContainsMirrors.h"
#include "core/data/DbError.h"
#include "core/data/Dialect.h"
#include "core/data/Sql.h"

#include <QRegularExpression>
#include <optional>

bool SqlCondition::isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(name).hasMatch();
}

// Gives back the reference it was passed, so the result lives no longer than the argument.
const QString &SqlCondition::checkedColumn(const QString &name)
{
    if (!isIdentifier(name))
        throw DbError(QStringLiteral("无效的列名: %1").arg(name));
    return name;
}

SqlCondition SqlCondition::raw(const QString &fixedText, const QVariantList &values)
{
    if (fixedText.trimmed().isEmpty())
        return {};
    // Every ? counts, also one inside a quoted literal of the text, so such a literal has to be
    // passed as a value.
    if (fixedText.count(QLatin1Char('?')) != values.size())
        throw DbError(QStringLiteral("条件的参数个数不符: %1").arg(fixedText));
    // Marked as compound because the text may hold an OR; text() then puts it in parentheses.
    return SqlCondition(fixedText, values, true);
}

SqlCondition SqlCondition::equals(const QString &column, const QVariant &value)
{
    return SqlCondition(checkedColumn(column) + QStringLiteral(" = ?"), {value}, false);
}

namespace {
// The engine of the business database, which the lists read; nothing when it
// is not open (the forms that fit every engine are used then).
std::optional<Dialect> businessDialect()
{
    // The false keeps Qt from opening the connection just to find out its engine.
    const QSqlDatabase db = QSqlDatabase::database(Db::kConn, false);
    if (!db.isValid())
        return std::nullopt;
    return Dialect::of(db);
}
} // namespace

SqlCondition SqlCondition::equalsText(const QString &column, const QString &text)
{
    const QString &c = checkedColumn(column);
    const std::optional<Dialect> d = businessDialect();
    return SqlCondition(d ? d->textEquals(c) : Dialect::portableTextEquals(c), {text}, false);
}

QString SqlCondition::likeText(const QString &column)
{
    const QString &c = checkedColumn(column);
    const std::optional<Dialect> d = businessDialect();
    return d ? d->textLike(c) : Dialect::portableTextLike(c);
}

QString SqlCondition::containsPattern(const QString &text)
{
    // Escaping comes before the wildcards are added; the other way round it would turn them into
    // literal characters.
    return QLatin1Char('%') + Sql::likeEscape(text) + QLatin1Char('%');
}

QString SqlCondition::startsWithPattern(const QString &text)
{
    return Sql::likeEscape(text) + QLatin1Char('%');
}

QString SqlCondition::endsWithPattern(const QString &text)
{
    return QLatin1Char('%') + Sql::likeEscape(text);
}

SqlCondition SqlCondition::mirrored(const QString &column, const QString &text, const QString &table, const QString &pattern)
{
    SqlCondition like(likeText(column), {pattern}, false);
    const std::optional<Dialect> d = businessDialect();
    if (!d || !d->isSqlite())
        return like;
    // The mirror only narrows the rows the LIKE then tests, so the result
    // cannot differ from the LIKE's alone.
    const std::optional<ContainsMirrors::Prefilter> p = ContainsMirrors::prefilter(column, text, table);
    if (!p)
        return like;
    // The pre-filter's value goes first, like its text. The LIKE's text and values are copied
    // here, before the next line moves the condition away.
    SqlCondition served(p->text + QStringLiteral(" AND ") + like.m_text, QVariantList{p->match} + like.m_values, true);
    served.m_plain = std::make_shared<const SqlCondition>(std::move(like));
    return served;
}

SqlCondition SqlCondition::contains(const QString &column, const QString &text, const QString &table)
{
    return mirrored(column, text, table, containsPattern(text));
}

SqlCondition SqlCondition::startsWith(const QString &column, const QString &text)
{
    return SqlCondition(likeText(column), {startsWithPattern(text)}, false);
}

SqlCondition SqlCondition::endsWith(const QString &column, const QString &text, const QString &table)
{
    return mirrored(column, text, table, endsWithPattern(text));
}

SqlCondition SqlCondition::in(const QString &column, const QVariantList &values)
{
    // An empty IN list is not standard SQL, so a test that is false for every row takes its place.
    if (values.isEmpty())
        return SqlCondition(QStringLiteral("1=0"), {}, false);
    QStringList marks;
    marks.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    return SqlCondition(checkedColumn(column) + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                        values, false);
}

QString SqlCondition::text() const
{
    if (m_text.isEmpty())
        return QStringLiteral("1=1");
    // Without parentheses, a OR b followed by AND c would read as a OR (b AND c).
    return m_compound ? QLatin1Char('(') + m_text + QLatin1Char(')') : m_text;
}

SqlCondition SqlCondition::joined(const SqlCondition &a, const SqlCondition &b, const QString &op)
{
    SqlCondition r(a.text() + op + b.text(), a.m_values + b.m_values, true);
    // The plain forms carry no plain form themselves, so this call goes one level deep and ends.
    if (a.m_plain || b.m_plain)
        r.m_plain = std::make_shared<const SqlCondition>(joined(a.plain(), b.plain(), op));
    return r;
}

SqlCondition operator&&(const SqlCondition &a, const SqlCondition &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return SqlCondition::joined(a, b, QStringLiteral(" AND "));
}

SqlCondition operator||(const SqlCondition &a, const SqlCondition &b)
{
    if (a.isEmpty() || b.isEmpty())
        return {};
    return SqlCondition::joined(a, b, QStringLiteral(" OR "));
}

SqlCondition SqlCondition::operator!() const
{
    if (isEmpty())
        return SqlCondition(QStringLiteral("1=0"), {}, false);
    // Where the column is NULL, the pre-filter makes the test false and its negation would let the
    // row in; the LIKE alone stays NULL and keeps it out. Text and values must both come from the
    // plain form to stay in step.
    const SqlCondition &p = plain();
    return SqlCondition(QStringLiteral("NOT ") + p.text(), p.m_values, true);
}

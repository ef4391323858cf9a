/*
 * Builds row filters and turns them into WHERE conditions. Each factory sets the kind and the one
 * field that kind reads. condition() appends one value for each "?" it returns, so a caller that
 * joins several conditions must keep the text pieces and the value list in the same order.
 */
#include "core/common/ScreenSettings.h"
#include "core/data/Sql.h"

#include <QRegularExpression>
#include <stdexcept>

DocumentFilter DocumentFilter::all()
{
    DocumentFilter f;
    f.kind = Kind::All;
    return f;
}

DocumentFilter DocumentFilter::numberContains(const QString &part)
{
    DocumentFilter f;
    f.kind = Kind::NumberContains;
    f.numberPart = part;
    return f;
}

DocumentFilter DocumentFilter::promisedUntil(const QDate &day)
{
    DocumentFilter f;
    f.kind = Kind::PromisedUpTo;
    f.promisedUpTo = day;
    return f;
}

QString DocumentFilter::condition(QVariantList &values, const QString &alias) const
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // An alias becomes part of the SQL text and cannot be bound, so it is checked first, before
    // `values` is touched.
    if (!alias.isEmpty() && !identifier.match(alias).hasMatch())
        throw std::invalid_argument("DocumentFilter::condition: alias is not an identifier");
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    switch (kind) {
    case Kind::Unset:
    case Kind::All:
        return QStringLiteral("1=1");
    case Kind::NumberContains:
        // Document numbers compare without regard to case, as codes do.
        values << QVariant(QLatin1Char('%') + Sql::likeEscape(numberPart.toUpper()) + QLatin1Char('%'));
        // Both sides are upper case: "xs" binds "%XS%" and matches "xs001".
        return QStringLiteral("UPPER(") + prefix + QStringLiteral("ywdh) LIKE ? ESCAPE '\\'");
    case Kind::PromisedUpTo:
        // Dates are stored as yyyy-MM-dd text and compared as text.
        values << QVariant(promisedUpTo.toString(QStringLiteral("yyyy-MM-dd")));
        return prefix + QStringLiteral("hkrq <= ?");
    }
    return QStringLiteral("1=1");
}

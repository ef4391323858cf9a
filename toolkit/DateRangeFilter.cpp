/*
 * Builds a parameterised SQL condition from up to two optional dates and offers the two boxes that
 * supply them. condition() passes both limits to DateFilterCondition, which can also be used
 * without the widget. The column name becomes part of the SQL text and so goes through
 * checkedColumn first, while the dates are bound as values.
 */
#include "toolkit/DateRangeFilter.h"

#include "core/common/Seams.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
} // namespace

SqlCondition DateFilterCondition(const QString &column, std::optional<QDate> first, std::optional<QDate> second)
{
    // Half-open ranges on the text: a stamp of the last day still counts,
    // and an index on the column serves every form.
    const QString col = SqlCondition::checkedColumn(column);
    // 2024-03-01 to 2024-03-05 gives >= "2024-03-01" and < "2024-03-06", so the stamp "2024-03-05
    // 18:30:00" is still inside.
    if (first && second)
        return SqlCondition::raw(col + QStringLiteral(" >= ? AND ") + col + QStringLiteral(" < ?"),
                                 {day(*first), day(second->addDays(1))});
    if (first)
        return SqlCondition::raw(col + QStringLiteral(" >= ? AND ") + col + QStringLiteral(" < ?"),
                                 {day(*first), day(first->addDays(1))});
    if (second)
        return SqlCondition::raw(col + QStringLiteral(" < ?"), {day(second->addDays(1))});
    return {};
}

DateRangeFilter::DateRangeFilter(QWidget *parent, const QString &caption1, const QString &caption2,
                                 const QString &name1, const QString &name2)
    : QWidget(parent), m_first(new DateCheckEdit(name1, this)), m_second(new DateCheckEdit(name2, this))
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new QLabel(caption1, this));
    lay->addWidget(m_first);
    lay->addWidget(new QLabel(caption2, this));
    lay->addWidget(m_second);
    connect(m_first, &DateCheckEdit::changed, this, &DateRangeFilter::changed);
    connect(m_second, &DateCheckEdit::changed, this, &DateRangeFilter::changed);
    reset();
}

void DateRangeFilter::reset(const QDate &first, const QDate &second)
{
    const QDate today = Clock::today();
    // An invalid date stands for the default. addMonths keeps to the month's end: 31 March gives
    // the last day of February.
    m_first->setDate(first.isValid() ? first : today.addMonths(-1));
    m_second->setDate(second.isValid() ? second : today);
    // The dates move before the ticks go, so a listener may get up to four changed() signals and
    // see half-reset limits.
    m_first->setChecked(false);
    m_second->setChecked(false);
}

SqlCondition DateRangeFilter::condition(const QString &column) const
{
    return DateFilterCondition(column, m_first->limit(), m_second->limit());
}

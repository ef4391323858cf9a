#pragma once
// The two-date filter of the list screens: two dates with tick boxes,
// unticked at first and set to one month ago and today. Both ticked select
// the range including both ends, only the first that day, only the second
// everything up to that day, none everything.

#include "toolkit/DateCheckEdit.h"
#include "toolkit/SqlCondition.h"

class QLabel;

// The condition on a date column (text "yyyy-MM-dd", or a stamp
// "yyyy-MM-dd hh:mm:ss", which falls on its day) for the two limits.
SqlCondition DateFilterCondition(const QString &column, std::optional<QDate> first, std::optional<QDate> second);

class DateRangeFilter : public QWidget {
    Q_OBJECT
public:
    // caption1/caption2 label the dates ("业务日期:", "日期至:"); name1 and
    // name2 are the object names of the two date boxes.
    explicit DateRangeFilter(QWidget *parent = nullptr, const QString &caption1 = QStringLiteral("日期:"),
                             const QString &caption2 = QStringLiteral("至:"), const QString &name1 = QStringLiteral("rq1"),
                             const QString &name2 = QStringLiteral("rq2"));

    DateCheckEdit *first() const { return m_first; }
    DateCheckEdit *second() const { return m_second; }

    // Unticks both and sets the dates (one month ago and today by default).
    void reset(const QDate &first = QDate(), const QDate &second = QDate());
    SqlCondition condition(const QString &column) const;
    // The two limits as a filter value takes them: none for an unticked date.
    void limits(std::optional<QDate> &from, std::optional<QDate> &to) const
    {
        from = m_first->limit();
        to = m_second->limit();
    }

signals:
    void changed();

private:
    DateCheckEdit *m_first;
    DateCheckEdit *m_second;
};

// The calendar of the monthly stock closing: closing dates in short months
// and the period after the newest closing.

#include "TestSupport.h"

#include "core/common/MonthEndCalendar.h"

#include <QTest>

// Qt Test runs each test slot once per row of the slot with the same name plus _data, so a new
// case is a new row; the columns must keep the names and types that QFETCH asks for.
class TestMonthEndCalendar : public QObject {
    Q_OBJECT
private slots:
    void closingDate_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("ordinary day") << 2026 << 3 << 25 << QDate(2026, 3, 25);
        // A day past the end of the month is cut to its last day: 31 becomes 30 April, and in the
        // next row 30 becomes 28 February.
        QTest::newRow("31 in April") << 2026 << 4 << 31 << QDate(2026, 4, 30);
        QTest::newRow("30 in February") << 2026 << 2 << 30 << QDate(2026, 2, 28);
        QTest::newRow("29 in a leap February") << 2028 << 2 << 29 << QDate(2028, 2, 29);
        QTest::newRow("31 in December") << 2026 << 12 << 31 << QDate(2026, 12, 31);
        // The day is also raised at the low end, 0 to 1, but a month out of range is not
        // corrected: month 13 gives a null QDate.
        QTest::newRow("day 0 counts as first") << 2026 << 5 << 0 << QDate(2026, 5, 1);
        QTest::newRow("invalid month") << 2026 << 13 << 5 << QDate();
    }
    void closingDate()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QDate, expected);
        QCOMPARE(MonthEndCalendar::closingDate(year, month, day), expected);
    }

    void nextPeriod_data()
    {
        QTest::addColumn<bool>("hasNewest");
        QTest::addColumn<int>("newestYear");
        QTest::addColumn<int>("newestMonth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::newRow("first closing: today's month") << false << 0 << 0 << QDate(2026, 7, 3) << 2026 << 7;
        QTest::newRow("follows the newest, not the calendar") << true << 2026 << 3 << QDate(2026, 7, 3) << 2026 << 4;
        QTest::newRow("December then January of the next year") << true << 2026 << 12 << QDate(2027, 1, 25) << 2027 << 1;
        // The newest closing alone decides: after 2026-11 comes 2026-12, though today is already
        // in January 2027.
        QTest::newRow("December closed on 3 January stays December") << true << 2026 << 11 << QDate(2027, 1, 3) << 2026 << 12;
        QTest::newRow("broken stored month: today's month") << true << 2026 << 0 << QDate(2026, 9, 1) << 2026 << 9;
    }
    void nextPeriod()
    {
        QFETCH(bool, hasNewest);
        QFETCH(int, newestYear);
        QFETCH(int, newestMonth);
        QFETCH(QDate, today);
        QFETCH(int, year);
        QFETCH(int, month);
        std::optional<ClosingPeriod> newest;
        if (hasNewest)
            newest = ClosingPeriod{newestYear, newestMonth};
        // The parentheses are needed because the preprocessor would otherwise split the macro
        // argument at the comma inside the braces.
        QCOMPARE(MonthEndCalendar::nextPeriod(newest, today), (ClosingPeriod{year, month}));
    }

    void twoDigits()
    {
        QCOMPARE(MonthEndCalendar::twoDigits(5), QStringLiteral("05"));
        QCOMPARE(MonthEndCalendar::twoDigits(12), QStringLiteral("12"));
    }
};

QTEST_MAIN(TestMonthEndCalendar)
#include "tst_month_end_calendar.moc"

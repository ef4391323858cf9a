// Exact decimal arithmetic: parsing, rounding, products and text.
#include "core/common/Decimal.h"

#include <QTest>

class TestDecimal : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("integer") << "123" << true << "123";
        QTest::newRow("negative") << "-1.5" << true << "-1.5";
        QTest::newRow("plus") << "+2.25" << true << "2.25";
        QTest::newRow("grouped") << "1,234.56" << true << "1234.56";
        QTest::newRow("spaces") << "  0.0001 " << true << "0.0001";
        QTest::newRow("fifth place rounds up") << "0.00005" << true << "0.0001";
        QTest::newRow("fifth place rounds down") << "0.00004" << true << "0";
        QTest::newRow("negative half away") << "-0.00005" << true << "-0.0001";
        QTest::newRow("leading dot") << ".5" << true << "0.5";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("range") << "1-2" << false << "";
        QTest::newRow("dashes") << "--" << false << "";
        QTest::newRow("exponent") << "1e5" << false << "";
        QTest::newRow("two dots") << "1.2.3" << false << "";
        QTest::newRow("sign only") << "-" << false << "";
        // A comma separates whole groups of three digits, nothing else.
        QTest::newRow("decimal comma") << "3,5" << false << "";
        QTest::newRow("short group") << "1,2" << false << "";
        QTest::newRow("two-digit group") << "1,23.5" << false << "";
        QTest::newRow("four-digit group") << "1,2345" << false << "";
        QTest::newRow("leading comma") << ",123" << false << "";
        QTest::newRow("trailing comma") << "123," << false << "";
        QTest::newRow("double comma") << "1,,234" << false << "";
        QTest::newRow("four-digit head") << "1234,567" << false << "";
        QTest::newRow("comma in fraction") << "1.234,5" << false << "";
        QTest::newRow("two-digit middle group") << "1,23,456" << false << "";
        QTest::newRow("two-digit groups") << "12,34,567" << false << "";
        QTest::newRow("two-digit group among threes") << "1,234,56,789" << false << "";
        QTest::newRow("millions") << "1,234,567" << true << "1234567";
        QTest::newRow("negative grouped") << "-12,345.5" << true << "-12345.5";
        QTest::newRow("grouped with dot") << "1,234." << true << "1234";
        // The limit both engines store exactly.
        QTest::newRow("at the limit") << "99999999999.9999" << true << "99999999999.9999";
        QTest::newRow("grouped at the limit") << "-99,999,999,999.9999" << true << "-99999999999.9999";
        QTest::newRow("beyond the limit") << "100000000000" << false << "";
        QTest::newRow("rounded beyond") << "99999999999.99995" << false << "";
        QTest::newRow("top-up garbage") << "922337203685477" << false << "";
        QTest::newRow("twenty digits") << "12345678901234567890" << false << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, canonical);
        const auto d = Decimal::parse(text);
        QCOMPARE(d.has_value(), valid);
        if (valid)
            QCOMPARE(d->toString(), canonical);
    }

    void parseFailure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("why");
        QTest::addColumn<QString>("message");
        const int nan = int(Decimal::ParseFailure::NotANumber), big = int(Decimal::ParseFailure::BeyondLimit);
        QTest::newRow("comma") << "3,5" << nan << "[进货单价]只能输入数字!";
        QTest::newRow("letters") << "abc" << nan << "[进货单价]只能输入数字!";
        QTest::newRow("large") << "100000000000" << big << "[进货单价]超出允许范围(最大99,999,999,999.9999)!";
        QTest::newRow("huge") << "99999999999999999999999" << big << "[进货单价]超出允许范围(最大99,999,999,999.9999)!";
        QTest::newRow("huge negative") << "-922,337,203,685,477" << big << "[进货单价]超出允许范围(最大99,999,999,999.9999)!";
    }
    void parseFailure()
    {
        QFETCH(QString, text);
        QFETCH(int, why);
        QFETCH(QString, message);
        Decimal::ParseFailure got = Decimal::ParseFailure::NotANumber;
        QVERIFY(!Decimal::parse(text, &got).has_value());
        QCOMPARE(int(got), why);
        QCOMPARE(Decimal::refusalMessage(QStringLiteral("进货单价"), got), message);
    }

    // Stored values are read whatever their size; arithmetic that leaves
    // 64 bits saturates, so a limit check refuses it instead of seeing a
    // wrapped, plausible amount.
    void beyondTheLimit()
    {
        QCOMPARE(Decimal::fromString("99999999999999.9999").toString(), QString("99999999999999.9999"));
        QVERIFY(!Decimal::fromString("99999999999999.9999").withinLimit());
        QVERIFY(Decimal::limit().withinLimit());
        QVERIFY(!(Decimal::limit() + Decimal::fromUnits(1)).withinLimit());
        QVERIFY(!(-Decimal::limit() - Decimal::fromUnits(1)).withinLimit());
        const Decimal big = Decimal::fromString("922337203685477");
        QVERIFY(!(big * big).withinLimit());
        QVERIFY((big * big) > Decimal());
        QVERIFY((big * -big) < Decimal());
        QVERIFY(!(big + big).withinLimit());
        QVERIFY((big + big) > big);
        QVERIFY(!(Decimal::limit() / Decimal::fromString("0.0001")).withinLimit());
        // A double of any value within the limit reads back exactly.
        for (const char *t : {"99999999999.9999", "-99999999999.9999", "12345678901.2345", "0.0001", "98765432109.8769"})
            QCOMPARE(Decimal::fromDouble(Decimal::fromString(t).toDouble()).toString(), QString::fromLatin1(t));
        QCOMPARE(Decimal::fromVariant(QVariant(1e300)), Decimal::fromUnits(INT64_MAX));
    }

    void rounding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");
        const int away = int(Decimal::Rounding::HalfAwayFromZero), even = int(Decimal::Rounding::HalfEven);
        QTest::newRow("2.345 away") << "2.345" << 2 << away << "2.35";
        QTest::newRow("2.345 even") << "2.345" << 2 << even << "2.34";
        QTest::newRow("2.355 even") << "2.355" << 2 << even << "2.36";
        QTest::newRow("-2.345 away") << "-2.345" << 2 << away << "-2.35";
        QTest::newRow("-2.345 even") << "-2.345" << 2 << even << "-2.34";
        QTest::newRow("0.5 to yuan") << "0.5" << 0 << away << "1";
        QTest::newRow("2.5 even yuan") << "2.5" << 0 << even << "2";
        QTest::newRow("down") << "9.999" << 2 << int(Decimal::Rounding::Down) << "9.99";
        QTest::newRow("up") << "9.991" << 2 << int(Decimal::Rounding::Up) << "10";
    }
    void rounding()
    {
        QFETCH(QString, value);
        QFETCH(int, places);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        QCOMPARE(Decimal::fromString(value).rounded(places, Decimal::Rounding(mode)).toString(), expected);
    }

    void arithmetic()
    {
        // 0.1 + 0.2 is exactly 0.3, unlike binary floating point.
        QCOMPARE(Decimal::fromString("0.1") + Decimal::fromString("0.2"), Decimal::fromString("0.3"));
        QCOMPARE((Decimal::fromString("19.99") * Decimal(3)).toString(2), QString("59.97"));
        QCOMPARE((Decimal::fromString("1.2345") * Decimal::fromString("1.5")).toString(), QString("1.8518"));
        QCOMPARE((Decimal(10) / Decimal(3)).toString(), QString("3.3333"));
        QCOMPARE((Decimal(-10) / Decimal(3)).toString(), QString("-3.3333"));
        QCOMPARE((Decimal(2) / Decimal(3)).toString(), QString("0.6667"));
        QVERIFY_THROWS_EXCEPTION(std::domain_error, Decimal(1) / Decimal(0));
        QCOMPARE(Decimal::fromString("12.5").toString(2), QString("12.50"));
        QCOMPARE(Decimal::fromString("-0.004").toString(2), QString("0.00"));
        QVERIFY(Decimal::fromString("-1") < Decimal(0));
    }

    void variants()
    {
        QCOMPARE(Decimal::fromVariant(QVariant(12.34)).toString(), QString("12.34"));
        QCOMPARE(Decimal::fromVariant(QVariant(qlonglong(7))).toString(), QString("7"));
        QCOMPARE(Decimal::fromVariant(QVariant(QString("3.1400"))).toString(), QString("3.14"));
        QCOMPARE(Decimal::fromVariant(QVariant()).toString(), QString("0"));
        // Doubles read back from REAL columns are rounded to four places.
        QCOMPARE(Decimal::fromVariant(QVariant(0.1 + 0.2)).toString(), QString("0.3"));
        QCOMPARE(Decimal::fromString("99999999999999.9999").toString(), QString("99999999999999.9999"));
    }
};

QTEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"

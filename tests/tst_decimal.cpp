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

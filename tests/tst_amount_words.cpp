// Amounts in Chinese capital numerals and the small choice routine.

#include "TestSupport.h"

#include "core/common/AmountWords.h"

#include <QTest>

class TestAmountWords : public QObject {
    Q_OBJECT
private slots:
    void words_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        // Zero and amounts below one yuan.
        QTest::newRow("zero") << "0" << "零";
        QTest::newRow("half a yuan") << "0.50" << "伍角整";
        QTest::newRow("five fen") << "0.05" << "伍分";
        QTest::newRow("one jiao") << "0.1" << "壹角整";
        QTest::newRow("jiao and fen below one") << "0.35" << "叁角伍分";
        // Units, and the 零 before fen.
        QTest::newRow("one yuan") << "1.00" << "壹圆整";
        QTest::newRow("one yuan five fen") << "1.05" << "壹圆零伍分";
        QTest::newRow("one yuan five jiao") << "1.50" << "壹圆伍角整";
        QTest::newRow("ten and a half") << "10.50" << "壹拾圆伍角整";
        QTest::newRow("ten yuan five fen") << "10.05" << "壹拾圆零伍分";
        QTest::newRow("hundred and one fen") << "100.01" << "壹佰圆零壹分";
        // Runs of zeros give one 零, none before 圆, 万 or 亿.
        QTest::newRow("zero inside") << "1005.00" << "壹仟零伍圆整";
        QTest::newRow("two zeros inside") << "10001" << "壹万零壹圆整";
        QTest::newRow("zero before tens") << "10010" << "壹万零壹拾圆整";
        QTest::newRow("hundred thousand") << "100000.00" << "壹拾万圆整";
        QTest::newRow("zero after wan") << "100100" << "壹拾万零壹佰圆整";
        QTest::newRow("zero before wan") << "1010000" << "壹佰零壹万圆整";
        QTest::newRow("hundred million") << "100000000.00" << "壹亿圆整";
        QTest::newRow("empty wan group") << "100000100" << "壹亿零壹佰圆整";
        QTest::newRow("yi then wan") << "100010000" << "壹亿零壹万圆整";
        QTest::newRow("yi then hundred wan") << "101000000" << "壹亿零壹佰万圆整";
        QTest::newRow("thirteen digits") << "1234567890123.45" << "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁圆肆角伍分";
        QTest::newRow("wan yi") << "1000000000000" << "壹万亿圆整";
        // Beyond thirteen digits the ten-thousand group above 亿 goes on.
        QTest::newRow("ten wan yi") << "10000000000000" << "壹拾万亿圆整";
        QTest::newRow("largest amount") << "922337203685477.5807" << "玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒圆伍角捌分";
        // Negative amounts: the absolute value after a minus sign.
        QTest::newRow("minus ten") << "-10.00" << "-壹拾圆整";
        QTest::newRow("minus half") << "-0.50" << "-伍角整";
        QTest::newRow("minus one yuan five fen") << "-1.05" << "-壹圆零伍分";
        QTest::newRow("smallest amount") << "-922337203685477.5808" << "-玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒圆伍角捌分";
        // Rounding to the cent, half away from zero, in exact decimals.
        QTest::newRow("half cent up") << "2.675" << "贰圆陆角捌分";
        QTest::newRow("half cent up negative") << "-0.125" << "-壹角叁分";
        QTest::newRow("below half a cent") << "1.0049" << "壹圆整";
        QTest::newRow("rounds to a cent") << "0.005" << "壹分";
        QTest::newRow("rounds up to one yuan") << "0.995" << "壹圆整";
        QTest::newRow("rounds to zero") << "0.0049" << "零";
        QTest::newRow("negative rounds to zero") << "-0.004" << "零";
    }
    void words()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        // Read as a stored amount: typed amounts stop at the limit, the
        // words cover every value a Decimal holds.
        QCOMPARE(AmountInChineseWords(Decimal::fromString(amount)), words);
    }

    void choice()
    {
        QCOMPARE(IfThenStr(true, "a", "b"), QString("a"));
        QCOMPARE(IfThenStr(false, "a", "b"), QString("b"));
        QCOMPARE(IfThenStr(false, "a", QString()), QString());
    }
};

QTEST_MAIN(TestAmountWords)
#include "tst_amount_words.moc"

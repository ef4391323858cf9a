// Pinyin and Wubi initials: the byte rules of GB2312 and GBK, the level-2
// table, text walks, and the in-memory Wubi table of the business database.

#include "TestSupport.h"

#include "core/common/ShortCodes.h"
#include "core/data/Db.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace TestSupport;

namespace {
// Narrows each value to one byte, so 0xB6 keeps its bit pattern even where char is signed, and
// character literals such as 'x' can stand in the same list as hex codes.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Goes through the default connection and leaves the Wubi cache alone, so rows added after a first
// WubiInitials call stay unseen until InvalidateWubiCache runs.
void addWubi(const QString &hz, const QString &code)
{
    Sql::exec("INSERT INTO ChinaWbM (CH_HZ, CH_WBJM) VALUES (?, ?)", {hz, code});
}
} // namespace

class TestShortCodes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(); }

    // One double-byte character: its code as four hex digits, and the letter
    // ("" for none).
    void initialOfChar_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("letter");
        // Level 1: both ends of every letter's range.
        const struct { const char *from, *to, *letter; } ranges[] = {
            {"B0A1", "B0C4", "A"}, {"B0C5", "B2C0", "B"}, {"B2C1", "B4ED", "C"}, {"B4EE", "B6E9", "D"},
            {"B6EA", "B7A1", "E"}, {"B7A2", "B8C0", "F"}, {"B8C1", "B9FD", "G"}, {"B9FE", "BBF6", "H"},
            {"BBF7", "BFA5", "J"}, {"BFA6", "C0AB", "K"}, {"C0AC", "C2E7", "L"}, {"C2E8", "C4C2", "M"},
            {"C4C3", "C5B5", "N"}, {"C5B6", "C5BD", "O"}, {"C5BE", "C6D9", "P"}, {"C6DA", "C8BA", "Q"},
            {"C8BB", "C8F5", "R"}, {"C8F6", "CBF9", "S"}, {"CBFA", "CDD9", "T"}, {"CDDA", "CEF3", "W"},
            {"CEF4", "D1B8", "X"}, {"D1B9", "D4D0", "Y"}, {"D4D1", "D7FE", "Z"},
        };
        // Testing both ends pins each border from two sides: B0C4 must still give A while B0C5,
        // the next code, already gives B. I, U and V start no pinyin syllable and have no range.
        for (const auto &r : ranges) {
            QTest::addRow("%s from %s", r.letter, r.from) << r.from << r.letter;
            QTest::addRow("%s to %s", r.letter, r.to) << r.to << r.letter;
        }
        // B2CE lies inside the C range B2C1 to B4ED but reads S; the two rows after it show that
        // the exception covers this one code and not its neighbours.
        QTest::newRow("exception B2CE") << "B2CE" << "S";
        QTest::newRow("before the exception") << "B2CD" << "C";
        QTest::newRow("after the exception") << "B2CF" << "C";
        QTest::newRow("last used of level 1") << "D7F9" << "Z";
        // Trail bytes that make no character.
        QTest::newRow("boundary row, trail below GBK") << "B03F" << "";
        // Several letters meet in a boundary row, here N, O and P in row C5, so the trail byte
        // must decide, and a trail outside the character area gives none.
        QTest::newRow("boundary row, trail FF") << "C5FF" << "";
        QTest::newRow("boundary row, trail 7F") << "D17F" << "";
        // Row B1 lies wholly inside the B range, so the lead byte settles the letter, and even
        // trail 3F, which completes no GBK character, gives B.
        QTest::newRow("one-letter row, trail below GBK") << "B13F" << "B";
        QTest::newRow("one-letter row, trail FF") << "BCFF" << "J";
        QTest::newRow("one-letter row, trail 7F") << "D77F" << "Z";
        // A GBK character beside a level-1 row has its own reading (盄 zhāo).
        QTest::newRow("GBK character in row B1") << "B140" << "Z";
        // Level 2, ordered by radical.
        QTest::newRow("level 2 first") << "D8A1" << "C";   // 亍
        QTest::newRow("level 2 丌") << "D8A2" << "J";
        QTest::newRow("level 2 丶") << "D8BC" << "Z";
        QTest::newRow("level 2 亓") << "D8C1" << "Q";
        QTest::newRow("level 2 冫") << "D9FB" << "B";
        QTest::newRow("level 2 邸") << "DBA1" << "D";
        QTest::newRow("level 2 啻") << "E0B4" << "C";
        QTest::newRow("level 2 罾") << "EEC0" << "Z";
        QTest::newRow("level 2 鼾") << "F7FD" << "H";
        QTest::newRow("level 2 last") << "F7FE" << "Z";  // 齄
        // A blank entry returns a space, not '\0', and the difference shows in the walks: a space
        // is written out, while '\0' drops the character.
        QTest::newRow("level 2 blank E2BB") << "E2BB" << " ";
        QTest::newRow("level 2 blank ECEA") << "ECEA" << " ";
        QTest::newRow("level 2 blank F2AE") << "F2AE" << " ";
        QTest::newRow("level 2 row, GBK character 赟") << "DA53" << "Y";
        QTest::newRow("level 2 row, GBK character 镕") << "E946" << "R";
        QTest::newRow("level 2 trail FF") << "D8FF" << "";
        // Symbols, user-defined areas and bytes that are no GBK character.
        QTest::newRow("full-width blank") << "A1A1" << "";
        QTest::newRow("full-width letter") << "A3C1" << "";
        QTest::newRow("pinyin letter row") << "A8A6" << "";
        QTest::newRow("user-defined AAA1") << "AAA1" << "";
        QTest::newRow("user-defined F8A1") << "F8A1" << "";
        QTest::newRow("user-defined FEFE") << "FEFE" << "";
        QTest::newRow("lead FF") << "FFA1" << "";
        QTest::newRow("lead 80") << "8040" << "";
        // GBK characters outside GB2312.
        QTest::newRow("GBK 丂") << "8140" << "K";
        QTest::newRow("GBK lead A0") << "A0A1" << "C"; // 牎
        QTest::newRow("GBK 〇") << "A996" << "L";
        QTest::newRow("GBK 堃") << "88D2" << "K";
        QTest::newRow("GBK 喆") << "86B4" << "Z";
        QTest::newRow("GBK 玥 in a user row") << "AB68" << "Y";
        QTest::newRow("GBK 祎 in a one-letter row") << "B574" << "Y";
    }
    void initialOfChar()
    {
        QFETCH(QString, code);
        QFETCH(QString, letter);
        const uint value = code.toUInt(nullptr, 16);
        const char c = PinyinInitialOfChar(static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value & 0xFF));
        // '\0' has to become an empty string first, since a QString built from it would hold one
        // null character and differ from the "" in the data.
        QCOMPARE(c == '\0' ? QString() : QString(QLatin1Char(c)), letter);
    }

    // Every level-1 and level-2 position gives a capital letter, except the
    // three blanks; the symbol rows give none.
    void gb2312Coverage()
    {
        QStringList wrong;
        for (int lead = 0xA1; lead <= 0xF7; ++lead) {
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                const int code = lead << 8 | trail;
                const char c = PinyinInitialOfChar(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
                bool ok;
                // For the trails visited here the symbol rows are A1 to AF. 〇 at A996 does give a
                // letter, but its trail lies below A1 and is not reached.
                if (lead < 0xB0)
                    ok = c == '\0';
                else if (code == 0xE2BB || code == 0xECEA || code == 0xF2AE)
                    ok = c == ' ';
                else
                    ok = c >= 'A' && c <= 'Z';
                if (!ok)
                    wrong << QString::number(code, 16).toUpper();
            }
        }
        QCOMPARE(wrong, QStringList());
    }

    void gbkWalk_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("one letter") << QByteArray("A") << QByteArray("A");
        QTest::newRow("code kept") << QByteArray("AB-12") << QByteArray("AB-12");
        QTest::newRow("letters keep their case") << QByteArray("aB c") << QByteArray("aB c");
        // B6AB falls in D, B7E7 in F, B1BE in B and CCEF in T, so eight bytes shrink to four
        // letters.
        QTest::newRow("four characters") << bytes({0xB6, 0xAB, 0xB7, 0xE7, 0xB1, 0xBE, 0xCC, 0xEF}) << QByteArray("DFBT");
        QTest::newRow("mixed") << bytes({'x', 0xB6, 0xAB, '1', 0xB7, 0xE7, '-'}) << QByteArray("xD1F-");
        QTest::newRow("symbol dropped") << bytes({'a', 0xA1, 0xA1, 'b'}) << QByteArray("ab");
        QTest::newRow("blank entry") << bytes({0xE2, 0xBB, 0xB6, 0xAB}) << QByteArray(" D");
        // With no trail byte left, a high byte at the end is copied as it is, so the walk must
        // check the length before it looks for a pair.
        QTest::newRow("lone last byte B0") << bytes({'a', 0xB0}) << bytes({'a', 0xB0});
        QTest::newRow("lone last byte FF") << bytes({0xB6, 0xAB, 0xFF}) << bytes({'D', 0xFF});
        QTest::newRow("lone last GBK lead") << bytes({'a', 0x81}) << bytes({'a', 0x81});
        QTest::newRow("GBK extension pair") << bytes({0x81, 0x40, 'z'}) << QByteArray("Kz");
        // 85 with trail 20 forms no pair, so both bytes pass through singly. The next row differs:
        // B1 belongs to a one-letter row, takes the blank as its trail and gives B.
        QTest::newRow("GBK lead without trail") << bytes({0x85, 0x20, 'z'}) << bytes({0x85, 0x20, 'z'});
        QTest::newRow("high byte pairs with a blank") << bytes({0xB1, 0x20}) << QByteArray("B");
        QTest::newRow("single byte 80 kept") << bytes({0x80, 'a'}) << bytes({0x80, 'a'});
    }
    void gbkWalk()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(PinyinInitialsOfGbk(input), expected);
    }

    void textWalk_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one letter") << "A" << "A";
        QTest::newRow("code unchanged") << "AB-12" << "AB-12";
        QTest::newRow("name of four characters") << "东风本田" << "DFBT";
        QTest::newRow("letters keep case") << "长安ab-3号" << "CAab-3H";
        QTest::newRow("exception") << "参数" << "SS";
        QTest::newRow("full-width brackets dropped") << "（奥迪）" << "AD";
        QTest::newRow("full-width blank dropped") << "　x" << "x";
        QTest::newRow("plate") << "粤B12345" << "YB12345";
        QTest::newRow("level 2 character") << "亍丌" << "CJ";
        QTest::newRow("blank entry") << "饣礻虍" << "   ";
        QTest::newRow("GBK beyond GB2312") << "丂盄" << "KZ";
        QTest::newRow("name with GBK characters") << "王喆堃" << "WZK";
        QTest::newRow("beyond GBK, extension A") << "㐀" << "Q";
        // Both characters take two UTF-16 units in a QString, so the walk has to join surrogates:
        // four units give two letters.
        QTest::newRow("beyond GBK, extension B") << "𠀀𪚥" << "HZ";
        QTest::newRow("emoji dropped") << "车😀行" << "CX";
        QTest::newRow("accented letter outside GBK dropped") << "ä1" << "1";
        QTest::newRow("euro kept") << "€5" << "€5";
        QTest::newRow("lone surrogate dropped") << QString("a") + QChar(0xD800) + "b" << "ab";
    }
    void textWalk()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(PinyinInitials(text), expected);
        QCOMPARE(PinyinInitials(text), expected); // the same on the second call
    }

    // For every character that GBK holds, the text walk gives what the byte
    // walk gives for its GBK bytes.
    void textAgreesWithBytes()
    {
        // Stateless keeps one call from carrying over into the next, so a pair that does not
        // decode cannot disturb the pair after it.
        QStringEncoder toGbk("GBK", QStringConverter::Flag::Stateless);
        QStringDecoder fromGbk("GBK", QStringConverter::Flag::Stateless);
        // Without a GBK converter in the Qt build both objects are invalid, and the loop would
        // have nothing real to compare.
        QVERIFY(toGbk.isValid());
        QVERIFY(fromGbk.isValid());
        int compared = 0;
        QStringList differ;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const QByteArray pair = bytes({lead, trail});
                const QString ch = fromGbk(pair);
                if (ch.size() != 1 || ch.at(0) == QChar::ReplacementCharacter || QByteArray(toGbk(ch)) != pair)
                    continue; // not a character, or not the way GBK writes it
                ++compared;
                const QString viaBytes = fromGbk(PinyinInitialsOfGbk(pair));
                if (PinyinInitials(ch) != viaBytes)
                    differ << QString::number(lead << 8 | trail, 16);
            }
        }
        // Keeps the test from passing on few or no comparisons, should the filter above reject
        // nearly everything.
        QVERIFY(compared > 21000);
        QCOMPARE(differ, QStringList());
    }

    void wubi_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        // The first letter of each character's code is taken: aii gives a and mqi gives m.
        QTest::newRow("two characters") << "东风" << "am";
        QTest::newRow("three characters") << "东风本" << "ams";
        QTest::newRow("missing characters dropped") << "东X风?" << "am";
        // ASCII gets no special treatment, unlike in the pinyin walk: without a row in the table
        // "A1" gives nothing.
        QTest::newRow("letters and digits without rows") << "A1" << "";
        QTest::newRow("row with an empty code") << "本空" << "s";
        // The key is the whole character of two UTF-16 units; a lookup unit by unit would miss it
        // and give a alone.
        QTest::newRow("character outside the plane") << "𠀀东" << "ga";
        QTest::newRow("quote in text") << "东'风" << "am";
    }
    void wubi()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // A new database for each data row. No InvalidateWubiCache is needed, because the cache
        // follows the database that is open.
        FreshDatabase fdb;
        addWubi("东", "aii");
        addWubi("风", "mqi");
        addWubi("本", "sgd");
        addWubi("空", "");
        addWubi("𠀀", "gkd");
        addWubi("东风", "am"); // a word never matches one character
        QCOMPARE(WubiInitials(text), expected);
    }

    void wubiRowsForLettersAndDigits()
    {
        // Letters and digits come out here because they have rows. Traced: A gives A, 1 gives 1, 东
        // gives A from AII in the case stored, and b has no row and is dropped.
        FreshDatabase fdb;
        addWubi("A", "A");
        addWubi("1", "1");
        addWubi("东", "AII");
        QCOMPARE(WubiInitials("A1东b"), QString("A1A"));
    }

    // The table is read once per business database: later changes show only
    // after InvalidateWubiCache, and another database brings its own table.
    void wubiCachedPerDatabase()
    {
        FreshDatabase fdb;
        addWubi("东", "aii");
        QCOMPARE(WubiInitials("东风"), QString("a"));
        addWubi("风", "mqi");
        Sql::exec("DELETE FROM ChinaWbM WHERE CH_HZ = ?", {QString("东")});
        // The old content answers: 东 is deleted and 风 added, yet the result is still a.
        QCOMPARE(WubiInitials("东风"), QString("a"));
        InvalidateWubiCache();
        QCOMPARE(WubiInitials("东风"), QString("m"));

        const QString other = newDatabaseLocator("wubi2");
        fdb.alsoDrop(other);
        Db::createDatabase(*Locator::parse(other));
        Db::open(Db::kConn, other);
        addWubi("东", "xyz");
        // x shows that the second database's own row is read, although the first one's table was
        // cached under the same connection name.
        QCOMPARE(WubiInitials("东风"), QString("x"));
        Db::open(Db::kConn, fdb.locator());
        QCOMPARE(WubiInitials("东风"), QString("m"));
    }

    void wubiFailsLoudly()
    {
        FreshDatabase fdb;
        // Empties the cache first; with a table still held, the call below could answer without
        // touching the dropped one.
        InvalidateWubiCache();
        Sql::exec("DROP TABLE ChinaWbM");
        // A failed read must reach the caller as DbError; an empty result would look like a
        // character without a code.
        QVERIFY_THROWS_EXCEPTION(DbError, WubiInitials("东"));
    }
};

QTEST_MAIN(TestShortCodes)
#include "tst_short_codes.moc"

#include "core/common/ShortCodes.h"
#include "core/common/PinyinTable.h"
#include "core/data/Db.h"
#include "core/data/Sql.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>

namespace {

// Level 1 of GB2312 is ordered by pinyin: each letter covers one range of
// codes, lead byte in the high half.
struct LetterRange {
    unsigned short from, to;
    char letter;
};
constexpr LetterRange kLevel1[] = {
    {0xB0A1, 0xB0C4, 'A'}, {0xB0C5, 0xB2C0, 'B'}, {0xB2C1, 0xB4ED, 'C'}, {0xB4EE, 0xB6E9, 'D'},
    {0xB6EA, 0xB7A1, 'E'}, {0xB7A2, 0xB8C0, 'F'}, {0xB8C1, 0xB9FD, 'G'}, {0xB9FE, 0xBBF6, 'H'},
    {0xBBF7, 0xBFA5, 'J'}, {0xBFA6, 0xC0AB, 'K'}, {0xC0AC, 0xC2E7, 'L'}, {0xC2E8, 0xC4C2, 'M'},
    {0xC4C3, 0xC5B5, 'N'}, {0xC5B6, 0xC5BD, 'O'}, {0xC5BE, 0xC6D9, 'P'}, {0xC6DA, 0xC8BA, 'Q'},
    {0xC8BB, 0xC8F5, 'R'}, {0xC8F6, 0xCBF9, 'S'}, {0xCBFA, 0xCDD9, 'T'}, {0xCDDA, 0xCEF3, 'W'},
    {0xCEF4, 0xD1B8, 'X'}, {0xD1B9, 0xD4D0, 'Y'}, {0xD4D1, 0xD7FE, 'Z'},
};
// 参 stands among the C's but is read shēn here.
constexpr unsigned short kLevel1ReadAsS = 0xB2CE;

bool isGb2312Trail(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }
bool isGbkLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool isGbkTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

char level1Letter(unsigned short code)
{
    for (const LetterRange &r : kLevel1)
        if (code >= r.from && code <= r.to)
            return r.letter;
    return '\0';
}

// A level-1 row in which one letter's range ends and the next begins.
bool isBoundaryRow(unsigned char lead)
{
    for (const LetterRange &r : kLevel1)
        if ((r.from >> 8) == lead)
            return true;
    return false;
}

char generatedEntry(unsigned char lead, unsigned char trail)
{
    const char c = kGbkPinyinRows[lead - kGbkLeadFirst][trail - kGbkTrailFirst];
    return c == '.' ? '\0' : c;
}

// Characters that GBK cannot hold (rare ideographs of the extension blocks):
// their initial straight from ICU's Han-to-Latin transliteration, remembered.
class IcuInitials {
public:
    char of(char32_t cp)
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_known.constFind(cp);
        if (found != m_known.constEnd())
            return *found;
        const char letter = compute(cp);
        m_known.insert(cp, letter);
        return letter;
    }

private:
    char compute(char32_t cp)
    {
        UErrorCode err = U_ZERO_ERROR;
        if (uscript_getScript(UChar32(cp), &err) != USCRIPT_HAN || U_FAILURE(err))
            return '\0';
        if (!m_hanLatin) {
            m_hanLatin.reset(icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, err));
            if (U_FAILURE(err) || !m_hanLatin)
                return '\0';
        }
        icu::UnicodeString latin{static_cast<UChar32>(cp)};
        m_hanLatin->transliterate(latin);
        const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(err);
        if (U_FAILURE(err))
            return '\0';
        latin = nfd->normalize(latin, err);
        if (U_FAILURE(err) || latin.isEmpty())
            return '\0';
        const UChar first = latin.charAt(0);
        if (first >= u'a' && first <= u'z')
            return char(first - u'a' + 'A');
        if (first >= u'A' && first <= u'Z')
            return char(first);
        return '\0';
    }

    QMutex m_mutex;
    QHash<char32_t, char> m_known;
    std::unique_ptr<icu::Transliterator> m_hanLatin;
};

IcuInitials &icuInitials()
{
    static IcuInitials instance;
    return instance;
}

// What a character of the Basic Multilingual Plane contributes, found once
// for all 65536 by encoding each to GBK.
enum : char { kDrop = '\0', kKeep = '\1', kNotInGbk = '\2' };

std::array<char, 0x10000> buildBmpTable()
{
    std::array<char, 0x10000> table{};
    for (int cp = 0; cp < 0x80; ++cp)
        table[cp] = kKeep;
    UErrorCode err = U_ZERO_ERROR;
    UConverter *gbk = ucnv_open("GBK", &err);
    if (U_SUCCESS(err))
        ucnv_setFromUCallBack(gbk, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    if (U_FAILURE(err)) {
        // Without the converter only ICU's reading is left for every character.
        for (int cp = 0x80; cp < 0x10000; ++cp)
            table[cp] = kNotInGbk;
        if (gbk)
            ucnv_close(gbk);
        return table;
    }
    for (int cp = 0x80; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue; // a lone surrogate half is no character: dropped
        const UChar ch = UChar(cp);
        char bytes[4];
        UErrorCode e = U_ZERO_ERROR;
        const int n = ucnv_fromUChars(gbk, bytes, sizeof bytes, &ch, 1, &e);
        if (U_FAILURE(e) || n <= 0)
            table[cp] = kNotInGbk;
        else if (n == 1)
            table[cp] = kKeep; // the one single-byte character above ASCII (the euro sign)
        else
            table[cp] = PinyinInitialOfChar(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]));
    }
    ucnv_close(gbk);
    return table;
}

const std::array<char, 0x10000> &bmpTable()
{
    static const std::array<char, 0x10000> table = buildBmpTable();
    return table;
}

} // namespace

char PinyinInitialOfChar(unsigned char lead, unsigned char trail)
{
    if (lead >= 0xB0 && lead <= 0xD7) {
        // Level 1: by the pinyin order of its codes.
        if (isGb2312Trail(trail)) {
            const unsigned short code = static_cast<unsigned short>(lead << 8 | trail);
            return code == kLevel1ReadAsS ? 'S' : level1Letter(code);
        }
        if (isGbkTrail(trail))
            return generatedEntry(lead, trail); // a GBK character beside the level-1 row
        // Not a character: a row that one letter fills still gives that letter.
        return isBoundaryRow(lead) ? '\0' : level1Letter(static_cast<unsigned short>(lead << 8 | 0xA1));
    }
    if (isGbkLead(lead) && isGbkTrail(trail))
        return generatedEntry(lead, trail); // level 2, symbols, GBK extensions
    return '\0';
}

QByteArray PinyinInitialsOfGbk(const QByteArray &gbk)
{
    QByteArray out;
    out.reserve(gbk.size());
    const qsizetype n = gbk.size();
    qsizetype i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(gbk.at(i));
        const bool hasNext = i + 1 < n;
        const bool twoBytes = b >= 0xA0 || (isGbkLead(b) && hasNext && isGbkTrail(static_cast<unsigned char>(gbk.at(i + 1))));
        if (!twoBytes || !hasNext) {
            out.append(char(b));
            ++i;
            continue;
        }
        const char letter = PinyinInitialOfChar(b, static_cast<unsigned char>(gbk.at(i + 1)));
        if (letter != '\0')
            out.append(letter);
        i += 2;
    }
    return out;
}

QString PinyinInitials(const QString &text)
{
    const std::array<char, 0x10000> &table = bmpTable();
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        char32_t cp = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(ch, text.at(i + 1));
            ++i;
            if (const char letter = icuInitials().of(cp))
                out.append(QLatin1Char(letter));
            continue;
        }
        const char entry = table[cp];
        if (entry == kKeep)
            out.append(ch);
        else if (entry == kNotInGbk) {
            if (const char letter = icuInitials().of(cp))
                out.append(QLatin1Char(letter));
        } else if (entry != kDrop)
            out.append(QLatin1Char(entry));
    }
    return out;
}

namespace {

// ChinaWbM of the business database in memory: character -> first letter of
// its Wubi code.
struct WubiCache {
    bool loaded = false;
    QString locator;
    QHash<char32_t, QString> firstLetter;
};

WubiCache &wubiCache()
{
    static WubiCache cache;
    return cache;
}

const WubiCache &currentWubiTable()
{
    WubiCache &cache = wubiCache();
    const QString locator = Db::locatorOf(Db::kConn);
    if (cache.loaded && cache.locator == locator)
        return cache;
    QHash<char32_t, QString> table;
    SqlQuery q;
    q.run(QStringLiteral("SELECT CH_HZ, CH_WBJM FROM ChinaWbM"));
    while (q.next()) {
        const QList<uint> hz = q.text(0).toUcs4();
        const QString code = q.text(1);
        if (hz.size() != 1 || code.isEmpty())
            continue; // only single characters can match, and only a code gives a letter
        const qsizetype width = code.at(0).isHighSurrogate() && code.size() > 1 ? 2 : 1;
        table.insert(char32_t(hz.first()), code.left(width));
    }
    cache.firstLetter = std::move(table);
    cache.locator = locator;
    cache.loaded = true;
    return cache;
}

} // namespace

QString WubiInitials(const QString &text)
{
    if (text.isEmpty())
        return {};
    const WubiCache &cache = currentWubiTable();
    QString out;
    for (const uint cp : text.toUcs4()) {
        const auto found = cache.firstLetter.constFind(char32_t(cp));
        if (found != cache.firstLetter.constEnd())
            out += *found;
    }
    return out;
}

void InvalidateWubiCache()
{
    wubiCache() = WubiCache();
}

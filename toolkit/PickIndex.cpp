#include "toolkit/PickIndex.h"

#include "toolkit/RowSet.h"
#include "toolkit/SqlCondition.h"
#include "toolkit/TForm_search_grid.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// Marks that typed text cannot contain: between the texts of one value, and
// after each value, so that no match runs from one text into the next.
constexpr char kField = '\x1F';
constexpr char kEnd = '\x1E';

void appendFolded(QByteArray &out, QByteArrayView text)
{
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char *p = out.data() + at;
    for (const char c : text)
        *p++ = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

int compareBytes(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    const int c = n > 0 ? std::memcmp(a.data(), b.data(), size_t(n)) : 0;
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The first eight bytes of a text from `from` on, big-endian and padded with
// zero bytes, so comparing two keys as numbers compares those bytes in
// order. Texts hold no zero bytes, so a shorter text sorts first.
quint64 prefixKey(QByteArrayView t, qsizetype from)
{
    quint64 k = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        const qsizetype at = from + i;
        k = (k << 8) | (at < t.size() ? quint8(t[at]) : 0u);
    }
    return k;
}

} // namespace

void PickIndex::load(const PickSource &source)
{
    const QString f = SqlCondition::checkedColumn(source.field);
    const QString table = SqlCondition::checkedColumn(source.table);
    QString columns = f;
    if (source.pinyin)
        columns += QStringLiteral(", ") + f + QStringLiteral("_jm");
    if (source.wubi)
        columns += QStringLiteral(", ") + f + QStringLiteral("_wbjm");
    // Every row is read and the distinct values are found here: sorting the
    // UTF-8 texts in memory is quicker than DISTINCT ... ORDER BY on either
    // engine, and gives the same order on both.
    auto read = std::make_shared<RowSet>(RowSet::read(Db::kConn, QStringLiteral("SELECT %1 FROM %2 WHERE %3 <> ''").arg(columns, table, f), {}));
    m_rows = read;
    const RowSet &rows = *read;
    const int n = rows.rowCount();
    const int nf = rows.fieldCount();

    // Each row's matching text (its value folded, then each of its
    // initials after a field mark) is written in the order of the rows,
    // reading the set from start to end. The sort then works on keys held
    // side by side: the first sixteen bytes of each value as two numbers,
    // the value itself and where the row's text lies. Only values that agree
    // in those bytes are compared further, and the texts are gathered in
    // sorted order from the compact buffer.
    struct Key {
        quint64 k0, k1;
        const char *value;
        quint32 valueSize;
        quint32 textSize; // of the row's text in `texts`
        qsizetype text;   // where it starts
    };
    std::vector<Key> keys;
    keys.reserve(size_t(n));
    QByteArray texts;
    texts.reserve(rows.textBytes() + qsizetype(n) * nf);
    for (int r = 0; r < n; ++r) {
        const QByteArrayView v = rows.utf8(r, 0);
        if (v.isEmpty())
            continue;
        const qsizetype at = texts.size();
        appendFolded(texts, v);
        for (int c = 1; c < nf; ++c) {
            texts += kField;
            appendFolded(texts, rows.utf8(r, c));
        }
        keys.push_back({prefixKey(v, 0), prefixKey(v, 8), v.data(), quint32(v.size()), quint32(texts.size() - at), at});
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.k0 != b.k0)
            return a.k0 < b.k0;
        if (a.k1 != b.k1)
            return a.k1 < b.k1;
        if (a.valueSize > 16 || b.valueSize > 16) {
            const int c = compareBytes(QByteArrayView(a.value, a.valueSize).sliced(qMin<qsizetype>(16, a.valueSize)),
                                       QByteArrayView(b.value, b.valueSize).sliced(qMin<qsizetype>(16, b.valueSize)));
            if (c != 0)
                return c < 0;
        }
        return a.text < b.text; // rows in the order read
    });

    m_values.clear();
    m_folded.clear();
    m_starts.clear();
    m_values.reserve(keys.size());
    m_starts.reserve(keys.size() + 1);
    m_folded.reserve(texts.size() + qsizetype(keys.size()) + 1);
    auto initialsOf = [&texts](const Key &k) {
        return QByteArrayView(texts.constData() + k.text + k.valueSize, k.textSize - k.valueSize);
    };
    size_t groupStart = 0; // first key of the current value
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i + kAhead < keys.size())
            __builtin_prefetch(texts.constData() + keys[i + kAhead].text);
        const Key &k = keys[i];
        const bool sameValue = i > 0 && k.k0 == keys[i - 1].k0 && k.k1 == keys[i - 1].k1
            && compareBytes(QByteArrayView(keys[i - 1].value, keys[i - 1].valueSize), QByteArrayView(k.value, k.valueSize)) == 0;
        if (sameValue) {
            // Another row of the value: only initials not seen yet are added.
            bool seen = false;
            for (size_t j = groupStart; j < i && !seen; ++j)
                seen = compareBytes(initialsOf(keys[j]), initialsOf(k)) == 0;
            if (!seen)
                m_folded.append(initialsOf(k));
            continue;
        }
        groupStart = i;
        if (!m_values.empty())
            m_folded += kEnd;
        m_starts.push_back(m_folded.size());
        m_values.push_back({k.value, qsizetype(k.valueSize)});
        m_folded.append(texts.constData() + k.text, k.textSize);
    }
    m_folded += kEnd;
    m_starts.push_back(m_folded.size());
    m_clock.start();
    m_loaded = true;
}

QStringList PickIndex::match(const QString &typed, int limit) const
{
    QStringList out;
    if (typed.isEmpty() || m_values.empty())
        return out;
    QByteArray needle;
    appendFolded(needle, typed.toUtf8());
    if (needle.contains(kField) || needle.contains(kEnd))
        return out;
    qsizetype pos = 0;
    while (out.size() < limit) {
        pos = m_folded.indexOf(needle, pos);
        if (pos < 0)
            break;
        // The value whose part holds the hit; go on after that part.
        const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
        const size_t entry = size_t(it - m_starts.begin()) - 1;
        const Value &v = m_values[entry];
        out << QString::fromUtf8(v.data, v.size);
        pos = m_starts[entry + 1];
    }
    return out;
}

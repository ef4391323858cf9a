#include "toolkit/PickIndex.h"

#include "toolkit/RowSet.h"
#include "toolkit/SqlCondition.h"
#include "toolkit/TForm_search_grid.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <thread>

namespace {

// Marks that typed text cannot contain: between the texts of one value, and
// after each value, so that no match runs from one text into the next.
constexpr char kField = '\x1F';
constexpr char kEnd = '\x1E';

// Latin small letters to capitals, in place.
void fold(char *p, qsizetype size)
{
    for (char *const end = p + size; p != end; ++p) {
        if (*p >= 'a' && *p <= 'z')
            *p = char(*p - 'a' + 'A');
    }
}

void appendFolded(std::string &out, QByteArrayView text)
{
    const size_t at = out.size();
    out.append(text.data(), size_t(text.size()));
    fold(out.data() + at, text.size());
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
    if (t.size() - from >= 8) {
        quint64 k;
        std::memcpy(&k, t.data() + from, 8);
        return qFromBigEndian(k);
    }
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
    //
    // Each row's matching text (its value folded, then each of its
    // initials after a field mark) is written while the rows arrive, from
    // the engine's own buffer, beside the value as read. The sort then works
    // on keys held side by side: the first sixteen bytes of each value as
    // two numbers, where the value and the row's text lie. Only values that
    // agree in those bytes are compared further, and the texts are gathered
    // in sorted order from the compact buffer.
    struct Row {
        qsizetype value; // where it starts in `values`
        qsizetype text;  // where the row's text starts in `texts`
        quint32 valueSize;
        quint32 textSize;
    };
    struct Key {
        quint64 k0, k1;
        quint32 row;
    };
    // A failed reading leaves the index empty and not loaded; the buffers
    // of a reading before are kept for their room.
    m_loaded = false;
    m_values.clear();
    m_starts.clear();
    m_valueText.clear();
    m_folded.resize(0);
    std::vector<Row> rowsRead;
    std::vector<Key> keys;
    std::string &values = m_valueText;
    std::string texts;
    RowSet::scan(Db::kConn, QStringLiteral("SELECT %1 FROM %2 WHERE %3 <> ''").arg(columns, table, f), {},
                 [&](const RowSet::RowView &row) {
                     const QByteArrayView v = row.utf8(0);
                     if (v.isEmpty())
                         return;
                     const qsizetype valueAt = qsizetype(values.size());
                     values.append(v.data(), size_t(v.size()));
                     const qsizetype at = qsizetype(texts.size());
                     appendFolded(texts, v);
                     for (int c = 1; c < row.fieldCount(); ++c) {
                         texts.push_back(kField);
                         appendFolded(texts, row.utf8(c));
                     }
                     keys.push_back({prefixKey(v, 0), prefixKey(v, 8), quint32(rowsRead.size())});
                     rowsRead.push_back({valueAt, at, quint32(v.size()), quint32(qsizetype(texts.size()) - at)});
                 });
    const char *const valueBase = m_valueText.data();
    auto valueOf = [valueBase, &rowsRead](const Key &k) {
        const Row &r = rowsRead[k.row];
        return QByteArrayView(valueBase + r.value, r.valueSize);
    };
    const auto before = [&valueOf](const Key &a, const Key &b) {
        if (a.k0 != b.k0)
            return a.k0 < b.k0;
        if (a.k1 != b.k1)
            return a.k1 < b.k1;
        const QByteArrayView va = valueOf(a);
        const QByteArrayView vb = valueOf(b);
        if (va.size() > 16 || vb.size() > 16) {
            const int c = compareBytes(va.sliced(qMin<qsizetype>(16, va.size())), vb.sliced(qMin<qsizetype>(16, vb.size())));
            if (c != 0)
                return c < 0;
        }
        return a.row < b.row; // rows in the order read
    };
    // A large set is sorted in two halves at once, then merged.
    constexpr size_t kSortAlone = 32768;
    if (keys.size() < kSortAlone) {
        std::sort(keys.begin(), keys.end(), before);
    } else {
        const auto middle = keys.begin() + std::ptrdiff_t(keys.size() / 2);
        std::thread other([&] { std::sort(keys.begin(), middle, before); });
        std::sort(middle, keys.end(), before);
        other.join();
        std::inplace_merge(keys.begin(), middle, keys.end(), before);
    }

    m_values.reserve(keys.size());
    m_starts.reserve(keys.size() + 1);
    m_folded.reserve(qsizetype(texts.size() + keys.size()) + 1);
    auto initialsOf = [&texts, &rowsRead](const Key &k) {
        const Row &r = rowsRead[k.row];
        return QByteArrayView(texts.data() + r.text + r.valueSize, r.textSize - r.valueSize);
    };
    size_t groupStart = 0; // first key of the current value
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i + kAhead < keys.size())
            __builtin_prefetch(&rowsRead[keys[i + kAhead].row]);
        if (i + kAhead / 2 < keys.size())
            __builtin_prefetch(texts.data() + rowsRead[keys[i + kAhead / 2].row].text);
        const Key &k = keys[i];
        const Row &r = rowsRead[k.row];
        const bool sameValue = i > 0 && k.k0 == keys[i - 1].k0 && k.k1 == keys[i - 1].k1
            && compareBytes(valueOf(keys[i - 1]), valueOf(k)) == 0;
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
        m_values.push_back({r.value, qsizetype(r.valueSize)});
        m_folded.append(texts.data() + r.text, r.textSize);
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
    QByteArray needle = typed.toUtf8();
    fold(needle.data(), needle.size());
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
        out << QString::fromUtf8(m_valueText.data() + v.at, v.size);
        pos = m_starts[entry + 1];
    }
    return out;
}

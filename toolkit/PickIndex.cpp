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
    for (const char c : text)
        out += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

int compareBytes(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    const int c = n > 0 ? std::memcmp(a.data(), b.data(), size_t(n)) : 0;
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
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
    const RowSet rows = RowSet::read(Db::kConn, QStringLiteral("SELECT %1 FROM %2 WHERE %3 <> ''").arg(columns, table, f), {});
    const int n = rows.rowCount();
    const int nf = rows.fieldCount();
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        for (int c = 0; c < nf; ++c) {
            const int r = compareBytes(rows.utf8(a, c), rows.utf8(b, c));
            if (r != 0)
                return r < 0;
        }
        return false;
    });

    m_raw.clear();
    m_values.clear();
    m_folded.clear();
    m_starts.clear();
    m_values.reserve(size_t(n));
    m_starts.reserve(size_t(n) + 1);
    for (size_t i = 0; i < order.size(); ++i) {
        const int r = order[i];
        const QByteArrayView value = rows.utf8(r, 0);
        if (value.isEmpty())
            continue;
        const bool sameValue = i > 0 && compareBytes(rows.utf8(order[i - 1], 0), value) == 0;
        if (sameValue) {
            // Another row of the value: only initials not seen yet are added.
            bool sameInitials = true;
            for (int c = 1; c < nf; ++c)
                sameInitials = sameInitials && compareBytes(rows.utf8(order[i - 1], c), rows.utf8(r, c)) == 0;
            if (sameInitials)
                continue;
        } else {
            if (!m_values.empty())
                m_folded += kEnd;
            m_starts.push_back(m_folded.size());
            m_values.push_back({m_raw.size(), value.size()});
            m_raw.append(value.data(), value.size());
            appendFolded(m_folded, value);
        }
        for (int c = 1; c < nf; ++c) {
            m_folded += kField;
            appendFolded(m_folded, rows.utf8(r, c));
        }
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
        out << QString::fromUtf8(m_raw.constData() + v.offset, v.size);
        pos = m_starts[entry + 1];
    }
    return out;
}

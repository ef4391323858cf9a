#pragma once
// The values one pick list offers, read once and held in memory so that
// every keystroke is answered without a trip to the database: the distinct
// values of a column, each with its stored pinyin and Wubi initials. Texts
// are kept as UTF-8 with the Latin letters folded to capitals, so matching
// ignores their case (as the databases' own LIKE does).

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>
#include <string>
#include <vector>

struct PickSource;

class PickIndex {
public:
    // Reads the source's values and initials. Raises DbError.
    void load(const PickSource &source);
    bool isLoaded() const { return m_loaded; }
    // Milliseconds since the values were read.
    qint64 age() const { return m_loaded ? m_clock.elapsed() : -1; }
    int size() const { return int(m_values.size()); }

    // The values whose text, pinyin initials or Wubi initials contain
    // `typed` (Latin letters without regard to case), in the order of their
    // characters, at most `limit`.
    QStringList match(const QString &typed, int limit) const;

private:
    struct Value {
        qsizetype at; // in m_valueText
        qsizetype size;
    };
    std::string m_valueText;         // the values as read, one after another
    std::vector<Value> m_values;     // distinct values in order
    QByteArray m_folded;             // per value: value, its initials, an end mark
    std::vector<qsizetype> m_starts; // where each value's part of m_folded starts
    QElapsedTimer m_clock;
    bool m_loaded = false;
};

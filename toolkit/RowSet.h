#pragma once
// The rows of a select read at once, compactly: numbers as numbers, texts
// as UTF-8 in large blocks. Reading goes through the engine's own interface
// (SQLite statements, a PostgreSQL cursor read in batches), which makes a
// list of 100,000 rows open several times faster than value-by-value
// reading. The rows are held once: a batch of the server's result is freed
// as soon as it is copied, and the blocks never move, so no row is copied a
// second time while the set grows.

#include "core/data/Sql.h"

#include <QByteArrayView>
#include <QStringList>
#include <memory>
#include <vector>

class RowSet {
public:
    RowSet() = default;
    RowSet(RowSet &&) noexcept = default;
    RowSet &operator=(RowSet &&) noexcept = default;
    RowSet(const RowSet &) = delete;
    RowSet &operator=(const RowSet &) = delete;

    enum class Type : quint8 { Null, Int, Real, Text };

    // Runs the select with its bound values on the named connection.
    // Raises DbError with the database's text.
    static RowSet read(const QString &connection, const QString &sql, const QVariantList &values);

    int rowCount() const { return m_rows; }
    int fieldCount() const { return int(m_fields.size()); }
    const QStringList &fields() const { return m_fields; }
    // Index of a field by name (any case); -1 when there is none.
    int fieldIndex(const QString &name) const;

    Type type(int row, int field) const { return cell(row, field).type; }
    qint64 integer(int row, int field) const { return cell(row, field).i; }
    double real(int row, int field) const { return cell(row, field).d; }
    QByteArrayView utf8(int row, int field) const;
    QString text(int row, int field) const; // any type as text
    QVariant value(int row, int field) const;
    // Changes a value in memory only.
    void setValue(int row, int field, const QVariant &v);

private:
    struct Cell {
        Type type = Type::Null;
        quint32 size = 0;
        union {
            qint64 i;
            double d;
            const char *text;
        };
        Cell() : i(0) {}
    };
    // Cells and texts live in blocks of fixed size that are never moved.
    static constexpr size_t kCellBits = 14; // 16,384 cells a block
    static constexpr size_t kTextBlock = size_t(1) << 20;
    const Cell &cellAt(size_t i) const { return m_cellBlocks[i >> kCellBits][i & ((size_t(1) << kCellBits) - 1)]; }
    Cell &cellAt(size_t i) { return m_cellBlocks[i >> kCellBits][i & ((size_t(1) << kCellBits) - 1)]; }
    const Cell &cell(int row, int field) const { return cellAt(size_t(row) * size_t(m_fields.size()) + size_t(field)); }
    Cell &cell(int row, int field) { return cellAt(size_t(row) * size_t(m_fields.size()) + size_t(field)); }
    Cell &appendCell();
    const char *storeText(const char *data, qsizetype size);
    void appendText(const char *data, qsizetype size);
    void appendNull() { appendCell(); }
    void appendInt(qint64 v);
    void appendReal(double v);

    static RowSet readSqlite(void *handle, const QString &sql, const QVariantList &values);
    static RowSet readPostgres(const QString &connection, const QString &sql, const QVariantList &values);
    static RowSet readGeneric(const QString &connection, const QString &sql, const QVariantList &values);

    QStringList m_fields;
    std::vector<std::unique_ptr<Cell[]>> m_cellBlocks;
    size_t m_cellCount = 0;
    std::vector<std::unique_ptr<char[]>> m_textBlocks;
    char *m_textAt = nullptr;
    size_t m_textLeft = 0;
    int m_rows = 0;
};

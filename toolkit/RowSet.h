#pragma once
// The rows of a select read at once, compactly: numbers as numbers, texts
// as UTF-8 in one buffer. Reading goes through the engine's own interface
// (SQLite statements, PostgreSQL results), which makes a list of 100,000
// rows open several times faster than value-by-value reading.

#include "core/data/Sql.h"

#include <QByteArrayView>
#include <QStringList>
#include <vector>

class RowSet {
public:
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
            quint64 offset;
        };
        Cell() : i(0) {}
    };
    const Cell &cell(int row, int field) const { return m_cells[size_t(row) * m_fields.size() + size_t(field)]; }
    Cell &cell(int row, int field) { return m_cells[size_t(row) * m_fields.size() + size_t(field)]; }
    void appendText(const char *data, qsizetype size);
    void appendNull() { m_cells.emplace_back(); }
    void appendInt(qint64 v);
    void appendReal(double v);

    static RowSet readSqlite(void *handle, const QString &sql, const QVariantList &values);
    static RowSet readPostgres(const QString &connection, const QString &sql, const QVariantList &values);
    static RowSet readGeneric(const QString &connection, const QString &sql, const QVariantList &values);

    QStringList m_fields;
    std::vector<Cell> m_cells;
    QByteArray m_text;
    int m_rows = 0;
};

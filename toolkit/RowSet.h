#pragma once
// The rows of a select read at once, compactly: numbers as numbers, texts
// as UTF-8 in large blocks. Reading goes through the engine's own interface
// (SQLite statements; a PostgreSQL cursor read in small batches, pipelined
// and received on a thread of its own while the rows before are stored),
// which makes a list of 100,000 rows open several times faster than
// value-by-value reading. The rows are held once: a batch of the server's result is freed
// as soon as it is copied, and the blocks never move, so no row is copied a
// second time while the set grows.

#include "core/data/Sql.h"

#include <QByteArrayView>
#include <QVariantList>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct pg_result; // libpq's result (PGresult)

class RowSet {
public:
    RowSet() = default;
    RowSet(RowSet &&) noexcept = default;
    RowSet &operator=(RowSet &&) noexcept = default;
    RowSet(const RowSet &) = delete;
    RowSet &operator=(const RowSet &) = delete;

    enum class Type : quint8 { Null, Int, Real, Text };

    // How a select is read on PostgreSQL: a cursor in batches (the rows
    // held once however many there are), or one statement whose whole
    // result comes at once, for a result known to be small (a bounded
    // drop-down, a short list): the cursor's transaction, DECLARE, CLOSE
    // and COMMIT are four round trips more than the statement. SQLite
    // reads either the same way.
    enum class Reading { Cursor, OneStatement };
    // Runs the select with its bound values on the named connection.
    // Raises DbError with the database's text.
    static RowSet read(const QString &connection, const QString &sql, const QVariantList &values,
                       Reading reading = Reading::Cursor);

    class RowView;
    class Pager;
    class Aside;
    // Runs the select and hands each row to `each` as it is read, without
    // keeping it: texts point into the engine's own buffer and are valid
    // only during the call. Raises DbError with the database's text.
    static void scan(const QString &connection, const QString &sql, const QVariantList &values,
                     const std::function<void(const RowView &)> &each);

    int rowCount() const { return m_rows; }
    // Bytes of all the texts held.
    qint64 textBytes() const { return m_textBytes; }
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
    friend class RowView;
    friend class Pager;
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
    // Cells and texts live in blocks that are never moved: a cell block
    // holds 2^m_rowBits whole rows, a text block kTextBlock bytes.
    static constexpr size_t kTextBlock = size_t(1) << 20;
    size_t fieldCountU() const { return size_t(m_fields.size()); }
    const Cell &cell(int row, int field) const
    {
        return m_cellBlocks[size_t(row) >> m_rowBits][(size_t(row) & ((size_t(1) << m_rowBits) - 1)) * fieldCountU() + size_t(field)];
    }
    Cell &cell(int row, int field)
    {
        return m_cellBlocks[size_t(row) >> m_rowBits][(size_t(row) & ((size_t(1) << m_rowBits) - 1)) * fieldCountU() + size_t(field)];
    }
    // Call once the fields are known, before the first row.
    void startRows();
    // The cells of a new row, all empty (Null).
    Cell *newRow();
    const char *storeText(const char *data, qsizetype size);
    void setText(Cell &c, const char *data, qsizetype size)
    {
        c.type = Type::Text;
        c.size = quint32(size);
        c.text = storeText(data, size);
    }
    static void setInt(Cell &c, qint64 v) { c.type = Type::Int; c.i = v; }
    static void setReal(Cell &c, double v) { c.type = Type::Real; c.d = v; }

    // The engines' readers hand their rows to a sink: the set itself keeps
    // them (`begin`, `newRow`, `putText`, `endRow`), a scan passes them on.
    template <class Sink>
    static void readSqlite(void *handle, const QString &sql, const QVariantList &values, Sink &sink);
    // A prepared statement with its values bound (to be finalised by the
    // caller), and up to `rows` of its rows (all when negative) handed to
    // the sink, whose `begin` is called before the first step of the
    // statement. False once the statement has no more rows.
    static void *prepareSqlite(void *handle, const QString &sql, const QVariantList &values);
    template <class Sink>
    static bool stepSqlite(void *handle, void *statement, Sink &sink, bool first, qint64 rows);
    // False when the connection cannot be read through a cursor here.
    template <class Sink>
    static bool readPostgres(const QString &connection, const QString &sql, const QVariantList &values, Sink &sink,
                             Reading reading);
    // Stores the rows of one PostgreSQL result; `kind` holds each column's
    // kind once the first result has been seen.
    template <class Sink>
    static void takePostgresRows(const void *result, std::vector<int> &kind, Sink &sink);
    static RowSet readGeneric(const QString &connection, const QString &sql, const QVariantList &values);
    template <class Sink>
    static void readInto(const QString &connection, const QString &sql, const QVariantList &values, Sink &sink,
                         Reading reading = Reading::Cursor);
    struct ViewSink;
    struct AsideState;

    // The sink interface of the set itself.
    void begin(const QStringList &names)
    {
        m_fields = names;
        startRows();
    }
    void putText(Cell &c, const char *data, qsizetype size) { setText(c, data, size); }
    static void endRow(Cell *) {}

    QStringList m_fields;
    std::vector<std::unique_ptr<Cell[]>> m_cellBlocks;
    size_t m_rowBits = 12;
    std::vector<std::unique_ptr<char[]>> m_textBlocks;
    char *m_textAt = nullptr;
    size_t m_textLeft = 0;
    int m_rows = 0;
    qint64 m_textBytes = 0;
};

// One row of a scan.
class RowSet::RowView {
public:
    int fieldCount() const { return m_count; }
    Type type(int field) const { return m_cells[field].type; }
    qint64 integer(int field) const { return m_cells[field].i; }
    double real(int field) const { return m_cells[field].d; }
    QByteArrayView utf8(int field) const
    {
        const Cell &c = m_cells[field];
        return c.type == Type::Text ? QByteArrayView(c.text, c.size) : QByteArrayView();
    }

private:
    friend class RowSet;
    const Cell *m_cells = nullptr;
    int m_count = 0;
};

// Reads a select a batch at a time, on a reader connection of its own
// (Db::takeReader) inside one read-only transaction: every batch and every
// other select run through it (the footers' totals) come from the snapshot
// of the first, however long the reading is spread out, and the connection
// the program writes on is never held. The first batch is the select with
// a row limit, planned for the rows wanted. On SQLite each further batch
// starts where the last one ended (keyset paging): the rows after the last
// row's values of the order's columns, which end in a unique key, again
// with a row limit, so that with an index on the order every batch costs
// the same however far the reading has got (an offset would read and skip
// every row before it, each time); an order whose columns are not all in
// the result is read on by offset. On PostgreSQL the further batches (and
// every row, when all are asked for at once) come from one cursor over the
// whole list, declared in the same snapshot and moved past the rows read:
// planned once, for a fast start, and each batch asks for the next one
// ahead, so the server reads it while the rows just read are shown. Used
// on the thread that opened it.
class RowSet::Pager {
public:
    // Opens the reading and reads its first `rows` rows into `set`. Null
    // when the connection cannot keep a reading open (another driver, an
    // SQLite file not in WAL mode, a connection not opened by Db::open):
    // the caller reads at once then. Raises DbError with the database's text.
    // `sql` is the select without its order, `orderBy` its order
    // ("pjmc, id ASC", names of the result's columns); `aside` asks for a
    // second reader in the same snapshot, for runAside.
    static std::unique_ptr<Pager> open(const QString &connection, const QString &sql, const QString &orderBy,
                                       const QVariantList &values, RowSet &set, int rows, bool aside = false);
    ~Pager();
    Pager(const Pager &) = delete;
    Pager &operator=(const Pager &) = delete;

    // Reads up to `rows` more rows (all the rest when negative) onto the
    // end of `set` (on PostgreSQL a page asked for ahead is taken whole, so
    // a smaller ask after a larger one gets the larger page). Raises
    // DbError, and DbError too when the reader was closed from outside (the
    // database switched).
    void read(RowSet &set, qint64 rows);
    // No more rows: the reading is closed and its connection given back.
    bool atEnd() const { return m_end; }
    // Runs another select in the snapshot of this reading.
    RowSet readOther(const QString &sql, const QVariantList &values);
    // Runs another select in the snapshot of this reading on a thread of
    // its own, on the second reader taken at open (see Aside), so the
    // thread that asked goes on with its work (painting the rows read,
    // reading on) while it runs. Null when open was not asked for a
    // second reader or it was used already.
    std::unique_ptr<Aside> runAside(const QString &sql, const QVariantList &values,
                                    std::function<void(RowSet &rows, const QString &error)> done);

private:
    Pager() = default;
    void finish();
    void lost();
    // Takes the second reader and begins its reading in this one's snapshot.
    void takeAside(const QString &connection);
    // Runs one batch statement onto the end of `set`; the rows it gave.
    qint64 runBatch(RowSet &set, const QString &sql, const QVariantList &values, qint64 rows);
    // SQLite: reads up to `rows` (all when negative) after the last row read, by
    // its key values; the rows read.
    qint64 readAfterLast(RowSet &set, qint64 rows);
    // PostgreSQL: reads up to `rows` (all when negative) more through one
    // cursor over the whole list, declared at the first page after the first.
    qint64 readOnByCursor(RowSet &set, qint64 rows);
    // Waits for the page asked for ahead and keeps its result in m_ahead.
    void collectAhead();
    struct Key {
        QString name;   // the result column
        bool descending = false;
        int field = -1; // its index in the set
    };

    QString m_reader;
    bool m_postgres = false;
    void *m_handle = nullptr;    // sqlite3* or PGconn*
    QString m_sql;               // SQLite: the select, read a batch at a time
    QVariantList m_values;
    QString m_order;             // the order list, or empty
    std::vector<Key> m_keys;     // the order's columns; empty: read on by offset
    qint64 m_offset = 0;         // rows read so far
    bool m_begun = false;
    std::vector<int> m_kind;     // the PostgreSQL columns' kinds
    bool m_end = false;
    bool m_lost = false;
    bool m_cursorOpen = false;   // PostgreSQL: tarn_pager_rest is declared
    bool m_aheadSent = false;    // a FETCH of the next page is on its way
    qint64 m_aheadRows = 0;      // the rows it asked for
    pg_result *m_ahead = nullptr; // its result, once collected
    std::shared_ptr<AsideState> m_aside; // the second reader until runAside
};

// A select running on a thread of its own (Pager::runAside). Its `done`
// is called on the thread that started it, once, with the rows or the
// database's text. Destroying the Aside cancels it: the statement is
// interrupted, `done` is not called, and the thread ends by itself and
// gives its reader back; nothing waits for it. Closing the database
// (Db::close) interrupts it and waits the moment it takes to stop.
class RowSet::Aside {
public:
    explicit Aside(std::shared_ptr<AsideState> state) : m_state(std::move(state)) {}
    ~Aside();
    Aside(const Aside &) = delete;
    Aside &operator=(const Aside &) = delete;

private:
    std::shared_ptr<AsideState> m_state;
};

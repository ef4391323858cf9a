// Restoring a backup onto SQLite. The target is built beside the old file
// and swapped in by a rename: from a file of format 2 it is the backup's own
// database, copied and checked byte for byte, with every object that the
// program's schema files do not make dropped (when the program's objects are
// not exactly the schema files', and from a file of format 1, the rows are
// loaded into a structure built from those files; from a file of format 3
// the parts' COPY text is decoded into such a structure, every row checked
// against its table's columns and their types). A target that other
// programs have open is refused. The format is described at the top
// of BackupFile.cpp.

#include "backup/BackupInternal.h"
#include "backup/FileDigest.h"
#include "backup/PgWorkers.h"
#include "backup/SchemaScript.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>

#include <sqlite3.h>

#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace BackupFormat::detail {

namespace {

// Drops the indexes and triggers (or only the `kind` given, or only those of
// `table`) of a SQLite database under construction and returns their CREATE
// statements, to be run again once the rows are in: the load is faster
// without them, and no trigger fires on copied rows.
QList<QPair<QString, QString>> takeOutIndexesAndTriggers(const QSqlDatabase &d, const QString &kind = {}, const QString &table = {})
{
    QList<QPair<QString, QString>> deferred; // name, CREATE statement
    QSqlQuery q = run(d, QStringLiteral("SELECT type, name, sql FROM main.sqlite_master WHERE type IN ('index', 'trigger') "
                                        "AND sql IS NOT NULL AND (? = '' OR type = ?) AND (? = '' OR tbl_name = ?) ORDER BY rowid"),
                      {QVariant(kind.isNull() ? QStringLiteral("") : kind), QVariant(kind.isNull() ? QStringLiteral("") : kind),
                       QVariant(table.isNull() ? QStringLiteral("") : table), QVariant(table.isNull() ? QStringLiteral("") : table)});
    QStringList drops;
    while (q.next()) {
        deferred << qMakePair(q.value(1).toString(), q.value(2).toString());
        drops << QStringLiteral("DROP %1 main.%2").arg(q.value(0).toString() == QStringLiteral("index") ? QStringLiteral("INDEX") : QStringLiteral("TRIGGER"),
                                                       quoteIdentifier(q.value(1).toString()));
    }
    q.finish();
    for (const QString &drop : drops)
        run(d, drop);
    return deferred;
}

// How a column's value in COPY's text form is checked and stored in a
// SQLite database, by the server's type: numbers as numbers (NUMERIC as the
// double that a REAL column holds, or as its exact text in a column of
// another kind), booleans as 1 and 0, bytes as a blob, times and time stamps
// as text to the second. A value its type cannot hold refuses the file.
enum class CopyKind { Text, Integer, Real, Numeric, Boolean, Bytes, Date, Time, Stamp };

struct CopyField {
    CopyKind kind = CopyKind::Text;
    qint64 low = 0, high = 0; // Integer: the range of the server's type
    bool asReal = false;      // Numeric: bound as a double (the target column is REAL)
};

CopyField copyField(const QString &type)
{
    CopyField c;
    if (type == QLatin1String("int2")) {
        c = {CopyKind::Integer, -32768, 32767};
    } else if (type == QLatin1String("int4")) {
        c = {CopyKind::Integer, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    } else if (type == QLatin1String("int8")) {
        c = {CopyKind::Integer, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    } else if (type == QLatin1String("oid")) {
        c = {CopyKind::Integer, 0, std::numeric_limits<quint32>::max()};
    } else if (type == QLatin1String("float4") || type == QLatin1String("float8")) {
        c.kind = CopyKind::Real;
    } else if (type == QLatin1String("numeric")) {
        c.kind = CopyKind::Numeric;
    } else if (type == QLatin1String("bool")) {
        c.kind = CopyKind::Boolean;
    } else if (type == QLatin1String("bytea")) {
        c.kind = CopyKind::Bytes;
    } else if (type == QLatin1String("date")) {
        c.kind = CopyKind::Date;
    } else if (type == QLatin1String("time") || type == QLatin1String("timetz")) {
        c.kind = CopyKind::Time;
    } else if (type == QLatin1String("timestamp") || type == QLatin1String("timestamptz")) {
        c.kind = CopyKind::Stamp;
    }
    return c;
}

// The columns of one table of a server backup, as its parts hold them.
struct CopyLayout {
    QString table;       // as the file names it
    QStringList columns;
    QStringList types;   // the server's
    std::vector<CopyField> kinds;
};

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant h = db.driver()->handle();
    sqlite3 *handle = (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) ? *static_cast<sqlite3 *const *>(h.constData()) : nullptr;
    if (!handle)
        throw BackupError(QStringLiteral("无法取得数据库连接"));
    return handle;
}


// The checks of COPY's text of each kind: exactly what the server writes
// for a value of the type, nothing else.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool parseInteger(const char *p, qsizetype n, qint64 low, qint64 high, qint64 *out)
{
    qsizetype i = n > 0 && p[0] == '-' ? 1 : 0;
    if (i == n || n - i > 19)
        return false;
    quint64 v = 0;
    for (; i < n; ++i) {
        if (!isDigit(p[i]))
            return false;
        v = v * 10 + quint64(p[i] - '0');
    }
    if (p[0] == '-') {
        if (v > quint64(0) - quint64(low))
            return false;
        *out = qint64(quint64(0) - v);
    } else {
        if (v > quint64(high))
            return false;
        *out = qint64(v);
    }
    return *out >= low && *out <= high;
}

// A NUMERIC's text: an optional minus, digits, and a point with digits.
bool isDecimalText(const char *p, qsizetype n)
{
    qsizetype i = n > 0 && p[0] == '-' ? 1 : 0;
    const qsizetype start = i;
    while (i < n && isDigit(p[i]))
        ++i;
    if (i == start)
        return false;
    if (i < n && p[i] == '.') {
        const qsizetype point = ++i;
        while (i < n && isDigit(p[i]))
            ++i;
        if (i == point)
            return false;
    }
    return i == n;
}

bool parseDouble(const char *p, qsizetype n, double *out)
{
    if (n == 0 || p[0] == '+')
        return false;
    const auto r = std::from_chars(p, p + n, *out);
    return r.ec == std::errc() && r.ptr == p + n;
}

// `pattern` with 9 for a digit and any other character for itself.
bool matchesPattern(const char *p, qsizetype n, const char *pattern)
{
    const qsizetype m = qsizetype(std::strlen(pattern));
    if (n < m)
        return false;
    for (qsizetype i = 0; i < m; ++i) {
        if (pattern[i] == '9' ? !isDigit(p[i]) : p[i] != pattern[i])
            return false;
    }
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Rows decoded from one part of a server backup, ready to be bound to a
// prepared insert of a SQLite database: the part's text is kept, and a text
// value without escapes is bound from it where it lies.
struct RowBatch {
    enum class Type : quint8 { Null, Integer, Real, Text, Blob, SourceText };
    struct Cell {
        union {
            qint64 integer; // Integer; the offset of Text and Blob in `bytes`, of SourceText in `source`
            double real;
        };
        qint32 size;
        Type type;
    };
    std::vector<Cell> cells; // row after row, one cell per column
    QByteArray source;       // the part's COPY text
    QByteArray bytes;        // values whose escapes were undone, and blobs
    int rows = 0;

    void clear()
    {
        cells.clear();
        source.resize(0); // both keep their capacity
        bytes.resize(0);
        rows = 0;
    }
    void add(Type type, qint64 integer, qint32 size = 0)
    {
        Cell c;
        c.integer = integer;
        c.size = size;
        c.type = type;
        cells.push_back(c);
    }
    void addReal(double v)
    {
        Cell c;
        c.real = v;
        c.size = 0;
        c.type = Type::Real;
        cells.push_back(c);
    }
    void addBytes(Type type, const char *p, qsizetype n)
    {
        add(type, bytes.size(), qint32(n));
        bytes.append(p, n);
    }
};

// Refuses a server backup whose rows are not what the server writes.
[[noreturn]] void refuseRow(const CopyLayout &layout, qint64 row, const QString &what)
{
    throw BackupError(BackupError::Kind::Corrupt,
                      QStringLiteral("备份文件中表 %1 的第 %2 行%3,不能还原").arg(layout.table).arg(row).arg(what));
}

// One row of COPY's text form, bytes [at, at + size) of the batch's source
// (without its line end), checked against the table's columns and appended
// to `batch`. `row` is the row's number in its table, for the message.
void decodeCopyRow(RowBatch &batch, qsizetype at, qsizetype size, const CopyLayout &layout, qint64 row)
{
    const char *line = batch.source.constData() + at;
    const int columns = int(layout.kinds.size());
    qsizetype from = 0;
    for (int c = 0;; ++c) {
        const char *f = line + from;
        const auto *tab = static_cast<const char *>(std::memchr(f, '\t', size_t(size - from)));
        const qsizetype flen = tab ? tab - f : size - from;
        if (c == columns || (!tab && c + 1 < columns)) {
            const qsizetype fields = 1 + std::count(line, line + size, '\t');
            refuseRow(layout, row, QStringLiteral("有 %1 个字段,而该表有 %2 列").arg(fields).arg(columns));
        }
        from += flen + 1;
        const CopyField &column = layout.kinds[size_t(c)];
        if (flen == 2 && f[0] == '\\' && f[1] == 'N') {
            batch.add(RowBatch::Type::Null, 0);
        } else {
            const bool plain = std::memchr(f, '\\', size_t(flen)) == nullptr;
            if (plain && column.kind == CopyKind::Text) {
                batch.add(RowBatch::Type::SourceText, at + (f - line), qint32(flen));
            } else {
                const QByteArray v = plain ? QByteArray::fromRawData(f, flen) : unescapeCopyField(f, flen);
                const char *p = v.constData();
                const qsizetype n = v.size();
                bool fits = true;
                switch (column.kind) {
                case CopyKind::Integer: {
                    qint64 i = 0;
                    fits = parseInteger(p, n, column.low, column.high, &i);
                    batch.add(RowBatch::Type::Integer, i);
                    break;
                }
                case CopyKind::Real: {
                    double d = 0;
                    fits = parseDouble(p, n, &d);
                    batch.addReal(d);
                    break;
                }
                case CopyKind::Numeric: {
                    double d = 0;
                    fits = isDecimalText(p, n) && (!column.asReal || parseDouble(p, n, &d));
                    if (column.asReal)
                        batch.addReal(d);
                    else
                        batch.addBytes(RowBatch::Type::Text, p, n);
                    break;
                }
                case CopyKind::Boolean:
                    fits = n == 1 && (p[0] == 't' || p[0] == 'f');
                    batch.add(RowBatch::Type::Integer, fits && p[0] == 't' ? 1 : 0);
                    break;
                case CopyKind::Bytes: {
                    fits = n >= 2 && p[0] == '\\' && p[1] == 'x' && n % 2 == 0;
                    const qsizetype start = batch.bytes.size();
                    batch.bytes.resize(start + (fits ? (n - 2) / 2 : 0));
                    char *out = batch.bytes.data() + start;
                    for (qsizetype i = 2; fits && i < n; i += 2) {
                        const int hi = hexValue(p[i]), lo = hexValue(p[i + 1]);
                        fits = hi >= 0 && lo >= 0;
                        *out++ = char(hi * 16 + lo);
                    }
                    batch.add(RowBatch::Type::Blob, start, qint32(batch.bytes.size() - start));
                    break;
                }
                case CopyKind::Date:
                    fits = matchesPattern(p, n, "9999-99-99") && n == 10;
                    batch.addBytes(RowBatch::Type::Text, p, n);
                    break;
                case CopyKind::Time:
                    fits = matchesPattern(p, n, "99:99:99");
                    batch.addBytes(RowBatch::Type::Text, p, std::min<qsizetype>(n, 8));
                    break;
                case CopyKind::Stamp:
                    fits = matchesPattern(p, n, "9999-99-99 99:99:99");
                    batch.addBytes(RowBatch::Type::Text, p, std::min<qsizetype>(n, 19));
                    break;
                case CopyKind::Text:
                    batch.addBytes(RowBatch::Type::Text, p, n);
                    break;
                }
                if (!fits)
                    refuseRow(layout, row, QStringLiteral("列 %1 的值 \"%2\" 不是 %3 类型的值")
                                               .arg(layout.columns.value(c), QString::fromUtf8(p, std::min<qsizetype>(n, 40)),
                                                    layout.types.value(c)));
            }
        }
        if (!tab)
            break;
    }
    ++batch.rows;
}

// Decodes the whole part held in `batch.source`, which the file says holds
// `rows` rows, the first of them row `firstRow` of its table.
void decodePart(RowBatch &batch, const CopyLayout &layout, qint64 firstRow, qint64 rows)
{
    const char *p = batch.source.constData();
    const qsizetype n = batch.source.size();
    batch.cells.reserve(size_t(rows) * layout.kinds.size());
    for (qsizetype at = 0; at < n;) {
        const auto *end = static_cast<const char *>(std::memchr(p + at, '\n', size_t(n - at)));
        const qsizetype lineEnd = end ? end - p : n;
        decodeCopyRow(batch, at, lineEnd - at, layout, firstRow + batch.rows);
        at = lineEnd + 1;
    }
    if (batch.rows != rows)
        throw BackupError(BackupError::Kind::Corrupt,
                          QStringLiteral("备份文件中表 %1 的一部分有 %2 行,而其记录为 %3 行,不能还原").arg(layout.table).arg(batch.rows).arg(rows));
}

// Prepared inserts into one table of a database under construction: a
// statement of many rows (one step, one statement's work, for all of them)
// and one of a single row for what is left over.
class TableInsert {
public:
    TableInsert(sqlite3 *db, const QString &table, const QStringList &quotedColumns) : m_db(db), m_table(table)
    {
        m_columns = int(quotedColumns.size());
        const int variables = sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
        m_rowsPerStatement = std::clamp(variables / std::max(1, m_columns), 1, kMostRowsPerStatement);
        const QString row = QLatin1Char('(') + QStringList(QList<QString>(m_columns, QStringLiteral("?"))).join(QLatin1Char(',')) + QLatin1Char(')');
        const QString head = QStringLiteral("INSERT INTO main.%1 (%2) VALUES ").arg(quoteIdentifier(table), quotedColumns.join(QStringLiteral(", ")));
        prepareOn(db, head + QStringList(QList<QString>(m_rowsPerStatement, row)).join(QLatin1Char(',')), &m_many);
        prepareOn(db, head + row, &m_one);
    }
    ~TableInsert()
    {
        sqlite3_finalize(m_many);
        sqlite3_finalize(m_one);
    }
    TableInsert(const TableInsert &) = delete;
    TableInsert &operator=(const TableInsert &) = delete;

    void insert(const RowBatch &batch)
    {
        const RowBatch::Cell *cell = batch.cells.data();
        int left = batch.rows;
        while (left > 0) {
            const bool many = left >= m_rowsPerStatement;
            sqlite3_stmt *st = many ? m_many : m_one;
            const int n = (many ? m_rowsPerStatement : 1) * m_columns;
            for (int c = 1; c <= n; ++c, ++cell)
                bind(st, c, *cell, batch);
            const int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc != SQLITE_DONE)
                throw BackupError(QStringLiteral("%1: %2").arg(m_table, QString::fromUtf8(sqlite3_errmsg(m_db))));
            left -= many ? m_rowsPerStatement : 1;
        }
    }

private:
    static constexpr int kMostRowsPerStatement = 64;

    static void bind(sqlite3_stmt *st, int c, const RowBatch::Cell &cell, const RowBatch &batch)
    {
        switch (cell.type) {
        case RowBatch::Type::Null:
            sqlite3_bind_null(st, c);
            break;
        case RowBatch::Type::Integer:
            sqlite3_bind_int64(st, c, cell.integer);
            break;
        case RowBatch::Type::Real:
            sqlite3_bind_double(st, c, cell.real);
            break;
        case RowBatch::Type::Text:
            sqlite3_bind_text(st, c, batch.bytes.constData() + cell.integer, cell.size, SQLITE_STATIC);
            break;
        case RowBatch::Type::SourceText:
            sqlite3_bind_text(st, c, batch.source.constData() + cell.integer, cell.size, SQLITE_STATIC);
            break;
        case RowBatch::Type::Blob:
            sqlite3_bind_blob(st, c, batch.bytes.constData() + cell.integer, cell.size, SQLITE_STATIC);
            break;
        }
    }

    sqlite3 *m_db;
    QString m_table;
    int m_columns = 0;
    int m_rowsPerStatement = 1;
    sqlite3_stmt *m_many = nullptr;
    sqlite3_stmt *m_one = nullptr;
};

// Puts the finished file in place of the target. An existing target must not
// be open elsewhere: it is taken out of WAL mode (which needs every other
// connection gone and folds its log into the file) and locked exclusively
// while the new file is renamed over it.
void replaceFile(const QString &tmp, const QString &target)
{
    if (QFileInfo::exists(target)) {
        RawSqlite old(target, SQLITE_OPEN_READWRITE);
        old.setBusyTimeout(3000);
        bool isDatabase = true;
        try {
            const QString mode = old.scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
            if (mode.compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0)
                throw BackupError(BackupError::Kind::InUse, QStringLiteral("数据库正在被使用"));
            old.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        } catch (const BackupError &e) {
            if (e.kind() != BackupError::Kind::Corrupt)
                throw BackupError(BackupError::Kind::InUse, QStringLiteral("数据库正在被使用,请先关闭使用它的程序: %1").arg(e.text()));
            isDatabase = false; // not a database at all: nothing to keep
        }
        if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) != 0)
            throw BackupError(QStringLiteral("无法替换数据库文件: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        if (isDatabase) {
            try {
                old.exec(QStringLiteral("ROLLBACK"));
            } catch (const BackupError &) {
                // The lock belonged to the old file, which is gone now.
            }
        }
        return;
    }
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) != 0)
        throw BackupError(QStringLiteral("无法写入数据库文件: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
}

// A file under construction needs no journal and no syncs: a failure
// removes it, and the finished file is put on the disk once, before it takes
// the target's name. The indexes are sorted on worker threads.
void prepareForBuilding(const QSqlDatabase &d)
{
    run(d, QStringLiteral("PRAGMA journal_mode=OFF"));
    run(d, QStringLiteral("PRAGMA synchronous=OFF"));
    run(d, QStringLiteral("PRAGMA cache_size=-65536"));
    run(d, QStringLiteral("PRAGMA threads=4"));
}

// Builds the restored database in `tmp`: the structure from the program's own
// schema files of the backup's versions, then only the rows of the
// program's tables. Whatever else the backup file holds (a trigger, an index,
// a table of its own) does not come along.
void buildSqliteFromBackup(const QString &path, const Info &info, const QString &tmp, const Progress &progress)
{
    ScopedConnection dstConn(DatabaseRef::sqlite(tmp));
    const QSqlDatabase d = dstConn.db();
    prepareForBuilding(d);
    run(d, QStringLiteral("ATTACH DATABASE ? AS bak"), {path});
    run(d, QStringLiteral("BEGIN"));
    SchemaScript::build(d, info.schemaVersions);
    // Triggers go for the load; indexes stay where the rows are copied as
    // records (SQLite then copies the backup's index entries in order too)
    // and go for the other tables.
    QList<QPair<QString, QString>> deferred = takeOutIndexesAndTriggers(d, QStringLiteral("trigger"));

    QMap<QString, QString> tables; // lower-case name -> name in the rebuilt schema
    {
        QSqlQuery q = run(d, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        while (q.next())
            tables.insert(q.value(0).toString().toLower(), q.value(0).toString());
    }
    QMap<QString, QString> backupTables; // lower-case name -> name in the file
    {
        QSqlQuery q = run(d, QStringLiteral("SELECT name FROM bak.sqlite_master WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name <> ? ORDER BY name"),
                          {kMetaTable});
        while (q.next())
            backupTables.insert(q.value(0).toString().toLower(), q.value(0).toString());
    }
    // The seed rows of the schema files make way for the backup's own.
    for (const QString &t : tables)
        run(d, QStringLiteral("DELETE FROM main.") + quoteIdentifier(t));
    const bool hasSequence = run(d, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'")).next();
    if (hasSequence)
        run(d, QStringLiteral("DELETE FROM main.sqlite_sequence"));

    qint64 total = 0;
    for (auto it = backupTables.cbegin(); it != backupTables.cend(); ++it) {
        if (!tables.contains(it.key()))
            continue;
        QSqlQuery c = run(d, QStringLiteral("SELECT COUNT(*) FROM bak.") + quoteIdentifier(it.value()));
        if (c.next())
            total += c.value(0).toLongLong();
    }
    qint64 done = 0;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const QString fileTable = backupTables.value(it.key());
        if (fileTable.isEmpty())
            continue;
        QSet<QString> ours; // lower-case names of stored (not generated) columns
        QStringList ourShape, fileShape; // every column in order, with its kind
        {
            QSqlQuery q = run(d, QStringLiteral("SELECT name, hidden, type FROM main.pragma_table_xinfo(?)"), {it.value()});
            while (q.next()) {
                if (q.value(1).toInt() == 0)
                    ours.insert(q.value(0).toString().toLower());
                ourShape << q.value(0).toString().toLower() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
            }
        }
        QStringList cols;
        bool generated = false;
        {
            QSqlQuery q = run(d, QStringLiteral("SELECT name, hidden, type FROM bak.pragma_table_xinfo(?)"), {fileTable});
            while (q.next()) {
                fileShape << q.value(0).toString().toLower() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
                if (q.value(1).toInt() != 0) {
                    generated = true;
                    continue; // generated: computed again
                }
                const QString name = q.value(0).toString();
                if (!ours.contains(name.toLower()))
                    throw BackupError(QStringLiteral("备份中表 %1 的列 %2 不属于本程序的数据库结构").arg(fileTable, name));
                cols << quoteIdentifier(name);
            }
        }
        if (cols.isEmpty())
            continue;
        const QString list = cols.join(QStringLiteral(", "));
        // A table of the same shape without generated columns is copied with
        // "SELECT *", which SQLite carries out record by record without
        // decoding the values (when the two tables agree in every column,
        // constraint and collation; otherwise it inserts the values as usual).
        const bool sameShape = !generated && ourShape == fileShape;
        if (!sameShape)
            deferred = takeOutIndexesAndTriggers(d, QStringLiteral("index"), it.value()) + deferred;
        QSqlQuery ins = run(d, sameShape ? QStringLiteral("INSERT INTO main.%1 SELECT * FROM bak.%3").arg(quoteIdentifier(it.value()), quoteIdentifier(fileTable))
                                         : QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM bak.%3")
                                               .arg(quoteIdentifier(it.value()), list, quoteIdentifier(fileTable)));
        done += ins.numRowsAffected();
        report(progress, done, total);
    }
    if (hasSequence && run(d, QStringLiteral("SELECT 1 FROM bak.sqlite_master WHERE name = 'sqlite_sequence'")).next()) {
        QSqlQuery q = run(d, QStringLiteral("SELECT name, seq FROM bak.sqlite_sequence"));
        QList<QPair<QString, qint64>> counters;
        while (q.next()) {
            const QString key = q.value(0).toString().toLower();
            if (tables.contains(key))
                counters << qMakePair(tables.value(key), q.value(1).toLongLong());
        }
        // The copied rows have set counters of their own; the backup's may be
        // higher (keys deleted before the backup are not handed out again).
        for (const auto &c : counters) {
            QSqlQuery u = run(d, QStringLiteral("UPDATE main.sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"), {c.second, c.first});
            if (u.numRowsAffected() == 0)
                run(d, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?, ?)"), {c.first, c.second});
        }
    }
    for (const auto &stmt : deferred)
        run(d, stmt.second);
    run(d, QStringLiteral("COMMIT"));
    run(d, QStringLiteral("DETACH DATABASE bak"));
    run(d, QStringLiteral("PRAGMA journal_mode=DELETE"));
    dstConn.close();
}

// Whether SQLite gives a column of the declared type REAL affinity (the
// rules of its documentation, in their order).
bool hasRealAffinity(const QString &declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB"))
        || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("BLOB")))
        return false;
    return t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"));
}

// Builds the restored SQLite database in `tmp` from a server backup: the
// structure from the program's own schema files of the backup's versions,
// then the rows of the program's tables decoded from the parts' COPY text,
// then the indexes and triggers. The parts are read and decoded (and
// checked, decodeCopyRow) on threads of their own a few parts ahead, while
// this thread, SQLite's one writer, only binds and inserts, many rows a
// statement, in the order of the tables' keys.
void buildSqliteFromParts(const QString &path, const Info &info, const QString &tmp, const Progress &progress)
{
    RawSqlite file(path, SQLITE_OPEN_READONLY);
    const QMap<QString, PartsTable> fileTables = partsTables(file);

    ScopedConnection dstConn(DatabaseRef::sqlite(tmp));
    const QSqlDatabase d = dstConn.db();
    prepareForBuilding(d);
    run(d, QStringLiteral("BEGIN"));
    SchemaScript::build(d, info.schemaVersions);
    // The load is faster without indexes, and no trigger fires on copied rows.
    const QList<QPair<QString, QString>> triggers = takeOutIndexesAndTriggers(d, QStringLiteral("trigger"));
    const QList<QPair<QString, QString>> deferred = takeOutIndexesAndTriggers(d, QStringLiteral("index")) + triggers;
    QMap<QString, QString> tables; // lower-case name -> name in the rebuilt schema
    {
        QSqlQuery q = run(d, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        while (q.next())
            tables.insert(q.value(0).toString().toLower(), q.value(0).toString());
    }
    for (const QString &t : std::as_const(tables))
        run(d, QStringLiteral("DELETE FROM main.") + quoteIdentifier(t));
    const bool hasSequence = run(d, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'")).next();
    if (hasSequence)
        run(d, QStringLiteral("DELETE FROM main.sqlite_sequence"));

    // The tables whose rows come along (only the program's own), each with
    // its columns as the parts hold them.
    struct Load {
        QString table; // in the rebuilt schema
        QStringList quotedColumns;
        CopyLayout layout;
    };
    std::vector<Load> loads;
    QHash<QString, int> loadOf; // the table's name in the file -> its load
    for (auto it = fileTables.cbegin(); it != fileTables.cend(); ++it) {
        if (!tables.contains(it.key()) || it->columns.isEmpty())
            continue;
        Load load;
        load.table = tables.value(it.key());
        QHash<QString, QString> ours; // stored (not generated) columns, lower-case -> declared type
        {
            QSqlQuery q = run(d, QStringLiteral("SELECT name, type FROM main.pragma_table_xinfo(?) WHERE hidden = 0"), {load.table});
            while (q.next())
                ours.insert(q.value(0).toString().toLower(), q.value(1).toString());
        }
        load.layout.table = it->name;
        load.layout.columns = it->columns;
        load.layout.types = it->types;
        for (int c = 0; c < it->columns.size(); ++c) {
            const QString column = it->columns.at(c);
            if (!ours.contains(column.toLower()))
                throw BackupError(QStringLiteral("备份中表 %1 的列 %2 不属于本程序的数据库结构").arg(it->name, column));
            load.quotedColumns << quoteIdentifier(column);
            CopyField kind = copyField(it->types.at(c));
            kind.asReal = kind.kind == CopyKind::Numeric && hasRealAffinity(ours.value(column.toLower()));
            load.layout.kinds.push_back(kind);
        }
        loadOf.insert(it->name, int(loads.size()));
        loads.push_back(std::move(load));
    }

    // Every part of those tables, table after table and in the order of
    // their pieces (ranges of the key, in order) and parts.
    struct PartJob {
        int load = 0;
        int piece = 0;
        int part = 0;
        qint64 rows = 0;
        qint64 firstRow = 1; // the number of its first row in its table
    };
    std::vector<PartJob> jobs;
    qint64 total = 0;
    {
        std::vector<std::vector<PartJob>> byLoad(loads.size());
        for (const QStringList &r : file.rows(QStringLiteral("SELECT name, piece, part, rows FROM %1 ORDER BY piece, part").arg(kRowsTable))) {
            const auto at = loadOf.constFind(r.value(0));
            if (at == loadOf.cend())
                continue;
            auto &mine = byLoad[size_t(*at)];
            const qint64 rows = r.value(3).toLongLong();
            const qint64 first = mine.empty() ? 1 : mine.back().firstRow + mine.back().rows;
            mine.push_back(PartJob{*at, r.value(1).toInt(), r.value(2).toInt(), rows, first});
            total += rows;
        }
        for (const auto &mine : byLoad)
            jobs.insert(jobs.end(), mine.cbegin(), mine.cend());
    }

    // Decoded parts wait for this thread in `ready`; a decoder takes the
    // next part only while fewer than kAhead are decoded ahead of the
    // writer, and reuses the memory of parts already written.
    const int decoders = std::clamp(QThread::idealThreadCount() - 1, 1, 3);
    const int ahead = 2 * decoders + 2;
    std::vector<std::unique_ptr<RowBatch>> ready(jobs.size());
    std::vector<std::unique_ptr<RowBatch>> spare;
    size_t nextToDecode = 0, taken = 0;
    WorkerGroup group;
    group.start(decoders, [&](int) {
        RawSqlite reader(path, SQLITE_OPEN_READONLY);
        sqlite3_stmt *read = nullptr;
        prepareOn(reader.handle(), QStringLiteral("SELECT data FROM %1 WHERE piece = ?1 AND part = ?2").arg(kRowsTable), &read);
        const FinalizeOnExit finalize{read};
        for (;;) {
            size_t j = 0;
            std::unique_ptr<RowBatch> batch;
            {
                std::unique_lock<std::mutex> lock(group.mutex);
                group.changed.wait(lock, [&] { return group.stopped() || nextToDecode >= jobs.size() || nextToDecode < taken + size_t(ahead); });
                if (group.stopped() || nextToDecode >= jobs.size())
                    return;
                j = nextToDecode++;
                if (!spare.empty()) {
                    batch = std::move(spare.back());
                    spare.pop_back();
                }
            }
            if (!batch)
                batch = std::make_unique<RowBatch>();
            batch->clear();
            const PartJob &job = jobs[j];
            sqlite3_bind_int(read, 1, job.piece);
            sqlite3_bind_int(read, 2, job.part);
            const int rc = sqlite3_step(read);
            if (rc == SQLITE_ROW) {
                const auto *p = static_cast<const char *>(sqlite3_column_blob(read, 0));
                batch->source.append(p, sqlite3_column_bytes(read, 0));
            }
            sqlite3_reset(read);
            if (rc != SQLITE_ROW)
                reader.fail(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
            decodePart(*batch, loads[size_t(job.load)].layout, job.firstRow, job.rows);
            {
                std::lock_guard<std::mutex> lock(group.mutex);
                ready[j] = std::move(batch);
            }
            group.changed.notify_all();
        }
    });
    sqlite3 *db = sqliteHandle(d);
    writeBeside(group, [&] {
        std::unique_ptr<TableInsert> insert;
        int insertLoad = -1;
        qint64 done = 0;
        for (size_t j = 0; j < jobs.size(); ++j) {
            std::unique_ptr<RowBatch> batch;
            {
                std::unique_lock<std::mutex> lock(group.mutex);
                group.changed.wait(lock, [&] { return group.stopped() || ready[j]; });
                if (!ready[j])
                    break; // a decoder failed: finish() raises it
                batch = std::move(ready[j]);
                taken = j + 1;
            }
            group.changed.notify_all();
            const PartJob &job = jobs[j];
            if (job.load != insertLoad) {
                insert.reset();
                const Load &load = loads[size_t(job.load)];
                insert = std::make_unique<TableInsert>(db, load.table, load.quotedColumns);
                insertLoad = job.load;
            }
            insert->insert(*batch);
            done += batch->rows;
            {
                std::lock_guard<std::mutex> lock(group.mutex);
                spare.push_back(std::move(batch));
            }
            report(progress, done, total);
        }
    });

    // Keys deleted before the backup are not handed out again.
    if (hasSequence) {
        for (auto it = fileTables.cbegin(); it != fileTables.cend(); ++it) {
            if (!it->counter || !loadOf.contains(it->name))
                continue;
            const QString table = loads[size_t(loadOf.value(it->name))].table;
            QSqlQuery u = run(d, QStringLiteral("UPDATE main.sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?"), {*it->counter, table});
            if (u.numRowsAffected() == 0)
                run(d, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT ?, ? FROM main.sqlite_master "
                                      "WHERE type = 'table' AND name = ? AND sql LIKE '%AUTOINCREMENT%'"),
                    {table, *it->counter, table});
        }
    }
    for (const auto &stmt : deferred)
        run(d, stmt.second);
    run(d, QStringLiteral("COMMIT"));
    run(d, QStringLiteral("PRAGMA journal_mode=DELETE"));
    dstConn.close();
}

// The folder of a SQLite target, made when missing and rid of what a killed
// restore left there; returns the name of a new temporary file beside the target.
QString prepareSqliteTarget(const QFileInfo &ti)
{
    if (!QDir().mkpath(ti.absolutePath()))
        throw BackupError(QStringLiteral("无法建立文件夹: %1").arg(ti.absolutePath()));
    removeStaleTemporaryFiles(ti.absolutePath());
    return QDir(ti.absolutePath()).filePath(QStringLiteral(".") + ti.fileName() + kRestoreTempMark + shortId());
}

// The finished file `done` goes on the disk whole and takes the target's name.
void putInPlace(const QString &done, const QFileInfo &ti, TempFileGuard &guard)
{
    syncPath(done, false);
    replaceFile(done, ti.absoluteFilePath());
    guard.release();
    syncPath(ti.absolutePath(), true);
}

// Makes the verified copy of a backup at `file` hold the program's objects
// only: the objects that are not the program's (a table, index, trigger or
// view of its own, the search mirrors, the description table) are dropped,
// the program's indexes that the file lacks (a backup of a PostgreSQL
// database carries none) are made, and the header's application id
// cleared. Returns false, having changed nothing, when another of the
// program's objects is missing or differs from what the schema files of
// `versions` make: the rows must then be loaded into a structure built from
// them.
bool keepOnlyProgramObjects(const QString &file, const QList<int> &versions)
{
    const ProgramStructure ours = programStructure(versions);
    RawSqlite f(file, SQLITE_OPEN_READWRITE);
    // A failure leaves a temporary file that is removed: no journal on the
    // disk and no syncs (the file is synced once before its rename).
    f.exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    f.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    QHash<QString, QPair<QString, QString>> present;
    QList<QPair<int, QString>> drops; // order (triggers, views, indexes, virtual tables, tables), statement
    for (const QStringList &r : f.rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master "
                                                      "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"))) {
        const QString &type = r.at(0), &name = r.at(1), &sql = r.at(2);
        present.insert(name, qMakePair(type, sql));
        if (ours.objects.contains(name))
            continue;
        const bool isVirtual = sql.startsWith(QStringLiteral("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive);
        const int order = type == QStringLiteral("trigger") ? 0 : type == QStringLiteral("view") ? 1 : type == QStringLiteral("index") ? 2 : isVirtual ? 3 : 4;
        drops << qMakePair(order, QStringLiteral("DROP %1 IF EXISTS %2").arg(type.toUpper(), quoteIdentifier(name)));
    }
    QStringList missingIndexes;
    for (auto it = ours.objects.cbegin(); it != ours.objects.cend(); ++it) {
        if (!present.contains(it.key()) && it.value().first == QStringLiteral("index"))
            missingIndexes << it.value().second;
        else if (present.value(it.key()) != it.value())
            return false;
    }
    std::stable_sort(drops.begin(), drops.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    f.exec(QStringLiteral("BEGIN"));
    for (const auto &drop : drops)
        f.exec(drop.second);
    if (!missingIndexes.isEmpty()) {
        // Sorted on worker threads.
        f.exec(QStringLiteral("PRAGMA threads=4"));
        f.exec(QStringLiteral("PRAGMA cache_size=-65536"));
        for (const QString &create : missingIndexes)
            f.exec(create);
    }
    // Counters and statistics of what was dropped go with it.
    for (const QStringList &r : f.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE name IN ('sqlite_sequence', 'sqlite_stat1', 'sqlite_stat4')"))) {
        const QString column = r.first() == QStringLiteral("sqlite_sequence") ? QStringLiteral("name") : QStringLiteral("tbl");
        f.exec(QStringLiteral("DELETE FROM %1 WHERE %2 NOT IN (SELECT name FROM sqlite_master WHERE type = 'table')").arg(r.first(), column));
    }
    f.exec(QStringLiteral("PRAGMA application_id = 0"));
    f.exec(QStringLiteral("COMMIT"));
    f.close();
    return true;
}

// How much of a restored copy is written before it is handed to the disk.
constexpr qint64 kBytesHandedToDisk = 32 << 20;

} // namespace

QByteArray unescapeCopyField(const char *p, qsizetype n)
{
    QByteArray out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != '\\' || i + 1 == n) {
            out += p[i];
            continue;
        }
        const char c = p[++i];
        switch (c) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        default:
            if (c >= '0' && c <= '7') {
                int v = c - '0';
                for (int k = 0; k < 2 && i + 1 < n && p[i + 1] >= '0' && p[i + 1] <= '7'; ++k)
                    v = v * 8 + (p[++i] - '0');
                out += char(v);
            } else {
                out += c;
            }
            break;
        }
    }
    return out;
}

// A backup of format 1 or 3 onto SQLite: the structure built from the schema
// files, the rows loaded into it.
void restoreSqlite(const QString &path, const Info &info, const QString &targetPath, const Progress &progress,
                   const std::function<void()> &requireWhole)
{
    const QFileInfo ti(targetPath);
    const QString tmp = prepareSqliteTarget(ti);
    TempFileGuard guard(tmp);
    if (info.formatVersion >= kCopyTextFormatVersion)
        buildSqliteFromParts(path, info, tmp, progress);
    else
        buildSqliteFromBackup(path, info, tmp, progress);
    // The backup's content was checked while it was read.
    requireWhole();
    putInPlace(tmp, ti, guard);
}
// A backup of format 2 and later onto SQLite: the backup's database is the
// restored one. Its bytes are copied beside the target and hashed while they
// are copied; only when the digest matches the file's trailer is the copy
// opened, rid of what is not the program's, and renamed into the target's
// place. A copy whose structure is not exactly the schema files' has its
// rows loaded into a structure built from them instead.
void restoreSqliteByPages(const QString &path, const Info &info, qint64 databaseBytes, const QString &digest,
                          const QString &targetPath, const Progress &progress)
{
    const QFileInfo ti(targetPath);
    const QString tmp = prepareSqliteTarget(ti);
    TempFileGuard guard(tmp);
    // The copy's pages are handed to the disk as they are written (the
    // kernel would otherwise hold them until the sync before the rename and
    // write them all then), so the disk works while the copy is hashed. The
    // descriptor is closed before SQLite opens the copy.
    const int out = ::open(QFile::encodeName(tmp).constData(), O_WRONLY | O_CLOEXEC);
    qint64 handed = 0;
    QByteArray actual;
    try {
        actual = detail::copyAndHash(path, databaseBytes, tmp, [&](qint64 done) {
            if (out >= 0 && (done - handed >= kBytesHandedToDisk || done == databaseBytes)) {
                ::sync_file_range(out, handed, done - handed, SYNC_FILE_RANGE_WRITE);
                handed = done;
            }
            report(progress, done, databaseBytes);
        });
    } catch (...) {
        if (out >= 0)
            ::close(out);
        throw;
    }
    if (out >= 0)
        ::close(out);
    if (QString::fromLatin1(actual.toHex()) != digest)
        throw BackupError(BackupError::Kind::Corrupt, kChangedText);
    requireProgramTables(tmp, info);
    if (keepOnlyProgramObjects(tmp, info.schemaVersions)) {
        putInPlace(tmp, ti, guard);
        return;
    }
    const QString built = prepareSqliteTarget(ti);
    TempFileGuard builtGuard(built);
    buildSqliteFromBackup(tmp, info, built, progress);
    putInPlace(built, ti, builtGuard);
}
} // namespace BackupFormat::detail

/*
 * Holds the records of one query in m_set and shows them through m_order, which maps each shown
 * row to its record, so sorting moves numbers and not data. open() and reload() both run load()
 * inside a model reset; it reads either everything or, for a source read by page, a first batch,
 * leaving m_pager alive for the rest. While m_pager lives, m_rows counts only the rows read so far
 * and footer totals come from a separate SQL statement; once it is gone they are added up from
 * memory. Footer texts are cached until invalidateFooters(), and views are told through
 * footersChanged. A failed open or reload leaves the list closed and empty and passes the
 * exception on.
 */
#include "toolkit/ListModel.h"

#include "toolkit/GridHelpers.h"
#include "toolkit/NumberFormat.h"

#include <algorithm>
#include <array>
#include <utility>
#include <bit>
#include <cstring>
#include <numeric>

namespace {

bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Reads a cell without going through QVariant. NULL counts as a default Decimal, which also covers
// SUM over no rows, since SQL gives NULL there. Integers are scaled straight to Decimal units and
// so never pass through a double.
Decimal decimalOf(const RowSet &set, int rec, int idx)
{
    switch (set.type(rec, idx)) {
    case RowSet::Type::Null: return Decimal();
    case RowSet::Type::Int: return Decimal::fromUnits(set.integer(rec, idx) * Decimal::kOne);
    case RowSet::Type::Real: return Decimal::fromDouble(set.real(rec, idx));
    case RowSet::Type::Text: break;
    }
    return Decimal::fromString(set.text(rec, idx));
}

} // namespace

ListModel::ListModel(QObject *parent) : QAbstractTableModel(parent) {}

// Explicit columns clear m_autoColumns, so later loads keep them instead of rebuilding them from
// the result's fields. The sort is dropped because m_sortColumn is an index into the old column
// list.
void ListModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    m_autoColumns = false;
    m_sortColumn = -1;
    invalidateFooters();
    // Sized even while the list is closed, because displayText and isNumeric index m_columnField
    // by column without checking its length.
    m_columnField.assign(size_t(m_columns.size()), -1);
    if (m_open) {
        std::iota(m_order.begin(), m_order.end(), 0);
        try {
            resolveColumns();
        } catch (...) {
            // Columns the open rows lack: the list is closed, loudly.
            dropReading();
            m_open = false;
            m_set = RowSet();
            m_order.clear();
            m_rows = 0;
            // The reset is ended before the exception leaves, otherwise attached views would stay
            // in the middle of a reset.
            endResetModel();
            throw;
        }
    }
    endResetModel();
}

// Case is ignored, and when two columns show the same field the first one wins.
int ListModel::columnOf(const QString &field) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

Decimal ListModel::cellDecimal(int rec, int idx) const
{
    return decimalOf(m_set, rec, idx);
}

void ListModel::open(const ListSource &source)
{
    // The source is stored before it is run, so after a failed open a reload() tries the new
    // source and not the earlier one.
    m_source = source;
    m_sortColumn = -1;
    runSource();
}

// close() keeps m_source, so a reload after it opens the list again; without a valid source
// nothing happens.
void ListModel::reload()
{
    if (m_source.isValid())
        runSource();
}

void ListModel::runSource()
{
    beginResetModel();
    try {
        load();
    } catch (...) {
        dropReading();
        m_open = false;
        m_set = RowSet();
        m_order.clear();
        m_rows = 0;
        invalidateFooters();
        endResetModel();
        throw;
    }
    endResetModel();
    emit footersChanged();
}

void ListModel::close()
{
    beginResetModel();
    dropReading();
    m_open = false;
    m_set = RowSet();
    m_order.clear();
    m_rows = 0;
    invalidateFooters();
    endResetModel();
    emit footersChanged();
}

void ListModel::load()
{
    // The sort is a column index, not a field name, so it carries over a reload only as a position
    // in m_columns.
    const int keepSortColumn = m_sortColumn;
    // The rows shown are let go before the new ones are read, so a list
    // read again never holds its rows twice (the model is being reset).
    dropReading();
    m_set = RowSet();
    m_order.clear();
    m_rows = 0;
    bool read = false;
    if (m_source.readsByPage()) {
        // The footers' totals are counted aside, on a second reader in the
        // same snapshot, while the first rows are shown.
        m_pager = RowSet::Pager::open(m_source.connection, m_source.sqlOrderedBy(QString()), m_source.orderBy,
                                      m_source.where.values(), m_set, kFirstRows, keepSortColumn < 0 && needsTotals());
        // Noted before the pager may be dropped below. Testing m_pager later instead would read a
        // list that fits the first batch a second time.
        read = bool(m_pager);
        // A list kept sorted is sorted over all its rows.
        if (m_pager && keepSortColumn >= 0)
            m_pager->read(m_set, -1);
        // A list already read to its end needs no pager, and without one the footers are summed
        // from the rows in memory.
        if (m_pager && m_pager->atEnd())
            m_pager.reset();
    }
    if (!read)
        m_set = RowSet::read(m_source.connection, m_source.sql(), m_source.where.values(),
                             m_source.readsAtOnce() ? RowSet::Reading::OneStatement : RowSet::Reading::Cursor);
    const int rows = m_set.rowCount();
    m_rows = rows;
    m_order.resize(size_t(rows));
    std::iota(m_order.begin(), m_order.end(), 0);
    m_open = true;
    // Columns made from the result are made anew on each load, since another source may bring
    // other fields.
    if (m_columns.isEmpty() || m_autoColumns) {
        m_columns.clear();
        for (const QString &f : m_set.fields())
            m_columns << GridColumn::text(f, f);
        m_autoColumns = true;
    }
    // Must come before applySort(), which finds the sort field through m_columnField. It throws on
    // an unknown field, and runSource() then closes the list.
    resolveColumns();
    invalidateFooters();
    m_sortColumn = keepSortColumn;
    applySort();
    // Comes last because it starts work only if a pager is still alive, and takes its sum fields
    // from the final columns.
    countTotalsAside();
}

// Custom footers are left out: one that calls sum() gets its total at that moment through
// loadTotalsFor().
bool ListModel::needsTotals() const
{
    return std::any_of(m_columns.begin(), m_columns.end(), [](const GridColumn &c) {
        return c.foot.kind == GridFooter::Kind::Count || c.foot.kind == GridFooter::Kind::Sum;
    });
}

QStringList ListModel::footerSumFields() const
{
    QStringList fields;
    for (const GridColumn &col : m_columns) {
        if (col.foot.kind != GridFooter::Kind::Sum)
            continue;
        // A footer may add up another field than its column shows. Names are lowered because
        // m_totals is keyed that way, and a field used by two footers is summed once.
        const QString f = (col.foot.field.isEmpty() ? col.field : col.foot.field).toLower();
        if (!f.isEmpty() && !fields.contains(f))
            fields << f;
    }
    return fields;
}

// Column 0 of the result is the row count and column i + 1 the sum of fields[i], the layout
// takeTotals() reads back. Fields je and sl give SELECT COUNT(*), SUM(tarn_list.je),
// SUM(tarn_list.sl) over the list's select.
QString ListModel::totalsSql(const QStringList &fields) const
{
    // One statement over the list's own select, in the snapshot its rows
    // are read from.
    QString sql = QStringLiteral("SELECT COUNT(*)");
    // A column name cannot be a bound parameter and goes into the statement as text, hence
    // checkedColumn().
    for (const QString &f : fields)
        sql += QStringLiteral(", SUM(tarn_list.%1)").arg(SqlCondition::checkedColumn(f));
    return sql + QStringLiteral(" FROM (") + m_source.sqlOrderedBy(QString()) + QStringLiteral(") tarn_list");
}

// Adds to m_totals without clearing it, so sums read earlier stay when loadTotalsFor() asks for
// one more field.
void ListModel::takeTotals(const RowSet &r, const QStringList &fields) const
{
    if (r.rowCount() != 1)
        throw DbError(QStringLiteral("列表合计没有结果"));
    m_totalCount = r.integer(0, 0);
    for (int i = 0; i < fields.size(); ++i)
        m_totals.insert(fields.at(i), decimalOf(r, 0, i + 1));
    m_totalsRead = true;
}

// Starts the count only if rows are still outstanding, no totals are held, no count is running and
// some footer needs one. Until the callback runs, m_counting makes footerText() show the waiting
// text.
void ListModel::countTotalsAside()
{
    if (!m_pager || m_totalsRead || m_counting || !needsTotals())
        return;
    const QStringList fields = footerSumFields();
    m_counting = m_pager->runAside(totalsSql(fields), m_source.where.values(),
                                   [this, fields](RowSet &r, const QString &error) {
                                       // Cleared first, because footerText() goes on showing the
                                       // waiting text as long as m_counting is set.
                                       m_counting.reset();
                                       invalidateFooters(); // they said "统计中…"
                                       if (!m_pager || m_totalsRead) {
                                           emit footersChanged(); // every row read, or counted meanwhile
                                           return;
                                       }
                                       if (error.isEmpty()) {
                                           try {
                                               takeTotals(r, fields);
                                           } catch (const DbError &e) {
                                               // Both ways of failing end in m_totalsError.
                                               // loadTotalsFor() then throws that text instead of
                                               // sending the statement again each time the footers
                                               // are built.
                                               m_totalsError = e.text();
                                           }
                                       } else {
                                           m_totalsError = error;
                                       }
                                       emit footersChanged();
                                       if (!m_totalsError.isEmpty())
                                           emit readFailed(m_totalsError);
                                   });
}

// Translates each column to its field index in m_set once, so that painting and sorting need no
// lookup by name. Row number columns keep -1, and readers of m_columnField must allow for that.
void ListModel::resolveColumns()
{
    m_columnField.assign(size_t(m_columns.size()), -1);
    for (int c = 0; c < m_columns.size(); ++c) {
        const GridColumn &col = m_columns.at(c);
        if (col.isRowNumber)
            continue;
        const int idx = fieldIndex(col.field);
        if (idx < 0)
            throw DbError(QStringLiteral("列表中没有字段: %1").arg(col.field));
        m_columnField[size_t(c)] = idx;
        // A missing sum field is reported here because footerText() swallows DbError and would
        // only leave the cell blank.
        if (col.foot.kind == GridFooter::Kind::Sum && !col.foot.field.isEmpty() && fieldIndex(col.foot.field) < 0)
            throw DbError(QStringLiteral("列表中没有字段: %1").arg(col.foot.field));
    }
}

// The table is flat, so a valid parent has no children. While paging this is the number of rows
// read so far; totalRows() gives the full count.
int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// An unknown field throws whatever the row is, while a row out of range, such as the -1 ListGrid
// passes when it has no current row, gives an invalid QVariant.
QVariant ListModel::value(int row, const QString &field) const
{
    const int idx = fieldIndex(field);
    if (idx < 0)
        throw DbError(QStringLiteral("列表中没有字段: %1").arg(field));
    if (row < 0 || row >= m_rows)
        return {};
    return cell(record(row), idx);
}

// m_order is left alone, so an edited row stays where it is even when the sort column changed. The
// whole row is announced, since a cell styler may colour one cell by the value of another.
void ListModel::setValue(int row, const QString &field, const QVariant &v)
{
    const int idx = fieldIndex(field);
    if (idx < 0)
        throw DbError(QStringLiteral("列表中没有字段: %1").arg(field));
    if (row < 0 || row >= m_rows)
        return;
    m_set.setValue(record(row), idx, v);
    invalidateFooters();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit footersChanged();
}

// Decides right alignment in data(). Cells with a display function and ticks are not numeric; text
// that parses as a number counts only in a column with a format.
bool ListModel::isNumeric(int row, int column) const
{
    const GridColumn &col = m_columns.at(column);
    if (col.isRowNumber)
        return true;
    const int idx = m_columnField[size_t(column)];
    if (idx < 0 || row < 0 || row >= m_rows || col.display || col.isTick())
        return false;
    if (cellIsNumber(record(row), idx))
        return true;
    return !col.format.isEmpty() && Decimal::parse(m_set.text(record(row), idx)).has_value();
}

QString ListModel::displayText(int row, int column) const
{
    const GridColumn &col = m_columns.at(column);
    // Counts shown rows and not records, so the numbers still run 1, 2, 3 after a sort.
    if (col.isRowNumber)
        return QString::number(row + 1);
    const int idx = m_columnField[size_t(column)];
    if (idx < 0 || row < 0 || row >= m_rows)
        return {};
    const QVariant v = cell(record(row), idx);
    // Runs before the null test, so a display function must cope with null values.
    if (col.display)
        return col.display(v);
    if (col.isTick())
        return {};
    if (v.isNull())
        return {};
    if (!col.format.isEmpty()) {
        if (isNumberType(v))
            return FormatNumber(Decimal::fromVariant(v), col.format);
        // Numbers kept as text are formatted like real ones; text that does not parse is shown as
        // it is.
        if (const auto d = Decimal::parse(v.toString()))
            return FormatNumber(*d, col.format);
        return v.toString();
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Decimal::fromVariant(v).toString(-1);
    return v.toString();
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return {};
    const int row = index.row();
    const int column = index.column();
    const GridColumn &col = m_columns.at(column);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, column);
    case Qt::EditRole: {
        if (col.isRowNumber)
            return row + 1;
        // Editing starts from the formatted text, so that is also what comes back to setData()
        // when the user changes nothing.
        if (col.editable) // typed as text, so the editor is a plain line edit
            return displayText(row, column);
        const int idx = m_columnField[size_t(column)];
        return idx < 0 ? QVariant() : cell(record(row), idx);
    }
    case Qt::CheckStateRole: {
        if (!col.isTick())
            return {};
        const int idx = m_columnField[size_t(column)];
        // Anything other than checkedValue, null included, shows as not ticked.
        return cell(record(row), idx).toString() == col.checkedValue ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
        if (col.alignment)
            return QVariant::fromValue(col.alignment);
        return QVariant::fromValue(Qt::AlignVCenter | (isNumeric(row, column) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        // The stripe and the column's own settings are filled in first so that the styler can
        // override them. The styler runs for each of the three roles of a cell, so it should be
        // quick.
        CellStyle style;
        style.background = RowStripeColorForRow(row);
        style.foreground = col.color;
        style.bold = col.isBold;
        if (m_styler)
            m_styler(*this, row, column, style);
        if (role == Qt::BackgroundRole)
            return style.background;
        if (role == Qt::ForegroundRole)
            return style.foreground.isValid() ? QVariant(style.foreground) : QVariant();
        if (!style.bold)
            return {};
        QFont f;
        f.setBold(true);
        return f;
    }
    default:
        return {};
    }
}

bool ListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const GridColumn &col = m_columns.at(index.column());
    if (role == Qt::EditRole && col.editable && !col.field.isEmpty()) {
        const QString typed = value.toString();
        // Clearing the editor stores null and not an empty text.
        setValue(index.row(), col.field, typed.isEmpty() ? QVariant() : QVariant(typed));
        // Sent after the value is stored, so a listener already reads the new one. Ticks go
        // through setValue() below without this signal.
        emit cellEdited(index.row(), col.field);
        return true;
    }
    if (role != Qt::CheckStateRole)
        return false;
    if (!col.isTick())
        return false;
    const bool on = value.toInt() == Qt::Checked;
    setValue(index.row(), col.field, on ? col.checkedValue : col.uncheckedValue);
    return true;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_columns.at(index.column()).isTick())
        f |= Qt::ItemIsUserCheckable;
    if (m_columns.at(index.column()).editable)
        f |= Qt::ItemIsEditable;
    return f;
}

void ListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size() || !m_columns.at(column).sortable || m_columns.at(column).isRowNumber)
        return;
    if (m_pager) {
        // Sorting orders every row: the rest is read first.
        try {
            // Has to finish before layoutAboutToBeChanged, because it may insert rows and a model
            // must not do that in the middle of a layout change. On failure the rows read stay and
            // the order is unchanged.
            fetchAll();
        } catch (const DbError &e) {
            emit readFailed(e.text());
            return;
        }
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Persistent indexes hold the view's selection and current row. Their records are noted before
    // the order changes, so that afterwards they point at the same records and not the same row
    // numbers.
    std::vector<int> records;
    records.reserve(size_t(before.size()));
    for (const QModelIndex &i : before)
        records.push_back(i.row() < m_rows ? record(i.row()) : -1);

    m_sortColumn = column;
    m_sortOrder = order;
    applySort();

    // The inverse of m_order: with m_order {2, 0, 1}, record 2 is in row 0, record 0 in row 1 and
    // record 1 in row 2.
    std::vector<int> rowOf(size_t(m_rows), 0);
    for (int r = 0; r < m_rows; ++r)
        rowOf[size_t(record(r))] = r;
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int rec = records[size_t(i)];
        after << (rec < 0 ? QModelIndex() : index(rowOf[size_t(rec)], before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListModel::applySort()
{
    // Each sort starts from the source's order, so nothing of an earlier sort shows in the ties.
    std::iota(m_order.begin(), m_order.end(), 0);
    if (m_sortColumn < 0 || m_sortColumn >= m_columns.size() || !m_open)
        return;
    const int idx = m_columnField[size_t(m_sortColumn)];
    if (idx < 0)
        return;
    // Keys: empty values first, then numbers, then texts (compared as
    // UTF-8 bytes, which is the order of their characters' code points).
    // A column shown as a number sorts texts that hold numbers as numbers.
    // The keys are made once and held side by side: a number as a 64-bit
    // value that compares in the number's order, a text as its first
    // sixteen bytes; only texts that agree in those are compared further.
    const bool numberColumn = !m_columns.at(m_sortColumn).format.isEmpty();
    struct Key {
        quint64 k0, k1;
        int rec;
        quint8 kind; // 0 empty, 1 number, 2 text
    };
    // Makes the bits of a double compare as an unsigned number: positives get the top bit set,
    // negatives are inverted so that larger magnitudes come first. -2.0 becomes 0x3FFF…, -1.0
    // becomes 0x400F… and 1.0 becomes 0xBFF0….
    auto numberKey = [](double d) {
        const quint64 bits = std::bit_cast<quint64>(d == 0.0 ? 0.0 : d); // -0 sorts as 0
        return (bits & (quint64(1) << 63)) ? ~bits : bits | (quint64(1) << 63);
    };
    // Packs eight bytes with the first one highest, so comparing the integers compares the bytes
    // in order. "ab" gives 0x6162 followed by zeros and "b" gives 0x62 followed by zeros, so "ab"
    // comes first. The cast to quint8 keeps bytes from 0x80 up above ASCII where char is signed.
    auto textKey = [](QByteArrayView t, qsizetype from) {
        quint64 k = 0;
        for (qsizetype i = 0; i < 8; ++i)
            k = (k << 8) | (from + i < t.size() ? quint8(t[from + i]) : 0u);
        return k;
    };
    std::vector<Key> keys(static_cast<size_t>(m_rows));
    for (int r = 0; r < m_rows; ++r) {
        Key &k = keys[size_t(r)];
        k = Key{0, 0, r, 0};
        switch (m_set.type(r, idx)) {
        case RowSet::Type::Null: break;
        case RowSet::Type::Int: k.kind = 1; k.k0 = numberKey(double(m_set.integer(r, idx))); break;
        case RowSet::Type::Real: k.kind = 1; k.k0 = numberKey(m_set.real(r, idx)); break;
        case RowSet::Type::Text: {
            const QByteArrayView t = m_set.utf8(r, idx);
            // An empty text keeps kind 0 and so ties with null.
            if (t.isEmpty())
                break;
            if (numberColumn) {
                if (const auto d = Decimal::parse(QString::fromUtf8(t))) {
                    k.kind = 1;
                    k.k0 = numberKey(d->toDouble());
                    break;
                }
            }
            k.kind = 2;
            k.k0 = textKey(t, 0);
            k.k1 = textKey(t, 8);
            break;
        }
        }
    }
    // -1, 0, 1 by value alone.
    auto compare = [this, idx](const Key &x, const Key &y) {
        if (x.kind != y.kind)
            return x.kind < y.kind ? -1 : 1;
        if (x.k0 != y.k0)
            return x.k0 < y.k0 ? -1 : 1;
        if (x.k1 != y.k1)
            return x.k1 < y.k1 ? -1 : 1;
        if (x.kind != 2)
            return 0;
        const QByteArrayView a = m_set.utf8(x.rec, idx);
        const QByteArrayView b = m_set.utf8(y.rec, idx);
        // The two keys already hold all the bytes of both texts. What can still differ is the
        // length, as zero padding looks like real zero bytes.
        if (a.size() <= 16 && b.size() <= 16)
            return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
        // The first sixteen bytes are known to be equal here. If one text ends within them n is
        // not positive, memcmp is skipped and the shorter text comes first.
        const qsizetype n = qMin(a.size(), b.size()) - 16;
        const int c = n > 0 ? std::memcmp(a.data() + 16, b.data() + 16, size_t(n)) : 0;
        if (c != 0)
            return c < 0 ? -1 : 1;
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    };
    // Keys are put in order of (kind, k0) by a stable radix sort, a byte a
    // pass from the last (passes where every key holds the same byte are
    // skipped), so the time grows with the rows and not faster; runs that
    // agree in those are then sorted by the rest of the value. Ties keep
    // the source's order in both directions.
    std::vector<Key> spare(keys.size());
    // Passes 0 to 7 take k0 from its lowest byte up, and pass 8 takes the kind. The kind goes last
    // because the last pass of a radix sort weighs most.
    auto byteOf = [](const Key &k, int pass) { return pass < 8 ? size_t((k.k0 >> (8 * pass)) & 0xFF) : size_t(k.kind); };
    std::vector<std::array<size_t, 256>> counts(9);
    for (auto &c : counts)
        c.fill(0);
    // One walk counts for all nine passes, since moving the keys about does not change how often a
    // byte occurs.
    for (const Key &k : keys) {
        for (int pass = 0; pass <= 8; ++pass)
            ++counts[size_t(pass)][byteOf(k, pass)];
    }
    for (int pass = 0; pass <= 8; ++pass) {
        auto &c = counts[size_t(pass)];
        if (std::find(c.begin(), c.end(), keys.size()) != c.end())
            continue; // one byte for all: the order stays
        size_t at = 0;
        // Turns counts into the start of each bucket: 2, 3, 1 become 0, 2, 5.
        for (size_t &n : c)
            at += std::exchange(n, at);
        // Walking forward and filling each bucket from its start keeps equal bytes in their former
        // order, which the later passes depend on.
        for (const Key &k : keys)
            spare[c[byteOf(k, pass)]++] = k;
        keys.swap(spare);
    }
    auto before = [&compare](const Key &a, const Key &b) {
        const int c = compare(a, b);
        // std::sort is not stable, so the record number settles equal values.
        return c != 0 ? c < 0 : a.rec < b.rec;
    };
    for (size_t i = 0; i < keys.size();) {
        size_t j = i + 1;
        while (j < keys.size() && keys[j].kind == keys[i].kind && keys[j].k0 == keys[i].k0)
            ++j;
        if (j - i > 1)
            std::sort(keys.begin() + std::ptrdiff_t(i), keys.begin() + std::ptrdiff_t(j), before);
        i = j;
    }
    if (m_sortOrder == Qt::DescendingOrder) {
        // The groups of equal values in reverse, each in the source's order.
        size_t out = 0;
        // Simply reversing the keys would turn the ties round too. With values 5, 7, 5 in records
        // 0, 1, 2 the keys run 0, 2, 1; this writes 1, 0, 2, where a plain reversal would give 1,
        // 2, 0. Empty values end up last.
        for (size_t end = keys.size(); end > 0;) {
            size_t start = end - 1;
            while (start > 0 && compare(keys[start - 1], keys[end - 1]) == 0)
                --start;
            for (size_t i = start; i < end; ++i)
                m_order[out++] = keys[i].rec;
            end = start;
        }
        return;
    }
    for (int r = 0; r < m_rows; ++r)
        m_order[size_t(r)] = keys[size_t(r)].rec;
}

// While rows are outstanding a sum over memory would be too small, so the total comes from the
// database. In that case the call may wait for a statement, and throws DbError if it fails.
Decimal ListModel::sum(const QString &field) const
{
    const int idx = fieldIndex(field);
    if (idx < 0)
        throw DbError(QStringLiteral("列表中没有字段: %1").arg(field));
    if (m_pager) {
        loadTotalsFor(field);
        return m_totals.value(field.toLower());
    }
    Decimal total;
    for (int r = 0; r < m_rows; ++r)
        total += cellDecimal(r, idx);
    return total;
}

bool ListModel::hasFooters() const
{
    return std::any_of(m_columns.begin(), m_columns.end(),
                       [](const GridColumn &c) { return c.foot.kind != GridFooter::Kind::None; });
}

QString ListModel::footerText(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    if (!m_footersValid) {
        // All columns are filled in one go, and a total that cannot be read blanks only its own
        // cell because the try is inside the loop.
        m_footerCache.assign(size_t(m_columns.size()), QString());
        for (int c = 0; c < m_columns.size(); ++c) {
            const GridColumn &col = m_columns.at(c);
            const GridFooter &f = col.foot;
            QString t;
            switch (f.kind) {
            case GridFooter::Kind::None: break;
            case GridFooter::Kind::Text: t = f.text; break;
            case GridFooter::Kind::Count:
            case GridFooter::Kind::Sum:
                // A closed list shows no sums; an open empty one shows zero.
                // Totals that cannot be read leave the footer empty (the
                // grid reports the failure, see loadTotals).
                if (m_counting && m_open) {
                    t = QStringLiteral("统计中…");
                    break;
                }
                try {
                    if (f.kind == GridFooter::Kind::Count)
                        t = f.text.arg(totalRows());
                    else if (m_open)
                        t = FormatNumber(sum(f.field.isEmpty() ? col.field : f.field), f.format);
                } catch (const DbError &) {
                }
                break;
            case GridFooter::Kind::Custom:
                // The cache is not yet valid here, so a custom footer must not call footerText()
                // for a column of this model: it would start this loop again without end.
                if (f.custom)
                    t = f.custom(*this);
                break;
            }
            m_footerCache[size_t(c)] = t;
        }
        m_footersValid = true;
    }
    return m_footerCache[size_t(column)];
}

void ListModel::setCellStyler(CellStyler styler)
{
    m_styler = std::move(styler);
    // Has the cells asked for their style again; an empty list has no index to announce.
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
}

// Sends no signal itself, so callers outside a model reset emit footersChanged once their state is
// complete.
void ListModel::invalidateFooters()
{
    m_footersValid = false;
}

// Forgets the reading and its totals but not the rows, which the callers clear. Clearing the two
// error texts is what lets a reload try again after a failure.
void ListModel::dropReading()
{
    m_counting.reset();
    m_pager.reset();
    m_readFailure.clear();
    m_totalsRead = false;
    m_totalsError.clear();
    m_totalCount = 0;
    m_totals.clear();
}

// Qt's views ask this when scrolled towards the end. It turns false after a failed read, so
// scrolling does not repeat the failure.
bool ListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_pager && m_readFailure.isEmpty();
}

void ListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    const int before = m_set.rowCount();
    try {
        m_pager->read(m_set, kMoreRows);
    } catch (const DbError &e) {
        // The rows read stay; reading on is refused from now on.
        m_readFailure = e.text();
    }
    // Called after a failure as well, so that rows which arrived before the error are shown.
    appendRead(before);
    if (!m_readFailure.isEmpty())
        emit readFailed(m_readFailure);
}

void ListModel::fetchAll()
{
    if (!m_pager)
        return;
    // Throws at once after an earlier failed read, so a caller that needs every row, like sort(),
    // does not go on with part of them.
    if (!m_readFailure.isEmpty())
        throw DbError(QStringLiteral("列表没有读完: %1").arg(m_readFailure));
    const int before = m_set.rowCount();
    try {
        m_pager->read(m_set, -1);
    } catch (const DbError &e) {
        m_readFailure = e.text();
        appendRead(before);
        throw DbError(QStringLiteral("列表没有读完: %1").arg(m_readFailure));
    }
    appendRead(before);
}

// Announces the rows that m_set gained since `before`. With before 3 and now 5, rows 3 and 4 are
// inserted and m_order gains 3 and 4.
void ListModel::appendRead(int before)
{
    const bool done = m_pager && m_pager->atEnd();
    const int now = m_set.rowCount();
    if (now > before) {
        beginInsertRows(QModelIndex(), before, now - 1);
        m_order.resize(size_t(now));
        // New records go to the end in their own order. That holds because a list is read to its
        // end before it is sorted, so a list still being paged is in source order.
        std::iota(m_order.begin() + before, m_order.end(), before);
        m_rows = now;
        endInsertRows();
    }
    if (done) {
        // Every row is here: the footers are summed from them again.
        m_counting.reset();
        m_pager.reset();
        m_totalsRead = false;
        m_totals.clear();
        invalidateFooters();
        emit footersChanged();
    }
}

int ListModel::totalRows() const
{
    if (!m_pager)
        return m_rows;
    loadTotals();
    return int(m_totalCount);
}

void ListModel::loadTotals() const
{
    loadTotalsFor(QString());
}

// The first call reads the count, the sums of all footers and `extra` in one statement; later
// calls read only a field not yet held. With a footer on je, the first call fetches je, and a
// later sum("sl") fetches just sl beside the count.
void ListModel::loadTotalsFor(const QString &extra) const
{
    if (!m_pager)
        return;
    if (!m_totalsError.isEmpty())
        throw DbError(m_totalsError);
    QStringList fields;
    auto want = [&](const QString &field) {
        const QString f = field.toLower();
        if (!f.isEmpty() && !fields.contains(f) && !(m_totalsRead && m_totals.contains(f)))
            fields << f;
    };
    if (!m_totalsRead) {
        for (const GridColumn &col : m_columns) {
            if (col.foot.kind == GridFooter::Kind::Sum)
                want(col.foot.field.isEmpty() ? col.field : col.foot.field);
        }
    }
    want(extra);
    // With no totals held yet the statement runs even without fields, as totalRows() needs the
    // count.
    if (m_totalsRead && fields.isEmpty())
        return;
    try {
        takeTotals(m_pager->readOther(totalsSql(fields), m_source.where.values()), fields);
    } catch (const DbError &e) {
        // Remembered so that the next footer throws the same error without another statement,
        // until dropReading() clears it.
        m_totalsError = e.text();
        throw;
    }
}

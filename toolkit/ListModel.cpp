#include "toolkit/ListModel.h"

#include "toolkit/GridHelpers.h"
#include "toolkit/NumberFormat.h"

#include <QSqlRecord>
#include <algorithm>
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

// Sort key of one cell: empty values first, then numbers, then texts.
struct SortKey {
    int kind = 0; // 0 empty, 1 number, 2 text
    double number = 0;
    QString text;
};

SortKey keyOf(const QVariant &v, bool numberColumn)
{
    SortKey k;
    if (v.isNull() || !v.isValid())
        return k;
    if (isNumberType(v)) {
        k.kind = 1;
        k.number = v.toDouble();
        return k;
    }
    const QString s = v.toString();
    if (numberColumn) {
        if (const auto d = Decimal::parse(s)) {
            k.kind = 1;
            k.number = d->toDouble();
            return k;
        }
    }
    if (s.isEmpty())
        return k;
    k.kind = 2;
    k.text = s;
    return k;
}

int compareKeys(const SortKey &a, const SortKey &b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    if (a.kind == 1)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    if (a.kind == 2)
        return a.text.compare(b.text);
    return 0;
}

} // namespace

ListModel::ListModel(QObject *parent) : QAbstractTableModel(parent) {}

void ListModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    m_autoColumns = false;
    m_sortColumn = -1;
    if (m_open)
        resolveColumns();
    else
        m_columnField.assign(size_t(m_columns.size()), -1);
    invalidateFooters();
    endResetModel();
}

int ListModel::columnOf(const QString &field) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

int ListModel::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ListModel::open(const ListSource &source)
{
    m_source = source;
    m_sortColumn = -1;
    runSource();
}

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
        m_open = false;
        m_cells.clear();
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
    m_open = false;
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_order.clear();
    m_rows = 0;
    invalidateFooters();
    endResetModel();
    emit footersChanged();
}

void ListModel::load()
{
    const int keepSortColumn = m_sortColumn;
    SqlQuery q(m_source.connection);
    q.raw().setForwardOnly(true);
    q.run(m_source.sql(), m_source.where.values());
    const QSqlRecord rec = q.raw().record();
    m_fields.clear();
    for (int i = 0; i < rec.count(); ++i)
        m_fields << rec.fieldName(i);
    const int nf = int(m_fields.size());
    m_cells.clear();
    QSqlQuery &raw = q.raw();
    int rows = 0;
    while (raw.next()) {
        for (int i = 0; i < nf; ++i)
            m_cells.push_back(raw.value(i));
        ++rows;
    }
    m_rows = rows;
    m_order.resize(size_t(rows));
    std::iota(m_order.begin(), m_order.end(), 0);
    m_open = true;
    if (m_columns.isEmpty() || m_autoColumns) {
        m_columns.clear();
        for (const QString &f : std::as_const(m_fields))
            m_columns << GridColumn::text(f, f);
        m_autoColumns = true;
    }
    resolveColumns();
    invalidateFooters();
    m_sortColumn = keepSortColumn;
    applySort();
}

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
        if (col.foot.kind == GridFooter::Kind::Sum && !col.foot.field.isEmpty() && fieldIndex(col.foot.field) < 0)
            throw DbError(QStringLiteral("列表中没有字段: %1").arg(col.foot.field));
    }
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ListModel::value(int row, const QString &field) const
{
    const int idx = fieldIndex(field);
    if (idx < 0)
        throw DbError(QStringLiteral("列表中没有字段: %1").arg(field));
    if (row < 0 || row >= m_rows)
        return {};
    return cell(record(row), idx);
}

void ListModel::setValue(int row, const QString &field, const QVariant &v)
{
    const int idx = fieldIndex(field);
    if (idx < 0)
        throw DbError(QStringLiteral("列表中没有字段: %1").arg(field));
    if (row < 0 || row >= m_rows)
        return;
    m_cells[size_t(record(row)) * size_t(m_fields.size()) + size_t(idx)] = v;
    invalidateFooters();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit footersChanged();
}

bool ListModel::isNumeric(int row, int column) const
{
    const GridColumn &col = m_columns.at(column);
    if (col.isRowNumber)
        return true;
    const int idx = m_columnField[size_t(column)];
    if (idx < 0 || row < 0 || row >= m_rows || col.display || col.isTick())
        return false;
    const QVariant &v = cell(record(row), idx);
    if (isNumberType(v))
        return true;
    return !col.format.isEmpty() && Decimal::parse(v.toString()).has_value();
}

QString ListModel::displayText(int row, int column) const
{
    const GridColumn &col = m_columns.at(column);
    if (col.isRowNumber)
        return QString::number(row + 1);
    const int idx = m_columnField[size_t(column)];
    if (idx < 0 || row < 0 || row >= m_rows)
        return {};
    const QVariant &v = cell(record(row), idx);
    if (col.display)
        return col.display(v);
    if (col.isTick())
        return {};
    if (v.isNull())
        return {};
    if (!col.format.isEmpty()) {
        if (isNumberType(v))
            return FormatNumber(Decimal::fromVariant(v), col.format);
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
        const int idx = m_columnField[size_t(column)];
        return idx < 0 ? QVariant() : cell(record(row), idx);
    }
    case Qt::CheckStateRole: {
        if (!col.isTick())
            return {};
        const int idx = m_columnField[size_t(column)];
        return cell(record(row), idx).toString() == col.checkedValue ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
        if (col.alignment)
            return QVariant::fromValue(col.alignment);
        return QVariant::fromValue(Qt::AlignVCenter | (isNumeric(row, column) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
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
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    const GridColumn &col = m_columns.at(index.column());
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
    return f;
}

void ListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size() || !m_columns.at(column).sortable || m_columns.at(column).isRowNumber)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> records;
    records.reserve(size_t(before.size()));
    for (const QModelIndex &i : before)
        records.push_back(i.row() < m_rows ? record(i.row()) : -1);

    m_sortColumn = column;
    m_sortOrder = order;
    applySort();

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
    std::iota(m_order.begin(), m_order.end(), 0);
    if (m_sortColumn < 0 || m_sortColumn >= m_columns.size() || !m_open)
        return;
    const int idx = m_columnField[size_t(m_sortColumn)];
    if (idx < 0)
        return;
    const bool numberColumn = !m_columns.at(m_sortColumn).format.isEmpty();
    std::vector<SortKey> keys(static_cast<size_t>(m_rows));
    for (int r = 0; r < m_rows; ++r)
        keys[size_t(r)] = keyOf(cell(r, idx), numberColumn);
    const bool desc = m_sortOrder == Qt::DescendingOrder;
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        const int c = compareKeys(keys[size_t(a)], keys[size_t(b)]);
        return desc ? c > 0 : c < 0;
    });
}

Decimal ListModel::sum(const QString &field) const
{
    const int idx = fieldIndex(field);
    if (idx < 0)
        throw DbError(QStringLiteral("列表中没有字段: %1").arg(field));
    Decimal total;
    for (int r = 0; r < m_rows; ++r)
        total += Decimal::fromVariant(cell(r, idx));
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
        m_footerCache.assign(size_t(m_columns.size()), QString());
        for (int c = 0; c < m_columns.size(); ++c) {
            const GridColumn &col = m_columns.at(c);
            const GridFooter &f = col.foot;
            QString t;
            switch (f.kind) {
            case GridFooter::Kind::None: break;
            case GridFooter::Kind::Text: t = f.text; break;
            case GridFooter::Kind::Count: t = f.text.arg(m_rows); break;
            case GridFooter::Kind::Sum:
                // A closed list shows no sums; an open empty one shows zero.
                if (m_open)
                    t = FormatNumber(sum(f.field.isEmpty() ? col.field : f.field), f.format);
                break;
            case GridFooter::Kind::Custom:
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
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
}

void ListModel::invalidateFooters()
{
    m_footersValid = false;
}

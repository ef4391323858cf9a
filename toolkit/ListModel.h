#pragma once
// The rows of a list, read from the database and kept in memory for the
// grid. Sorting by a column reorders an index of the rows (no copy of the
// rows); footers are summed with exact decimals over all rows.
//
// A source read by page (ListSource::byPage) shows its first screenful at
// once and reads on as the grid is scrolled (canFetchMore / fetchMore),
// through a reading kept open on a connection of its own (RowSet::Pager),
// each page starting where the last ended; its footers come from one
// aggregate statement in the same snapshot until every row is read,
// counted on a thread of its own while the first rows are shown (the
// footer cells say "统计中…" meanwhile). Whatever uses all the rows (sorting, printing,
// exporting, summing, selecting all) calls fetchAll() first.

#include "core/common/Decimal.h"
#include "toolkit/GridColumn.h"
#include "toolkit/ListSource.h"
#include "toolkit/RowSet.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <memory>
#include <vector>

// What a styler may change for one cell before it is drawn.
struct CellStyle {
    QColor background; // the row stripe unless changed
    QColor foreground; // the column colour unless changed
    bool bold = false;
};

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(QObject *parent = nullptr);

    // The columns shown. Without columns, open() shows every result column
    // under its own name.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int c) const { return m_columns.at(c); }
    // The column showing `field` (or the row number column of that name); -1 when none.
    int columnOf(const QString &field) const;

    // Runs the source and shows its rows unsorted (in the source's order).
    // Raises DbError; the model is then closed.
    void open(const ListSource &source);
    // Runs the same source again and keeps the sort.
    void reload();
    void close();
    bool isOpen() const { return m_open; }
    // Rows a read by page reads at once: the first, and each further.
    static constexpr int kFirstRows = 200;
    static constexpr int kMoreRows = 1000;
    // Whether every row of the source has been read.
    bool isComplete() const { return !m_pager; }
    // Reads the rows not read yet. Raises DbError.
    void fetchAll();
    // The rows of the source: the rows read, or the aggregate's count while
    // some are still to be read. Raises DbError.
    int totalRows() const;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    // Reads the next rows; a failure ends the reading and is reported by
    // readFailed (the view calls this, nothing may be thrown to it).
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;
    // Reads the footers' totals now, on this thread; raises DbError, also
    // a failure met before.
    void loadTotals() const;
    // The footers' totals are being counted aside (see above).
    bool isCounting() const { return bool(m_counting); }
    const ListSource &source() const { return m_source; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Sorts by the column's field; ties keep the source's order. Columns
    // that are not sortable are left alone.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Values of the row shown at `row` (0-based, after sorting) by result
    // column name (any case). An unknown field raises DbError.
    bool hasField(const QString &field) const { return fieldIndex(field) >= 0; }
    QStringList fieldNames() const { return m_set.fields(); }
    // The rows as read, in the source's order.
    const RowSet &rows() const { return m_set; }
    QVariant value(int row, const QString &field) const;
    QString text(int row, const QString &field) const { return value(row, field).toString(); }
    Decimal dec(int row, const QString &field) const { return Decimal::fromVariant(value(row, field)); }
    // Changes a value of the row in memory (tick boxes, screens that
    // recompute a cell); the database is not touched.
    void setValue(int row, const QString &field, const QVariant &value);
    // The text the grid shows in the cell.
    QString displayText(int row, int column) const;
    // Whether the cell holds a number (for right alignment and export).
    bool isNumeric(int row, int column) const;

    // Sum of a field over all rows, exact (an aggregate statement while
    // rows are still to be read).
    Decimal sum(const QString &field) const;
    bool hasFooters() const;
    QString footerText(int column) const;

    using CellStyler = std::function<void(const ListModel &, int row, int column, CellStyle &)>;
    void setCellStyler(CellStyler styler);

signals:
    void footersChanged();
    // A value typed into an editable cell (GridColumn::editable) of the row
    // shown at `row`; the text as typed, an empty text stored as NULL.
    void cellEdited(int row, const QString &field);
    // Reading on (fetchMore) failed; the rows read stay shown.
    void readFailed(const QString &text);

private:
    int fieldIndex(const QString &field) const { return m_set.fieldIndex(field); }
    int record(int row) const { return m_order[size_t(row)]; }
    QVariant cell(int rec, int fieldIdx) const { return m_set.value(rec, fieldIdx); }
    bool cellIsNumber(int rec, int fieldIdx) const
    {
        const RowSet::Type t = m_set.type(rec, fieldIdx);
        return t == RowSet::Type::Int || t == RowSet::Type::Real;
    }
    Decimal cellDecimal(int rec, int fieldIdx) const;
    void runSource();
    void load();
    void resolveColumns();
    void applySort();
    void invalidateFooters();
    void dropReading();
    void appendRead(int before);
    void loadTotalsFor(const QString &field) const;
    bool needsTotals() const;
    QStringList footerSumFields() const;
    QString totalsSql(const QStringList &fields) const;
    void takeTotals(const RowSet &r, const QStringList &fields) const;
    void countTotalsAside();

    QList<GridColumn> m_columns;
    bool m_autoColumns = false;
    std::vector<int> m_columnField; // result index of each column; -1 none
    ListSource m_source;
    bool m_open = false;
    RowSet m_set;
    int m_rows = 0;
    std::vector<int> m_order;      // record of each shown row
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    CellStyler m_styler;
    mutable std::vector<QString> m_footerCache;
    mutable bool m_footersValid = false;
    std::unique_ptr<RowSet::Pager> m_pager; // while rows are still to be read
    std::unique_ptr<RowSet::Aside> m_counting; // the footers' totals being counted
    QString m_readFailure;                  // reading on failed with this
    // The aggregate's totals while rows are still to be read.
    mutable bool m_totalsRead = false;
    mutable QString m_totalsError;
    mutable qint64 m_totalCount = 0;
    mutable QHash<QString, Decimal> m_totals; // by field, lower case
};

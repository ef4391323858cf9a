/*
 * A table view over its own ListModel, with sorting by title click and a footer line under the
 * rows. The model holds columns, rows, sort state and footer texts; the view follows its signals,
 * and the footer bar stores nothing but reads model and header whenever it paints. Widths, hidden
 * columns and delegates live in the view, so they are laid out again when the model gets new
 * columns. The footer occupies a bottom margin of the viewport, which updateGeometries keeps in
 * step with the base class layout.
 */
#include "toolkit/ListGrid.h"

#include "core/common/ErrorBoundary.h"
#include "toolkit/LineKindIcons.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// The footer line between the rows and the horizontal scroll bar, with one
// cell under each column, moved and sized with the column titles.
class FooterBar : public QWidget {
public:
    explicit FooterBar(ListGrid *grid) : QWidget(grid), m_grid(grid) { setObjectName(QStringLiteral("footer")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        const QHeaderView *h = m_grid->horizontalHeader();
        const ListModel *m = m_grid->listModel();
        p.setPen(palette().mid().color());
        for (int c = 0; c < m->columnCount(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            // The viewport position already includes horizontal scrolling, so the cell stays under
            // its column; cells scrolled out of sight are skipped.
            const QRect cell(h->sectionViewportPosition(c), 0, h->sectionSize(c), height());
            if (cell.right() < 0 || cell.left() > width())
                continue;
            // Set again for each cell, because drawing the previous text changed the pen.
            p.setPen(palette().mid().color());
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            const QString t = m->footerText(c);
            if (t.isEmpty())
                continue;
            const bool right = m->column(c).foot.kind == GridFooter::Kind::Sum;
            p.setPen(m_grid->footerColor(c));
            QFont f = font();
            f.setBold(m->column(c).foot.bold);
            p.setFont(f);
            p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft), t);
        }
    }

private:
    ListGrid *m_grid;
};

} // namespace

// m_footer is null until init() has made the bar; updateGeometries() checks for that.
ListGrid::ListGrid(QWidget *parent) : QTableView(parent), m_model(new ListModel(this)), m_footer(nullptr)
{
    init();
}

ListGrid::ListGrid(const QString &objectName, QWidget *parent) : ListGrid(parent)
{
    setObjectName(objectName);
}

void ListGrid::init()
{
    m_footer = new FooterBar(this);
    m_footer->hide();
    // Must precede the connection to selectionModel() below, since setModel gives the view a new
    // selection model.
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Rows scroll by pixels, so the rows above the footer line reach the last one.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { clickTitle(c); });
    // Passes on -1 when no row is current, the same value currentRow() returns.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) { emit currentRowChanged(cur.isValid() ? cur.row() : -1); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            emit rowActivated(i.row());
    });
    connect(m_model, &ListModel::footersChanged, m_footer, qOverload<>(&QWidget::update));
    // The failure arrives as a text and is thrown as a DbError inside RunAction, rather than out
    // of the slot into Qt's signal code.
    connect(m_model, &ListModel::readFailed, this, [](const QString &text) { RunAction([&] { throw DbError(text); }); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_footer->update();
        syncSortIndicator();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    connect(horizontalHeader(), &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
}

void ListGrid::setColumns(const QList<GridColumn> &columns)
{
    // The model comes first: the layout reads its columns, and the geometry depends on whether
    // they have footers.
    m_model->setColumns(columns);
    applyColumnLayout();
    updateGeometries();
}

void ListGrid::applyColumnLayout()
{
    const QList<GridColumn> &cols = m_model->columns();
    for (int c = 0; c < cols.size(); ++c) {
        // A width of 0 or less leaves the column as wide as it is.
        if (cols.at(c).width > 0)
            setColumnWidth(c, cols.at(c).width);
        setColumnHidden(c, !cols.at(c).visible);
        // Line-kind flags show as pictures, not as "0" and "1".
        QAbstractItemDelegate *had = itemDelegateForColumn(c);
        const GridColumn &col = cols.at(c);
        // A column that names its pictures gets them even with a display function. Otherwise a
        // display function rules pictures out, and only a plain column is judged by its field
        // name.
        const auto kind = !col.pictures.isEmpty() ? LineKindIcons::columnFor(col.pictures)
                          : col.display          ? std::nullopt
                                                 : LineKindIcons::columnFor(col.field);
        if (kind) {
            setItemDelegateForColumn(c, LineKindIcons::delegate(*kind, this));
        } else if (LineKindIcons::isOurs(had)) {
            // Only a picture delegate is taken off; one set by other code stays.
            setItemDelegateForColumn(c, nullptr);
        }
        // A view does not own its column delegates, so without this each new layout would leave an
        // old one behind until the grid is destroyed. It goes only after the column has let go of
        // it.
        if (LineKindIcons::isOurs(had) && had != itemDelegateForColumn(c))
            had->deleteLater();
    }
}

void ListGrid::setColumnVisible(const QString &field, bool visible)
{
    const int c = columnOf(field);
    if (c >= 0)
        setColumnHidden(c, !visible);
    m_footer->update();
}

// Returns model column numbers in the order seen on screen: with columns 0, 1 and 2, the last
// dragged to the front and 1 hidden, the result is 2, 0.
QList<int> ListGrid::shownColumns() const
{
    QList<int> out;
    const QHeaderView *h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!h->isSectionHidden(logical))
            out << logical;
    }
    return out;
}

void ListGrid::open(const ListSource &source)
{
    // Columns set earlier were laid out by setColumns(); doing it again would undo widths and
    // hiding changed since.
    const bool hadColumns = !m_model->columns().isEmpty();
    m_model->open(source);
    if (!hadColumns)
        applyColumnLayout();
    updateGeometries();
    if (rowCount() > 0)
        setCurrentRow(0);
}

void ListGrid::reload()
{
    // Remembered before the model reloads, which can lose the current index; without a current row
    // the first one is chosen.
    const int row = qMax(currentRow(), 0);
    m_model->reload();
    // A list read by page reads on to the row it stood on.
    while (row >= rowCount() && m_model->canFetchMore())
        m_model->fetchMore();
    // If the list became shorter the last row is taken: row 9 with 5 rows left becomes row 4.
    if (rowCount() > 0)
        setCurrentRow(qMin(row, rowCount() - 1));
}

void ListGrid::close()
{
    m_model->close();
}

int ListGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ListGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Keeps the current column so the view does not jump sideways. A hidden one is replaced by the
    // first shown, because QTableView does not scroll to a hidden column.
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || isColumnHidden(column)) {
        const QList<int> shown = shownColumns();
        column = shown.isEmpty() ? 0 : shown.first();
    }
    const QModelIndex i = m_model->index(row, column);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

// Accepts a column out of range and then, as for a footer without a colour, gives the palette's
// button text colour.
QColor ListGrid::footerColor(int column) const
{
    if (column >= 0 && column < m_model->columnCount() && m_model->column(column).foot.color.isValid())
        return m_model->column(column).foot.color;
    return palette().buttonText().color();
}

bool ListGrid::footerBold(const QString &field) const
{
    const int column = columnOf(field);
    return column >= 0 && column < m_model->columnCount() && m_model->column(column).foot.bold;
}

void ListGrid::clickTitle(int column)
{
    if (!m_sortingEnabled || column < 0 || column >= m_model->columnCount())
        return;
    const GridColumn &col = m_model->column(column);
    if (!col.sortable || col.isRowNumber)
        return;
    // The first click on a title sorts ascending, and further clicks on the same title switch
    // between descending and ascending.
    const Qt::SortOrder order = (m_model->sortColumn() == column && m_model->sortOrder() == Qt::AscendingOrder)
        ? Qt::DescendingOrder
        : Qt::AscendingOrder;
    m_model->sort(column, order);
    // Done here too, so the arrow does not rely on the sort ending in a model reset.
    syncSortIndicator();
}

void ListGrid::syncSortIndicator()
{
    QHeaderView *h = horizontalHeader();
    if (m_model->sortColumn() >= 0) {
        h->setSortIndicatorShown(true);
        h->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
    } else {
        h->setSortIndicatorShown(false);
    }
}

void ListGrid::updateGeometries()
{
    if (!m_footer) {
        QTableView::updateGeometries();
        return;
    }
    // Setting the footer's margin below lays the view out again, which calls
    // this once more; the base class would put the bottom margin back to 0
    // then, and the footer would sit under the horizontal scroll bar.
    if (m_inGeometry)
        return;
    m_inGeometry = true;
    QTableView::updateGeometries(); // header margin, and ranges for a viewport without the footer
    const bool footer = m_model->hasFooters();
    const int fh = footer ? fontMetrics().height() + 8 : 0;
    const QMargins m = viewportMargins();
    // The base call has just put the margin back to 0, so a grid with a footer comes through here
    // on each layout and gets its scroll range corrected; without a footer both sides are 0 and
    // the base range stands.
    if (m.bottom() != fh) {
        setViewportMargins(m.left(), m.top(), m.right(), fh);
        fitVerticalRange();
    }
    if (footer) {
        const QRect vp = viewport()->geometry();
        // QRect's bottom() is the last pixel inside: a viewport from 20 with height 100 ends at
        // 119, and the footer starts at 120.
        m_footer->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), fh);
        m_footer->show();
        m_footer->update();
    } else {
        m_footer->hide();
    }
    m_inGeometry = false;
}

// The base class measured the rows against the viewport before the footer
// took its line: the range is measured again, so the last row can still be
// scrolled into view above the footer.
void ListGrid::fitVerticalRange()
{
    QScrollBar *bar = verticalScrollBar();
    const int height = viewport()->height();
    QHeaderView *rows = verticalHeader();
    // The row header (hidden or not) lines the last row up with its own height.
    const QRect vp = viewport()->geometry();
    rows->setGeometry(rows->x(), vp.top(), rows->width(), vp.height());
    if (rows->isHidden()) // a hidden header lays out its own viewport only when shown
        rows->viewport()->resize(rows->viewport()->width(), vp.height());
    if (verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
        // The range ends where the last row touches the bottom: 50 rows of 20 pixels in a height
        // of 300 give a maximum of 700.
        bar->setRange(0, qMax(0, rows->length() - height));
        bar->setPageStep(height);
        return;
    }
    // When scrolling by rows, counts how many whole rows fit, from the last one upwards. In the
    // same example 15 fit, so the bar ends at 35.
    int fitting = 0;
    int used = 0;
    for (int v = rows->count() - 1; v >= 0; --v) {
        const int logical = rows->logicalIndex(v);
        if (rows->isSectionHidden(logical))
            continue;
        used += rows->sectionSize(logical);
        if (used > height)
            break;
        ++fitting;
    }
    bar->setRange(0, qMax(0, rows->count() - fitting));
    // At least 1, so paging still moves when not even one row fits.
    bar->setPageStep(qMax(1, fitting));
}

void ListGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (currentRow() >= 0)
            emit rowActivated(currentRow());
        // Enter is used up even without a current row, so it does not travel on to the parent
        // widget. With a row it has the same effect as a double click.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

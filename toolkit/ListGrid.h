#pragma once
// The list grid of every list and document screen: a table over a ListModel
// with striped rows, a footer line (sums, counts, words), sorting by a click
// on a column title, and reopening at the same row.
//
//   auto *grid = new ListGrid(QStringLiteral("GridEh_khda"), this);
//   grid->setColumns({...});                       // GridColumn.h
//   grid->open(ListSource::shopTable("KHGL001", cond, "id ASC"));
//   connect(grid, &ListGrid::rowActivated, this, &Screen::edit);
//   ... grid->text("mc"), grid->value("id") of the current row.

#include "toolkit/ListModel.h"

#include <QTableView>

class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget *parent = nullptr);
    ListGrid(const QString &objectName, QWidget *parent);

    ListModel *listModel() const { return m_model; }

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_model->columns(); }
    // The column index showing `field`; -1 when none.
    int columnOf(const QString &field) const { return m_model->columnOf(field); }
    // Shows or hides a column (cost columns behind a password).
    void setColumnVisible(const QString &field, bool visible);
    // Columns not hidden, in the order they are shown.
    QList<int> shownColumns() const;

    // Opens a new source at its first row, unsorted. Raises DbError.
    void open(const ListSource &source);
    // Runs the same source again (keeping the sort) and goes back to the
    // same row number, or to the last row when there are fewer rows now.
    void reload();
    void close();
    bool isOpen() const { return m_model->isOpen(); }
    int rowCount() const { return m_model->rowCount(); }
    bool isEmpty() const { return m_model->rowCount() == 0; }
    // Open and holding at least one row.
    bool hasRows() const { return isOpen() && !isEmpty(); }

    // The current row (0-based, as shown); -1 without rows.
    int currentRow() const;
    void setCurrentRow(int row);
    // Values of the current row by result column name.
    QVariant value(const QString &field) const { return m_model->value(currentRow(), field); }
    QString text(const QString &field) const { return m_model->text(currentRow(), field); }
    Decimal dec(const QString &field) const { return m_model->dec(currentRow(), field); }

    // The footer cell under a column.
    QString footerText(int column) const { return m_model->footerText(column); }
    QString footerText(const QString &field) const { return m_model->footerText(columnOf(field)); }
    // The colour the footer cell is written in (GridFooter::color, else the
    // palette's button text).
    QColor footerColor(int column) const;
    QColor footerColor(const QString &field) const { return footerColor(columnOf(field)); }
    bool footerBold(const QString &field) const;

    // What a click on the title of `column` does: the first click sorts
    // ascending, each further click on the same title turns the order.
    void clickTitle(int column);
    void clickTitle(const QString &field) { clickTitle(columnOf(field)); }
    // Title clicks sort unless turned off here (a list that keeps the order
    // of its statement). Stands in for QTableView's switch of the same
    // name, which would sort through the header by itself.
    void setSortingEnabled(bool on) { m_sortingEnabled = on; }
    bool isSortingEnabled() const { return m_sortingEnabled; }

signals:
    void currentRowChanged(int row);
    // Double click or Enter on a row.
    void rowActivated(int row);

protected:
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void init();
    void applyColumnLayout();
    void syncSortIndicator();
    void fitVerticalRange();

    ListModel *m_model;
    QWidget *m_footer;
    bool m_inGeometry = false;
    bool m_sortingEnabled = true;
};

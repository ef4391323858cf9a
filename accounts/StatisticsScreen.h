#pragma once
// Parts the statistics screens share: the record-mode radios, the printout
// of the list as shown through a template, and the grid columns of the
// statistics by field name.

#include "accounts/StatisticsOps.h"
#include "toolkit/GridColumn.h"

#include <QWidget>

class ListGrid;
class QRadioButton;

// "当前记录" (default), "历史记录", "关联查询" named prefix_1 .. prefix_3.
class RecordModeBox : public QWidget {
    Q_OBJECT
public:
    RecordModeBox(QWidget *parent, const QString &prefix);
    RecordMode mode() const;
    QRadioButton *button(RecordMode m) const { return m_buttons[static_cast<int>(m)]; }

private:
    QRadioButton *m_buttons[3];
};

// Three radios with the given object names and captions, the first ticked;
// returns the index of the ticked one through `ticked`.
class RadioRow : public QWidget {
    Q_OBJECT
public:
    RadioRow(QWidget *parent, const QStringList &names, const QStringList &captions, int ticked = 0);
    int ticked() const;
    QRadioButton *button(int i) const { return m_buttons.at(i); }

signals:
    void clicked(int index);

private:
    QList<QRadioButton *> m_buttons;
};

namespace StatisticsScreen {

bool hasRows(const ListGrid *grid);
// The template with the company parameters and `extra`, its "detail" section
// the grid's statement as last run with its values; previewed or printed.
// Does nothing unless the grid is open with rows.
void printList(const ListGrid *grid, const QString &templateName,
               const QList<QPair<QString, QString>> &extra = {});
// The grid column of a statistics field: its title, width and format.
GridColumn column(const QString &field);
// Columns for the fields; `sums` get a money sum footer ("￥,0.00;-￥,0.00",
// 4 decimals for the tax columns, none for quantities), `countField` the
// "记录数(n)" footer.
QList<GridColumn> columns(const QStringList &fields, const QStringList &sums, const QString &countField,
                          const QString &countTemplate = QStringLiteral("记录数(%1)"));

} // namespace StatisticsScreen

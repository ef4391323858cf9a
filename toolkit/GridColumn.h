#pragma once
// Description of one grid column and of its footer cell.
//
//   grid->setColumns({
//       GridColumn::rowNumber().footer(GridFooter::words("合计")),
//       GridColumn::text("bm", "客户编码", 90).footer(GridFooter::count()),
//       GridColumn::number("yszk", "应收帐款").footer(GridFooter::sum("￥,0.00;-￥,0.00").colored(Qt::red)),
//   });

#include <QColor>
#include <QString>
#include <QVariant>
#include <functional>

class ListModel;

struct GridFooter {
    enum class Kind { None, Text, Count, Sum, Custom };
    Kind kind = Kind::None;
    QString text;   // Text: the words; Count: a template with %1 for the count
    QString format; // Sum: number format (NumberFormat.h)
    QString field;  // Sum: the field summed; the column's own when empty
    std::function<QString(const ListModel &)> custom;
    QColor color; // text colour of the cell; invalid = the grid's own
    bool bold = false;

    static GridFooter none() { return {}; }
    static GridFooter words(const QString &w) { GridFooter f; f.kind = Kind::Text; f.text = w; return f; }
    // "记录数(%1)" shows "记录数(12)"; the default shows the bare count.
    static GridFooter count(const QString &templ = QStringLiteral("%1")) { GridFooter f; f.kind = Kind::Count; f.text = templ; return f; }
    static GridFooter sum(const QString &format = QStringLiteral("0.00"), const QString &field = QString())
    {
        GridFooter f;
        f.kind = Kind::Sum;
        f.format = format;
        f.field = field;
        return f;
    }
    static GridFooter computed(std::function<QString(const ListModel &)> fn)
    {
        GridFooter f;
        f.kind = Kind::Custom;
        f.custom = std::move(fn);
        return f;
    }
    GridFooter colored(const QColor &c) const { GridFooter f = *this; f.color = c; return f; }
    GridFooter colored(const QColor &c, bool inBold) const { GridFooter f = colored(c); f.bold = inBold; return f; }
};

struct GridColumn {
    QString field;         // result column (any case); the row number column has none
    QString title;
    int width = 0;         // pixels; 0 leaves the default
    QString format;        // number format; empty shows the value as stored
    bool visible = true;
    bool sortable = true;  // a click on the title sorts by the column
    bool isRowNumber = false;
    QColor color;          // text colour; invalid = default
    bool isBold = false;
    Qt::Alignment alignment; // empty: numbers right, text left
    GridFooter foot;
    // A tick box column: ticking stores checkedValue in the row (in the grid
    // only; the screen writes the ticks back itself).
    QString checkedValue;
    QString uncheckedValue;
    // The cell can be typed into (the grid only; the screen writes the typed
    // values back itself and learns of them through ListModel::cellEdited).
    bool editable = false;
    // Text shown instead of the value (e.g. a state word for a flag).
    std::function<QString(const QVariant &value)> display;
    // The set of small pictures drawn instead of the value when the field
    // alone does not say it (LineKindIcons, e.g. "ck_dd.sales").
    QString pictures;

    static GridColumn text(const QString &field, const QString &title, int width = 0)
    {
        GridColumn c;
        c.field = field;
        c.title = title;
        c.width = width;
        return c;
    }
    static GridColumn number(const QString &field, const QString &title, const QString &format = QStringLiteral("0.00"), int width = 0)
    {
        GridColumn c = text(field, title, width);
        c.format = format;
        return c;
    }
    // Shows the row's position 1, 2, ... (not sortable).
    static GridColumn rowNumber(const QString &name = QStringLiteral("xh"), const QString &title = QStringLiteral("序号"), int width = 40)
    {
        GridColumn c = text(name, title, width);
        c.isRowNumber = true;
        c.sortable = false;
        return c;
    }
    static GridColumn tick(const QString &field, const QString &title, const QString &on = QStringLiteral("1"), const QString &off = QStringLiteral("0"))
    {
        GridColumn c = text(field, title);
        c.checkedValue = on;
        c.uncheckedValue = off;
        c.sortable = false;
        return c;
    }

    GridColumn footer(const GridFooter &f) const { GridColumn c = *this; c.foot = f; return c; }
    GridColumn typable() const { GridColumn c = *this; c.editable = true; return c; }
    GridColumn hidden() const { GridColumn c = *this; c.visible = false; return c; }
    GridColumn unsortable() const { GridColumn c = *this; c.sortable = false; return c; }
    GridColumn colored(const QColor &col, bool bold = false) const { GridColumn c = *this; c.color = col; c.isBold = bold; return c; }
    GridColumn aligned(Qt::Alignment a) const { GridColumn c = *this; c.alignment = a; return c; }
    GridColumn shownAs(std::function<QString(const QVariant &)> fn) const { GridColumn c = *this; c.display = std::move(fn); return c; }
    GridColumn pictured(const QString &set) const { GridColumn c = *this; c.pictures = set; return c; }
    bool isTick() const { return !checkedValue.isEmpty(); }
};

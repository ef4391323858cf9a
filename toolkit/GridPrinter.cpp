/*
 * Builds a report from what a list grid shows and hands it to the report printer. GridReport first
 * reads in all rows, then settles page direction, font size and column edges from the shown pixel
 * widths, and lays out bands whose controls hold placeholders instead of texts. The texts follow
 * once the report exists: titles and footers as parameters, rows as a section. Both sides are tied
 * together by names made from a column's position among the shown columns, so the layout loop and
 * the filling loop must number the columns alike.
 */
#include "toolkit/GridPrinter.h"

#include "report/ReportPrinter.h"
#include "toolkit/ListGrid.h"

#include <QtMath>

namespace {

// Screen pixels are taken at 96 per inch when deciding how wide the grid is
// on paper before it is scaled to the page.
constexpr double kMmPerPixel = 25.4 / 96.0;
// Heights and positions below are in millimetres, like the 210 of the A4 page width.
constexpr double kRowHeight = 6;
constexpr double kMinFont = 6;

// Takes the position among the shown columns, not the model's column number: shown model columns
// 4, 0 and 7 become c0, c1 and c2.
QString fieldName(int shownIndex) { return QStringLiteral("c%1").arg(shownIndex); }

ReportControl cell(const QString &name, double x, double w, double h, const QString &text, const QString &align)
{
    ReportControl c;
    c.kind = ReportControl::Kind::Text;
    c.name = name;
    c.x = x;
    c.w = w;
    c.h = h;
    c.text = text;
    c.align = align;
    c.border = QStringLiteral("LTRB");
    return c;
}

// A cell without a frame that starts at the left margin; y is set here because cell() leaves it
// alone.
ReportControl label(const QString &name, double w, double y, double h, const QString &text, double size, bool bold,
                    const QString &align)
{
    ReportControl c = cell(name, 0, w, h, text, align);
    c.border.clear();
    c.y = y;
    c.font.size = size;
    c.font.bold = bold;
    return c;
}

ReportBand band(ReportBand::Kind kind, const QString &name, double height)
{
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    return b;
}

} // namespace

Report GridReport(const ListGrid *grid, const QString &title, const GridPrintOptions &options)
{
    // Must come before rowCount() is read below, or only the rows loaded so far would be printed.
    grid->listModel()->fetchAll(); // every row of a list read by page
    const ListModel *model = grid->listModel();
    const QList<int> shown = grid->shownColumns();

    QList<double> widths; // pixels as shown
    double total = 0;
    for (int c : shown) {
        // The minimum of 20 pixels keeps a very narrow column printable and total above zero as
        // soon as one column is shown.
        const double w = qMax(grid->columnWidth(c), 20);
        widths << w;
        total += w;
    }

    ReportTemplate t;
    t.title = title;
    t.paper = QStringLiteral("A4");
    const double portraitWidth = 210 - t.marginLeft - t.marginRight;
    // A grid up to a quarter too wide is shrunk rather than turned. With margins of 10 mm, for
    // example, 190 mm are usable and the page turns above 237.5 mm, about 898 pixels.
    const bool landscape = options.landscape || total * kMmPerPixel > portraitWidth * 1.25;
    t.orientation = landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    // Read after the orientation is set, because the page width depends on it.
    const double usable = t.pageSize().width() - t.marginLeft - t.marginRight;
    const double scale = total > 0 ? usable / (total * kMmPerPixel) : 1.0;
    // Rounds down to half a point, so the text does not come out larger than the columns' scale. A
    // default of 10 at scale 0.87 gives 8.7, then floor(17.4) / 2 = 8.5. A narrow grid is
    // stretched to the page, but its font stays at the default.
    const double fontSize = qBound(kMinFont, std::floor(ReportTemplate::defaultFontSize() * qMin(scale, 1.0) * 2) / 2,
                                   ReportTemplate::defaultFontSize());
    t.font.size = fontSize;

    // Column edges in millimetres, rounded to 0.1 mm; the last edge is the
    // usable width itself so the columns fill it exactly.
    QList<double> edges{0};
    double acc = 0;
    for (int i = 0; i < widths.size(); ++i) {
        acc += widths.at(i);
        // Rounding the running sum instead of each width keeps errors from adding up: three equal
        // columns on 190 mm get the edges 0, 63.3, 126.7 and 190.
        edges << (i + 1 == widths.size() ? usable : std::round(usable * acc / total * 10) / 10);
    }

    ReportParameter pTitle;
    pTitle.name = QStringLiteral("title");
    t.parameters << pTitle;
    ReportParameter pSub;
    pSub.name = QStringLiteral("subtitle");
    t.parameters << pSub;

    ReportBand head = band(ReportBand::Kind::PageHeader, QStringLiteral("PageHeader1"), 0);
    // y is the top of the next header line. The column titles end up at 10 mm, or at 16 mm with a
    // subtitle.
    double y = 0;
    head.controls << label(QStringLiteral("lbTitle"), usable, y, 9, QStringLiteral("{param:title}"), 15, true,
                           QStringLiteral("center"));
    y += 10;
    if (!options.subtitle.isEmpty()) {
        head.controls << label(QStringLiteral("lbSubtitle"), usable, y, 5, QStringLiteral("{param:subtitle}"), fontSize,
                               false, QStringLiteral("center"));
        y += 6;
    }
    ReportBand detail = band(ReportBand::Kind::Detail, QStringLiteral("Detail1"), kRowHeight);
    ReportBand foot = band(ReportBand::Kind::ReportFooter, QStringLiteral("ReportFooter1"), kRowHeight);

    ReportRows rows;
    const int n = model->rowCount();
    rows.rows.reserve(n);
    // The rows start empty because the loop below fills them column by column; value i of a row
    // belongs to rows.columns[i].
    for (int r = 0; r < n; ++r)
        rows.rows << QVariantList();

    for (int i = 0; i < shown.size(); ++i) {
        const int c = shown.at(i);
        const GridColumn &col = model->column(c);
        const double x = edges.at(i);
        const double w = edges.at(i + 1) - x;
        const QString field = fieldName(i);
        rows.columns << field;
        bool numeric = false;
        for (int r = 0; r < n; ++r) {
            rows.rows[r] << model->displayText(r, c);
            // One numeric cell is enough to align the whole column right; without rows it stays
            // left.
            numeric = numeric || model->isNumeric(r, c);
        }
        QString align = numeric ? QStringLiteral("right") : QStringLiteral("left");
        // A horizontal alignment set on the column overrides the guess from its values.
        if (col.alignment & Qt::AlignRight)
            align = QStringLiteral("right");
        else if (col.alignment & Qt::AlignHCenter)
            align = QStringLiteral("center");
        else if (col.alignment & Qt::AlignLeft)
            align = QStringLiteral("left");

        ReportControl h = cell(QStringLiteral("h_") + field, x, w, kRowHeight,
                               QStringLiteral("{param:h_%1}").arg(field), QStringLiteral("center"));
        h.y = y;
        h.font.bold = true;
        head.controls << h;
        detail.controls << cell(QStringLiteral("f_") + field, x, w, kRowHeight, QStringLiteral("{field:%1}").arg(field), align);
        const bool sum = col.foot.kind == GridFooter::Kind::Sum;
        foot.controls << cell(QStringLiteral("s_") + field, x, w, kRowHeight, QStringLiteral("{param:s_%1}").arg(field),
                              sum ? QStringLiteral("right") : QStringLiteral("left"));
        // Declares the parameters that the title and footer cells refer to; their values are set
        // after the report is made.
        for (const QString &p : {QStringLiteral("h_"), QStringLiteral("s_")}) {
            ReportParameter rp;
            rp.name = p + field;
            t.parameters << rp;
        }
    }
    head.height = y + kRowHeight;

    ReportBand pageFoot = band(ReportBand::Kind::PageFooter, QStringLiteral("PageFooter1"), 6);
    pageFoot.controls << label(QStringLiteral("lbPage"), usable, 1, 5, QStringLiteral("第{page}页/共{pages}页"),
                               fontSize, false, QStringLiteral("right"));

    t.bands << head << detail;
    // The footer cells are built in any case, but the band joins the report only when the model
    // has footers.
    if (model->hasFooters())
        t.bands << foot;
    t.bands << pageFoot;

    Report report = Report::fromTemplate(t, title);
    report.setParameter(QStringLiteral("title"), title);
    report.setParameter(QStringLiteral("subtitle"), options.subtitle);
    for (int i = 0; i < shown.size(); ++i) {
        const int c = shown.at(i);
        report.setParameter(QStringLiteral("h_") + fieldName(i), model->column(c).title);
        // i names the parameter and c reads the model; they differ once columns are hidden or
        // moved.
        report.setParameter(QStringLiteral("s_") + fieldName(i), model->footerText(c));
    }
    report.setSection(QStringLiteral("detail"), rows);
    return report;
}

bool PrintGrid(const ListGrid *grid, const QString &title, const GridPrintOptions &options)
{
    return ReportPrinter::output(GridReport(grid, title, options));
}

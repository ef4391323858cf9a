#pragma once
// Lays a report out on pages. The result is a list of pages, each a list of
// drawing items in millimetres with their final texts: the printer, the
// preview and the PDF writer paint it, and tests read the texts per page.

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class Report;

struct RenderedItem {
    enum class Kind { Text, Line, Box };
    Kind kind = Kind::Text;
    QString name;     // the template control's name
    QRectF rect;      // millimetres from the page's top left (text, box)
    QLineF line;      // millimetres (line)
    QString text;
    QFont font;       // point size as printed
    int flags = 0;    // Qt alignment and wrap flags
    QString border;   // sides of a text box's frame: any of "LTRB"
    double pen = 0.2; // millimetres
    QColor color;
    QColor fill;      // invalid: none
    bool clip = true; // text is cut at its box
};

struct RenderedPage {
    QList<RenderedItem> items;
    // Every text drawn on the page, in drawing order (top to bottom by band).
    QStringList texts() const;
    bool hasText(const QString &text) const;
    // Texts of the controls with that name.
    QStringList textsOf(const QString &controlName) const;
};

struct RenderedReport {
    QString title;
    QString fileName;
    QSizeF pageSize; // millimetres, orientation applied
    QList<RenderedPage> pages;

    int pageCount() const { return int(pages.size()); }
    QStringList texts(int page) const { return pages.value(page).texts(); }
    // The first page (from 0) that shows the text, or -1.
    int pageOf(const QString &text) const;
};

class ReportRenderer {
public:
    struct Options {
        // The designer's preview: sections without data show sample rows,
        // empty sub-report controls show a framed placeholder.
        bool designPreview = false;
    };
    static RenderedReport render(const Report &report, const Options &options);
    static RenderedReport render(const Report &report) { return render(report, Options()); }
};

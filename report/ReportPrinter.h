#pragma once
// Puts rendered reports on paper, on screen and into PDF files. Whether a
// report is previewed or printed follows the parameter printpreview ("Y":
// the print preview, else the default printer without a dialog); that
// decision goes through a seam, so tests receive the rendered pages instead.

#include "report/ReportRenderer.h"

#include <functional>

class QPainter;
class QPrinter;
class Report;

namespace ReportPrinter {

enum class Mode { Preview, Print };

// Preview when SystemParameters().printpreview is "Y", else Print.
Mode modeFromParameters();

// Receives every report instead of the preview and the printer (tests).
// Returns what output() then returns. An empty handler restores the real
// preview and printer.
using OutputHandler = std::function<bool(const RenderedReport &, Mode)>;
void setOutputHandler(OutputHandler handler);

// Renders the whole report first and then previews or prints it. A
// template that is missing or broken, a failed section query or a missing
// printer is shown in a message box naming the cause, and nothing is
// printed. Returns true when the report went out.
bool output(const Report &report);
bool output(const RenderedReport &doc, Mode mode);

// Writes the report as a PDF file, whole or not at all. Raises ReportError
// naming the file (or the template) on failure.
void writePdf(const RenderedReport &doc, const QString &path);
// As writePdf, rendering first and showing any failure; true on success.
bool exportPdf(const Report &report, const QString &path);

// Paints page `page` (from 0) at the given scale, the page's top left at
// the painter's origin. Used by the printer, the PDF writer and previews.
void paintPage(QPainter &painter, const RenderedReport &doc, int page, double pixelsPerMm);
// Paints every page on a printer set up for the report's paper.
void paintAll(QPrinter *printer, const RenderedReport &doc);
void setUpPrinter(QPrinter *printer, const RenderedReport &doc);

} // namespace ReportPrinter

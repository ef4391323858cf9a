/*
 * Sends a rendered report to the preview, a printer or a PDF file. output() renders a Report
 * completely, then passes the pages to the installed handler or, without one, to realOutput().
 * paintAll() and writePdf() each open a painter on their device, derive pixels per millimetre from
 * its resolution and let paintPage() draw one page after another. The paper must be set up before
 * painting begins, because item positions count in millimetres from the corner of the sheet.
 * Painting and writing failures travel as ReportError, which the functions returning bool turn
 * into a message box and false.
 */
#include "report/ReportPrinter.h"
#include "report/Report.h"
#include "report/ReportError.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "core/data/DbError.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>

namespace {

ReportPrinter::OutputHandler &handler()
{
    static ReportPrinter::OutputHandler h;
    return h;
}

const QString kNoPrinter = QStringLiteral("未安装打印机或打印机驱动程序错误？");

QPageLayout pageLayoutFor(const RenderedReport &doc)
{
    // QPageSize describes the sheet upright and the orientation turns it: a page of 297 x 210
    // becomes a 210 x 297 sheet plus Landscape. The fuzzy match lets a size that is slightly off
    // still count as a standard paper. Margins are zero because the template's margins are already
    // part of the item positions.
    const QSizeF s = doc.pageSize;
    const bool landscape = s.width() > s.height();
    const QSizeF portrait = landscape ? s.transposed() : s;
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QRectF scaled(const QRectF &r, double k) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); }

void drawBorder(QPainter &p, const QRectF &r, const QString &sides)
{
    // The letters are independent, so "TB" rules only above and below the box.
    if (sides.contains(QLatin1Char('L'))) p.drawLine(r.topLeft(), r.bottomLeft());
    if (sides.contains(QLatin1Char('T'))) p.drawLine(r.topLeft(), r.topRight());
    if (sides.contains(QLatin1Char('R'))) p.drawLine(r.topRight(), r.bottomRight());
    if (sides.contains(QLatin1Char('B'))) p.drawLine(r.bottomLeft(), r.bottomRight());
}

bool realOutput(const RenderedReport &doc, ReportPrinter::Mode mode)
{
    QPrinter printer(QPrinter::HighResolution);
    if (mode == ReportPrinter::Mode::Preview) {
        ReportPrinter::setUpPrinter(&printer, doc);
        QPrintPreviewDialog dlg(&printer);
        dlg.setObjectName(QStringLiteral("ReportPreview"));
        dlg.setWindowTitle(doc.title.isEmpty() ? QStringLiteral("打印预览") : doc.title);
        // The dialog asks for painting again when its settings change. Capturing doc by reference
        // holds because the dialog is a local that is gone before this function returns. Errors
        // are caught inside the slot since Qt does not carry exceptions through its event loop.
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&doc](QPrinter *p) {
            try {
                ReportPrinter::paintAll(p, doc);
            } catch (const ReportError &e) {
                ShowMessageBox(e.text(), MsgIcon::Error);
            }
        });
        Seams::execModal(&dlg);
        // True means the preview was shown, not that the user printed from it.
        return true;
    }
    // QPrinter falls back to PDF output when no printer is installed, so a format other than
    // native means there is no printer to use.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()) {
        ShowMessageBox(kNoPrinter);
        return false;
    }
    ReportPrinter::setUpPrinter(&printer, doc);
    try {
        ReportPrinter::paintAll(&printer, doc);
    } catch (const ReportError &e) {
        ShowMessageBox(e.text(), MsgIcon::Error);
        return false;
    }
    return true;
}

} // namespace

ReportPrinter::Mode ReportPrinter::modeFromParameters()
{
    return SystemParameters().printpreview == QLatin1String("Y") ? Mode::Preview : Mode::Print;
}

void ReportPrinter::setOutputHandler(OutputHandler h) { handler() = std::move(h); }

bool ReportPrinter::output(const RenderedReport &doc, Mode mode)
{
    if (handler())
        return handler()(doc, mode);
    return realOutput(doc, mode);
}

bool ReportPrinter::output(const Report &report)
{
    RenderedReport doc;
    // Only rendering is guarded here; realOutput() reports its own painting errors, so none is
    // shown twice.
    try {
        doc = report.render();
    } catch (const ReportError &e) {
        ShowMessageBox(e.text(), MsgIcon::Error);
        return false;
    } catch (const DbError &e) {
        ShowMessageBox(e.text(), MsgIcon::Error);
        return false;
    }
    return output(doc, modeFromParameters());
}

void ReportPrinter::paintPage(QPainter &p, const RenderedReport &doc, int page, double k)
{
    // A page number out of range paints nothing.
    if (page < 0 || page >= doc.pages.size())
        return;
    // Point sizes are kept as printed: on a device of another resolution
    // than the scale asks for, the font is scaled by the same factor.
    const double dpi = p.device() ? p.device()->logicalDpiY() : 72.0;
    // With k = 1200 / 25.4 on a 1200 dpi device the factor is 1 and 9 pt stays 9 pt; at 4 pixels
    // per millimetre on a 96 dpi screen it is 4 * 25.4 / 96, about 1.06.
    const double fontScale = k * 25.4 / dpi;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QHash<QString, QFont> fonts;
    for (const RenderedItem &it : doc.pages[page].items) {
        QPen pen(it.color.isValid() ? it.color : QColor(Qt::black));
        // A width of 0 is still visible: Qt draws it as a line one pixel wide at any scale.
        pen.setWidthF(std::max(0.0, it.pen * k));
        switch (it.kind) {
        case RenderedItem::Kind::Line:
            p.setPen(pen);
            p.drawLine(QLineF(it.line.p1() * k, it.line.p2() * k));
            break;
        case RenderedItem::Kind::Box: {
            const QRectF r = scaled(it.rect, k);
            if (it.fill.isValid())
                p.fillRect(r, it.fill);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        }
        case RenderedItem::Kind::Text: {
            const QRectF r = scaled(it.rect, k);
            if (it.fill.isValid())
                p.fillRect(r, it.fill);
            if (!it.border.isEmpty()) {
                p.setPen(pen);
                // The frame is drawn before the clip is set, since a clip at r would cut off the
                // outer half of its lines.
                drawBorder(p, r, it.border);
            }
            if (it.text.isEmpty())
                break;
            // Scaled fonts are kept per page under the unscaled font's key, so items sharing a
            // font share one scaled copy.
            const QString key = it.font.key();
            auto f = fonts.find(key);
            if (f == fonts.end()) {
                QFont font = it.font;
                font.setPointSizeF(it.font.pointSizeF() * fontScale);
                f = fonts.insert(key, font);
            }
            p.setFont(*f);
            p.setPen(it.color.isValid() ? it.color : QColor(Qt::black));
            if (it.clip)
                p.setClipRect(r);
            // Half a millimetre of room inside the box, so text never touches its frame.
            const double pad = std::min(0.5 * k, r.width() / 4);
            // Boxes narrower than 2 mm give up a quarter of their width on each side instead: a 1
            // mm box keeps 0.5 mm for its text.
            p.drawText(r.adjusted(pad, 0, -pad, 0), it.flags, it.text);
            // Without this the next items would be cut to this box.
            if (it.clip)
                p.setClipping(false);
            break;
        }
        }
    }
    p.restore();
}

void ReportPrinter::setUpPrinter(QPrinter *printer, const RenderedReport &doc)
{
    // Full page mode puts the painter's origin at the corner of the sheet rather than of the
    // printable area.
    printer->setFullPage(true);
    printer->setPageLayout(pageLayoutFor(doc));
    printer->setDocName(doc.title.isEmpty() ? doc.fileName : doc.title);
}

void ReportPrinter::paintAll(QPrinter *printer, const RenderedReport &doc)
{
    QPainter p;
    if (!p.begin(printer))
        throw ReportError(kNoPrinter);
    const double k = printer->resolution() / 25.4;
    for (int i = 0; i < doc.pageCount(); ++i) {
        // The device opens with its first page, so a new one is started only between pages and no
        // blank sheet trails.
        if (i > 0)
            printer->newPage();
        paintPage(p, doc, i, k);
    }
    p.end();
}

void ReportPrinter::writePdf(const RenderedReport &doc, const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(); leaving by an
    // exception discards it and keeps an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("无法写入文件[%1]：%2").arg(native, file.errorString()));
    {
        // Writer and painter live in an inner scope so that both are finished with the file before
        // it is committed.
        QPdfWriter writer(&file);
        writer.setPageLayout(pageLayoutFor(doc));
        writer.setTitle(doc.title.isEmpty() ? doc.fileName : doc.title);
        writer.setCreator(AppTitle());
        QPainter p;
        if (!p.begin(&writer))
            throw ReportError(QStringLiteral("无法写入文件[%1]").arg(native));
        const double k = writer.resolution() / 25.4;
        for (int i = 0; i < doc.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(p, doc, i, k);
        }
        p.end();
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("无法写入文件[%1]：%2").arg(native, file.errorString()));
}

bool ReportPrinter::exportPdf(const Report &report, const QString &path)
{
    try {
        // render() may also raise DbError from a section's query, hence the second catch.
        writePdf(report.render(), path);
        return true;
    } catch (const ReportError &e) {
        ShowMessageBox(e.text(), MsgIcon::Error);
    } catch (const DbError &e) {
        ShowMessageBox(e.text(), MsgIcon::Error);
    }
    return false;
}

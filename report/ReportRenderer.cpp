/*
 * Lays a report out as pages of positioned items, in millimetres. Layout first turns the
 * template's bands into a flow of blocks: report headers and footers once, each data section row
 * by row with its groups, and sub-reports through a nested Layout. render() then stacks those
 * blocks down the page, starts a new page where one does not fit, and copies the page header and
 * footer onto each page. Page numbers travel through the layout as marker characters and are
 * filled in last, when the number of pages is known.
 */
#include "report/ReportRenderer.h"
#include "report/Report.h"
#include "report/ReportError.h"
#include "report/ReportFormats.h"

#include "core/common/Seams.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QSet>
#include <algorithm>

namespace {

// Stand-ins for the page numbers until the pages are counted.
const QChar kPageMark(0xE000);
// Both marks are private-use code points, which ordinary report text does not contain.
const QChar kPagesMark(0xE001);
constexpr double kMeasureDpi = 1200.0;
// Slack in millimetres, so that rounding in the added heights does not push a block that exactly
// fits onto the next page.
constexpr double kEpsilon = 0.001;

// Texts are measured on a 1200 dpi surface, the resolution the PDF writer
// and the printers use, so the layout does not depend on the screen.
const QImage &measureSurface()
{
    // Nothing is painted on this single pixel; it exists to carry the resolution. 1200 / 0.0254
    // rounds to 47244 dots per metre.
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_Mono);
        const int dpm = qRound(kMeasureDpi / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

// A piece of the page flow: a band instance (or the part of one between
// sub-reports) with its items relative to the block's top left.
struct Block {
    // The space the block takes in the flow. Items may reach below it, as only growing text raises
    // it.
    double height = 0;
    QList<RenderedItem> items;
};

// What a band instance reads: a section's rows, the current row and the
// rows its aggregates cover.
struct Scope {
    QString section;
    // Rows and index stay null for a band that reads no data. Both are borrowed, from the report
    // or from the caches of Layout.
    const ReportRows *rows = nullptr;
    const QHash<QString, int> *index = nullptr;
    // -1 means there is no current row, as in report headers and page footers.
    int row = -1;
    // The aggregates cover from up to but not including to, so to - from is the count.
    int from = 0;
    int to = 0;
};

// Field and Sum read through the scope's rows. Count and Row only use its numbers, but Count would
// print 0 if the section were not looked up for it.
bool needsData(ReportTextPart::Kind k)
{
    return k == ReportTextPart::Kind::Field || k == ReportTextPart::Kind::Sum || k == ReportTextPart::Kind::Count
        || k == ReportTextPart::Kind::Row;
}

// Lays out one report. Parsed texts and fonts are cached by the address of their control, so the
// template must stay in place and unchanged while this object lives. Each sub-report gets a Layout
// of its own, which keeps its sections and caches apart from the parent's.
class Layout {
public:
    Layout(const Report &report, const ReportRenderer::Options &options)
        : m_rep(report), m_t(report.layout()), m_opt(options)
    {
    }

    // The body of the report (everything but page headers and footers) as
    // a flow of blocks, left edge at x = dx.
    QList<Block> body(double dx)
    {
        QList<Block> out;
        QSet<QString> sectionsDone;
        for (int i = 0; i < m_t.bands.size(); ++i) {
            const ReportBand &b = m_t.bands[i];
            switch (b.kind) {
            case ReportBand::Kind::PageHeader:
            case ReportBand::Kind::PageFooter:
                break;
            case ReportBand::Kind::ReportHeader:
            case ReportBand::Kind::ReportFooter:
                if (m_rep.bandVisible(i))
                    emitBand(b, staticScope(b), dx, out);
                break;
            case ReportBand::Kind::GroupHeader:
            case ReportBand::Kind::Detail:
            case ReportBand::Kind::GroupFooter:
                // The first group or detail band of a section emits the whole section, and its
                // later bands are passed over here. A report footer standing between two bands of
                // one section therefore prints after all of that section's rows.
                if (!sectionsDone.contains(b.data)) {
                    sectionsDone.insert(b.data);
                    emitSection(b.data, dx, out);
                }
                break;
            }
        }
        return out;
    }

    // The page headers (or footers) stacked as one block.
    Block pageBands(ReportBand::Kind kind)
    {
        Block all;
        for (int i = 0; i < m_t.bands.size(); ++i) {
            const ReportBand &b = m_t.bands[i];
            if (b.kind != kind || !m_rep.bandVisible(i))
                continue;
            QList<Block> blocks;
            emitBand(b, staticScope(b), 0, blocks);
            // emitBand() gives positions relative to each block's top, so every block is shifted
            // down by the height stacked so far.
            for (const Block &bl : blocks) {
                for (RenderedItem it : bl.items) {
                    it.rect.translate(0, all.height);
                    it.line.translate(0, all.height);
                    all.items.append(it);
                }
                all.height += bl.height;
            }
        }
        return all;
    }

private:
    QString where() const { return QStringLiteral("报表模板[%1]").arg(m_rep.fileName()); }

    const QList<ReportTextPart> &parts(const ReportControl &c)
    {
        // Parsed once per control, although a detail band resolves its text for each row. The
        // returned reference points into the cache and must not be kept across a call for another
        // control, which may move the entries.
        auto it = m_parts.find(&c);
        if (it == m_parts.end()) {
            try {
                it = m_parts.insert(&c, ParseReportText(c.text));
            } catch (const ReportError &e) {
                throw ReportError(where() + QStringLiteral("的控件[%1]：%2").arg(c.name, e.text()));
            }
        }
        return *it;
    }

    bool bandNeedsData(const ReportBand &b)
    {
        // Hidden controls do not count, so a band whose data fields are all hidden prints without
        // its section being supplied.
        for (const ReportControl &c : b.controls) {
            if (c.kind != ReportControl::Kind::Text || !m_rep.controlVisible(c))
                continue;
            for (const ReportTextPart &p : parts(c))
                if (needsData(p.kind))
                    return true;
        }
        return false;
    }

    QFont fontFor(const ReportControl &c)
    {
        auto it = m_fonts.find(&c);
        if (it != m_fonts.end())
            return *it;
        QFont f;
        const QString family = c.font.family.isEmpty() ? m_t.font.family : c.font.family;
        // Qt takes the first installed family in the list, so the default stands in for one the
        // machine lacks.
        f.setFamilies({family, ReportTemplate::defaultFontFamily()});
        // The control's own size wins, then the template's, then the built-in default; 0 or less
        // means not set.
        const double size = c.font.size > 0 ? c.font.size : (m_t.font.size > 0 ? m_t.font.size : ReportTemplate::defaultFontSize());
        f.setPointSizeF(size);
        // Bold, italic and underline come from the control alone; the template's font lends only
        // family and size.
        f.setBold(c.font.bold);
        f.setItalic(c.font.italic);
        f.setUnderline(c.font.underline);
        return *m_fonts.insert(&c, f);
    }

    // Sample rows for the designer's preview: each field shows its name.
    const ReportRows *sampleRows(const QString &section)
    {
        // The pointer leads into m_samples and may go stale when another section is added. That
        // holds because each scope is used up before the next section is looked up.
        auto it = m_samples.find(section);
        if (it != m_samples.end())
            return &*it;
        ReportRows rows;
        for (const ReportBand &b : m_t.bands) {
            if (b.data != section)
                continue;
            // The group field becomes a column even if no control shows it, since emitSection()
            // looks it up to find the groups.
            if (!b.group.isEmpty() && !rows.columns.contains(b.group, Qt::CaseInsensitive))
                rows.columns << b.group;
            for (const ReportControl &c : b.controls) {
                if (c.kind != ReportControl::Kind::Text)
                    continue;
                for (const ReportTextPart &p : parts(c)) {
                    if ((p.kind == ReportTextPart::Kind::Field || p.kind == ReportTextPart::Kind::Sum)
                        && !rows.columns.contains(p.text, Qt::CaseInsensitive))
                        rows.columns << p.text;
                }
            }
        }
        // Three equal rows form one group per level, so the preview shows each header and footer
        // once around three detail rows.
        for (int r = 0; r < 3; ++r) {
            QVariantList row;
            for (const QString &col : rows.columns)
                row << QVariant(QLatin1Char('[') + col + QLatin1Char(']'));
            rows.rows << row;
        }
        return &*m_samples.insert(section, rows);
    }

    // The rows of a section, or nullptr when the report was given none (an
    // error unless the designer previews).
    const ReportRows *rowsOf(const QString &section, bool required)
    {
        // Supplied rows are used in the designer too; samples only fill in for a section that has
        // none.
        if (!m_rep.hasSection(section)) {
            if (m_opt.designPreview)
                return sampleRows(section);
            if (required)
                throw ReportError(where() + QStringLiteral("的数据段[%1]没有提供数据").arg(section));
            return nullptr;
        }
        return &m_rep.sectionRows(section);
    }

    const QHash<QString, int> *indexOf(const QString &section, const ReportRows *rows)
    {
        auto it = m_index.find(section);
        if (it == m_index.end()) {
            QHash<QString, int> idx;
            for (int i = 0; i < rows->columns.size(); ++i) {
                // Names are matched in lower case, and the first of two equal columns wins: with
                // "Id", "Name", "ID" the key "id" leads to column 0.
                const QString key = rows->columns[i].toLower();
                if (!idx.contains(key))
                    idx.insert(key, i);
            }
            it = m_index.insert(section, idx);
        }
        return &*it;
    }

    int column(const Scope &s, const QString &field, const QString &control)
    {
        const auto it = s.index->constFind(field.toLower());
        if (it == s.index->constEnd())
            throw ReportError(where() + QStringLiteral("的控件[%1]引用的字段[%2]不在数据段[%3]中").arg(control, field, s.section));
        return *it;
    }

    Scope staticScope(const ReportBand &b)
    {
        Scope s;
        s.section = b.data;
        // Leaving rows null is fine here: resolve() touches them only for the parts that
        // bandNeedsData() has just ruled out.
        if (!bandNeedsData(b))
            return s;
        s.rows = rowsOf(b.data, true);
        s.index = indexOf(b.data, s.rows);
        // The range spans the whole section while row stays -1, so a Sum in a report footer is the
        // section's total.
        s.from = 0;
        s.to = int(s.rows->rows.size());
        return s;
    }

    QString resolve(const ReportControl &c, const Scope &s)
    {
        QString out;
        for (const ReportTextPart &p : parts(c)) {
            // A format written in the part itself overrides the control's.
            const QString fmt = p.format.isEmpty() ? c.format : p.format;
            switch (p.kind) {
            case ReportTextPart::Kind::Literal:
                out += p.text;
                break;
            case ReportTextPart::Kind::Param:
                out += ReportFormats::apply(QVariant(m_rep.parameter(p.text)), fmt);
                break;
            case ReportTextPart::Kind::Field: {
                const int col = column(s, p.text, c.name);
                // Without a current row the first row of the range speaks for the section, as in a
                // page header showing an order number. An empty range prints nothing.
                const int row = s.row >= 0 ? s.row : (s.from < s.to ? s.from : -1);
                if (row >= 0)
                    out += ReportFormats::apply(s.rows->rows[row].value(col), fmt);
                break;
            }
            case ReportTextPart::Kind::Sum: {
                const int col = column(s, p.text, c.name);
                Decimal sum;
                for (int r = s.from; r < s.to; ++r)
                    sum += Decimal::fromVariant(s.rows->rows[r].value(col));
                // The sum is passed on as text, which apply() parses back into a Decimal, so the
                // digits do not pass through a double.
                out += fmt.isEmpty() ? sum.toString() : ReportFormats::apply(QVariant(sum.toString()), fmt);
                break;
            }
            case ReportTextPart::Kind::Count:
                out += ReportFormats::apply(QVariant(s.to - s.from), fmt);
                break;
            case ReportTextPart::Kind::Row:
                // Counts from 1 through the whole section and does not restart with a group.
                // Without a current row it gives 0.
                out += ReportFormats::apply(QVariant(s.row + 1), fmt);
                break;
            case ReportTextPart::Kind::Page:
                // The number is not known yet, so the part's format is not applied to it.
                out += kPageMark;
                break;
            case ReportTextPart::Kind::Pages:
                out += kPagesMark;
                break;
            case ReportTextPart::Kind::Today:
                out += ReportFormats::apply(QVariant(Clock::today()), fmt.isEmpty() ? QStringLiteral("yyyy-MM-dd") : fmt);
                break;
            }
        }
        return out;
    }

    static int flagsFor(const ReportControl &c)
    {
        int f = 0;
        if (c.align == QLatin1String("center")) f |= Qt::AlignHCenter;
        else if (c.align == QLatin1String("right")) f |= Qt::AlignRight;
        else f |= Qt::AlignLeft;
        if (c.valign == QLatin1String("top")) f |= Qt::AlignTop;
        else if (c.valign == QLatin1String("bottom")) f |= Qt::AlignBottom;
        else f |= Qt::AlignVCenter;
        // Growing implies wrapping, otherwise a long line would run on to the right and never need
        // more height.
        if (c.wrap || c.grow)
            f |= Qt::TextWordWrap;
        return f;
    }

    // Adds one control to a block; dy moves it up to the block's top.
    void place(const ReportControl &c, const Scope &s, double dx, double dy, Block &block)
    {
        RenderedItem it;
        it.name = c.name;
        it.color = c.color;
        it.pen = c.pen;
        switch (c.kind) {
        case ReportControl::Kind::Text: {
            it.kind = RenderedItem::Kind::Text;
            it.rect = QRectF(dx + c.x, c.y - dy, c.w, c.h);
            it.text = resolve(c, s);
            it.font = fontFor(c);
            it.flags = flagsFor(c);
            it.border = c.border;
            it.fill = c.fill;
            if (c.grow && !it.text.isEmpty()) {
                const QFontMetricsF fm(it.font, const_cast<QImage *>(&measureSurface()));
                const double pxPerMm = kMeasureDpi / 25.4;
                // The text is laid out at the box's width with practically unlimited height: 50 mm
                // becomes about 2362 measuring pixels, and the resulting height is divided back
                // into millimetres.
                const QRectF br = fm.boundingRect(QRectF(0, 0, c.w * pxPerMm, 1e7), it.flags, it.text);
                const double h = br.height() / pxPerMm;
                if (h > it.rect.height()) {
                    it.rect.setHeight(h);
                    // The box only gets taller, never shorter than designed. The block grows with
                    // it and pushes the following blocks down, but other controls in the same
                    // block keep their places.
                    block.height = std::max(block.height, it.rect.bottom());
                }
            }
            break;
        }
        case ReportControl::Kind::Line:
            it.kind = RenderedItem::Kind::Line;
            // Width and height are the offsets to the end point, so a height of 0 gives a
            // horizontal line and a width of 0 a vertical one.
            it.line = QLineF(dx + c.x, c.y - dy, dx + c.x + c.w, c.y - dy + c.h);
            break;
        case ReportControl::Kind::Box:
            it.kind = RenderedItem::Kind::Box;
            it.rect = QRectF(dx + c.x, c.y - dy, c.w, c.h);
            it.fill = c.fill;
            break;
        case ReportControl::Kind::SubReport:
            // emitBand() handles these itself; leaving early keeps an empty item out of the block.
            return;
        }
        block.items.append(it);
    }

    // One band instance: split at its sub-report controls, each of which
    // is replaced by the flow of its sub-report.
    void emitBand(const ReportBand &b, const Scope &s, double dx, QList<Block> &out)
    {
        QList<const ReportControl *> subs;
        for (const ReportControl &c : b.controls)
            if (c.kind == ReportControl::Kind::SubReport && m_rep.controlVisible(c))
                subs << &c;
        // Sub-reports at the same height keep their order in the template.
        std::stable_sort(subs.begin(), subs.end(), [](auto *a, auto *b) { return a->y < b->y; });

        // Slice k runs from the end of sub-report k-1 to the top of
        // sub-report k; a control goes with the first slice it starts in
        // (one that starts beside a sub-report is drawn from its slice).
        QList<Block> slices(subs.size() + 1);
        QList<double> tops(subs.size() + 1, 0.0);
        for (int k = 1; k <= subs.size(); ++k)
            tops[k] = subs[k - 1]->y + subs[k - 1]->h;
        // In a 40 mm band with a sub-report at y 10 and 5 high, slice 0 is 10 high and slice 1
        // starts at 15 with the remaining 25. Overlapping sub-reports would give a negative
        // height, hence the lower limit of 0.
        for (int k = 0; k < subs.size(); ++k)
            slices[k].height = std::max(0.0, subs[k]->y - tops[k]);
        slices[subs.size()].height = std::max(0.0, b.height - tops[subs.size()]);
        for (const ReportControl &c : b.controls) {
            if (c.kind == ReportControl::Kind::SubReport || !m_rep.controlVisible(c))
                continue;
            int k = 0;
            // With that sub-report, a control at y 15 lands at the top of slice 1, while one at y
            // 12 stays in slice 0 and is drawn beside the sub-report.
            while (k < subs.size() && c.y >= subs[k]->y + subs[k]->h)
                ++k;
            place(c, s, dx, tops[k], slices[k]);
        }
        for (int k = 0; k <= subs.size(); ++k) {
            // Only an empty first slice is dropped, as when a sub-report starts at the top of the
            // band. A band without sub-reports always yields its one block, even a blank one that
            // serves as spacing.
            if (k > 0 || subs.isEmpty() || slices[k].height > 0 || !slices[k].items.isEmpty())
                out.append(slices[k]);
            if (k == subs.size())
                break;
            const ReportControl *sc = subs[k];
            // A sub-report control with no report attached prints nothing outside the designer,
            // and the height it was drawn with is not reserved.
            if (const Report *sub = m_rep.subReport(sc->name)) {
                if (!sub->isLoaded())
                    throw ReportError(sub->loadError());
                Layout inner(*sub, m_opt);
                // Only the body is taken, so the sub-report's page headers, page footers and
                // margins play no part. Its blocks join the flow one by one and can break across
                // pages.
                out += inner.body(dx + sc->x);
            } else if (m_opt.designPreview) {
                Block ph;
                ph.height = sc->h;
                RenderedItem box;
                box.kind = RenderedItem::Kind::Text;
                box.name = sc->name;
                box.rect = QRectF(dx + sc->x, 0, sc->w, sc->h);
                box.text = QStringLiteral("子报表 ") + sc->name;
                box.border = QStringLiteral("LTRB");
                box.color = QColor(Qt::gray);
                box.flags = Qt::AlignCenter;
                box.font.setFamilies({m_t.font.family, ReportTemplate::defaultFontFamily()});
                box.font.setPointSizeF(m_t.font.size > 0 ? m_t.font.size : ReportTemplate::defaultFontSize());
                ph.items << box;
                out << ph;
            }
        }
    }

    // The group headers, detail rows and group footers of one section.
    void emitSection(const QString &section, double dx, QList<Block> &out)
    {
        QList<int> bandIdx;
        QStringList levels; // group fields, outermost first
        bool anyVisible = false;
        for (int i = 0; i < m_t.bands.size(); ++i) {
            const ReportBand &b = m_t.bands[i];
            if (b.data != section)
                continue;
            if (b.kind != ReportBand::Kind::GroupHeader && b.kind != ReportBand::Kind::Detail
                && b.kind != ReportBand::Kind::GroupFooter)
                continue;
            // Levels follow the order in which the group fields first appear in the template.
            // Hidden bands count as well, so hiding a group header does not change how the other
            // bands are grouped.
            if ((b.kind != ReportBand::Kind::Detail) && !levels.contains(b.group, Qt::CaseInsensitive))
                levels << b.group;
            if (m_rep.bandVisible(i)) {
                bandIdx << i;
                anyVisible = true;
            }
        }
        // This comes before the rows are asked for, so a section with all its bands hidden needs
        // no data.
        if (!anyVisible)
            return;
        Scope s;
        s.section = section;
        s.rows = rowsOf(section, true);
        s.index = indexOf(section, s.rows);
        const int n = int(s.rows->rows.size());
        // A section without rows prints no group headers or footers either.
        if (n == 0)
            return;
        QList<int> keyCols;
        for (const QString &g : levels)
            keyCols << column(s, g, QStringLiteral("分组:") + g);
        // Group values are compared as text.
        auto key = [&](int level, int row) { return s.rows->rows[row].value(keyCols[level]).toString(); };
        auto levelOf = [&](const ReportBand &b) {
            for (int l = 0; l < levels.size(); ++l)
                if (levels[l].compare(b.group, Qt::CaseInsensitive) == 0)
                    return l;
            return -1;
        };
        // Finds the row after the last one of the group that starts at start. The outer levels are
        // compared too, so an inner group ends with its outer group even if its own value carries
        // on.
        auto groupEnd = [&](int level, int start) {
            int e = start + 1;
            while (e < n) {
                bool same = true;
                for (int l = 0; l <= level && same; ++l)
                    same = key(l, e) == key(l, start);
                if (!same)
                    break;
                ++e;
            }
            return e;
        };
        auto emitKind = [&](ReportBand::Kind kind, int level, int row, int from, int to) {
            // Several bands of the same kind and level print one after another in template order.
            // Details belong to no level, so theirs is ignored.
            for (int i : bandIdx) {
                const ReportBand &b = m_t.bands[i];
                if (b.kind != kind || (kind != ReportBand::Kind::Detail && levelOf(b) != level))
                    continue;
                Scope sc = s;
                sc.row = row;
                sc.from = from;
                sc.to = to;
                emitBand(b, sc, dx, out);
            }
        };
        const int nLevels = int(levels.size());
        QList<int> start(nLevels, 0);
        for (int r = 0; r < n; ++r) {
            // The outermost level whose value changes, or nLevels for none. For the rows A/x, A/y,
            // B/y the second row changes level 1 only; the third changes level 0, which closes and
            // reopens both levels although y stays the same.
            int changed = nLevels;
            if (r == 0) {
                changed = 0;
            } else {
                for (int l = 0; l < nLevels; ++l) {
                    // Only neighbouring rows are compared, so the rows must arrive ordered by
                    // their group fields; a value that returns later opens a new group.
                    if (key(l, r) != key(l, r - 1)) {
                        changed = l;
                        break;
                    }
                }
                // Footers close from the innermost level outwards and must run before start[] is
                // overwritten below, because their totals cover start[l] up to this row.
                for (int l = nLevels - 1; l >= changed; --l)
                    emitKind(ReportBand::Kind::GroupFooter, l, start[l], start[l], r);
            }
            for (int l = changed; l < nLevels; ++l) {
                start[l] = r;
                // The end is looked up ahead so that a header can already print the count or sum
                // of its group.
                emitKind(ReportBand::Kind::GroupHeader, l, r, r, groupEnd(l, r));
            }
            // A detail's aggregates cover the whole section, not its group or the rows so far.
            emitKind(ReportBand::Kind::Detail, -1, r, 0, n);
        }
        // No later row closes the groups still open at the end, so they are closed here.
        for (int l = nLevels - 1; l >= 0; --l)
            emitKind(ReportBand::Kind::GroupFooter, l, start[l], start[l], n);
    }

    const Report &m_rep;
    const ReportTemplate &m_t;
    ReportRenderer::Options m_opt;
    QHash<const ReportControl *, QList<ReportTextPart>> m_parts;
    QHash<const ReportControl *, QFont> m_fonts;
    QHash<QString, QHash<QString, int>> m_index;
    QHash<QString, ReportRows> m_samples;
};

// Both shapes are moved whatever the kind; an item uses only one of them, and shifting the other
// has no effect on the page.
void translateItem(RenderedItem &it, double dx, double dy)
{
    it.rect.translate(dx, dy);
    it.line.translate(dx, dy);
}

void resolvePageMarks(RenderedItem &it, int page, int pages)
{
    if (it.kind != RenderedItem::Kind::Text)
        return;
    // The replacement comes after growing boxes were measured, so a box keeps the height it got
    // with the mark in its text.
    if (it.text.contains(kPageMark))
        it.text.replace(kPageMark, QString::number(page));
    if (it.text.contains(kPagesMark))
        it.text.replace(kPagesMark, QString::number(pages));
}

} // namespace

QStringList RenderedPage::texts() const
{
    QStringList out;
    for (const RenderedItem &it : items)
        if (it.kind == RenderedItem::Kind::Text)
            out << it.text;
    return out;
}

bool RenderedPage::hasText(const QString &text) const
{
    // The whole text must be equal; a part of it does not count.
    for (const RenderedItem &it : items)
        if (it.kind == RenderedItem::Kind::Text && it.text == text)
            return true;
    return false;
}

QStringList RenderedPage::textsOf(const QString &controlName) const
{
    QStringList out;
    for (const RenderedItem &it : items)
        if (it.kind == RenderedItem::Kind::Text && it.name == controlName)
            out << it.text;
    return out;
}

int RenderedReport::pageOf(const QString &text) const
{
    // Pages count from 0 here, unlike the printed numbers, and the first match wins.
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].hasText(text))
            return i;
    return -1;
}

RenderedReport ReportRenderer::render(const Report &report, const Options &options)
{
    if (!report.isLoaded())
        throw ReportError(report.loadError());
    const ReportTemplate &t = report.layout();
    Layout layout(report, options);
    // Laid out from x = 0; the left margin is added when the blocks are placed, the same way for
    // header, body and footer.
    const QList<Block> body = layout.body(0);
    const Block header = layout.pageBands(ReportBand::Kind::PageHeader);
    const Block footer = layout.pageBands(ReportBand::Kind::PageFooter);

    RenderedReport doc;
    doc.title = t.title;
    doc.fileName = report.fileName();
    doc.pageSize = t.pageSize();
    const double left = t.marginLeft;
    const double bodyTop = t.marginTop + header.height;
    // On a sheet 297 high with margins of 10, a header of 20 and a footer of 15, the body runs
    // from 30 to 272.
    const double footerTop = doc.pageSize.height() - t.marginBottom - footer.height;
    const double bodyBottom = footerTop;

    // One page exists from the start, so a report with an empty body still prints its header and
    // footer.
    QList<QList<RenderedItem>> bodies(1);
    double y = bodyTop;
    for (const Block &b : body) {
        // Blocks are not split. With the body ending at 272, a block of 15 at y 260 would reach
        // 275 and moves to the next page. The second test keeps a block taller than the body from
        // leaving an empty page before it; it starts at the top and runs over the footer.
        if (y + b.height > bodyBottom + kEpsilon && y > bodyTop + kEpsilon) {
            bodies.append(QList<RenderedItem>());
            y = bodyTop;
        }
        QList<RenderedItem> &page = bodies.last();
        for (RenderedItem it : b.items) {
            translateItem(it, left, y);
            page.append(std::move(it));
        }
        y += b.height;
    }

    const int pages = int(bodies.size());
    for (int p = 0; p < pages; ++p) {
        RenderedPage page;
        page.items.reserve(header.items.size() + bodies[p].size() + footer.items.size());
        // Copied for each page, because the marks in the copy are replaced with that page's own
        // number.
        for (RenderedItem it : header.items) {
            translateItem(it, left, t.marginTop);
            page.items.append(std::move(it));
        }
        // Header, body, footer is also the painting order, so the footer lies on top where a tall
        // block reaches it.
        page.items += bodies[p];
        for (RenderedItem it : footer.items) {
            translateItem(it, left, footerTop);
            page.items.append(std::move(it));
        }
        // Runs once the page count is final; the printed numbers start at 1.
        for (RenderedItem &it : page.items)
            resolvePageMarks(it, p + 1, pages);
        doc.pages.append(std::move(page));
    }
    return doc;
}

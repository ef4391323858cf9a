/*
 * Holds what one printout needs and answers lookups on it. A screen builds the Report, stores
 * parameters, sections, sub-reports and visibility settings under names, then calls render, which
 * passes the whole object to ReportRenderer. Template loading errors are kept as text instead of
 * thrown, and a section's query waits until sectionRows first asks for it. The setters check no
 * name against the template, so they can be called in any order and even when loading failed.
 */
#include "report/Report.h"
#include "report/ReportError.h"
#include "report/ReportRenderer.h"

#include "core/common/LoginContext.h"
#include "core/data/Sql.h"

#include <QSqlRecord>

namespace {
// The static lives until the program ends, so layout() can return a reference to it when there is
// no template.
const ReportTemplate &emptyTemplate()
{
    static const ReportTemplate t;
    return t;
}
} // namespace

Report::Report(const QString &templateName) : m_file(templateName)
{
    try {
        // Finding the path sits inside the try as well, so a ReportError from either call ends up
        // in m_error and m_layout stays null.
        const QString path = ReportTemplatePath(templateName);
        m_layout = std::make_shared<const ReportTemplate>(ReportTemplate::loadFile(path));
    } catch (const ReportError &e) {
        m_error = e.text();
    }
}

Report Report::fromFile(const QString &path)
{
    Report r;
    r.m_file = path;
    try {
        r.m_layout = std::make_shared<const ReportTemplate>(ReportTemplate::loadFile(path));
    } catch (const ReportError &e) {
        r.m_error = e.text();
    }
    return r;
}

Report Report::fromTemplate(const ReportTemplate &layout, const QString &displayName)
{
    Report r;
    r.m_file = displayName;
    // The template is copied, so later edits to the caller's object do not reach this report.
    r.m_layout = std::make_shared<const ReportTemplate>(layout);
    return r;
}

const ReportTemplate &Report::layout() const { return m_layout ? *m_layout : emptyTemplate(); }

void Report::setParameter(const QString &name, const QString &value) { m_params.insert(name, value); }

QString Report::parameter(const QString &name) const
{
    const auto it = m_params.constFind(name);
    // A value that was set wins even when it is empty; the default serves only names that were
    // never set.
    if (it != m_params.constEnd())
        return *it;
    const int i = layout().indexOfParameter(name);
    return i >= 0 ? layout().parameters[i].defaultValue : QString();
}

void Report::setSection(const QString &name, const ReportQuery &query)
{
    Section s;
    s.query = query;
    m_sections.insert(name, s);
}

void Report::setSection(const QString &name, const ReportRows &rows)
{
    Section s;
    s.rows = rows;
    m_sections.insert(name, s);
}

bool Report::hasSection(const QString &name) const { return m_sections.contains(name); }

const ReportRows &Report::sectionRows(const QString &name) const
{
    const auto it = m_sections.constFind(name);
    if (it == m_sections.constEnd())
        throw ReportError(QStringLiteral("报表模板[%1]的数据段[%2]没有提供数据").arg(m_file, name));
    const Section &s = *it;
    // Rows handed in by the screen need no query. Queried rows go into the mutable cache, so later
    // calls return the same data; if the query throws, the cache stays empty and the next call
    // runs it again.
    if (!s.rows) {
        SqlQuery q(Db::kConn);
        q.run(s.query->sql, s.query->values);
        ReportRows rows;
        const QSqlRecord rec = q.raw().record();
        const int n = rec.count();
        for (int i = 0; i < n; ++i)
            rows.columns << rec.fieldName(i);
        while (q.next()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row << q.value(i);
            rows.rows.append(row);
        }
        s.rows = std::move(rows);
    }
    return *s.rows;
}

void Report::setSubReport(const QString &controlName, const Report &sub)
{
    // The sub-report is copied as it stands now; changes to the caller's object afterwards have no
    // effect here.
    m_subs.insert(controlName, std::make_shared<Report>(sub));
}

const Report *Report::subReport(const QString &controlName) const
{
    const auto it = m_subs.constFind(controlName);
    return it == m_subs.constEnd() ? nullptr : it->get();
}

void Report::setControlVisible(const QString &controlName, bool visible) { m_controlVisible.insert(controlName, visible); }
void Report::setBandVisible(const QString &bandName, bool visible) { m_bandVisible.insert(bandName, visible); }
void Report::setBandHoldingVisible(const QString &controlName, bool visible) { m_bandHoldingVisible.insert(controlName, visible); }
void Report::setReportFooterVisible(int index, bool visible) { m_footerVisible.insert(index, visible); }

bool Report::controlVisible(const ReportControl &c) const
{
    if (!c.name.isEmpty()) {
        const auto it = m_controlVisible.constFind(c.name);
        if (it != m_controlVisible.constEnd())
            return *it;
    }
    return c.visible;
}

// Later checks override earlier ones: the template's own flag, the footer setting, the setting by
// a held control, and last the setting by band name. bandIndex must be a valid index.
bool Report::bandVisible(int bandIndex) const
{
    const ReportTemplate &t = layout();
    const ReportBand &b = t.bands[bandIndex];
    bool visible = b.visible;
    if (b.kind == ReportBand::Kind::ReportFooter) {
        int ordinal = 0;
        // Counts the report footers up to and including this band: if bands 3 and 5 are the
        // footers, band 5 gets ordinal 2.
        for (int i = 0; i <= bandIndex; ++i)
            if (t.bands[i].kind == ReportBand::Kind::ReportFooter)
                ++ordinal;
        const auto it = m_footerVisible.constFind(ordinal);
        if (it != m_footerVisible.constEnd())
            visible = *it;
    }
    for (const ReportControl &c : b.controls) {
        if (c.name.isEmpty())
            continue;
        const auto it = m_bandHoldingVisible.constFind(c.name);
        if (it != m_bandHoldingVisible.constEnd())
            visible = *it;
    }
    if (!b.name.isEmpty()) {
        const auto it = m_bandVisible.constFind(b.name);
        if (it != m_bandVisible.constEnd())
            visible = *it;
    }
    return visible;
}

RenderedReport Report::render() const { return ReportRenderer::render(*this); }

void SetCompanyParameters(Report &report)
{
    const CompanyInfoData &company = CompanyInfo();
    report.setParameter(QStringLiteral("gsmc"), company.dwmc);
    report.setParameter(QStringLiteral("gsdz"), company.dwdz);
    report.setParameter(QStringLiteral("gsdh"), company.dh);
    report.setParameter(QStringLiteral("gscz"), company.cz);
    report.setParameter(QStringLiteral("zjxx"), QStringLiteral("***") + company.zjxx + QStringLiteral("***"));
}

#pragma once
// One report to print: a template from the Report folder and what the
// printing screen hands it, i.e. named parameters, named sections with their
// rows (a query of fixed text with bound values, run on the business
// connection, or rows the screen has already read), sub-reports placed into
// named controls, and controls or bands to hide.
//
//   Report r(QStringLiteral("jhd.grf"));
//   r.setParameter(QStringLiteral("gsmc"), CompanyInfo().dwmc);
//   r.setSection(QStringLiteral("detail"), ReportQuery{sql, {ShopCode, number}});
//   r.setReportFooterVisible(1, !freight.isZero() || !discount.isZero());
//   ReportPrinter::output(r); // preview or print by printpreview
//
// A template that is missing or broken is not raised here: it is kept and
// reported, naming the file, when the report is rendered, so a screen can
// build the report in one go and the printer layer shows the one message.

#include "report/ReportTemplate.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

struct RenderedReport;

// A section's query: SQL text fixed in the code and the values bound to its "?".
struct ReportQuery {
    QString sql;
    QVariantList values;
};

// A section's rows as the screen has read them.
struct ReportRows {
    QStringList columns;
    QList<QVariantList> rows;
};

class Report {
public:
    Report() = default;
    // Loads the template of that file name from the Report folder.
    explicit Report(const QString &templateName);
    // A template file anywhere (the designer), or a template in memory.
    static Report fromFile(const QString &path);
    static Report fromTemplate(const ReportTemplate &layout, const QString &displayName);

    bool isLoaded() const { return m_layout != nullptr; }
    QString loadError() const { return m_error; }
    QString fileName() const { return m_file; }
    // The template; an empty one when it could not be loaded.
    const ReportTemplate &layout() const;

    void setParameter(const QString &name, const QString &value);
    // The value set, else the template's default, else empty.
    QString parameter(const QString &name) const;

    void setSection(const QString &name, const ReportQuery &query);
    void setSection(const QString &name, const ReportRows &rows);
    bool hasSection(const QString &name) const;
    // The section's rows; a query is run on the business connection the
    // first time (DbError on failure).
    const ReportRows &sectionRows(const QString &name) const;

    void setSubReport(const QString &controlName, const Report &sub);
    const Report *subReport(const QString &controlName) const;

    void setControlVisible(const QString &controlName, bool visible);
    void setBandVisible(const QString &bandName, bool visible);
    // The band that holds the named control (a sub-report control, usually).
    void setBandHoldingVisible(const QString &controlName, bool visible);
    // The n-th report footer band of the template, counted from 1.
    void setReportFooterVisible(int index, bool visible);

    bool controlVisible(const ReportControl &c) const;
    bool bandVisible(int bandIndex) const;

    // Lays out every page. Raises ReportError (template missing or broken,
    // a field the data lacks) or DbError (a section query failed); nothing
    // is output then.
    RenderedReport render() const;

private:
    struct Section {
        std::optional<ReportQuery> query;
        mutable std::optional<ReportRows> rows;
    };
    std::shared_ptr<const ReportTemplate> m_layout;
    QString m_file;
    QString m_error;
    QHash<QString, QString> m_params;
    QHash<QString, Section> m_sections;
    QMap<QString, std::shared_ptr<Report>> m_subs;
    QHash<QString, bool> m_controlVisible;
    QHash<QString, bool> m_bandVisible;
    QHash<QString, bool> m_bandHoldingVisible;
    QHash<int, bool> m_footerVisible;
};

// The company header and footer of the list prints: gsmc, gsdz, gsdh, gscz
// from CompanyInfo and zjxx as "***" + footer text + "***".
void SetCompanyParameters(Report &report);

#pragma once
// The designer control of the report designer window: the template's bands
// and controls in a tree, the selected object's properties in a grid, the
// parameters with sample values, and a live preview of the first pages
// rendered with those sample values and sample rows.

#include "report/ReportRenderer.h"
#include "report/ReportTemplate.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

// Paints one rendered page scaled to the widget's width.
class ReportPagePreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPagePreview(QWidget *parent = nullptr);
    void setDocument(const RenderedReport &doc, int page);
    QSize sizeHint() const override { return QSize(420, 594); }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    RenderedReport m_doc;
    int m_page = 0;
};

class ReportDesigner : public QWidget {
    Q_OBJECT
public:
    explicit ReportDesigner(QWidget *parent = nullptr);

    // Shows a template for editing (a new, empty one at first).
    void setTemplate(const ReportTemplate &t, const QString &displayName);
    // Ends an edit still open in a grid, so the template holds every edit.
    void postEdits();
    const ReportTemplate &reportTemplate() const { return m_t; }

    // The preview as last rendered, and why it failed (empty when it did not).
    const RenderedReport &previewDocument() const { return m_preview; }
    QString previewError() const;

    // Selects the report line, a band, or a control of a band in the tree.
    void selectReport();
    void selectBand(int band);
    void selectControl(int band, int control);

    static ReportTemplate newTemplate();

private:
    enum class Sel { None, Report, Band, Control };
    void rebuildTree();
    void fillProperties();
    void fillParameters();
    void refreshPreview();
    Sel selection(int *band, int *control) const;
    void onPropertyChanged(QTableWidgetItem *item);
    void onParameterChanged(QTableWidgetItem *item);
    void addBand();
    void addControl(ReportControl::Kind kind);
    void deleteSelected();
    void moveSelected(int delta);
    void addParameter();
    void deleteParameter();
    QString uniqueControlName(const QString &stem) const;
    QString itemLabel(int band, int control) const;

    ReportTemplate m_t;
    QString m_name;
    RenderedReport m_preview;
    QTreeWidget *tvReport;
    QTableWidget *tbProps;
    QTableWidget *tbParams;
    ReportPagePreview *pvPreview;
    QSpinBox *spPage;
    QLabel *lbPreview;
    bool m_filling = false;
};

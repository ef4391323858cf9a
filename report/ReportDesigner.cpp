/*
 * Edits a report template held in memory as m_t, with a tree of its bands and controls, a table of
 * the selected item's attributes, a parameter table and a page preview. Tree items carry positions
 * in m_t, so a change of structure goes to m_t first, then the tree is rebuilt, an item is
 * selected again and the preview is rendered. Selecting an item fills the attribute table, and
 * edits in either table are written back to m_t. The flag m_filling tells the change handlers that
 * the code, not the user, is writing cells.
 */
#include "report/ReportDesigner.h"
#include "report/Report.h"
#include "report/ReportError.h"
#include "report/ReportPrinter.h"

#include "core/common/Messages.h"
#include "core/data/DbError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Tree items store a band index and a control index under the first two roles, with -1 for "none".
// Attribute cells store their key under the third, so the translated label is never used to find
// an attribute.
constexpr int kBandRole = Qt::UserRole;
constexpr int kControlRole = Qt::UserRole + 1;
constexpr int kKeyRole = Qt::UserRole + 2;

QPushButton *toolButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Keeps the Enter key from pressing one of these buttons when the designer sits in a dialog.
    b->setAutoDefault(false);
    return b;
}
} // namespace

ReportPagePreview::ReportPagePreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pvPreview"));
    setMinimumSize(240, 320);
}

// Keeps its own copy of the pages, so the caller may replace its document at once. The page index
// counts from 0.
void ReportPagePreview::setDocument(const RenderedReport &doc, int page)
{
    m_doc = doc;
    m_page = page;
    update();
}

void ReportPagePreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Mid));
    // After a failed render the document has no pages, and only the background is drawn. The size
    // check also keeps the divisions below from dividing by zero.
    if (m_doc.pages.isEmpty() || m_doc.pageSize.isEmpty())
        return;
    // The smaller ratio makes the whole page fit with 8 pixels free on each side. A page of 210 by
    // 297 in a 240 by 320 widget gives 224/210 = 1.07 and 304/297 = 1.02, so 1.02 is used.
    const double k = std::min((width() - 16) / m_doc.pageSize.width(), (height() - 16) / m_doc.pageSize.height());
    if (k <= 0)
        return;
    const QRectF paper(8, 8, m_doc.pageSize.width() * k, m_doc.pageSize.height() * k);
    p.fillRect(paper, Qt::white);
    // Moves the origin to the corner of the paper, so that page positions need no margin added.
    p.translate(paper.topLeft());
    ReportPrinter::paintPage(p, m_doc, m_page, k);
}

ReportDesigner::ReportDesigner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GRDesigner1"));

    auto *tools = new QHBoxLayout;
    QPushButton *btnAddBand = toolButton(this, "btnAddBand", QStringLiteral("添加栏"));
    QPushButton *btnAddText = toolButton(this, "btnAddText", QStringLiteral("文本框"));
    QPushButton *btnAddLine = toolButton(this, "btnAddLine", QStringLiteral("线条"));
    QPushButton *btnAddBox = toolButton(this, "btnAddBox", QStringLiteral("方框"));
    QPushButton *btnAddSub = toolButton(this, "btnAddSub", QStringLiteral("子报表"));
    QPushButton *btnDelete = toolButton(this, "btnDelete", QStringLiteral("删除"));
    QPushButton *btnUp = toolButton(this, "btnUp", QStringLiteral("上移"));
    QPushButton *btnDown = toolButton(this, "btnDown", QStringLiteral("下移"));
    for (QPushButton *b : {btnAddBand, btnAddText, btnAddLine, btnAddBox, btnAddSub, btnDelete, btnUp, btnDown})
        tools->addWidget(b);
    tools->addStretch();

    tvReport = new QTreeWidget(this);
    tvReport->setObjectName(QStringLiteral("tvReport"));
    tvReport->setHeaderLabel(QStringLiteral("报表结构"));

    tbProps = new QTableWidget(0, 2, this);
    tbProps->setObjectName(QStringLiteral("tbProps"));
    tbProps->setHorizontalHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
    tbProps->horizontalHeader()->setStretchLastSection(true);
    tbProps->verticalHeader()->hide();

    tbParams = new QTableWidget(0, 3, this);
    tbParams->setObjectName(QStringLiteral("tbParams"));
    tbParams->setHorizontalHeaderLabels({QStringLiteral("参数名称"), QStringLiteral("默认值"), QStringLiteral("预览值")});
    tbParams->horizontalHeader()->setStretchLastSection(true);
    tbParams->verticalHeader()->hide();
    auto *paramTools = new QHBoxLayout;
    QPushButton *btnAddParam = toolButton(this, "btnAddParam", QStringLiteral("添加参数"));
    QPushButton *btnDelParam = toolButton(this, "btnDelParam", QStringLiteral("删除参数"));
    paramTools->addWidget(btnAddParam);
    paramTools->addWidget(btnDelParam);
    paramTools->addStretch();

    pvPreview = new ReportPagePreview(this);
    spPage = new QSpinBox(this);
    spPage->setObjectName(QStringLiteral("spPage"));
    spPage->setRange(1, 1);
    spPage->setPrefix(QStringLiteral("第"));
    spPage->setSuffix(QStringLiteral("页"));
    lbPreview = new QLabel(this);
    lbPreview->setObjectName(QStringLiteral("lbPreview"));
    lbPreview->setWordWrap(true);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(tvReport, 3);
    leftLayout->addWidget(tbProps, 4);

    auto *middle = new QWidget(this);
    auto *midLayout = new QVBoxLayout(middle);
    midLayout->setContentsMargins(0, 0, 0, 0);
    midLayout->addWidget(new QLabel(QStringLiteral("参数"), middle));
    midLayout->addWidget(tbParams);
    midLayout->addLayout(paramTools);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *pageRow = new QHBoxLayout;
    pageRow->addWidget(new QLabel(QStringLiteral("预览"), right));
    pageRow->addWidget(spPage);
    pageRow->addStretch();
    rightLayout->addLayout(pageRow);
    rightLayout->addWidget(pvPreview, 1);
    rightLayout->addWidget(lbPreview);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(middle);
    split->addWidget(right);
    // Gives the extra width to the third pane, the preview, when the window grows.
    split->setStretchFactor(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(split, 1);

    // The select methods rely on this connection to refill the attribute table; none of them calls
    // fillProperties itself.
    connect(tvReport, &QTreeWidget::currentItemChanged, this, [this] { fillProperties(); });
    connect(tbProps, &QTableWidget::itemChanged, this, &ReportDesigner::onPropertyChanged);
    connect(tbParams, &QTableWidget::itemChanged, this, &ReportDesigner::onParameterChanged);
    // The spin box counts pages from 1, the preview from 0. Turning a page draws the stored render
    // again without rendering anew.
    connect(spPage, &QSpinBox::valueChanged, this, [this](int v) { pvPreview->setDocument(m_preview, v - 1); });
    connect(btnAddBand, &QPushButton::clicked, this, &ReportDesigner::addBand);
    connect(btnAddText, &QPushButton::clicked, this, [this] { addControl(ReportControl::Kind::Text); });
    connect(btnAddLine, &QPushButton::clicked, this, [this] { addControl(ReportControl::Kind::Line); });
    connect(btnAddBox, &QPushButton::clicked, this, [this] { addControl(ReportControl::Kind::Box); });
    connect(btnAddSub, &QPushButton::clicked, this, [this] { addControl(ReportControl::Kind::SubReport); });
    connect(btnDelete, &QPushButton::clicked, this, &ReportDesigner::deleteSelected);
    connect(btnUp, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(btnAddParam, &QPushButton::clicked, this, &ReportDesigner::addParameter);
    connect(btnDelParam, &QPushButton::clicked, this, &ReportDesigner::deleteParameter);

    // Has to come last: it fills the tables, the tree and the preview built above, and selecting
    // the root reaches fillProperties only through the connection.
    setTemplate(newTemplate(), QStringLiteral("新报表"));
}

// Builds the starting template: an empty page header, one detail band and a page footer whose page
// number control is as high as the band, 8.
ReportTemplate ReportDesigner::newTemplate()
{
    ReportTemplate t;
    ReportBand header;
    header.kind = ReportBand::Kind::PageHeader;
    header.name = QStringLiteral("PageHeader1");
    header.height = 12;
    ReportBand detail;
    detail.kind = ReportBand::Kind::Detail;
    detail.name = QStringLiteral("Detail1");
    detail.height = 6;
    ReportBand footer;
    footer.kind = ReportBand::Kind::PageFooter;
    footer.name = QStringLiteral("PageFooter1");
    footer.height = 8;
    ReportControl page;
    page.name = QStringLiteral("PageNo");
    page.x = 0;
    page.y = 0;
    page.w = 190;
    page.h = 8;
    page.align = QStringLiteral("center");
    page.text = QStringLiteral("第{page}页/共{pages}页");
    // The control must be in the footer before the footer is appended below, because the list
    // takes a copy of the band.
    footer.controls << page;
    t.bands << header << detail << footer;
    return t;
}

// Replaces the template being edited. The parameter table is filled before the preview is
// rendered, since refreshPreview reads the preview values from that table, and the tree must exist
// before its root can be selected.
void ReportDesigner::setTemplate(const ReportTemplate &t, const QString &displayName)
{
    m_t = t;
    m_name = displayName;
    fillParameters();
    rebuildTree();
    selectReport();
    refreshPreview();
}

// Call this before using the template while a cell may still be in edit, or the text being typed
// is not yet in m_t.
void ReportDesigner::postEdits()
{
    // Moving the current cell commits an editor that is still open.
    for (QTableWidget *table : {tbProps, tbParams}) {
        const QModelIndex cur = table->currentIndex();
        // Setting the same index again would be no change, so the current cell is cleared first
        // and then restored. The saved index stays valid because neither change handler adds or
        // removes rows.
        table->setCurrentIndex(QModelIndex());
        table->setCurrentIndex(cur);
    }
}

// The label is cleared after a successful render, so an empty text means that the last preview had
// no error.
QString ReportDesigner::previewError() const { return lbPreview->text(); }

// Gives the tree text of a band when control is negative, else of that control. A hidden detail
// band named Detail1 with data "detail" reads as its kind label followed by " Detail1 [detail]
// (隐藏)".
QString ReportDesigner::itemLabel(int band, int control) const
{
    const ReportBand &b = m_t.bands[band];
    if (control < 0) {
        QString s = ReportBand::kindLabel(b.kind);
        if (!b.name.isEmpty())
            s += QLatin1Char(' ') + b.name;
        if (b.kind == ReportBand::Kind::Detail || b.kind == ReportBand::Kind::GroupHeader
            || b.kind == ReportBand::Kind::GroupFooter)
            s += QStringLiteral(" [") + b.data + QLatin1Char(']');
        if (!b.visible)
            s += QStringLiteral(" (隐藏)");
        return s;
    }
    const ReportControl &c = b.controls[control];
    QString s = ReportControl::kindWord(c.kind);
    if (!c.name.isEmpty())
        s += QLatin1Char(' ') + c.name;
    if (c.kind == ReportControl::Kind::Text && !c.text.isEmpty())
        s += QStringLiteral(": ") + c.text;
    return s;
}

// Rebuilds all items, because inserting, moving or removing an entry shifts the stored positions
// of those behind it. Signals are blocked so that fillProperties does not run on a half-built
// tree. The current item is lost, so callers must select one afterwards, which also refreshes the
// attribute table.
void ReportDesigner::rebuildTree()
{
    const QSignalBlocker block(tvReport);
    tvReport->clear();
    auto *root = new QTreeWidgetItem(tvReport, {QStringLiteral("报表 ") + m_name});
    root->setData(0, kBandRole, -1);
    root->setData(0, kControlRole, -1);
    for (int b = 0; b < m_t.bands.size(); ++b) {
        auto *bi = new QTreeWidgetItem(root, {itemLabel(b, -1)});
        bi->setData(0, kBandRole, b);
        bi->setData(0, kControlRole, -1);
        for (int c = 0; c < m_t.bands[b].controls.size(); ++c) {
            auto *ci = new QTreeWidgetItem(bi, {itemLabel(b, c)});
            ci->setData(0, kBandRole, b);
            ci->setData(0, kControlRole, c);
        }
    }
    tvReport->expandAll();
}

// Both indexes are set in every case, to -1 where they do not apply: with a band selected,
// *control is -1, and with the report root both are. Use them as list positions only after
// checking the returned kind.
ReportDesigner::Sel ReportDesigner::selection(int *band, int *control) const
{
    const QTreeWidgetItem *it = tvReport->currentItem();
    *band = -1;
    *control = -1;
    if (!it)
        return Sel::None;
    *band = it->data(0, kBandRole).toInt();
    *control = it->data(0, kControlRole).toInt();
    if (*band < 0)
        return Sel::Report;
    return *control < 0 ? Sel::Band : Sel::Control;
}

void ReportDesigner::selectReport() { tvReport->setCurrentItem(tvReport->topLevelItem(0)); }

void ReportDesigner::selectBand(int band)
{
    // The children of the root are in the order of m_t.bands, so a band's position is also its
    // child index. A position out of range leaves the selection as it is.
    QTreeWidgetItem *root = tvReport->topLevelItem(0);
    if (root && band >= 0 && band < root->childCount())
        tvReport->setCurrentItem(root->child(band));
}

void ReportDesigner::selectControl(int band, int control)
{
    QTreeWidgetItem *root = tvReport->topLevelItem(0);
    if (!root || band < 0 || band >= root->childCount())
        return;
    QTreeWidgetItem *bi = root->child(band);
    if (control >= 0 && control < bi->childCount())
        tvReport->setCurrentItem(bi->child(control));
}

// Fills the table from the selected item's attribute list; with no selection it stays empty. The
// getter hides from the loop below whether the report, a band or a control is being read.
void ReportDesigner::fillProperties()
{
    // Without the flag, each cell put in below would reach onPropertyChanged as if the user had
    // typed it.
    m_filling = true;
    tbProps->setRowCount(0);
    int b, c;
    QList<ReportAttrInfo> info;
    std::function<QString(const QString &)> get;
    switch (selection(&b, &c)) {
    case Sel::None:
        break;
    case Sel::Report:
        info = ReportTemplate::attributeInfo();
        get = [this](const QString &k) { return m_t.attribute(k); };
        break;
    case Sel::Band:
        info = ReportBand::attributeInfo();
        get = [this, b](const QString &k) { return m_t.bands[b].attribute(k); };
        break;
    case Sel::Control:
        // The attribute list of a control depends on its kind, unlike that of a band.
        info = ReportControl::attributeInfo(m_t.bands[b].controls[c].kind);
        get = [this, b, c](const QString &k) { return m_t.bands[b].controls[c].attribute(k); };
        break;
    }
    for (const ReportAttrInfo &i : info) {
        const int row = tbProps->rowCount();
        tbProps->insertRow(row);
        auto *label = new QTableWidgetItem(i.label);
        // Leaves out the editable flag, so only the value column can be changed.
        label->setFlags(Qt::ItemIsEnabled);
        label->setData(kKeyRole, i.key);
        QString tip = i.key;
        if (!i.choices.isEmpty())
            tip += QStringLiteral(": ") + i.choices.join(QLatin1Char('/'));
        label->setToolTip(tip);
        tbProps->setItem(row, 0, label);
        auto *value = new QTableWidgetItem(get(i.key));
        // onPropertyChanged reads the key from the edited cell itself, so the value cell needs it
        // as well as the label.
        value->setData(kKeyRole, i.key);
        value->setToolTip(tip);
        tbProps->setItem(row, 1, value);
    }
    m_filling = false;
}

// Writes an edited value to whatever the tree has selected. setAttribute returns an empty string
// on success, else the reason, which is shown to the user.
void ReportDesigner::onPropertyChanged(QTableWidgetItem *item)
{
    if (m_filling || item->column() != 1)
        return;
    const QString key = item->data(kKeyRole).toString();
    int b, c;
    QString why;
    QString current;
    const Sel sel = selection(&b, &c);
    if (sel == Sel::Report) {
        why = m_t.setAttribute(key, item->text());
        current = m_t.attribute(key);
    } else if (sel == Sel::Band) {
        why = m_t.bands[b].setAttribute(key, item->text());
        current = m_t.bands[b].attribute(key);
    } else if (sel == Sel::Control) {
        why = m_t.bands[b].controls[c].setAttribute(key, item->text());
        current = m_t.bands[b].controls[c].attribute(key);
    } else {
        return;
    }
    if (!why.isEmpty())
        ShowMessageBox(why, MsgIcon::Warning);
    m_filling = true;
    // Shows the value the template now holds, so refused input does not stay in the cell. The flag
    // keeps this setText from calling the handler again.
    item->setText(current);
    m_filling = false;
    if (sel == Sel::Band || sel == Sel::Control) {
        // Name, data, text and visibility are part of the tree text, so the label is made anew.
        // The root shows only the report name, which is not an attribute edited here.
        if (QTreeWidgetItem *ti = tvReport->currentItem())
            ti->setText(0, itemLabel(b, c));
    }
    refreshPreview();
}

void ReportDesigner::fillParameters()
{
    m_filling = true;
    // Preview values exist only in the table and not in the template, so they are saved by
    // parameter name before the rows are cleared. A parameter without a saved value gets an empty
    // cell.
    QHash<QString, QString> samples;
    for (int r = 0; r < tbParams->rowCount(); ++r) {
        if (tbParams->item(r, 0) && tbParams->item(r, 2))
            samples.insert(tbParams->item(r, 0)->text(), tbParams->item(r, 2)->text());
    }
    tbParams->setRowCount(0);
    for (const ReportParameter &p : m_t.parameters) {
        const int row = tbParams->rowCount();
        tbParams->insertRow(row);
        tbParams->setItem(row, 0, new QTableWidgetItem(p.name));
        tbParams->setItem(row, 1, new QTableWidgetItem(p.defaultValue));
        tbParams->setItem(row, 2, new QTableWidgetItem(samples.value(p.name)));
    }
    m_filling = false;
}

// Table rows and m_t.parameters share the same order, so the row is the parameter's index. An edit
// in the third column changes no template data and only renders the preview again.
void ReportDesigner::onParameterChanged(QTableWidgetItem *item)
{
    if (m_filling)
        return;
    const int row = item->row();
    if (row < 0 || row >= m_t.parameters.size())
        return;
    ReportParameter &p = m_t.parameters[row];
    if (item->column() == 0) {
        const QString name = item->text().trimmed();
        const int other = m_t.indexOfParameter(name);
        // Finding the name at the edited row itself is no duplicate, so confirming an unchanged
        // name is accepted. An empty or taken name puts the old one back.
        if (name.isEmpty() || (other >= 0 && other != row)) {
            ShowMessageBox(QStringLiteral("参数名称不能为空，也不能重复！"), MsgIcon::Warning);
            m_filling = true;
            item->setText(p.name);
            m_filling = false;
            return;
        }
        p.name = name;
    } else if (item->column() == 1) {
        p.defaultValue = item->text();
    }
    refreshPreview();
}

void ReportDesigner::addParameter()
{
    // Counting starts one above the present number: with two parameters the first try is "param3",
    // and if that is taken, "param4". The loop ends because the list is finite.
    int n = int(m_t.parameters.size()) + 1;
    QString name;
    do {
        name = QStringLiteral("param%1").arg(n++);
    } while (m_t.indexOfParameter(name) >= 0);
    ReportParameter p;
    p.name = name;
    m_t.parameters.append(p);
    fillParameters();
    tbParams->setCurrentCell(int(m_t.parameters.size()) - 1, 0);
    refreshPreview();
}

void ReportDesigner::deleteParameter()
{
    const int row = tbParams->currentRow();
    // currentRow is -1 when no cell is current, and then nothing is deleted.
    if (row < 0 || row >= m_t.parameters.size())
        return;
    m_t.parameters.removeAt(row);
    fillParameters();
    refreshPreview();
}

// Returns the stem with the lowest number, from 1, that neither a control nor a band uses. With a
// control Text1 and a band Text2, the stem "Text" gives "Text3".
QString ReportDesigner::uniqueControlName(const QString &stem) const
{
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        int b, c;
        bool bandHas = false;
        for (const ReportBand &band : m_t.bands)
            bandHas = bandHas || band.name == name;
        if (!m_t.findControl(name, &b, &c) && !bandHas)
            return name;
    }
}

void ReportDesigner::addBand()
{
    int b, c;
    const Sel sel = selection(&b, &c);
    ReportBand band;
    band.kind = ReportBand::Kind::Detail;
    band.name = uniqueControlName(QStringLiteral("Band"));
    // The new band goes right behind the selected band or the band of the selected control, else
    // to the end. With a control of band 1 selected it becomes band 2.
    const int at = (sel == Sel::Band || sel == Sel::Control) ? b + 1 : int(m_t.bands.size());
    m_t.bands.insert(at, band);
    rebuildTree();
    selectBand(at);
    refreshPreview();
}

void ReportDesigner::addControl(ReportControl::Kind kind)
{
    int b, c;
    const Sel sel = selection(&b, &c);
    // A control has to belong to a band, so a selected report root or no selection ends with a
    // message.
    if (sel != Sel::Band && sel != Sel::Control) {
        ShowMessageBox(QStringLiteral("请先选择要放置控件的栏！"));
        return;
    }
    ReportControl ctl;
    ctl.kind = kind;
    static const char *stems[] = {"Text", "Line", "Box", "Sub"};
    // The stems are indexed by the number of the kind, so their order must match the enum's.
    ctl.name = uniqueControlName(QLatin1String(stems[int(kind)]));
    ctl.w = 30;
    // A line starts 30 wide with height 0, which makes it horizontal.
    ctl.h = kind == ReportControl::Kind::Line ? 0 : 6;
    if (kind == ReportControl::Kind::Text)
        ctl.text = ctl.name;
    ReportBand &band = m_t.bands[b];
    band.controls.append(ctl);
    rebuildTree();
    // The control was appended, so it has the last index of its band: the fourth control is
    // selected as 3.
    selectControl(b, int(band.controls.size()) - 1);
    refreshPreview();
}

void ReportDesigner::deleteSelected()
{
    int b, c;
    const Sel sel = selection(&b, &c);
    if (sel == Sel::Band) {
        m_t.bands.removeAt(b);
        rebuildTree();
        // Selects the entry that moved into the gap, or the new last one: deleting band 2 of bands
        // 0 to 2 selects band 1, deleting band 0 selects the new band 0. Removing a band removes
        // its controls with it.
        if (!m_t.bands.isEmpty())
            selectBand(std::min(b, int(m_t.bands.size()) - 1));
        else
            selectReport();
    } else if (sel == Sel::Control) {
        m_t.bands[b].controls.removeAt(c);
        rebuildTree();
        if (!m_t.bands[b].controls.isEmpty())
            selectControl(b, std::min(c, int(m_t.bands[b].controls.size()) - 1));
        else
            selectBand(b);
    } else {
        return;
    }
    refreshPreview();
}

// Moves the selected band among the bands, or the control within its own band; a control never
// changes bands here. A step beyond either end does nothing. The selection follows the entry, so
// repeated clicks move it on.
void ReportDesigner::moveSelected(int delta)
{
    int b, c;
    const Sel sel = selection(&b, &c);
    if (sel == Sel::Band) {
        const int to = b + delta;
        if (to < 0 || to >= m_t.bands.size())
            return;
        m_t.bands.move(b, to);
        rebuildTree();
        selectBand(to);
    } else if (sel == Sel::Control) {
        QList<ReportControl> &list = m_t.bands[b].controls;
        const int to = c + delta;
        if (to < 0 || to >= list.size())
            return;
        list.move(c, to);
        rebuildTree();
        selectControl(b, to);
    } else {
        return;
    }
    refreshPreview();
}

void ReportDesigner::refreshPreview()
{
    // Renders a copy of the template under edit, so the report object never touches m_t.
    Report r = Report::fromTemplate(m_t, m_name);
    for (int row = 0; row < tbParams->rowCount(); ++row) {
        const QTableWidgetItem *name = tbParams->item(row, 0);
        // An empty preview value is not set, because Report::parameter would prefer it to the
        // parameter's default.
        const QTableWidgetItem *sample = tbParams->item(row, 2);
        if (name && sample && !sample->text().isEmpty())
            r.setParameter(name->text(), sample->text());
    }
    ReportRenderer::Options opt;
    opt.designPreview = true;
    try {
        m_preview = ReportRenderer::render(r, opt);
        lbPreview->clear();
    } catch (const ReportError &e) {
        // Drops the pages of the last good render, so the preview does not show an outdated page
        // next to the error text.
        m_preview = RenderedReport();
        lbPreview->setText(e.text());
    } catch (const DbError &e) {
        m_preview = RenderedReport();
        lbPreview->setText(e.text());
    }
    // Shrinking the range can change the page number, and the signal would then draw the page once
    // more before the call below. With page 5 chosen and 3 pages left, the box goes to 3 and index
    // 2 is shown. A failed render leaves the range at 1 to 1.
    const QSignalBlocker block(spPage);
    spPage->setRange(1, std::max(1, m_preview.pageCount()));
    pvPreview->setDocument(m_preview, spPage->value() - 1);
}

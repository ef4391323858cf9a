/*
 * Builds the tabs that show an order's lines, accessory checklist and, where the screen's shape
 * asks for it, the reception notes. The constructor fixes the layout once; load then fills the
 * pages for one order key, from the live or the archived data, and clear empties them again. The
 * checklist boxes are found by object name, which is the checklist key, and the two note fields
 * exist only with the notes page, so the methods test for them before use. Widgets belong to their
 * Qt parents and are not deleted here.
 */
#include "repair/RepairOrderPages.h"

#include "repair/OrderScreenParts.h"
#include "repair/RepairOrderReads.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/ListGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace RepairOrder;

RepairOrderPages::RepairOrderPages(const Shape &shape, QWidget *parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("RzPageControl1"));
    // Ctrl+Delete in a page grid does nothing: lines are deleted by the
    // screens' delete buttons only.
    QObject *filter = OrderScreenParts::ctrlDeleteBlocker(this);
    // Each line page is made the same way: a grid with its columns and the key filter, added as a
    // tab. The column list is taken by value, so prepending the row number leaves the caller's
    // list alone.
    auto page = [&](const QString &caption, const char *name, QList<GridColumn> cols) {
        auto *g = new ListGrid(QLatin1String(name), this);
        if (shape.rowNumbers)
            cols.prepend(GridColumn::rowNumber());
        g->setColumns(cols);
        g->installEventFilter(filter);
        addTab(g, caption);
        return g;
    };
    const QString sum = QStringLiteral("0.00");
    m_labour = page(QStringLiteral("维修项目"), "GridEh_wxxm",
                    {GridColumn::text("xz_bs", "", 20),
                     GridColumn::text("xmbh", "项目编号").footer(GridFooter::count()), GridColumn::text("xmmc", "项目名称", 140),
                     GridColumn::number("bzgs", "标准工时"), GridColumn::number("bzdj", "标准单价"),
                     GridColumn::number("bzje", "标准金额").footer(GridFooter::sum(sum)), GridColumn::number("kddj", "开单单价"),
                     GridColumn::number("kdje", "开单金额").footer(GridFooter::sum(sum)), GridColumn::number("nbgs", "内部工时"),
                     GridColumn::number("nbdj", "内部单价"), GridColumn::number("nbje", "内部金额").footer(GridFooter::sum(sum)),
                     GridColumn::text("gz", "工种"), GridColumn::text("zxr", "主修人"), GridColumn::text("splb", "索赔类别"),
                     GridColumn::text("xmjd", "进度").hidden()});
    // Kept in a variable, unlike the other two column lists, because the shape may still extend it
    // before the grid is made.
    QList<GridColumn> partColumns{GridColumn::text("dd_bs", "", 20),
                    GridColumn::text("pjbm", "配件编码").footer(GridFooter::count()), GridColumn::text("pjmc", "配件名称", 140),
                    GridColumn::text("cx", "车型"), GridColumn::number("sl", "数量").footer(GridFooter::sum(sum)),
                    GridColumn::number("xsdj", "销售单价"), GridColumn::number("xsje", "销售金额").footer(GridFooter::sum(sum)),
                    GridColumn::text("cd", "产地"), GridColumn::text("ck", "仓库"), GridColumn::text("dw", "单位"),
                    GridColumn::text("hw", "货位"), GridColumn::text("lly", "领料员"), GridColumn::text("splb", "索赔类别"),
                    GridColumn::text("xmjd", "状态").hidden(), GridColumn::text("cksj", "出库时间")};
    // The _dd columns carry the values shown to the customer in place of a replacement part's own,
    // and they follow the regular columns so that those keep their positions.
    if (shape.faceColumns)
        partColumns << GridColumn::text("pjbm_dd", "开单编码") << GridColumn::text("pjmc_dd", "开单名称")
                    << GridColumn::text("cx_dd", "开单车型") << GridColumn::text("cd_dd", "开单产地")
                    << GridColumn::number("sl_dd", "开单数量") << GridColumn::number("xsdj_dd", "开单单价")
                    << GridColumn::number("xsje_dd", "开单金额");
    m_parts = page(QStringLiteral("维修材料"), "GridEh_wxll", partColumns);
    m_fees = page(QStringLiteral("附加费用"), "GridEh_fjfy",
                  {GridColumn::text("fymc", "费用名称", 160).footer(GridFooter::count()),
                   GridColumn::number("je", "金额").footer(GridFooter::sum(sum)), GridColumn::text("splb", "索赔类别").hidden()});

    auto *checklist = new QWidget(this);
    auto *bg = new QGridLayout(checklist);
    // Six items fit in a row, each taking two grid columns, label then box. The last item has i =
    // 33 and lands in row 5, columns 6 and 7.
    for (int i = 0; i < int(kChecklistItems.size()); ++i) {
        auto *e = new QLineEdit(checklist);
        // load and mark look the box up by this name, so it must stay equal to the stored
        // checklist key.
        e->setObjectName(QLatin1String(kChecklistItems[i].key));
        e->setReadOnly(true);
        e->setEnabled(false);
        // A mark is a single character such as "√"; the limit also cuts longer text set by load.
        e->setMaxLength(1);
        e->setFixedWidth(24);
        bg->addWidget(new QLabel(QString::fromUtf8(kChecklistItems[i].label), checklist), i / 6, (i % 6) * 2);
        bg->addWidget(e, i / 6, (i % 6) * 2 + 1);
        m_checks << e;
    }
    addTab(checklist, QStringLiteral("随车附件"));

    // Without a notes page the constructor ends here, so anything every shape needs must be built
    // above this point.
    if (!shape.notesPage)
        return;
    auto *notes = new QWidget(this);
    auto *nl = new QVBoxLayout(notes);
    // Both note fields are created together, which is why load and clear test only m_khcs before
    // using the two.
    m_khcs = new QPlainTextEdit(notes);
    m_khcs->setObjectName(QStringLiteral("khcs"));
    m_khcs->setReadOnly(true);
    m_gzzd = new QPlainTextEdit(notes);
    m_gzzd->setObjectName(QStringLiteral("gzzd"));
    m_gzzd->setReadOnly(true);
    nl->addWidget(new QLabel(QStringLiteral("客户陈述:"), notes));
    nl->addWidget(m_khcs);
    nl->addWidget(new QLabel(QStringLiteral("故障诊断:"), notes));
    nl->addWidget(m_gzzd);
    addTab(notes, QStringLiteral("接车摘要"));
}

ListGrid *RepairOrderPages::grid(Page page) const
{
    switch (page) {
    case LabourPage: return m_labour;
    case PartsPage: return m_parts;
    case FeesPage: return m_fees;
    // Pages without a grid, such as the checklist, give a null pointer that the caller has to
    // check.
    default: return nullptr;
    }
}

void RepairOrderPages::load(const OrderKey &key, bool fromArchive)
{
    // Emptying everything first means that a read which throws below cannot leave the marks or
    // notes of the previous order on display.
    clear();
    m_key = key;
    m_archive = fromArchive;
    // All reads get the same archive flag, so lines, marks and notes come from the same side.
    m_labour->open(RepairOrderReads::lines(key, RepairLineTable::Labour, fromArchive));
    m_parts->open(RepairOrderReads::lines(key, RepairLineTable::Parts, fromArchive));
    m_fees->open(RepairOrderReads::lines(key, RepairLineTable::Fees, fromArchive));
    // Read even when there is no notes page, because the checklist marks come with it.
    const RepairOrderReads::ReceptionNotes notes = RepairOrderReads::receptionNotes(key, fromArchive);
    for (QLineEdit *e : m_checks) {
        // Each box asks for its own key, so neither the order nor the completeness of the stored
        // rows matters.
        e->setText(notes.checklist.value(e->objectName()));
        // Disabled again on each load, so a box enabled in the meantime does not stay so for the
        // next order.
        e->setEnabled(false);
    }
    if (m_khcs) {
        m_khcs->setPlainText(notes.complaint);
        m_gzzd->setPlainText(notes.diagnosis);
    }
}

void RepairOrderPages::reloadLines(Page page)
{
    ListGrid *g = grid(page);
    // A page without a grid, or pages that hold no order, make the call a no-op.
    if (!g || !isLoaded())
        return;
    // With an open grid only this page is refreshed; the other tabs and the notes keep what they
    // show.
    if (g->isOpen())
        g->reload();
    else
        load(m_key, m_archive);
}

void RepairOrderPages::clear()
{
    // The key is dropped along with the contents, but the archive flag keeps its value until the
    // next load sets it.
    m_key = {};
    m_labour->close();
    m_parts->close();
    m_fees->close();
    for (QLineEdit *e : m_checks)
        e->clear();
    if (m_khcs) {
        m_khcs->clear();
        m_gzzd->clear();
    }
}

QString RepairOrderPages::mark(const QString &key) const
{
    // The answer is what the box shows, not a fresh read. An unmarked item and an unknown key both
    // give an empty text.
    for (QLineEdit *e : m_checks)
        if (e->objectName() == key)
            return e->text();
    return {};
}

// An empty result can mean an empty statement or a screen without the notes page; the caller
// cannot tell them apart, and the same goes for the diagnosis.
QString RepairOrderPages::customerStatement() const { return m_khcs ? m_khcs->toPlainText() : QString(); }
QString RepairOrderPages::diagnosis() const { return m_gzzd ? m_gzzd->toPlainText() : QString(); }

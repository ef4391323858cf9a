/*
 * Ranks parts with a grouping the user chooses by ticking boxes. A query first turns the boxes,
 * kind and dates into a PartsRankFilter, adjusts the visible columns to match, and then loads the
 * grid from StatisticsOps. Ticking a box or kind does nothing until the next query, so columns and
 * rows change together. Export and printing take the grid as it stands.
 */
#include "accounts/TForm_tjbb_pjphb.h"

#include "accounts/StatisticsScreen.h"
#include "core/common/ErrorBoundary.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListPrint.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
QCheckBox *box(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QCheckBox(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Boxes start ticked, so the first query groups as finely as the screen allows.
    b->setChecked(true);
    return b;
}
} // namespace

TForm_tjbb_pjphb::TForm_tjbb_pjphb(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_tjbb_pjphb"));
    setWindowTitle(QStringLiteral("配件排行榜"));
    pjbm = box(this, "pjbm", QStringLiteral("编码"));
    pjmc = box(this, "pjmc", QStringLiteral("名称"));
    // Code and name are part of the grouping in any case, so their boxes are shown ticked but
    // locked, and check_tj does not read them.
    pjbm->setEnabled(false);
    pjmc->setEnabled(false);
    cx = box(this, "cx", QStringLiteral("车型"));
    cd = box(this, "cd", QStringLiteral("产地"));
    ck = box(this, "ck", QStringLiteral("仓库"));
    m_kind = new RadioRow(this, {QStringLiteral("R_1"), QStringLiteral("R_2"), QStringLiteral("R_3")},
                          {QStringLiteral("全部"), QStringLiteral("维修"), QStringLiteral("销售")}, 1);
    m_dates = new DateRangeFilter(this, QStringLiteral("日期:"), QStringLiteral("至:"));
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_dc = MakeButton(this, QStringLiteral("Btn_dc"), QStringLiteral("导出[&X]"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("打印[&P]"));
    GridEh_pjph = new ListGrid(QStringLiteral("GridEh_pjph"), this);
    QList<GridColumn> cols;
    for (const char *f : {"pjbm", "pjmc", "cx", "cd", "ck", "sl", "xsdj", "xsje", "jhdj", "jhje", "lr"})
        cols << StatisticsScreen::column(QString::fromLatin1(f)).unsortable();
    // These positions count from zero in the field list above: 5 is sl, 6 xsdj, 7 xsje, 8 jhdj and
    // 9 jhje. Adding or moving a field before them means renumbering, or the titles land on the
    // wrong columns.
    cols[6].title = QStringLiteral("销售平均单价");
    cols[7].title = QStringLiteral("销售总金额");
    cols[8].title = QStringLiteral("进货平均单价");
    cols[9].title = QStringLiteral("进货总金额");
    GridEh_pjph->setColumns(cols);

    auto *top = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{pjbm, pjmc, cx, cd, ck, m_kind, m_dates, Btn_cx, Btn_dc, RzBitBtn1})
        top->addWidget(w);
    top->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(GridEh_pjph, 1);
    resize(1000, 600);
    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_dc, &QPushButton::clicked, this, [this] { Btn_dcClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    KeyNavigator::install(this, Btn_cx);
}

void TForm_tjbb_pjphb::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_tjbb_pjphb::FormShow() { m_dates->reset(); }

PartsRankFilter TForm_tjbb_pjphb::check_tj()
{
    PartsRankFilter f;
    f.byCx = cx->isChecked();
    f.byCd = cd->isChecked();
    f.byCk = ck->isChecked();
    const int k = m_kind->ticked();
    // Position 0 gives All, 1 gives Repair, and anything else falls through to Sales.
    f.kind = k == 0 ? PartsRankKind::All : k == 1 ? PartsRankKind::Repair : PartsRankKind::Sales;
    f.dates = {m_dates->first()->limit(), m_dates->second()->limit()};
    // A field left out of the grouping has no single value per row, so its column is hidden. With
    // only cd ticked, cx and ck disappear and cd stays.
    GridEh_pjph->setColumnVisible(QStringLiteral("cx"), f.byCx);
    GridEh_pjph->setColumnVisible(QStringLiteral("cd"), f.byCd);
    GridEh_pjph->setColumnVisible(QStringLiteral("ck"), f.byCk);
    return f;
}

void TForm_tjbb_pjphb::Btn_cxClick()
{
    // Called once per query because it also changes the grid; the column change happens before the
    // read and stays even if the read fails.
    const PartsRankFilter f = check_tj();
    RunAction([&] { GridEh_pjph->open(StatisticsOps::partsRanking(f)); });
}

void TForm_tjbb_pjphb::Btn_dcClick() { ExportGridToFile(GridEh_pjph); }
void TForm_tjbb_pjphb::RzBitBtn1Click() { PrintListThroughTemplate(GridEh_pjph, QStringLiteral("pjphb.grf")); }

/*
 * Sets up a two-date query over one grid. The button and the first showing both go through
 * Btn_cxClick, which hands the two dates to WorkshopQueryOps and opens the grid on what comes
 * back. The export works on that same grid, so it follows the last query run rather than dates
 * changed since.
 */
#include "repair/TForm_wxgl_lskhcx.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "repair/WorkshopQueryOps.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_wxgl_lskhcx::TForm_wxgl_lskhcx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_lskhcx"));
    setWindowTitle(QStringLiteral("流失客户查询"));
    auto *root = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    root->addLayout(bar);
    rq1 = MakeDateEdit(this, QStringLiteral("rq1"));
    rq2 = MakeDateEdit(this, QStringLiteral("rq2"));
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("导出"));
    bar->addWidget(new QLabel(QStringLiteral("日期从:"), this));
    bar->addWidget(rq1);
    bar->addWidget(new QLabel(QStringLiteral("日期至:"), this));
    bar->addWidget(rq2);
    bar->addWidget(Btn_cx);
    bar->addWidget(Btn_3);
    bar->addStretch(1);
    GridEh_cx = new ListGrid(QStringLiteral("GridEh_cx"), this);
    GridEh_cx->setColumns({GridColumn::text("cphm", "车牌号码", 90).footer(GridFooter::count()),
                           GridColumn::text("khmc", "客户名称", 140), GridColumn::text("lxr", "联系人"),
                           GridColumn::text("dh", "联系电话", 100), GridColumn::text("dz", "地址", 160),
                           GridColumn::text("yb", "邮编"), GridColumn::text("cx", "车型"), GridColumn::text("fdjh", "发动机号")});
    root->addWidget(GridEh_cx, 1);
    connect(Btn_cx, &QPushButton::clicked, this, &TForm_wxgl_lskhcx::Btn_cxClick);
    connect(Btn_3, &QPushButton::clicked, this, [this] { RunAction([this] { ExportGridToFile(GridEh_cx); }); });
    KeyNavigator::install(this, Btn_cx);
    // The period must be set before the first showing, because showEvent queries with it at once.
    // addMonths keeps to real days: three months before 31 May is the last day of February.
    const QDate today = Clock::today();
    rq1->setDate(today.addMonths(-3));
    rq2->setDate(today);
}

void TForm_wxgl_lskhcx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again; the flag limits the automatic query
    // to the first, so a later showing keeps the rows already listed.
    if (m_shown)
        return;
    m_shown = true;
    Btn_cxClick();
}

void TForm_wxgl_lskhcx::Btn_cxClick()
{
    RunAction([this] { GridEh_cx->open(WorkshopQueryOps::lostCustomers(rq1->date(), rq2->date())); });
}

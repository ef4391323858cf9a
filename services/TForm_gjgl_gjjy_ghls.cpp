/*
 * Queries the log of returned tools by name, code and return date, and lets the user delete a row
 * or export the list. search() builds the filter from the boxes and opens the grid with it; it is
 * reached from the query button, where RunAction catches errors, and from showReturnsOf(), where
 * they pass to the caller. Deleting and exporting work on the rows of the last query, not on what
 * the boxes hold now.
 */
#include "services/TForm_gjgl_gjjy_ghls.h"

#include "services/ServiceLists.h"
#include "services/ToolOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_gjgl_gjjy_ghls::TForm_gjgl_gjjy_ghls(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_gjgl_gjjy_ghls"));
    setWindowTitle(QStringLiteral("归还历史"));

    mc = MakeLineEdit(this, QStringLiteral("mc"));
    bh = MakeLineEdit(this, QStringLiteral("bh"));
    m_dates = new DateRangeFilter(this, QStringLiteral("归还日期:"), QStringLiteral("日期至:"));
    m_mode = new MatchModeFilter(this);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_qc = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除[&C]"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("删除"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("导出"));

    GridEh_gjjy = new ListGrid(QStringLiteral("GridEh_gjjy"), this);
    GridEh_gjjy->setColumns({
        GridColumn::text(QStringLiteral("ghrq"), QStringLiteral("归还日期"), 80),
        GridColumn::text(QStringLiteral("bh"), QStringLiteral("编号"), 80),
        GridColumn::text(QStringLiteral("mc"), QStringLiteral("名称"), 140),
        GridColumn::text(QStringLiteral("rq"), QStringLiteral("借用日期"), 80),
        GridColumn::text(QStringLiteral("jyr"), QStringLiteral("借用人"), 70),
        GridColumn::text(QStringLiteral("jyts"), QStringLiteral("借用天数"), 60),
        GridColumn::text(QStringLiteral("jbr"), QStringLiteral("经办人"), 70),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160),
    });

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("工具名称:"), this));
    filters->addWidget(mc);
    filters->addWidget(new QLabel(QStringLiteral("工具编号:"), this));
    filters->addWidget(bh);
    filters->addWidget(m_dates);
    filters->addWidget(m_mode);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_cx, Btn_qc, RzBitBtn1, RzBitBtn2})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(filters);
    l->addLayout(buttons);
    l->addWidget(GridEh_gjjy, 1);
    resize(900, 500);

    // Opened: one month back to today, unticked; the mode by jqmhsz.
    m_dates->reset();
    m_mode->reset();

    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_qc, &QPushButton::clicked, this, [this] { Btn_qcClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    KeyNavigator::install(this, Btn_cx);
}

// Sets the name box only; the code, match mode and dates in force still narrow the result. In a
// freshly built dialog these are the defaults set by the constructor.
void TForm_gjgl_gjjy_ghls::showReturnsOf(const QString &toolName)
{
    mc->setText(toolName);
    search();
}

void TForm_gjgl_gjjy_ghls::search()
{
    // The inner braces hold what is matched on the tool (name, code, exact or not), followed by
    // the two ends of the return date range.
    const ServiceLists::ToolReturnFilter f{{mc->text(), bh->text(), m_mode->isExact()}, m_dates->first()->limit(),
                                           m_dates->second()->limit()};
    GridEh_gjjy->open(ServiceLists::toolReturns(f));
}

void TForm_gjgl_gjjy_ghls::Btn_cxClick() { RunAction([this] { search(); }); }

// The dates are reset after the form-wide clear, so they end on the default range whatever that
// did to them. No query is run: the grid keeps its rows until the next search.
void TForm_gjgl_gjjy_ghls::Btn_qcClick()
{
    ClearFormInputs(this);
    m_dates->reset();
}

void TForm_gjgl_gjjy_ghls::RzBitBtn1Click()
{
    // Before the first query the grid is not open, so that is tested ahead of the rows and the
    // current row.
    if (!GridEh_gjjy->isOpen() || GridEh_gjjy->isEmpty() || GridEh_gjjy->currentRow() < 0)
        return;
    // Read before the question, so that the row asked about is the one deleted, even if the
    // current row changes while the message box is open.
    const qint64 id = GridEh_gjjy->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    RunAction([&] {
        ToolOps::removeReturn(id);
        // Reached only when the removal raised nothing. reload() is given no filter, so text typed
        // since the last query has no effect on it.
        GridEh_gjjy->reload();
    });
}

void TForm_gjgl_gjjy_ghls::RzBitBtn2Click() { ExportGridToFile(GridEh_gjjy); }

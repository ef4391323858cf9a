/*
 * Searches the top-up log by card number and date, with totals in the footer, and offers deletion,
 * export and printing of what was found. The constructor builds the controls and connects them,
 * while FormShow() applies the permissions and the starting date range. Btn_cxClick() opens the
 * grid from the filter boxes; BtnNoteClick() removes the current record and reloads the grid.
 */
#include "services/TForm_xcmr_cz_czls.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "services/TopUpOps.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"
#include "toolkit/MatchModeFilter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_xcmr_cz_czls::TForm_xcmr_cz_czls(QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_cz_czls"));
    setWindowTitle(QStringLiteral("充值历史查询"));
    kh = MakeLineEdit(this, QStringLiteral("kh"));
    m_mode = new MatchModeFilter(this);
    // Starts with inexact matching by an explicit choice, where the return history of the tools
    // takes its mode from reset().
    m_mode->setExact(false);
    m_dates = new DateRangeFilter(this, QStringLiteral("日期从:"), QStringLiteral("日期至:"));
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_qc = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除[&C]"));
    BtnNote = MakeButton(this, QStringLiteral("BtnNote"), QStringLiteral("删除"));
    BtnXls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    BtnPrint = MakeButton(this, QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    BtnExit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));
    m_topUps = new ListGrid(QStringLiteral("DBGridEh1"), this);
    m_topUps->setColumns({
        GridColumn::text(QStringLiteral("rq"), QStringLiteral("充值日期"), 140).footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text(QStringLiteral("kh"), QStringLiteral("卡号"), 90),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("充值金额"), QStringLiteral("0.00"), 90)
            .footer(GridFooter::sum(QStringLiteral("￥,0.00;-￥,0.00"))),
        GridColumn::number(QStringLiteral("cs"), QStringLiteral("增加次数"), QStringLiteral("0.##"), 70)
            .footer(GridFooter::sum(QStringLiteral("0.##"))),
        GridColumn::text(QStringLiteral("czy"), QStringLiteral("操作员"), 80),
    });
    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {BtnNote, BtnXls, BtnPrint, BtnExit})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("卡号从:"), this));
    filters->addWidget(kh);
    filters->addWidget(m_mode);
    filters->addWidget(m_dates);
    filters->addWidget(Btn_cx);
    filters->addWidget(Btn_qc);
    auto *l = new QVBoxLayout(this);
    l->addLayout(toolbar);
    l->addLayout(filters);
    l->addWidget(m_topUps, 1);
    resize(820, 520);
    KeyNavigator::install(this, Btn_cx);
    // Hands the export and print buttons to the base class together with the grid and the report
    // file, which is why the connections below leave these two out.
    wireListButtons(BtnXls, BtnPrint, m_topUps, QStringLiteral("czls.grf"));
    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_qc, &QPushButton::clicked, this, [this] { Btn_qcClick(); });
    connect(BtnNote, &QPushButton::clicked, this, [this] { BtnNoteClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Delete, export and print each have their own permission code. This runs no query, so the user
// starts one with the query button after setting the filter.
void TForm_xcmr_cz_czls::FormShow()
{
    GateToolButton(BtnNote, QStringLiteral("qx975"));
    GateToolButton(BtnXls, QStringLiteral("qx976"));
    GateToolButton(BtnPrint, QStringLiteral("qx977"));
    m_dates->reset();
}

bool TForm_xcmr_cz_czls::hasRows() const { return m_topUps->hasRows(); }

void TForm_xcmr_cz_czls::Btn_cxClick()
{
    // A snapshot of the boxes, filled by position: card number, match mode, first and last date.
    // Later changes in the boxes count only from the next query on.
    const ServiceLists::CardUseFilter f{kh->text(), m_mode->isExact(), m_dates->first()->limit(), m_dates->second()->limit()};
    // The query can raise DbError, which RunAction has to catch because this runs from a button's
    // slot.
    RunAction([&] { m_topUps->open(ServiceLists::cardUseSearch(f)); });
}

// Empties the card number and restores the default dates; the match mode stays as the user set it,
// and the rows already listed stay too.
void TForm_xcmr_cz_czls::Btn_qcClick()
{
    kh->clear();
    m_dates->reset();
}

// Deletes the log record of the current row after a question. As only the record goes, a card's
// balance is the same before and after.
void TForm_xcmr_cz_czls::BtnNoteClick()
{
    if (!hasRows())
        return;
    // The id is fixed before the question opens, so a change of row in the meantime cannot turn
    // the deletion to another record.
    const qint64 id = m_topUps->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] {
        TopUpOps::removeRecord(id);
        // Shares one RunAction with the removal, so a failed removal skips the reload and leaves
        // the list as it was.
        m_topUps->reload();
    });
}

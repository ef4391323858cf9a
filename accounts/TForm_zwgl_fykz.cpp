/*
 * Lists the entries of one money book and lets the user search, add, change, delete, print and
 * export them. The MoneyBook in m_book decides captions, rights, print title and entry dialog, so
 * the same code serves more than one book. Searches go from the filter boxes through a
 * MoneyBookQuery into the grid; adding and changing both go through openDialog, whose saved signal
 * fills the grid again. Database work runs inside RunAction, whose result tells whether it went
 * through.
 */
#include "accounts/TForm_zwgl_fykz.h"
#include "toolkit/ButtonRoute.h"

#include "accounts/MoneyBookOps.h"
#include "accounts/TForm_zwgl_qtsr_add.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListPrint.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

// The book is copied into m_book, so the caller's object need not outlive the screen. A derived
// screen passes its own book here; the public constructor passes the expenses.
TForm_zwgl_fykz::TForm_zwgl_fykz(const MoneyBook &book, QWidget *parent) : QDialog(parent), m_book(book)
{
    setObjectName(book.listClass);
    setWindowTitle(book.caption);

    BtnNew = MakeButton(this, QStringLiteral("BtnNew"), QStringLiteral("新增"));
    BtnEdit = MakeButton(this, QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDelete = MakeButton(this, QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    BtnPrint = MakeButton(this, QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    BtnXls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    BtnExit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("清除[&C]"));
    fymc = MakeLineEdit(this, QStringLiteral("fymc"));
    zffs = MakeEditableCombo(this, QStringLiteral("zffs"));
    m_dates = new DateRangeFilter(this, QStringLiteral("日期:"), QStringLiteral("至:"));

    m_grid = new ListGrid(book.grid, this);
    m_grid->setColumns({
        GridColumn::text(QStringLiteral("rq"), QStringLiteral("日期"), 90).footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text(QStringLiteral("fymc"), book.nameLabel, 140),
        GridColumn::number(QStringLiteral("je"), book.amountLabel, QStringLiteral("0.00"), 90)
            .footer(GridFooter::sum(QStringLiteral("￥,0.00;-￥,0.00"))),
        GridColumn::text(QStringLiteral("zffs"), QStringLiteral("支付方式"), 80),
        GridColumn::text(QStringLiteral("jbr"), QStringLiteral("经办人"), 70),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160),
    });

    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {BtnNew, BtnEdit, BtnDelete, BtnPrint, BtnXls, BtnExit})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(book.nameLabel + QStringLiteral(":")));
    filters->addWidget(fymc);
    filters->addWidget(m_dates);
    filters->addWidget(new QLabel(QStringLiteral("支付方式:")));
    filters->addWidget(zffs);
    filters->addWidget(Btn_cx);
    filters->addWidget(RzBitBtn1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(toolbar);
    l->addLayout(filters);
    l->addWidget(m_grid, 1);
    resize(860, 540);

    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(BtnNew, &QPushButton::clicked, this, [this] { BtnNewClick(); });
    connect(BtnEdit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    connect(BtnXls, &QPushButton::clicked, this, [this] { BtnXlsClick(); });
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double click or Enter edits through the edit button, with its right.
    RouteToButton(m_grid, BtnEdit);
    KeyNavigator::install(this, Btn_cx);
}

void TForm_zwgl_fykz::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Rights, dates and the method list are set up on the first showing only. Show events from the
    // window system, such as restoring a minimised window, are skipped, as they would otherwise
    // reset the filters the user has set.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_zwgl_fykz::FormShow()
{
    // The rights come from the book, so two books on this screen can be granted separately.
    GateToolButton(BtnNew, m_book.rightNew);
    GateToolButton(BtnEdit, m_book.rightEdit);
    GateToolButton(BtnDelete, m_book.rightDelete);
    GateToolButton(BtnPrint, m_book.rightPrint);
    GateToolButton(BtnXls, m_book.rightExport);
    const QDate today = Clock::today();
    // With today at 15 May the range is preset to 8 May up to 15 May; both ends are then ticked.
    m_dates->reset(today.addDays(-7), today);
    m_dates->first()->setChecked(true);
    m_dates->second()->setChecked(true);
    RunAction([this] {
        FillComboFromTable(zffs, ComboSource::valueList(QStringLiteral("付款方式")));
        // Filling an empty combo box makes Qt choose its first entry. Without this line that text
        // could end up in q.method and narrow the first search unasked.
        zffs->setEditText(QString());
    });
}

bool TForm_zwgl_fykz::hasRows() const { return m_grid->hasRows(); }

void TForm_zwgl_fykz::Btn_cxClick()
{
    MoneyBookQuery q;
    q.name = fymc->text();
    q.method = zffs->currentText();
    // limit() is read from each date box on its own, so the two ends of the range are independent
    // of each other.
    q.dateFrom = m_dates->first()->limit();
    q.dateTo = m_dates->second()->limit();
    RunAction([&] { m_grid->open(MoneyBookOps::list(m_book, q)); });
}

// Touches the filter boxes only; the grid keeps its rows until the next search.
void TForm_zwgl_fykz::RzBitBtn1Click()
{
    fymc->clear();
    zffs->setEditText(QString());
    m_dates->reset();
}

// Serves both adding and changing: id 0 opens the dialog for a new entry, another id loads that
// entry first.
void TForm_zwgl_fykz::openDialog(qint64 id)
{
    // The other-income book needs its own dialog class, which derives from the expense dialog, so
    // one pointer type holds either. The dialog has this window as parent, but the unique_ptr
    // deletes it at the end of the method; a QObject leaves its parent's child list when
    // destroyed, so it is not deleted twice.
    std::unique_ptr<TForm_zwgl_fykz_add> dlg(m_book.kind == MoneyBook::otherIncome().kind
                                                 ? new TForm_zwgl_qtsr_add(this)
                                                 : new TForm_zwgl_fykz_add(this));
    // If the lists or the entry cannot be loaded, the dialog is not shown, so nobody can save over
    // an entry from half-filled boxes.
    if (!RunAction([&] { dlg->setEntry(id); }))
        return;
    // Connected to the signal instead of refreshing after execModal, because the dialog stays open
    // after a new entry and can save several in one go.
    connect(dlg.get(), &TForm_zwgl_fykz_add::saved, this, [this] { refreshAfterSave(); });
    Seams::execModal(dlg.get());
}

void TForm_zwgl_fykz::refreshAfterSave()
{
    // The list is asked for without a MoneyBookQuery, so unlike Btn_cxClick it does not pass on
    // what stands in the filter boxes.
    RunAction([this] { RefreshQuery(m_grid, MoneyBookOps::list(m_book)); });
}

void TForm_zwgl_fykz::BtnNewClick() { openDialog(0); }

void TForm_zwgl_fykz::BtnEditClick()
{
    // A filled grid can still be without a current row, so both are checked before the id is read.
    if (RequireChosenRow(hasRows() && m_grid->currentRow() >= 0, RowAction::Edit))
        openDialog(m_grid->value(QStringLiteral("id")).toLongLong());
}

void TForm_zwgl_fykz::BtnDeleteClick()
{
    if (!RequireChosenRow(hasRows() && m_grid->currentRow() >= 0, RowAction::Delete))
        return;
    // The id is taken before the question is asked, so the answer applies to the row that was
    // chosen at the click.
    const qint64 id = m_grid->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] {
        // An exception from remove() skips the reload, so the grid keeps showing the entry that is
        // still stored.
        MoneyBookOps::remove(m_book, id);
        m_grid->reload();
    });
}

void TForm_zwgl_fykz::BtnPrintClick()
{
    if (!hasRows())
        return;
    // The print template is the same for each book; the title parameter tells the printouts apart.
    RunAction([&] { PrintShownList(m_grid, QStringLiteral("fyzk.grf"), {{QStringLiteral("title"), m_book.printTitle}}); });
}

void TForm_zwgl_fykz::BtnXlsClick() { ExportGridToFile(m_grid); }

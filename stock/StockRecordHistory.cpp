/*
 * Drives one dialog for two kinds of stock record, with the texts, columns and rights taken from a
 * StockRecordKind. The query button gathers the inputs into a StockRecordFilter and opens the grid
 * on the matching list. Restoring and deleting act on the grid's current row, so they depend on an
 * earlier search, and both reload the grid afterwards. The kind's move flag goes into the filter,
 * picks the restore call and is handed to the delete.
 */
#include "stock/StockRecordHistory.h"
#include "stock/StockLists.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "stock/StockMoveOps.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/GridPrinter.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The kind is copied into m_kind, since the button handlers and showEvent read it after the
// constructor returns, when the caller's object may be gone.
StockRecordHistory::StockRecordHistory(const StockRecordKind &kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    m_pjbm = new QLineEdit(this);
    m_pjbm->setObjectName(QStringLiteral("pjbm"));
    m_pjmc = new QLineEdit(this);
    m_pjmc->setObjectName(QStringLiteral("pjmc"));
    m_czy = new QComboBox(this);
    m_czy->setObjectName(QStringLiteral("czy"));
    m_czy->setEditable(true);
    FillComboFromTable(m_czy, ComboSource::activeUsers());
    // Comes after the fill, because a QComboBox that receives its first items may select one by
    // itself, and the search would then start out limited to that operator.
    m_czy->setCurrentText(QString());
    m_dates = new DateRangeFilter(this, kind.dateCaption, QStringLiteral("日 期 至:"));
    m_mode = new MatchModeFilter(this);

    auto *query = MakeButton(this, QStringLiteral("Btn_qd"), QStringLiteral("查询[F1]"));
    auto *clear = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除[&C]"));
    m_restore = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("还原"));
    m_delete = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("删除"));
    m_print = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("打印"));
    m_export = MakeButton(this, QStringLiteral("Btn_4"), QStringLiteral("导出"));

    m_grid = new ListGrid(kind.gridName, this);
    m_grid->setColumns(kind.columns);

    auto *filters = new QHBoxLayout;
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("配件编码:"), m_pjbm);
    form->addRow(QStringLiteral("配件名称:"), m_pjmc);
    form->addRow(QStringLiteral("操作员:"), m_czy);
    filters->addLayout(form);
    filters->addWidget(m_dates);
    filters->addWidget(m_mode);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {query, clear, m_restore, m_delete, m_print, m_export})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    resize(1000, 600);

    KeyNavigator::install(this, query);
    connect(query, &QPushButton::clicked, this, [this] { RunAction([this] { search(); }); });
    connect(clear, &QPushButton::clicked, this, [this] { ClearFormInputs(this); });
    connect(m_restore, &QPushButton::clicked, this, [this] { RunAction([this] { restoreCurrent(); }); });
    connect(m_delete, &QPushButton::clicked, this, [this] { RunAction([this] { deleteCurrent(); }); });
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (m_grid->hasRows())
            RunAction([this] { PrintGrid(m_grid, m_kind.caption); });
    });
    connect(m_export, &QPushButton::clicked, this, [this] { ExportGridToFile(m_grid); });
}

// Qt sends a show event on every showing, so m_gated lets the rights be applied at the first one
// and skipped later.
void StockRecordHistory::showEvent(QShowEvent *event)
{
    if (!m_gated) {
        m_gated = true;
        GateButton(m_restore, m_kind.restoreRight);
        GateButton(m_delete, m_kind.deleteRight);
        GateButton(m_print, m_kind.printRight);
        GateButton(m_export, m_kind.exportRight);
    }
    QDialog::showEvent(event);
}

void StockRecordHistory::search()
{
    StockRecordFilter f;
    f.move = m_kind.move;
    f.exact = m_mode->isExact();
    f.pjmc = m_pjmc->text();
    f.pjbm = m_pjbm->text();
    f.czy = m_czy->currentText();
    // Fills both ends of the date range through its arguments, so it must run before the filter is
    // handed on.
    m_dates->limits(f.from, f.to);
    m_grid->open(StockLists::records(f));
}

void StockRecordHistory::restoreCurrent()
{
    if (!m_grid->isOpen() || m_grid->isEmpty())
        return;
    // A refusal ends here, before the id is read or anything is written.
    if (!ShowMessageBox(m_kind.restoreQuestion, QString(), QStringLiteral("2")))
        return;
    const qint64 record = m_grid->value(QStringLiteral("id")).toLongLong();
    if (m_kind.move)
        StockMoveOps::restoreMove(record);
    else
        StockMoveOps::restoreWriteOff(record);
    // Reached only when the restore call returned normally; an exception from it skips both this
    // message and the reload, and passes to the RunAction around the button's handler.
    ShowMessageBox(m_kind.restoreDone, QStringLiteral("1"), QStringLiteral("1"));
    m_grid->reload();
}

void StockRecordHistory::deleteCurrent()
{
    if (!m_grid->isOpen() || m_grid->isEmpty())
        return;
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    // The move flag goes along with the id here, where restoreCurrent picks between two calls
    // instead.
    StockMoveOps::removeRecord(m_kind.move, m_grid->value(QStringLiteral("id")).toLongLong());
    m_grid->reload();
}

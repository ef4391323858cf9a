/*
 * Lists orders for follow-up calls and works on the row that is current in the grid. Btn_cxClick
 * turns the boxes into a FollowUpFilter and opens the grid with it; a change of row then runs
 * showCalls, which refills the read-only memo from that row's id. Adding, clearing and marking
 * take their id from the same current row, so they return at once while the grid has no rows. The
 * memo text is shared state as well: clearCalls treats an empty memo as nothing to delete.
 */
#include "repair/TForm_wxgl_wxhfcx.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "repair/TForm_wxgl_wxhfcx_add.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/TForm_search_grid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm_wxgl_wxhfcx::TForm_wxgl_wxhfcx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxhfcx"));
    setWindowTitle(QStringLiteral("维修回访查询"));
    auto *root = new QVBoxLayout(this);
    auto *g = new QHBoxLayout;
    root->addLayout(g);
    cphm = new QLineEdit(this);
    cphm->setObjectName(QStringLiteral("cphm"));
    g->addWidget(new QLabel(QStringLiteral("车牌号码:"), this));
    g->addWidget(cphm);
    m_dates = new DateRangeFilter(this, QStringLiteral("回访日期:"), QStringLiteral("日期至:"));
    g->addWidget(m_dates);
    // The buttons get the dialog as their common parent, and Qt makes radio buttons with one
    // parent exclude each other, so no button group is needed. Giving one of them another parent
    // would break that.
    auto radio = [this, g](const char *name, const char *caption) {
        auto *r = new QRadioButton(QString::fromUtf8(caption), this);
        r->setObjectName(QLatin1String(name));
        g->addWidget(r);
        return r;
    };
    R_w = radio("R_w", "未回访");
    R_y = radio("R_y", "己回访");
    R_q = radio("R_q", "全部");
    // Checked here so that filter() yields Open before the user has chosen anything; runQuery
    // depends on this start state.
    R_w->setChecked(true);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    g->addWidget(Btn_cx);
    g->addStretch(1);

    GridEh_wxzk = new ListGrid(QStringLiteral("GridEh_wxzk"), this);
    GridColumn status = GridColumn::text("hfbs", "回访状态");
    // Just the text "1" counts as visited. An empty or null value, or other text, is shown as 未回访.
    status.display = [](const QVariant &v) {
        return v.toString() == QLatin1String("1") ? QStringLiteral("己回访") : QStringLiteral("未回访");
    };
    GridEh_wxzk->setColumns({status, GridColumn::text("hfrq", "回访日期").footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
                             GridColumn::text("cphm", "车牌号码", 90), GridColumn::text("khbh", "客户代码"),
                             GridColumn::text("khmc", "客户名称", 140), GridColumn::text("dh", "电话"),
                             GridColumn::text("lxr", "联系人"), GridColumn::text("dz", "地址", 160), GridColumn::text("yb", "邮编"),
                             GridColumn::text("jsrq", "业务日期"), GridColumn::text("ywdh", "业务单号", 120)});
    root->addWidget(GridEh_wxzk, 1);
    hfnr = new QPlainTextEdit(this);
    hfnr->setObjectName(QStringLiteral("hfnr"));
    hfnr->setReadOnly(true);
    root->addWidget(hfnr);
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("添加回访内容"));
    RzBitBtn3 = MakeButton(this, QStringLiteral("RzBitBtn3"), QStringLiteral("清除回访内容"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("己回访"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("导出"));
    root->addLayout(MakeButtonRow({RzBitBtn1, RzBitBtn3, RzBitBtn2, Btn_3}));

    m_pick = new TForm_search_grid(this);
    m_pick->attach(cphm, PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});
    connect(Btn_cx, &QPushButton::clicked, this, &TForm_wxgl_wxhfcx::Btn_cxClick);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TForm_wxgl_wxhfcx::addCall);
    connect(RzBitBtn3, &QPushButton::clicked, this, &TForm_wxgl_wxhfcx::clearCalls);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TForm_wxgl_wxhfcx::markVisited);
    connect(Btn_3, &QPushButton::clicked, this, [this] { RunAction([this] { ExportGridToFile(GridEh_wxzk); }); });
    // Moving through the list keeps the memo on the current order. The handlers below still call
    // showCalls themselves where the rows are replaced or the calls change.
    connect(GridEh_wxzk, &ListGrid::currentRowChanged, this, [this] { showCalls(); });
    KeyNavigator::install(this, Btn_cx);
}

void TForm_wxgl_wxhfcx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog appears again, so the flag limits the permission
    // check on the export button to the first one.
    if (m_shown)
        return;
    m_shown = true;
    GateButton(Btn_3, QStringLiteral("qx895"));
}

FollowUpFilter TForm_wxgl_wxhfcx::filter() const
{
    FollowUpFilter f;
    // R_w is not tested: whatever is neither R_y nor R_q falls through to Open.
    f.status = R_y->isChecked() ? FollowUpStatus::Visited : R_q->isChecked() ? FollowUpStatus::All : FollowUpStatus::Open;
    f.cphm = cphm->text();
    f.from = m_dates->first()->limit();
    f.to = m_dates->second()->limit();
    return f;
}

void TForm_wxgl_wxhfcx::Btn_cxClick()
{
    RunAction([this] { GridEh_wxzk->open(FollowUpOps::listSource(filter())); });
    // Called outside the action, so the memo is emptied even when the new list has no rows and
    // cannot keep the calls of an order from the previous list.
    showCalls();
}

bool TForm_wxgl_wxhfcx::hasRows() const { return GridEh_wxzk->hasRows(); }

void TForm_wxgl_wxhfcx::showCalls()
{
    // Cleared before the checks, so that the early return leaves an empty memo. The grid can have
    // rows and still no current one, hence the second test on currentRow.
    hfnr->clear();
    if (!hasRows() || GridEh_wxzk->currentRow() < 0)
        return;
    RunAction([this] { hfnr->setPlainText(FollowUpOps::callsText(GridEh_wxzk->value(QStringLiteral("id")).toLongLong())); });
}

void TForm_wxgl_wxhfcx::addCall()
{
    if (!hasRows())
        return;
    // The add dialog gets the id and plate as values and a callback into showCalls. It calls back
    // after a successful save, so the memo here is refreshed without looking at the dialog's
    // result.
    TForm_wxgl_wxhfcx_add dlg(GridEh_wxzk->value(QStringLiteral("id")).toLongLong(), GridEh_wxzk->text(QStringLiteral("cphm")),
                              GridEh_wxzk->text(QStringLiteral("cphm_jm")), [this] { showCalls(); }, this);
    Seams::execModal(&dlg);
}

void TForm_wxgl_wxhfcx::clearCalls()
{
    // The tests run from left to right and stop at the first hit: without rows or without text in
    // the memo the question is not asked at all.
    if (!hasRows() || hfnr->toPlainText().isEmpty()
        || !ShowMessageBox(QStringLiteral("是否确认要删除回访内容？"), QStringLiteral("4"), QStringLiteral("2")))
        return;
    // The memo is emptied when RunAction reports success; otherwise the text stays, matching
    // records that were not deleted.
    if (RunAction([this] { FollowUpOps::clearCalls(GridEh_wxzk->value(QStringLiteral("id")).toLongLong()); }))
        hfnr->clear();
}

void TForm_wxgl_wxhfcx::markVisited()
{
    if (!hasRows() || !ShowMessageBox(QStringLiteral("是否确认将此车牌标识为己回访？"), QStringLiteral("4"), QStringLiteral("2")))
        return;
    // Remembered because the reload replaces the rows. If it brings back fewer, the same index may
    // hold another order: with 5 rows and row 1 marked, 4 rows come back and index 1 is the former
    // row 2. Had row 4 been marked, 4 < 4 fails below and no row is set.
    const int row = GridEh_wxzk->currentRow();
    RunAction([this] {
        FollowUpOps::markVisited(GridEh_wxzk->value(QStringLiteral("id")).toLongLong(), GridEh_wxzk->text(QStringLiteral("ywdh")));
    });
    // A separate action that does not look at the result of the first, so the list is read again
    // whether or not the mark was stored.
    RunAction([this] { GridEh_wxzk->reload(); });
    if (row >= 0 && row < GridEh_wxzk->rowCount())
        GridEh_wxzk->setCurrentRow(row);
    showCalls();
}

/*
 * Keeps the staff list: searching, adding, changing, deleting, exporting and printing. Showing the
 * form sets the button permissions, fills the team list and resets the match mode; the grid is
 * filled by a search. New and changed entries share openEntryDialog, with id 0 for a new one, and
 * its saved signal refreshes the grid. The grid also holds the source of the shown rows, which
 * printing reads back, so the report follows the last list opened and not the current texts of the
 * search boxes.
 */
#include "repair/TForm_wxgl_ygzldy.h"
#include "toolkit/ButtonRoute.h"

#include "repair/RepairDataOps.h"
#include "repair/RepairLists.h"
#include "repair/StaffOps.h"
#include "repair/TForm_wxgl_ygzldy_add.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_wxgl_ygzldy::TForm_wxgl_ygzldy(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_ygzldy"));
    setWindowTitle(QStringLiteral("员工资料定义"));

    BtnNew = MakeButton(this, QStringLiteral("BtnNew"), QStringLiteral("新增"));
    BtnEdit = MakeButton(this, QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = MakeButton(this, QStringLiteral("BtnDel"), QStringLiteral("删除"));
    BtnXls = MakeButton(this, QStringLiteral("BtnXls"), QStringLiteral("导出"));
    BtnPr = MakeButton(this, QStringLiteral("BtnPr"), QStringLiteral("打印"));
    BtnE = MakeButton(this, QStringLiteral("BtnE"), QStringLiteral("关闭"));
    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {BtnNew, BtnEdit, BtnDel, BtnXls, BtnPr, BtnE})
        toolbar->addWidget(b);
    toolbar->addStretch();

    gh = new QLineEdit(this);
    gh->setObjectName(QStringLiteral("gh"));
    xm = new QLineEdit(this);
    xm->setObjectName(QStringLiteral("xm"));
    wxbz = new QComboBox(this);
    wxbz->setObjectName(QStringLiteral("wxbz"));
    // Editable, so a team can be typed as well as chosen; NoInsert keeps typed search texts out of
    // the list.
    wxbz->setEditable(true);
    wxbz->setInsertPolicy(QComboBox::NoInsert);
    m_mode = new MatchModeFilter(this);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    auto *filters = new QHBoxLayout;
    // The first pair spells out its type so that the rest can be plain braces: the list then has a
    // single element type, and both line edits and the combo convert to QWidget pointers. The
    // order here is the order on screen.
    for (auto [caption, w] : {std::pair<QString, QWidget *>{QStringLiteral("工号:"), gh},
                              {QStringLiteral("姓名:"), xm}, {QStringLiteral("班组:"), wxbz}}) {
        filters->addWidget(new QLabel(caption));
        filters->addWidget(w);
    }
    filters->addWidget(m_mode);
    filters->addWidget(Btn_cx);
    filters->addStretch();

    GridEh_ygzl = new ListGrid(QStringLiteral("GridEh_ygzl"), this);
    GridEh_ygzl->setColumns({
        GridColumn::rowNumber(),
        GridColumn::text(QStringLiteral("gh"), QStringLiteral("工号"), 70),
        GridColumn::text(QStringLiteral("xm"), QStringLiteral("姓名"), 80),
        GridColumn::text(QStringLiteral("wxbz"), QStringLiteral("班组"), 90),
        GridColumn::number(QStringLiteral("tcbl"), QStringLiteral("比率"), QStringLiteral("0.####"), 60),
        GridColumn::text(QStringLiteral("xb"), QStringLiteral("性别"), 40),
        GridColumn::text(QStringLiteral("dh"), QStringLiteral("电话"), 90),
        GridColumn::text(QStringLiteral("sj"), QStringLiteral("手机"), 90),
        GridColumn::number(QStringLiteral("dx"), QStringLiteral("底薪"), QStringLiteral("0.00")),
        GridColumn::number(QStringLiteral("jt"), QStringLiteral("津贴"), QStringLiteral("0.00")),
        GridColumn::text(QStringLiteral("lb"), QStringLiteral("类别"), 160),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160),
    });

    auto *l = new QVBoxLayout(this);
    l->addLayout(toolbar);
    l->addLayout(filters);
    l->addWidget(GridEh_ygzl, 1);
    resize(980, 560);

    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(BtnNew, &QPushButton::clicked, this, [this] { BtnNewClick(); });
    connect(BtnEdit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(BtnXls, &QPushButton::clicked, this, [this] { BtnXlsClick(); });
    connect(BtnPr, &QPushButton::clicked, this, [this] { BtnPrClick(); });
    connect(BtnE, &QPushButton::clicked, this, &QDialog::reject);
    // A double click changes the row for those who may change rows.
    RouteToButton(GridEh_ygzl, BtnEdit);
    KeyNavigator::install(this, Btn_cx);
}

void TForm_wxgl_ygzldy::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Minimising and restoring the window also raises show events; without this test each would
    // reset the match mode the user had picked.
    if (!e->spontaneous())
        FormShow();
}

void TForm_wxgl_ygzldy::FormShow()
{
    // The permissions are applied at each show by the program, not once in the constructor, so a
    // form shown again is gated anew.
    GateToolButton(BtnNew, QStringLiteral("qx844"));
    GateToolButton(BtnEdit, QStringLiteral("qx845"));
    GateToolButton(BtnDel, QStringLiteral("qx846"));
    GateToolButton(BtnPr, QStringLiteral("qx847"));
    GateToolButton(BtnXls, QStringLiteral("qx848"));
    // Filling the teams is the one step here that is wrapped; its result is ignored, so the match
    // mode is reset even when the list cannot be read.
    RunAction([this] { FillComboFromTable(wxbz, ComboSource::repairList(RepairDataOps::kTeams)); });
    m_mode->reset();
}

bool TForm_wxgl_ygzldy::hasRows() const { return GridEh_ygzl->hasRows(); }

void TForm_wxgl_ygzldy::Btn_cxClick()
{
    // Filled by position with the name before the staff number, the reverse of the boxes on
    // screen. Both are texts, so a mix-up would compile and search the wrong columns.
    const RepairLists::StaffFilter f{xm->text(), gh->text(), wxbz->currentText(), m_mode->isExact()};
    RunAction([&] { GridEh_ygzl->open(RepairLists::staff(f)); });
}

void TForm_wxgl_ygzldy::openEntryDialog(qint64 id)
{
    TForm_wxgl_ygzldy_add dlg(this);
    // Loading comes before the dialog is shown; on failure the method ends, and no form opens for
    // an entry that could not be read.
    if (!RunAction([&] { dlg.setRecordId(id); }))
        return;
    dlg.setOpener(TForm_wxgl_ygzldy_add::Opener::List);
    // After a save the list shows the shop's staff, at the same row.
    connect(&dlg, &TForm_wxgl_ygzldy_add::saved, this,
            [this] { RunAction([this] { RefreshQuery(GridEh_ygzl, RepairLists::shopStaff()); }); });
    // Has to last until the dialog closes, as dlg is a local object and the saved connection goes
    // with it.
    Seams::execModal(&dlg);
}

void TForm_wxgl_ygzldy::BtnNewClick() { openEntryDialog(0); }

void TForm_wxgl_ygzldy::BtnEditClick()
{
    // The row index is tested besides the row count, because a filled grid may still have no
    // current row, with an index below 0.
    if (!RequireChosenRow(hasRows() && GridEh_ygzl->currentRow() >= 0, RowAction::Edit))
        return;
    openEntryDialog(GridEh_ygzl->value(QStringLiteral("id")).toLongLong());
}

void TForm_wxgl_ygzldy::BtnDelClick()
{
    if (!RequireChosenRow(hasRows() && GridEh_ygzl->currentRow() >= 0, RowAction::Delete))
        return;
    // Read ahead of the question, so the answer applies to the row that was current at the click.
    const qint64 id = GridEh_ygzl->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] {
        // If the removal throws, the reload is skipped and the list stays as it was.
        StaffOps::remove(id);
        GridEh_ygzl->reload();
    });
}

void TForm_wxgl_ygzldy::BtnXlsClick() { ExportGridToFile(GridEh_ygzl); }

void TForm_wxgl_ygzldy::BtnPrClick()
{
    if (!hasRows())
        return;
    // A reference into the grid's model, not a copy: the grid must not be opened anew before the
    // report is done with it.
    const ListSource &shown = GridEh_ygzl->listModel()->source();
    RunAction([&] {
        Report r(QStringLiteral("wxygdy.grf"));
        // The company's parameters go into the report before output() runs, since the layout is
        // produced there.
        SetCompanyParameters(r);
        // The rows of the current search: its statement with its bound values.
        r.setSection(QStringLiteral("detail"), ReportQuery{shown.sql(), shown.where.values()});
        // The statement and its bound values were set as one pair; taking the values from another
        // search would fill its placeholders wrongly.
        ReportPrinter::output(r);
    });
}

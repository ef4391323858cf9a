/*
 * Lists repair appointments by status and the shared filter fields, and adds, changes, deletes or
 * marks them as arrived. The constructor ends with a first search, so the list is filled before
 * the dialog is shown. Adding and changing run in a modal entry dialog that is handed this form,
 * while deleting and marking act directly on the current row's id. Two ways lead to fresh data:
 * Btn_cxClick opens a source from the present filter, and reloadList repeats the open one and
 * tries to keep the row position.
 */
#include "repair/TForm_wxgl_yydj.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "repair/TForm_wxgl_yydj_addedit.h"
#include "repair/AppointmentFilterFields.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm_wxgl_yydj::TForm_wxgl_yydj(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_yydj"));
    setWindowTitle(QStringLiteral("预约接车登记"));
    auto *root = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    root->addLayout(g);
    m_filter.build(this, g, QStringLiteral("至:"));
    // Radio buttons with the same parent exclude one another, so checking one clears the other two
    // without a button group.
    auto radio = [this](const char *name, const char *caption) {
        auto *r = new QRadioButton(QString::fromUtf8(caption), this);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    R_w = radio("R_w", "未接车");
    R_y = radio("R_y", "己接车");
    R_q = radio("R_q", "全部");
    // Set before the search at the end of the constructor, which therefore lists the open
    // appointments.
    R_w->setChecked(true);
    g->addWidget(R_w, 0, 4);
    g->addWidget(R_y, 0, 5);
    g->addWidget(R_q, 0, 6);
    auto *bar = new QHBoxLayout;
    // Inserted at index 0 to place the buttons above the filter grid, though that was added first.
    root->insertLayout(0, bar);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    RzBitBtn4 = MakeButton(this, QStringLiteral("RzBitBtn4"), QStringLiteral("新增"));
    RzBitBtn3 = MakeButton(this, QStringLiteral("RzBitBtn3"), QStringLiteral("修改"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("删除"));
    RzBitBtn2 = MakeButton(this, QStringLiteral("RzBitBtn2"), QStringLiteral("己接车"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("导出"));
    for (QPushButton *b : {Btn_cx, RzBitBtn4, RzBitBtn3, RzBitBtn1, RzBitBtn2, Btn_3})
        bar->addWidget(b);
    m_bookings = new ListGrid(QStringLiteral("DBGridEh1"), this);
    GridColumn status = GridColumn::text("yybs", "状态");
    // The column carries a status code; this turns it into the text to show.
    status.display = [](const QVariant &v) { return AppointmentOps::statusText(v.toString()); };
    m_bookings->setColumns({status, GridColumn::text("yysj", "预约日期").footer(GridFooter::count()), GridColumn::text("ysj", "时间"),
                           GridColumn::text("khmc", "客户名称", 120), GridColumn::text("cphm", "车牌号码"),
                           GridColumn::text("yyr", "预约人"), GridColumn::text("lxdh", "联系电话"),
                           GridColumn::text("wxxm", "维修项目", 160), GridColumn::text("djr", "登记人"),
                           GridColumn::text("djrq", "登记日期"), GridColumn::text("bz", "备注")});
    root->addWidget(m_bookings, 1);
    connect(Btn_cx, &QPushButton::clicked, this, &TForm_wxgl_yydj::Btn_cxClick);
    connect(RzBitBtn4, &QPushButton::clicked, this, &TForm_wxgl_yydj::addBooking);
    connect(RzBitBtn3, &QPushButton::clicked, this, &TForm_wxgl_yydj::editBooking);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TForm_wxgl_yydj::deleteBooking);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TForm_wxgl_yydj::markArrived);
    connect(Btn_3, &QPushButton::clicked, this, [this] { RunAction([this] { ExportGridToFile(m_bookings); }); });
    // Activating a row does not go through the edit button, so disabling that button is not enough
    // and the read-only state is tested here too.
    connect(m_bookings, &ListGrid::rowActivated, this, [this] {
        if (!m_readOnly)
            editBooking();
    });
    KeyNavigator::install(this, Btn_cx);
    // Must stay last: the search needs the grid, its columns and the radio buttons.
    Btn_cxClick();
}

void TForm_wxgl_yydj::setReadOnly(bool on)
{
    m_readOnly = on;
    // The search button is left out, so a read-only list can still be searched.
    for (QPushButton *b : {RzBitBtn4, RzBitBtn3, RzBitBtn1, RzBitBtn2, Btn_3})
        b->setEnabled(!on);
}

AppointmentFilter TForm_wxgl_yydj::filter() const
{
    // Tested in turn, with Open as the fallback: if R_q is checked, the first test fails and the
    // second gives All.
    return m_filter.filter(R_y->isChecked()   ? AppointmentStatus::Arrived
                           : R_q->isChecked() ? AppointmentStatus::All
                                              : AppointmentStatus::Open);
}

void TForm_wxgl_yydj::Btn_cxClick()
{
    RunAction([this] { m_bookings->open(AppointmentOps::listSource(filter())); });
}

void TForm_wxgl_yydj::reloadList()
{
    // Remembered before the refresh, which may move the current row.
    const int row = m_bookings->currentRow();
    RunAction([this] {
        // With rows present the last search is repeated even if the filter controls have changed
        // since; an empty list is searched anew with the present filter.
        if (m_bookings->hasRows())
            m_bookings->reload();
        else
            m_bookings->open(AppointmentOps::listSource(filter()));
    });
    // The position is restored, not the appointment. With row 4 of five current and four rows
    // left, 4 < 4 fails and the grid keeps its own choice; -1, no current row, is skipped too.
    if (row >= 0 && row < m_bookings->rowCount())
        m_bookings->setCurrentRow(row);
}

void TForm_wxgl_yydj::addBooking()
{
    // Id 0 stands for a new appointment, where editBooking passes the id of the current row.
    TForm_wxgl_yydj_addedit dlg(0, this, this);
    Seams::execModal(&dlg);
}

void TForm_wxgl_yydj::editBooking()
{
    // Without a row there is no id to read, so the button does nothing.
    if (!m_bookings->isOpen() || m_bookings->isEmpty())
        return;
    TForm_wxgl_yydj_addedit dlg(m_bookings->value(QStringLiteral("id")).toLongLong(), this, this);
    Seams::execModal(&dlg);
}

void TForm_wxgl_yydj::deleteBooking()
{
    // The tests run from left to right, so the question appears only when there is a row to
    // delete.
    if (!m_bookings->isOpen() || m_bookings->isEmpty() || !ShowMessageBox(QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("2")))
        return;
    RunAction([this] {
        AppointmentOps::remove(m_bookings->value(QStringLiteral("id")).toLongLong());
        // Within the same action as the removal, so it is skipped if that raises an error.
        m_bookings->reload();
    });
}

void TForm_wxgl_yydj::markArrived()
{
    if (!m_bookings->isOpen() || m_bookings->isEmpty()
        || !ShowMessageBox(QStringLiteral("是否确认将此车标识为己接车？"), QStringLiteral("4"), QStringLiteral("2")))
        return;
    RunAction([this] { AppointmentOps::markArrived(m_bookings->value(QStringLiteral("id")).toLongLong()); });
    // Keeps the row position: if marking row 2 drops it from the list, the former row 3 moves up
    // and becomes current.
    reloadList();
}

/*
 * Offers the open bookings for import and passes the chosen one to the document that opened the
 * dialog. The constructor builds the filter and the grid and runs the first query at once;
 * Btn_cxClick repeats it with the current filter. takeRow asks for confirmation, takes the booking
 * through AppointmentOps and gives the result to m_target, then accepts the dialog.
 */
#include "repair/TForm_wxgl_yydj_dr.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "repair/AppointmentTarget.h"
#include "repair/AppointmentFilterFields.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_wxgl_yydj_dr::TForm_wxgl_yydj_dr(AppointmentTarget *target, QWidget *parent) : QDialog(parent), m_target(target)
{
    setObjectName(QStringLiteral("TForm_wxgl_yydj_dr"));
    setWindowTitle(QStringLiteral("导入-预约接车"));
    auto *root = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    root->addLayout(g);
    m_filter.build(this, g, QStringLiteral("时间至:"));
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("选中返回"));
    g->addWidget(Btn_cx, 0, 4);
    g->addWidget(RzBitBtn1, 1, 4);
    DBGridEh1 = new ListGrid(QStringLiteral("DBGridEh1"), this);
    DBGridEh1->setColumns({GridColumn::text("yysj", "预约时间").footer(GridFooter::count()), GridColumn::text("khmc", "客户名称", 120),
                           GridColumn::text("cphm", "车牌号码"), GridColumn::text("lxdh", "联系电话"),
                           GridColumn::text("wxxm", "维修项目", 160), GridColumn::text("bz", "备注"),
                           GridColumn::text("djr", "登记人"), GridColumn::text("djrq", "登记日期")});
    root->addWidget(DBGridEh1, 1);
    connect(Btn_cx, &QPushButton::clicked, this, &TForm_wxgl_yydj_dr::Btn_cxClick);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TForm_wxgl_yydj_dr::takeRow);
    // Activating a grid row goes through the button, so both ways end in takeRow with its checks
    // and its question.
    RouteToButton(DBGridEh1, RzBitBtn1);
    KeyNavigator::install(this, Btn_cx);
    // Has to come last, since the query reads the filter widgets and opens the grid created above.
    Btn_cxClick();
}

// The status is fixed here, so bookings that are no longer open are not offered.
AppointmentFilter TForm_wxgl_yydj_dr::filter() const { return m_filter.filter(AppointmentStatus::Open); }

void TForm_wxgl_yydj_dr::Btn_cxClick()
{
    RunAction([this] { DBGridEh1->open(AppointmentOps::listSource(filter())); });
}

void TForm_wxgl_yydj_dr::takeRow()
{
    // Without a target, an opened list or a row there is nothing to take, and the click is
    // ignored.
    if (!m_target || !DBGridEh1->isOpen() || DBGridEh1->isEmpty())
        return;
    const qint64 id = DBGridEh1->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("是否确认将车牌号码为【") + DBGridEh1->text(QStringLiteral("cphm"))
                            + QStringLiteral("】的车辆导入接车单?"),
                        MsgIcon::Question, MsgButtons::YesNo))
        return;
    bool taken = false;
    RunAction([&] {
        try {
            // The booking is taken first and delivered second; `taken` is set only when both steps
            // have finished, and the dialog closes on that flag alone.
            m_target->receiveAppointment(AppointmentOps::take(id));
            taken = true;
        } catch (const AppointmentTaken &) {
            // The list may be older than the booking's state. When the booking has gone meanwhile,
            // the user is told, the list is read again and the dialog stays open for another
            // choice.
            ShowMessageBox(AppointmentTaken::message());
            DBGridEh1->reload();
        }
    });
    if (taken)
        accept();
}

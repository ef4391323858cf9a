/*
 * Shows the system log filtered by user and time range, and lets the user delete one entry, clear
 * the log or export the list. Opening the dialog sets the range to today, runs the query and then
 * decides which buttons are usable. The query fills the grid, and the delete and export actions
 * work on that grid; after each change the grid is reloaded and the event count is taken from it
 * again. A shortcut leads to the log settings after a password check.
 */
#include "shell/admin/TForm_sjwh_xtrz.h"
#include "shell/MainOps.h"
#include "shell/admin/SystemLogOps.h"
#include "shell/admin/TForm_sjwh_xtrz_sz.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/InputBoxPwd.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"
#include "toolkit/MatchModeFilter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

// Only builds and connects the controls; dates, button rights and the first query wait for
// FormShow.
TForm_sjwh_xtrz::TForm_sjwh_xtrz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_xtrz"));
    setWindowTitle(QStringLiteral("系统日志"));

    yhmc = new QLineEdit;
    yhmc->setObjectName(QStringLiteral("yhmc"));
    m_mode = new MatchModeFilter(this);
    rq_1 = new DateCheckEdit(QStringLiteral("rq_1"), this);
    rq_2 = new DateCheckEdit(QStringLiteral("rq_2"), this);
    sj_1 = new QLineEdit(QStringLiteral("00:00:00"));
    sj_1->setObjectName(QStringLiteral("sj_1"));
    sj_2 = new QLineEdit(QStringLiteral("23:59:59"));
    sj_2->setObjectName(QStringLiteral("sj_2"));
    // The mask admits digits only but no ranges: 25:00:00 can be typed and is refused later, when
    // Btn_cxClick parses it.
    sj_1->setInputMask(QStringLiteral("99:99:99"));
    sj_2->setInputMask(QStringLiteral("99:99:99"));
    // A time counts only while its date is ticked.
    connect(rq_1, &DateCheckEdit::changed, this, [this] { sj_1->setEnabled(rq_1->isChecked()); });
    connect(rq_2, &DateCheckEdit::changed, this, [this] { sj_2->setEnabled(rq_2->isChecked()); });

    Btn_cx = new QPushButton(QStringLiteral("查询[F1]"));
    Btn_cx->setObjectName(QStringLiteral("Btn_cx"));
    Btn_del = new QPushButton(QStringLiteral("删除[&D]"));
    Btn_del->setObjectName(QStringLiteral("Btn_del"));
    Btn_delall = new QPushButton(QStringLiteral("清空[&A]"));
    Btn_delall->setObjectName(QStringLiteral("Btn_delall"));
    Btn_xls = new QPushButton(QStringLiteral("导出[&X]"));
    Btn_xls->setObjectName(QStringLiteral("Btn_xls"));
    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_del, &QPushButton::clicked, this, [this] { Btn_delClick(); });
    connect(Btn_delall, &QPushButton::clicked, this, [this] { Btn_delallClick(); });
    connect(Btn_xls, &QPushButton::clicked, this, [this] { Btn_xlsClick(); });
    // No button on this dialog opens the settings; the shortcut is the only way to them from here.
    auto *settings = new QShortcut(QKeySequence(QStringLiteral("Shift+R")), this);
    connect(settings, &QShortcut::activated, this, [this] { openSettings(); });

    GridEh_xtrz = new ListGrid(QStringLiteral("GridEh_xtrz"), this);
    // The hidden id column has to stay in the list, since Btn_delClick reads it to know which
    // entry to delete.
    GridEh_xtrz->setColumns({
        GridColumn::text(QStringLiteral("sj"), QStringLiteral("时间"), 140),
        GridColumn::text(QStringLiteral("yh"), QStringLiteral("用户名"), 90),
        GridColumn::text(QStringLiteral("jssm"), QStringLiteral("计算机名"), 160),
        GridColumn::text(QStringLiteral("ms"), QStringLiteral("描述"), 320),
        GridColumn::text(QStringLiteral("cz"), QStringLiteral("操作"), 60),
        GridColumn::text(QStringLiteral("id"), QStringLiteral("id")).hidden(),
    });
    L_num = new QLabel(QStringLiteral("共计  0   个事件"));
    L_num->setObjectName(QStringLiteral("L_num"));

    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("用户登录名:")), 0, 0);
    filters->addWidget(yhmc, 0, 1);
    filters->addWidget(m_mode, 0, 2);
    filters->addWidget(new QLabel(QStringLiteral("时间从:")), 1, 0);
    filters->addWidget(rq_1, 1, 1);
    filters->addWidget(sj_1, 1, 2);
    filters->addWidget(new QLabel(QStringLiteral("时间至:")), 2, 0);
    filters->addWidget(rq_2, 2, 1);
    filters->addWidget(sj_2, 2, 2);
    auto *buttons = new QHBoxLayout;
    for (auto *b : {Btn_cx, Btn_del, Btn_delall, Btn_xls}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(L_num);
    auto *l = new QVBoxLayout(this);
    l->addLayout(filters);
    l->addLayout(buttons);
    l->addWidget(GridEh_xtrz);
    resize(900, 560);
    KeyNavigator::install(this, Btn_cx);
}

// A show event from the window system, such as restoring a minimised window, is ignored, so the
// chosen filters and the list survive it.
void TForm_sjwh_xtrz::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

// Puts dates and match mode back to their starting state but leaves the user name and the two
// times as last typed, so they still apply when the same dialog object is shown again.
void TForm_sjwh_xtrz::FormShow()
{
    GateButton(Btn_xls, QStringLiteral("qx12"));
    const QDate today = Clock::today();
    rq_1->setDate(today);
    rq_2->setDate(today);
    rq_1->setChecked(true);
    rq_2->setChecked(true);
    // Set directly, so the time edits are usable here whether or not the date controls report a
    // change.
    sj_1->setEnabled(true);
    sj_2->setEnabled(true);
    m_mode->reset();
    Btn_cxClick();
    // Deleting needs two things: the log setting rzsz_sc must be "1", and the user's rights must
    // allow it. If the setting is anything else, both buttons are disabled without looking at the
    // rights.
    if (SystemParameters().rzsz_sc != QStringLiteral("1")) {
        Btn_del->setEnabled(false);
        Btn_delall->setEnabled(false);
    } else {
        GateButton(Btn_del, QStringLiteral("qx10"));
        GateButton(Btn_delall, QStringLiteral("qx11"));
    }
}

// Returns false when a date or time is invalid or the query fails. Bad input is refused before the
// grid is touched, so the previous list stays visible.
bool TForm_sjwh_xtrz::Btn_cxClick()
{
    SystemLogFilter f;
    f.user = yhmc->text();
    f.exact = m_mode->isExact();
    // Turns one date and time pair into a limit. An unticked date succeeds and leaves the optional
    // empty, meaning no limit on that side, and its time is not even checked. With today ticked
    // and the initial times, the limits are 00:00:00 and 23:59:59 of today.
    auto bound = [](DateCheckEdit *d, QLineEdit *t, std::optional<QDateTime> *out) {
        if (!d->isChecked())
            return true;
        const QTime time = QTime::fromString(t->text(), QStringLiteral("hh:mm:ss"));
        if (!d->date().isValid() || !time.isValid())
            return false;
        *out = QDateTime(d->date(), time);
        return true;
    };
    if (!bound(rq_1, sj_1, &f.from) || !bound(rq_2, sj_2, &f.to)) {
        ShowMessageBox(QStringLiteral("你输入的日期或时间格式不正确,请重新输入!"), QStringLiteral("1"), QStringLiteral("1"));
        return false;
    }
    return RunAction([&] {
        GridEh_xtrz->open(SystemLogOps::entries(f));
        L_num->setText(QStringLiteral("共计 %1 个事件").arg(GridEh_xtrz->rowCount()));
    });
}

void TForm_sjwh_xtrz::Btn_delClick()
{
    if (!RequireChosenRow(GridEh_xtrz->hasRows() && GridEh_xtrz->currentRow() >= 0, RowAction::Delete))
        return;
    // The id is read before the question is asked, so the entry deleted is the one that was
    // selected when the button was pressed.
    const qint64 id = GridEh_xtrz->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("是否要删除此项系统日志?"), QString(), QStringLiteral("2")))
        return;
    // The count is taken after the reload; taken earlier, it would still include the deleted
    // entry.
    RunAction([&] {
        SystemLogOps::deleteEntry(id);
        GridEh_xtrz->reload();
        L_num->setText(QStringLiteral("共计 %1 个事件").arg(GridEh_xtrz->rowCount()));
    });
}

// An empty list ends this without a question, even if the list is empty only because of the
// filters.
void TForm_sjwh_xtrz::Btn_delallClick()
{
    if (GridEh_xtrz->isEmpty())
        return;
    if (!ShowMessageBox(QStringLiteral("是否确认清空所有系统日志?"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] {
        // The call takes no filter, so the user and time limits on screen do not narrow what is
        // cleared.
        SystemLogOps::clearShop();
        GridEh_xtrz->reload();
        L_num->setText(QStringLiteral("共计 %1 个事件").arg(GridEh_xtrz->rowCount()));
    });
}

void TForm_sjwh_xtrz::Btn_xlsClick()
{
    ExportGridToFile(GridEh_xtrz);
}

// The settings open only if the check ran and the password matched. ok starts as false and is set
// only by the check itself, so a cancelled prompt, a failed check and a wrong password all end
// here without opening anything.
void TForm_sjwh_xtrz::openSettings()
{
    QString typed;
    if (!InputPassword(QStringLiteral("密码验证"), QStringLiteral("请输入密码："), typed))
        return;
    bool ok = false;
    if (!RunAction([&] { ok = MainOps::administratorPasswordMatches(typed); }) || !ok)
        return;
    TForm_sjwh_xtrz_sz dlg(this);
    Seams::execModal(&dlg);
}

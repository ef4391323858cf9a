/*
 * Builds one tab and one grid per reminder kind, then fills the grids the first time the dialog is
 * shown. Position ties the parts together: row i of kTabs, tab i, m_grids entry i and Kind value i
 * + 1 mean the same reminder. The constructor sets only the columns; the rows come later through
 * VehicleReminders::listSource, so a caller can choose the tab with setPage before anything is
 * read.
 */
#include "shell/TForm_sjwh_mrtx.h"

#include "shell/VehicleReminderOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "toolkit/GridColumn.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
struct Tab {
    const char *caption;
    const char *grid;
    const char *eventTitle;
    const char *remindTitle;
};
// The order must follow VehicleReminders::Kind, whose values are taken to start at 1: row 0
// belongs to Kind 1.
const Tab kTabs[VehicleReminders::kKindCount] = {
    {"保险提醒", "GridEh_bx", "保险日期", "保险提醒日期"},
    {"交强险提醒", "GridEh_jqx", "交强险日期", "提醒日期"},
    {"车检提醒", "GridEh_cj", "车检日期", "车检提醒日期"},
    {"驾照年审", "GridEh_jz", "驾照日期", "驾照提醒日期"},
    {"生日提醒", "GridEh_sr", "客户生日", "生日提醒日期"},
};
} // namespace

TForm_sjwh_mrtx::TForm_sjwh_mrtx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_sjwh_mrtx"));
    setWindowTitle(QStringLiteral("车辆信息提醒"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint); // sizeable, centred when shown
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("RzPageControl1"));
    for (int i = 0; i < VehicleReminders::kKindCount; ++i) {
        const Tab &t = kTabs[i];
        // The query takes its two date fields from the same function, so the grid's column names
        // match what is selected.
        const auto [event, remind] = VehicleReminders::dateColumns(static_cast<VehicleReminders::Kind>(i + 1));
        auto *grid = new ListGrid(QString::fromLatin1(t.grid), m_tabs);
        grid->setColumns({
            GridColumn::text(QStringLiteral("cphm"), QStringLiteral("车牌号码"), 90),
            GridColumn::text(QStringLiteral("khbm"), QStringLiteral("客户代码"), 80),
            GridColumn::text(QStringLiteral("khmc"), QStringLiteral("客户名称"), 140),
            GridColumn::text(QStringLiteral("dh"), QStringLiteral("电话"), 100),
            GridColumn::text(QStringLiteral("lxr"), QStringLiteral("联系人"), 80),
            GridColumn::text(event, QString::fromUtf8(t.eventTitle), 90),
            GridColumn::text(remind, QString::fromUtf8(t.remindTitle), 90),
        });
        m_grids << grid;
        m_tabs->addTab(grid, QString::fromUtf8(t.caption));
    }
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_tabs);
    resize(760, 420);
    KeyNavigator::install(this);
}

void TForm_sjwh_mrtx::setPage(int page)
{
    // Pages count from 1 and tabs from 0, so page 5 selects index 4; a number out of range leaves
    // the tab unchanged.
    if (page >= 1 && page <= m_tabs->count())
        m_tabs->setCurrentIndex(page - 1);
}

int TForm_sjwh_mrtx::page() const { return m_tabs->currentIndex() + 1; }

void TForm_sjwh_mrtx::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Later shows neither move the window again nor read the lists again.
    if (!m_shown) {
        m_shown = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        FormShow();
    }
}

void TForm_sjwh_mrtx::FormShow()
{
    // One date serves all the lists, so a load that runs past midnight still judges every tab by
    // the same day.
    const QDate today = Clock::today();
    RunAction([&] {
        for (int i = 0; i < m_grids.size(); ++i)
            m_grids[i]->open(VehicleReminders::listSource(static_cast<VehicleReminders::Kind>(i + 1), today));
    });
}

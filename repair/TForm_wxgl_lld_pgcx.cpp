/*
 * Lists the labour lines of one order in a grid. The caller sets OrderNumber and then shows the
 * dialog; showEvent makes a key from it with OrderKey::ofLogin and opens the grid on those lines.
 */
#include "repair/TForm_wxgl_lld_pgcx.h"

#include "core/common/ErrorBoundary.h"
#include "repair/RepairOrderReads.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QShowEvent>
#include <QVBoxLayout>

TForm_wxgl_lld_pgcx::TForm_wxgl_lld_pgcx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_lld_pgcx"));
    setWindowTitle(QStringLiteral("派工查询"));
    auto *root = new QVBoxLayout(this);
    m_lines = new ListGrid(QStringLiteral("GridEh_wxxm"), this);
    m_lines->setColumns({GridColumn::rowNumber(), GridColumn::text("xz_bs", "", 20), GridColumn::text("xmbh", "项目编码"),
                         GridColumn::text("xmmc", "项目名称", 140), GridColumn::number("bzgs", "标准工时"),
                         GridColumn::number("bzdj", "标准单价"), GridColumn::number("bzje", "标准金额"),
                         GridColumn::number("nbgs", "内部工时"), GridColumn::number("nbdj", "内部单价"),
                         GridColumn::number("nbje", "内部金额"), GridColumn::text("splb", "索赔类别"),
                         GridColumn::text("zxr", "主修人")});
    root->addWidget(m_lines);
    KeyNavigator::install(this);
}

void TForm_wxgl_lld_pgcx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show from the window system, such as restoring the minimised window, does not read the
    // lines again. A show from the program does, so a new OrderNumber takes effect the next time
    // the dialog is opened.
    if (event->spontaneous())
        return;
    RunAction([this] {
        m_lines->open(RepairOrderReads::lines(OrderKey::ofLogin(OrderNumber), RepairLineTable::Labour, false));
    });
}

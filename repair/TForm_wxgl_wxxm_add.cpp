/*
 * Searches the labour catalogue and passes the chosen item to the line entry dialog. Typing, the
 * search button and the first showing each pick a source from RepairLists and go through open,
 * which fills the grid and calls rowChanged. rowChanged keeps m_lastPrice in step with the current
 * row, and chooseRow takes the price from there. The order, and the vehicle class if there is one,
 * must be set before the dialog is shown, because FormShow already uses both.
 */
#include "repair/TForm_wxgl_wxxm_add.h"

#include "repair/PickerKit.h"
#include "repair/RepairLineForms.h"
#include "repair/RepairLineOps.h"
#include "repair/RepairLists.h"
#include "repair/TForm_wxgl_wxxm_add_add.h"
#include "repair/TForm_wxgl_wxxmdy_jdb_add.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/NumberFormat.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

} // namespace

TForm_wxgl_wxxm_add::TForm_wxgl_wxxm_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxxm_add"));
    setWindowTitle(QStringLiteral("添加[维修项目]"));
    m_xmmc = RepairLineForms::lineBox(this, "xmmc");
    m_xmbh = RepairLineForms::lineBox(this, "xmbh");
    m_wxcxfl = RepairLineForms::listBox(this, "wxcxfl");
    m_newItem = MakeButton(this, QStringLiteral("LbSpeedButton1"), QStringLiteral("新增项目[&N]"));
    m_scxmdj = new QLabel(this);
    m_scxmdj->setObjectName(QStringLiteral("L_scxmdj"));
    m_scxmdj->setToolTip(QStringLiteral("上次标准单价"));

    m_grid = new ListGrid(QStringLiteral("GridEh_wxxm"), this);
    const QColor red(Qt::red), blue(Qt::blue);
    m_grid->setColumns({
        GridColumn::text(QStringLiteral("xmbh"), QStringLiteral("项目编号"), 80),
        GridColumn::text(QStringLiteral("xmmc"), QStringLiteral("项目名称"), 180),
        GridColumn::text(QStringLiteral("gz"), QStringLiteral("工种"), 70),
        GridColumn::number(QStringLiteral("bzgs"), QStringLiteral("标准工时"), QString()).colored(red),
        GridColumn::number(QStringLiteral("bzdj"), QStringLiteral("标准单价")).colored(red),
        GridColumn::number(QStringLiteral("nbgs"), QStringLiteral("内部工时"), QString()).colored(blue),
        GridColumn::number(QStringLiteral("nbdj"), QStringLiteral("内部单价")).colored(blue),
        GridColumn::text(QStringLiteral("wxcxfl"), QStringLiteral("车型分类"), 90).unsortable(),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160),
    });

    auto *kit = new PickerKit(this, m_grid,
                              {{QStringLiteral("项目名称[A]:"), m_xmmc},
                               {QStringLiteral("项目编号[D]:"), m_xmbh},
                               {QStringLiteral("车型分类:"), m_wxcxfl}},
                              {m_xmmc, m_xmbh});
    m_search = kit->search();
    m_cancel = kit->cancel();
    QHBoxLayout *boxes = kit->row();
    boxes->addWidget(m_newItem);
    boxes->addWidget(m_scxmdj);
    auto *l = new QVBoxLayout(this);
    l->addLayout(boxes);
    l->addWidget(m_grid, 1);
    resize(900, 520);

    // textEdited fires for the user's typing only, not for setText or clear. Code that changes
    // these boxes must therefore refresh the grid itself, as LbButton1Click and receiveLabourItem
    // do.
    connect(m_xmmc, &QLineEdit::textEdited, this, [this](const QString &t) { byName(t); });
    connect(m_xmbh, &QLineEdit::textEdited, this, [this](const QString &t) { byCode(t); });
    connect(m_search, &QPushButton::clicked, this, [this] { LbB_qcClick(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { LbButton1Click(); });
    connect(m_newItem, &QPushButton::clicked, this, [this] { LbSpeedButton1Click(); });
    connect(m_grid, &ListGrid::currentRowChanged, this, [this] { rowChanged(); });
    connect(m_grid, &ListGrid::rowActivated, this, [this] { chooseRow(); });
    KeyNavigator::install(this, m_search);
}

// Sets free text in the editable box, so the class need not be among the choices, which FormShow
// loads only later.
void TForm_wxgl_wxxm_add::setVehicleClass(const QString &cxfl) { m_wxcxfl->setEditText(cxfl); }

void TForm_wxgl_wxxm_add::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_wxgl_wxxm_add::FormShow()
{
    RunAction([this] {
        // The first 1000 items by name: of the order's vehicle class when the
        // shop lists by class and the order has one, else of every class.
        const bool byClass = SystemParameters().wxcxfl == QLatin1String("1");
        // The class is read from the box before the box is filled with its choices, so the first
        // list goes by the class that setVehicleClass put there.
        open(RepairLists::firstLabourItems(byClass ? m_wxcxfl->currentText() : QString()));
        FillComboFromTable(m_wxcxfl, ComboSource::repairList(QStringLiteral("车型分类")));
    });
    m_xmmc->setFocus();
}

void TForm_wxgl_wxxm_add::open(const ListSource &source)
{
    // rowChanged is called outright, so the price is right even when the new list has no rows or
    // its current row brings no signal.
    m_grid->open(source);
    rowChanged();
}

// Lists by the name alone; what stands in the code and class boxes plays no part. An emptied box
// closes the grid and, through rowChanged, clears the price.
void TForm_wxgl_wxxm_add::byName(const QString &typed)
{
    if (typed.isEmpty()) {
        m_grid->close();
        rowChanged();
        return;
    }
    RunAction([&] { open(RepairLists::labourItemsByName(typed)); });
}

void TForm_wxgl_wxxm_add::byCode(const QString &typed)
{
    if (typed.isEmpty()) {
        m_grid->close();
        rowChanged();
        return;
    }
    RunAction([&] { open(RepairLists::labourItemsByCode(typed)); });
}

// Unlike typing in one box, the search button combines name, code and class in one filter.
void TForm_wxgl_wxxm_add::LbB_qcClick()
{
    const RepairLists::LabourItemPickFilter f{m_xmmc->text(), m_xmbh->text(), m_wxcxfl->currentText()};
    RunAction([&] { open(RepairLists::labourItemSearch(f)); });
}

void TForm_wxgl_wxxm_add::LbButton1Click()
{
    m_xmmc->clear();
    m_xmbh->clear();
    m_grid->close();
    rowChanged();
    m_xmmc->setFocus();
}

void TForm_wxgl_wxxm_add::LbSpeedButton1Click()
{
    TForm_wxgl_wxxmdy_jdb_add dlg(this);
    dlg.setOpener(TForm_wxgl_wxxmdy_jdb_add::Opener::LabourPicker, this);
    Seams::execModal(&dlg);
}

// Called through LabourItemTarget with an item from the dialog opened above. setText does not
// start the search, so byName is called here, and the focus goes to the grid, ready for choosing
// the item.
void TForm_wxgl_wxxm_add::receiveLabourItem(const LabourItem &item)
{
    m_xmmc->setText(item.xmmc);
    byName(item.xmmc);
    m_grid->setFocus();
}

void TForm_wxgl_wxxm_add::rowChanged()
{
    // Cleared before the query, so that if the query fails, or there is no order, plate or row,
    // the price of the item shown before is not taken over for this one.
    m_lastPrice.reset();
    const QString plate = m_view ? m_view->repairPlate() : QString();
    if (m_grid->hasRows() && !plate.isEmpty())
        RunAction([&] {
            m_lastPrice = RepairLineOps::lastLabourPrice(LoginContext().ShopCode, plate,
                                                         m_grid->value(QStringLiteral("id")).toLongLong());
        });
    // Only a missing price leaves the label empty; a last price of zero is still a price and is
    // shown.
    m_scxmdj->setText(m_lastPrice ? FormatNumber(*m_lastPrice, QStringLiteral("￥,0.00;-￥,0.00")) : QString());
}

// Does nothing without an order or a row. The values are copied into a LabourLineValues, so the
// entry dialog does not depend on the grid.
void TForm_wxgl_wxxm_add::chooseRow()
{
    if (!m_view || !m_grid->isOpen() || m_grid->isEmpty())
        return;
    LabourLineValues item;
    item.glxm_id = m_grid->value(QStringLiteral("id")).toLongLong();
    item.xmbh = m_grid->text(QStringLiteral("xmbh"));
    item.xmmc = m_grid->text(QStringLiteral("xmmc"));
    item.gz = m_grid->text(QStringLiteral("gz"));
    item.bzgs = m_grid->dec(QStringLiteral("bzgs"));
    // The price last charged to this vehicle goes before the catalogue price. With 80 in the
    // catalogue and 95 charged last, both bzdj and kddj start at 95; with no earlier charge both
    // start at 80.
    item.bzdj = m_lastPrice.value_or(m_grid->dec(QStringLiteral("bzdj")));
    item.kddj = item.bzdj;
    item.nbgs = m_grid->dec(QStringLiteral("nbgs"));
    item.nbdj = m_grid->dec(QStringLiteral("nbdj"));
    item.splb = RepairOrder::kClaimCustomer;
    TForm_wxgl_wxxm_add_add dlg(this);
    dlg.setOrder(m_view);
    dlg.setItem(item);
    Seams::execModal(&dlg);
    // Back to the name box, so the next item can be typed straight away.
    m_xmmc->setFocus();
}

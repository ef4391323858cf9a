/*
 * Finds a stock row and passes it to the part line entry. Typing, choosing a warehouse and the
 * search button build different sources, but all of them go through open, which ends in
 * rowChanged; the paths that close the grid call rowChanged too. That method keeps the two price
 * labels and m_lastPrice in step with the current row, and chooseRow relies on m_lastPrice for the
 * preset price. setOrder has to come first: without a view there is no plate to look up, and
 * neither entry dialog opens.
 */
#include "repair/TForm_wxgl_wxll_add.h"

#include "repair/PickerKit.h"
#include "repair/RepairLineForms.h"
#include "repair/RepairLineOps.h"
#include "repair/RepairLists.h"
#include "repair/TForm_wxgl_lld_jj.h"
#include "repair/TForm_wxgl_wxll_add_add.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Seams.h"
#include "masterdata/ValueListOps.h"
#include "stock/CostPassword.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/NumberFormat.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");

} // namespace

TForm_wxgl_wxll_add::TForm_wxgl_wxll_add(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_wxll_add"));
    setWindowTitle(QStringLiteral("添加[维修领料]"));

    m_pjmc = RepairLineForms::lineBox(this, "pjmc");
    m_pjbm = RepairLineForms::lineBox(this, "pjbm");
    m_cx = RepairLineForms::listBox(this, "cx_c");
    m_cd = RepairLineForms::listBox(this, "cd_c");
    m_ck = new QComboBox(this);
    m_ck->setObjectName(QStringLiteral("ck"));
    m_urgent = MakeButton(this, QStringLiteral("LBut_1"), QStringLiteral("急件[&J]"));
    m_scdj = new QLabel(this);
    m_scdj->setObjectName(QStringLiteral("L_scdj"));
    m_scdj->setToolTip(QStringLiteral("上次销售单价"));
    m_scdj->setStyleSheet(QStringLiteral("color: red;"));
    m_cbjs = new QLabel(this);
    m_cbjs->setObjectName(QStringLiteral("L_cbjs"));
    m_cbjs->setToolTip(QStringLiteral("隐藏成本单价"));
    m_cbjs->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_grid = new ListGrid(QStringLiteral("GridEh_wxll"), this);
    const QColor red(Qt::red);
    // The jhdj column starts hidden but must stay in the list: rowChanged and currentPick read its
    // value whether or not it is visible.
    m_grid->setColumns({
        GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 90),
        GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 150),
        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型"), 70),
        GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地"), 60),
        GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位"), 40),
        GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量"), QString()).colored(red, true),
        GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("进货单价")).hidden(),
        GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价")),
        GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库"), 70),
        GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位"), 60),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 80),
        GridColumn::number(QStringLiteral("pfdj"), QStringLiteral("批发单价")).colored(QColor(), true),
        GridColumn::number(QStringLiteral("dbdj"), QStringLiteral("调拨单价")).colored(QColor(), true),
        GridColumn::number(QStringLiteral("ycdj"), QStringLiteral("原厂单价")).colored(QColor(), true),
        GridColumn::number(QStringLiteral("wbdj"), QStringLiteral("外币单价")).colored(QColor(), true),
        GridColumn::text(QStringLiteral("tycx"), QStringLiteral("通用车型"), 80),
        GridColumn::text(QStringLiteral("gg"), QStringLiteral("规格"), 60),
        GridColumn::text(QStringLiteral("ycbm"), QStringLiteral("原厂编码"), 80),
        GridColumn::text(QStringLiteral("hhm"), QStringLiteral("互换码"), 80),
    });
    // Lets eventFilter see the Space key before the grid handles it.
    m_grid->installEventFilter(this);

    auto *kit = new PickerKit(this, m_grid,
                              {{QStringLiteral("配件名称[A]:"), m_pjmc},
                               {QStringLiteral("配件编码[D]:"), m_pjbm},
                               {QStringLiteral("车型[Z]:"), m_cx},
                               {QStringLiteral("产地[X]:"), m_cd},
                               {QStringLiteral("仓 库[K]:"), m_ck}},
                              {m_pjmc, m_pjbm});
    // The kit creates these two buttons, so they have to be fetched before they are connected
    // below.
    m_search = kit->search();
    m_cancel = kit->cancel();
    QHBoxLayout *boxes = kit->row();
    boxes->addWidget(m_urgent);
    auto *prices = new QHBoxLayout;
    prices->addStretch();
    prices->addWidget(m_scdj);
    prices->addWidget(m_cbjs);
    auto *l = new QVBoxLayout(this);
    l->addLayout(boxes);
    l->addWidget(m_grid, 1);
    l->addLayout(prices);
    resize(1000, 560);

    // textEdited, textActivated and activated report user input and not changes made by code. That
    // is why FormShow and LbButton1Click can set the boxes without starting a query for each. The
    // editable combos need two connections, since picking an entry from the drop-down does not
    // count as editing.
    connect(m_pjmc, &QLineEdit::textEdited, this, [this](const QString &t) { narrow(Box::Name, t); });
    connect(m_pjbm, &QLineEdit::textEdited, this, [this](const QString &t) { narrow(Box::Code, t); });
    connect(m_cx->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) { narrow(Box::Model, t); });
    connect(m_cx, &QComboBox::textActivated, this, [this](const QString &t) { narrow(Box::Model, t); });
    connect(m_cd->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) { narrow(Box::Origin, t); });
    connect(m_cd, &QComboBox::textActivated, this, [this](const QString &t) { narrow(Box::Origin, t); });
    connect(m_ck, &QComboBox::activated, this, [this] { narrowByWarehouse(); });
    connect(m_search, &QPushButton::clicked, this, [this] { LbB_qcClick(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { LbButton1Click(); });
    connect(m_urgent, &QPushButton::clicked, this, [this] { LBut_1Click(); });
    connect(m_grid, &ListGrid::currentRowChanged, this, [this] { rowChanged(); });
    connect(m_grid, &ListGrid::rowActivated, this, [this] { chooseRow(); });
    KeyNavigator::install(this, m_search);
}

void TForm_wxgl_wxll_add::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the user's search and list.
    if (!e->spontaneous())
        FormShow();
}

void TForm_wxgl_wxll_add::FormShow()
{
    // Each fresh show starts with the cost column hidden, so a password given during an earlier
    // show does not carry over.
    m_costShown = false;
    m_grid->setColumnVisible(QStringLiteral("jhdj"), false);
    RunAction([this] {
        FillComboFromTable(m_cx, ComboSource::valueList(QStringLiteral("车型")));
        FillComboFromTable(m_cd, ComboSource::valueList(QStringLiteral("产地")));
        m_ck->clear();
        // The blank first entry stands for no warehouse; warehouse() then returns an empty string.
        m_ck->addItem(QString());
        m_defaultWarehouse.clear();
        for (const ValueListOps::Entry &e : ValueListOps::entries(ValueListOps::kWarehouse, true)) {
            m_ck->addItem(e.name);
            // The first entry marked "1" wins: with A unmarked and B and C marked, B becomes the
            // default. If none is marked, the default stays empty and the blank entry is selected.
            if (e.mark == QLatin1String("1") && m_defaultWarehouse.isEmpty())
                m_defaultWarehouse = e.name;
        }
        m_ck->setCurrentText(m_defaultWarehouse);
        open(RepairLists::firstStockRows());
    });
    m_pjmc->setFocus();
}

QString TForm_wxgl_wxll_add::warehouse() const { return m_ck->currentText().trimmed(); }

void TForm_wxgl_wxll_add::open(const ListSource &source)
{
    // rowChanged is called directly after opening, so the labels are right even if the new list is
    // empty.
    m_grid->open(source);
    rowChanged();
}

// Narrows by the box being typed in plus the warehouse; text in the other boxes is ignored here,
// unlike in LbB_qcClick. Emptying the box closes the list and does not fall back to the rows of
// another box.
void TForm_wxgl_wxll_add::narrow(Box box, const QString &typed)
{
    if (typed.isEmpty()) {
        m_grid->close();
        rowChanged();
        return;
    }
    RunAction([&] { open(RepairLists::stockTyped(box, typed, warehouse())); });
}

// Lists by warehouse alone, whatever the text boxes hold. The blank entry closes the list.
void TForm_wxgl_wxll_add::narrowByWarehouse()
{
    const QString ck = warehouse();
    if (ck.isEmpty()) {
        m_grid->close();
        rowChanged();
        return;
    }
    RunAction([&] { open(RepairLists::stockOfWarehouse(ck)); });
}

void TForm_wxgl_wxll_add::LbB_qcClick()
{
    // The values are matched to the filter's fields by position, so their order must follow the
    // declaration of StockPickFilter. Four of them are strings typed by the user, and a swap would
    // still compile.
    const RepairLists::StockPickFilter f{m_pjmc->text(), m_pjbm->text(), m_cx->currentText(), m_cd->currentText(), warehouse()};
    RunAction([&] { open(RepairLists::stockSearch(f)); });
}

// Returns to an empty search: the list is closed, not loaded again, and the default warehouse
// found by FormShow is selected. The final rowChanged blanks the price labels, as the grid is no
// longer open.
void TForm_wxgl_wxll_add::LbButton1Click()
{
    m_pjmc->clear();
    m_pjbm->clear();
    m_cx->setEditText(QString());
    m_cd->setEditText(QString());
    m_grid->close();
    m_ck->setCurrentText(m_defaultWarehouse);
    rowChanged();
    m_pjmc->setFocus();
}

void TForm_wxgl_wxll_add::rowChanged()
{
    // Reset before anything else, so that an empty list, a missing plate or a failed lookup cannot
    // leave the previous row's price for chooseRow to use.
    m_lastPrice.reset();
    if (!m_grid->isOpen() || m_grid->isEmpty()) {
        m_scdj->clear();
        m_cbjs->clear();
        return;
    }
    // The label shows the cost price plus the cbjjs parameter, not the plain cost: 12.50 with a
    // parameter of 100 reads 112.50. Do not read a cost back from this text.
    m_cbjs->setText(FormatNumber(m_grid->dec(QStringLiteral("jhdj")) + SystemParameters().cbjjs, kMoney));
    const QString plate = m_view ? m_view->repairPlate() : QString();
    if (!plate.isEmpty())
        RunAction([&] {
            m_lastPrice = RepairLineOps::lastPartPrice(LoginContext().ShopCode, plate,
                                                       m_grid->value(QStringLiteral("id")).toLongLong());
        });
    m_scdj->setText(m_lastPrice ? FormatNumber(*m_lastPrice, kMoney) : QString());
}

// Without a current list it returns a default StockPick, so callers should check the grid first,
// as chooseRow does. All values are copied, and later list changes do not touch the result.
StockPick TForm_wxgl_wxll_add::currentPick() const
{
    StockPick p;
    if (!m_grid->isOpen() || m_grid->isEmpty())
        return p;
    p.id = m_grid->value(QStringLiteral("id")).toLongLong();
    p.pjbm = m_grid->text(QStringLiteral("pjbm"));
    p.pjmc = m_grid->text(QStringLiteral("pjmc"));
    p.pjmc_jm = m_grid->text(QStringLiteral("pjmc_jm"));
    p.pjmc_wbjm = m_grid->text(QStringLiteral("pjmc_wbjm"));
    p.cx = m_grid->text(QStringLiteral("cx"));
    p.cd = m_grid->text(QStringLiteral("cd"));
    p.dw = m_grid->text(QStringLiteral("dw"));
    p.ck = m_grid->text(QStringLiteral("ck"));
    p.hw = m_grid->text(QStringLiteral("hw"));
    p.sl = m_grid->dec(QStringLiteral("sl"));
    p.jhdj = m_grid->dec(QStringLiteral("jhdj"));
    p.xsdj = m_grid->dec(QStringLiteral("xsdj"));
    return p;
}

void TForm_wxgl_wxll_add::chooseRow()
{
    if (!m_view || !m_grid->isOpen() || m_grid->isEmpty())
        return;
    const StockPick pick = currentPick();
    TForm_wxgl_wxll_add_add dlg(this);
    dlg.setOrder(m_view);
    // The price this vehicle last paid goes before the list price: with a last price of 80 and
    // xsdj 95 the entry starts at 80, and without a last price at 95.
    dlg.setStockPick(pick, m_lastPrice.value_or(pick.xsdj));
    Seams::execModal(&dlg);
    // Whether or not a line was added, the cursor returns to the name box for the next part.
    m_pjmc->setFocus();
}

void TForm_wxgl_wxll_add::LBut_1Click()
{
    // An urgent part needs the order but no stock row, so the grid is not checked.
    if (!m_view)
        return;
    TForm_wxgl_lld_jj dlg(this);
    dlg.setOrder(m_view);
    Seams::execModal(&dlg);
}

// Hiding asks for nothing, showing asks for the password each time. A refusal returns before the
// flag or the column changes, which keeps the two in step.
void TForm_wxgl_wxll_add::toggleCost()
{
    if (m_costShown) {
        m_grid->setColumnVisible(QStringLiteral("jhdj"), false);
        m_costShown = false;
        return;
    }
    if (!CostPassword::askToShow())
        return;
    m_grid->setColumnVisible(QStringLiteral("jhdj"), true);
    m_costShown = true;
}

bool TForm_wxgl_wxll_add::eventFilter(QObject *watched, QEvent *event)
{
    // The type test must come before the cast, since other events are not QKeyEvent objects.
    // Returning true consumes the key, so the grid does not act on Space as well.
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        toggleCost();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

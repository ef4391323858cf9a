/*
 * Shows the orders of one workshop group with the pages of the current order below them.
 * Btn_cxClick turns the filter widgets into a WorkshopFilter, opens the grid with the query for
 * m_group and then calls showOrder, which also runs on each change of the current row. showOrder
 * loads the pages by the row's order number or clears them when there is no row. The receiver list
 * is not read in the constructor but when the dialog is first shown.
 */
#include "repair/WorkshopVehicleList.h"

#include "core/common/ErrorBoundary.h"
#include "repair/RepairOrderPages.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

WorkshopVehicleList::WorkshopVehicleList(WorkshopGroup group, const QString &objectName, const QString &caption,
                                         QWidget *parent)
    : QDialog(parent), m_group(group)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *root = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    root->addLayout(g);
    // `c` counts pairs of label and box, not grid columns: pair 2 puts its label in column 4 and
    // its box in column 5. The receiver box below is placed by hand in that same pair of row 1.
    auto edit = [&](const char *name, const char *label, int r, int c) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        g->addWidget(new QLabel(QString::fromUtf8(label), this), r, c * 2);
        g->addWidget(e, r, c * 2 + 1);
        return e;
    };
    cphm = edit("cphm", "车牌号码:", 0, 0);
    khmc = edit("khmc", "客户名称:", 0, 1);
    khbh = edit("khbh", "客户代码:", 0, 2);
    ywdh = edit("ywdh", "业务单号:", 1, 0);
    sgdh = edit("sgdh", "手工单号:", 1, 1);
    jcr = new QComboBox(this);
    jcr->setObjectName(QStringLiteral("jcr"));
    jcr->setEditable(true);
    g->addWidget(new QLabel(QStringLiteral("接车员:"), this), 1, 4);
    g->addWidget(jcr, 1, 5);
    m_dates = new DateRangeFilter(this, QStringLiteral("进厂日期:"), QStringLiteral("日 期 至:"));
    g->addWidget(m_dates, 2, 0, 1, 4);
    m_mode = new MatchModeFilter(this);
    g->addWidget(m_mode, 2, 4, 1, 2);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    g->addWidget(Btn_cx, 2, 6);

    GridEh_jccl = new ListGrid(QStringLiteral("GridEh_jccl"), this);
    GridEh_jccl->setColumns({GridColumn::rowNumber(), GridColumn::text("jcrq", "进厂日期"), GridColumn::text("cphm", "车牌号码", 90),
                             GridColumn::text("khbh", "客户代码"), GridColumn::text("khmc", "客户名称", 140),
                             GridColumn::text("ywdh", "业务单号", 120), GridColumn::text("sgdh", "手工单号"),
                             GridColumn::text("jcr", "接车员"), GridColumn::text("wxlb", "维修类别"),
                             GridColumn::text("wxfs", "维修方式"), GridColumn::text("dh", "电话"), GridColumn::text("lxr", "联系人")});
    root->addWidget(GridEh_jccl, 1);
    m_pages = new RepairOrderPages(this);
    root->addWidget(m_pages, 1);
    // m_pages is shared by both groups; the received group only hides what cannot be filled yet,
    // so these lines must follow its creation.
    if (group == WorkshopGroup::Received) {
        // Orders waiting for dispatch have neither parts nor mechanics yet.
        m_pages->setTabVisible(RepairOrderPages::PartsPage, false);
        m_pages->labour()->setColumnVisible(QStringLiteral("zxr"), false);
    }

    m_pick = new TForm_search_grid(this);
    m_pick->attach(khmc, PickSource{QStringLiteral("KHGL003"), QStringLiteral("khmc")});
    m_pick->attach(cphm, PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});
    connect(Btn_cx, &QPushButton::clicked, this, &WorkshopVehicleList::Btn_cxClick);
    // Moving through the list is enough to change the pages; no button is needed.
    connect(GridEh_jccl, &ListGrid::currentRowChanged, this, [this] { showOrder(); });
    KeyNavigator::install(this, Btn_cx);
    m_dates->reset();
}

void WorkshopVehicleList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown. The flag keeps later ones from filling the
    // list again and wiping a receiver already typed.
    if (m_shown)
        return;
    m_shown = true;
    RunAction([this] { FillComboFromTable(jcr, ComboSource::staffWithRole(QStringLiteral("接车员"))); });
    // A combo box selects its first entry when filled. Since filter() reads the text of this box,
    // leaving it so would limit the first query to one receiver.
    jcr->setCurrentIndex(-1);
    jcr->setEditText(QString());
    m_pages->setCurrentIndex(0);
}

WorkshopFilter WorkshopVehicleList::filter() const
{
    // The texts are passed on as typed. The receiver is read as text, not as a list index, so a
    // name outside the list or part of one can be searched for too. The two dates are independent,
    // so a period may be open at either end.
    WorkshopFilter f;
    f.cphm = cphm->text(), f.khmc = khmc->text(), f.khbh = khbh->text();
    f.ywdh = ywdh->text(), f.sgdh = sgdh->text(), f.jcr = jcr->currentText();
    f.exact = m_mode->isExact();
    f.from = m_dates->first()->limit();
    f.to = m_dates->second()->limit();
    return f;
}

void WorkshopVehicleList::Btn_cxClick()
{
    RunAction([this] { GridEh_jccl->open(WorkshopQueryOps::orders(m_group, filter())); });
    // Called directly as well as through the row signal, so the pages match the new result even
    // when it is empty and do not keep an order of the previous query.
    showOrder();
}

void WorkshopVehicleList::showOrder()
{
    // The row index is tested as well, because a list with rows may still have no current one.
    if (!GridEh_jccl->isOpen() || GridEh_jccl->isEmpty() || GridEh_jccl->currentRow() < 0) {
        m_pages->clear();
        return;
    }
    RunAction([this] { m_pages->load(OrderKey::ofLogin(GridEh_jccl->text(QStringLiteral("ywdh"))), false); });
}

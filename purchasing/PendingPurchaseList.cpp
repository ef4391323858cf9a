/*
 * Lets the user filter documents of one fixed state and browse them in two linked grids. The
 * filter boxes are gathered by query() into one PendingDocumentsFilter, whose result opens the
 * upper grid; showLines() then reads the number of the current row there and opens the lower grid
 * with that document's lines. Both reads are limited to the shop of the login. The state is fixed
 * at construction, but DocumentKind is a plain field that the opener has to set before query()
 * runs. The people lists are loaded on the first show.
 */
#include "purchasing/PendingPurchaseList.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "purchasing/PurchaseHistoryOps.h"
#include "purchasing/PurchaseHistoryParts.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// No sorting in these lists.
GridColumn text(const char *field, const char *title, int width = 0) { return HistoryText(field, title, width).unsortable(); }
GridColumn money(const char *field, const char *title, const QString &format = QStringLiteral("0.00"))
{
    return HistoryMoney(field, title, format).unsortable();
}
} // namespace

// Widgets are created before the layouts and connections that use them, because the pointer
// members have no initial value. The object names repeat the member names.
PendingPurchaseList::PendingPurchaseList(const QString &state, const QString &objectName, const QString &caption, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    m_pick = new TForm_search_grid(this);
    ywdh = MakeLineEdit(this, QStringLiteral("ywdh"));
    gysmc = MakeLineEdit(this, QStringLiteral("gysmc"));
    zdy = new QComboBox(this);
    zdy->setObjectName(QStringLiteral("zdy"));
    zdy->setEditable(true);
    ywy = new QComboBox(this);
    ywy->setObjectName(QStringLiteral("ywy"));
    ywy->setEditable(true);
    m_dates = new DateRangeFilter(this, QStringLiteral("业务日期:"), QStringLiteral("日期至:"));
    m_mode = new MatchModeFilter(this);
    Btn_search = MakeButton(this, QStringLiteral("Btn_search"), QStringLiteral("查询[F1]"));
    Btnmx_3 = MakeButton(this, QStringLiteral("Btnmx_3"), QStringLiteral("导出主表"));
    RzBitBtn1 = MakeButton(this, QStringLiteral("RzBitBtn1"), QStringLiteral("导出明细"));
    Btn_clear = MakeButton(this, QStringLiteral("Btn_clear"), QStringLiteral("清除[&C]"));
    // The picker is tied to the supplier box, so that box must exist by now.
    m_pick->attach(gysmc, PickSource{QStringLiteral("KHGL002"), QStringLiteral("mc")});

    GridEh_rkd = new ListGrid(QStringLiteral("GridEh_rkd"), this);
    GridEh_rkd->setColumns({text("ywrq", "业务日期", 90), text("ywdh", "业务单号", 130), text("gysmc", "供应商名称", 160),
                            text("fplx", "发票类型"), money("zjje", "总计金额"), money("yfyf", "运输费"), money("yfje", "应付金额"),
                            money("bhsje", "不含税金额", QStringLiteral("0.0000")), money("zzs", "税额", QStringLiteral("0.0000")),
                            text("zdy", "制单员"), text("ywy", "业务员"), text("bz", "备注")});
    GridEh_rkd_mx = new ListGrid(QStringLiteral("GridEh_rkd_mx"), this);
    GridEh_rkd_mx->setColumns({GridColumn::rowNumber(), text("pjbm", "配件编码", 100), text("pjmc", "配件名称", 140),
                               text("cx", "车型"), text("cd", "产地"), text("dw", "单位"), money("sl", "数量", QStringLiteral("0.##")),
                               money("jhdj", "进货单价"), money("jhje", "进货金额"), money("xsdj", "销售单价"), money("ycdj", "原厂单价"),
                               money("pfdj", "批发单价"), money("dbdj", "调拨单价"), money("wbdj", "外币单价"), text("ck", "仓库"),
                               text("hw", "货位"), text("tycx", "通用车型"), text("ycbm", "原厂编码"), text("hhm", "互换码"),
                               text("pjbz", "备注")});

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("单据编号:"), this));
    filters->addWidget(ywdh);
    filters->addWidget(new QLabel(QStringLiteral("供应商名:"), this));
    filters->addWidget(gysmc);
    filters->addWidget(new QLabel(QStringLiteral("制单员:"), this));
    filters->addWidget(zdy);
    filters->addWidget(new QLabel(QStringLiteral("业务员:"), this));
    filters->addWidget(ywy);
    auto *second = new QHBoxLayout;
    second->addWidget(m_dates);
    second->addWidget(m_mode);
    second->addStretch();
    for (QPushButton *b : {Btn_search, Btnmx_3, RzBitBtn1, Btn_clear})
        second->addWidget(b);
    auto *root = new QVBoxLayout(this);
    root->addLayout(filters);
    root->addLayout(second);
    // Spare height is shared 3 to 2: of 500 spare pixels about 300 go to the documents and 200 to
    // their lines.
    root->addWidget(GridEh_rkd, 3);
    root->addWidget(GridEh_rkd_mx, 2);
    resize(960, 600);

    KeyNavigator::install(this, Btn_search);
    connect(Btn_search, &QPushButton::clicked, this, [this] { RunAction([this] { query(); }); });
    // Each export writes its own grid and does nothing while that grid has no rows.
    connect(Btnmx_3, &QPushButton::clicked, this, [this] {
        if (GridEh_rkd->hasRows())
            ExportGridToFile(GridEh_rkd);
    });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] {
        if (GridEh_rkd_mx->hasRows())
            ExportGridToFile(GridEh_rkd_mx);
    });
    connect(Btn_clear, &QPushButton::clicked, this, [this] { clear(); });
    // The lines follow the selected document when it changes (not on every repaint).
    connect(GridEh_rkd, &ListGrid::currentRowChanged, this, [this] { RunAction([this] { showLines(); }); });
}

void PendingPurchaseList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the lists are filled, so a failed load is not repeated when the window is shown
    // again.
    m_shown = true;
    // The salesman box goes first and the clerk box second; both are combo boxes, so a swap would
    // compile unnoticed.
    RunAction([this] { FillHistoryPeople(ywy, zdy); });
}

void PendingPurchaseList::query()
{
    PendingDocumentsFilter f;
    // Read at each query, so a changed kind takes effect with the next search.
    f.kind = DocumentKind;
    f.state = m_state;
    f.exact = m_mode->isExact();
    f.number = ywdh->text();
    f.supplier = gysmc->text();
    // Both people boxes are editable, so the text may be a name that is not in their lists.
    f.clerk = zdy->currentText();
    f.salesman = ywy->currentText();
    m_dates->limits(f.from, f.to);
    GridEh_rkd->open(PurchaseHistoryOps::pendingDocuments(LoginContext().ShopCode, f));
    // Called directly as well as from the row change signal, so that the lower grid is brought in
    // line even when the new result is empty.
    showLines();
}

void PendingPurchaseList::showLines()
{
    // Without a current document the lower grid is closed, otherwise it would keep showing the
    // lines of a document from the previous search.
    if (!GridEh_rkd->isOpen() || GridEh_rkd->isEmpty()) {
        GridEh_rkd_mx->close();
        return;
    }
    // The number alone does not select the lines: it is passed together with the login's shop.
    GridEh_rkd_mx->open(PurchaseHistoryOps::documentLines(LoginContext().ShopCode, GridEh_rkd->text(QStringLiteral("ywdh"))));
}

// Resets the inputs only: both grids keep their rows until the next query, and the kind and state
// stay as they are. The dates come last, so their reset values are the ones that remain.
void PendingPurchaseList::clear()
{
    ClearFormInputs(this);
    m_dates->reset();
}

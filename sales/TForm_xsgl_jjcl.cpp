/*
 * Puts filters above a grid and runs each button's action on the grid's current row or on its rows
 * as a whole. Data flows one way: filter() gathers the boxes, UrgentRegisterOps::list turns them
 * into a source, and the grid opens it. Edited filters change nothing until the next search or
 * refreshList(), which a stock-in or a deletion also sets off. The buttons are gated at the first
 * show, and the handlers then rely on their enabled state.
 */
#include "sales/TForm_xsgl_jjcl.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/ListPrint.h"
#include "sales/TForm_xsgl_jjcl_rk.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Two sections, positive then negative, so that the minus sign stands before the currency sign: -5
// is written as -￥5.00.
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
} // namespace

TForm_xsgl_jjcl::TForm_xsgl_jjcl(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xsgl_jjcl"));
    setWindowTitle(QStringLiteral("急件处理"));

    gysmc = MakeLineEdit(this, QStringLiteral("gysmc"));
    ywdh = MakeLineEdit(this, QStringLiteral("ywdh"));
    pjbm = MakeLineEdit(this, QStringLiteral("pjbm"));
    pjmc = MakeLineEdit(this, QStringLiteral("pjmc"));
    auto radio = [this](const char *name, const QString &caption) {
        auto *r = new QRadioButton(caption, this);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    R_wrk = radio("R_wrk", QStringLiteral("未入库急件"));
    R_yrk = radio("R_yrk", QStringLiteral("己入库急件"));
    R_all = radio("R_all", QStringLiteral("全部急件"));
    // The group keeps the three states exclusive, so filter() needs to test only two of them and
    // can take the third as the rest.
    auto *states = new QButtonGroup(this);
    for (QRadioButton *r : {R_wrk, R_yrk, R_all})
        states->addButton(r);
    // One state must be checked from the start, because an exclusive group begins with none
    // checked. The first search therefore lists the rows not yet stocked in.
    R_wrk->setChecked(true);
    m_dates = new DateRangeFilter(this, QStringLiteral("拿货日期:"), QStringLiteral("日 期 至:"));
    m_mode = new MatchModeFilter(this);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_0 = MakeButton(this, QStringLiteral("Btn_0"), QStringLiteral("急件入库"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("删除"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("打印"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("导出"));

    GridEh_jjcl = new ListGrid(QStringLiteral("GridEh_jjcl"), this);
    // Makes a coloured two-decimal column with a total in its footer. The unit prices jhdj and
    // xsdj are built without it and so carry no total.
    const auto amount = [](const char *field, const QString &title, const QColor &colour) {
        return GridColumn::number(QString::fromLatin1(field), title, QStringLiteral("0.00"))
            .colored(colour)
            .footer(GridFooter::sum(kMoney));
    };
    // The handlers also read id and rk_bs from the current row. Neither is a column here, so the
    // list's statement must supply both even though the user does not see them.
    GridEh_jjcl->setColumns({
        GridColumn::text(QStringLiteral("nhrq"), QStringLiteral("日期"), 90).footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text(QStringLiteral("gysmc"), QStringLiteral("供应商名称"), 140),
        GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100),
        GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140),
        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")),
        GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")),
        amount("sl_nh", QStringLiteral("拿货数量"), Qt::red),
        GridColumn::number(QStringLiteral("jhdj"), QStringLiteral("拿货单价"), QStringLiteral("0.00")),
        amount("jhje", QStringLiteral("拿货金额"), Qt::red),
        amount("sl", QStringLiteral("销售数量"), Qt::blue),
        GridColumn::number(QStringLiteral("xsdj"), QStringLiteral("销售单价"), QStringLiteral("0.00")),
        amount("xsje", QStringLiteral("销售金额"), Qt::blue),
        GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")),
        GridColumn::text(QStringLiteral("fkfs"), QStringLiteral("付款方式")),
        GridColumn::text(QStringLiteral("nhr"), QStringLiteral("拿货人")),
        GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("业务单据"), 110),
    });

    auto *filters = new QHBoxLayout;
    const QList<QPair<QString, QWidget *>> boxes = {{QStringLiteral("供应商名:"), gysmc},
                                                    {QStringLiteral("业务单据:"), ywdh},
                                                    {QStringLiteral("配件编码:"), pjbm},
                                                    {QStringLiteral("配件名称:"), pjmc}};
    for (const auto &b : boxes) {
        filters->addWidget(new QLabel(b.first, this));
        filters->addWidget(b.second);
    }
    auto *second = new QHBoxLayout;
    for (QRadioButton *r : {R_wrk, R_yrk, R_all})
        second->addWidget(r);
    second->addWidget(m_dates);
    second->addWidget(m_mode);
    second->addWidget(Btn_cx);
    second->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_0, Btn_1, Btn_2, Btn_3})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *root = new QVBoxLayout(this);
    root->addLayout(buttons);
    root->addLayout(filters);
    root->addLayout(second);
    // Stretch 1 gives the grid all the spare height; the button and filter rows above keep their
    // own.
    root->addWidget(GridEh_jjcl, 1);
    resize(1100, 620);

    // Supplier names and the stock's part names through the pick list.
    m_pick = new TForm_search_grid(this);
    m_pick->attach(gysmc, PickSource{QStringLiteral("KHGL002"), QStringLiteral("mc")});
    m_pick->attach(pjmc, PickSource{QStringLiteral("KCGL001"), QStringLiteral("pjmc")});

    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_0, &QPushButton::clicked, this, [this] { Btn_0Click(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { Btn_2Click(); });
    connect(Btn_3, &QPushButton::clicked, this, [this] { Btn_3Click(); });
    // Lets eventFilter() see the grid's key presses before the grid handles them. Without it the
    // Ctrl+Del rule below would not take effect.
    GridEh_jjcl->installEventFilter(this);
    KeyNavigator::install(this, Btn_cx);
}

void TForm_xsgl_jjcl::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog that is hidden and shown again gets another show event. The flag limits the setup
    // below to the first one, so the dates and match mode chosen by the user survive.
    if (m_shown)
        return;
    m_shown = true;
    // Each button has its own right. A new button needs a line here as well as the isEnabled()
    // test in its handler.
    GateButton(Btn_0, QStringLiteral("qx164"));
    GateButton(Btn_1, QStringLiteral("qx165"));
    GateButton(Btn_2, QStringLiteral("qx166"));
    GateButton(Btn_3, QStringLiteral("qx167"));
    m_dates->reset();
    m_mode->reset();
}

bool TForm_xsgl_jjcl::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+Del in the grid is swallowed.
    if (watched == GridEh_jjcl && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Returning true ends the event before the grid gets it. The modifiers are tested with a
        // mask, so Ctrl+Shift+Del is swallowed too, while Del alone goes on to the grid.
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

UrgentRegisterFilter TForm_xsgl_jjcl::filter() const
{
    UrgentRegisterFilter f;
    // The texts are taken as typed, without trimming; an empty box gives an empty string.
    f.supplier = gysmc->text();
    f.number = ywdh->text();
    f.code = pjbm->text();
    f.name = pjmc->text();
    f.exact = m_mode->isExact();
    // Open is the fallback: with R_wrk checked both tests fail and the last branch is taken. A
    // fourth radio button would also end up there unless it gets a test of its own.
    f.state = R_yrk->isChecked()   ? UrgentRegisterFilter::State::Stocked
              : R_all->isChecked() ? UrgentRegisterFilter::State::All
                                   : UrgentRegisterFilter::State::Open;
    // Fills both date bounds of f in one call, so it must come before the return.
    m_dates->limits(f.from, f.to);
    return f;
}

bool TForm_xsgl_jjcl::hasRows() const { return GridEh_jjcl->hasRows(); }

void TForm_xsgl_jjcl::Btn_cxClick()
{
    // filter() is evaluated inside the action, so an exception while reading the boxes or opening
    // the list reaches RunAction.
    RunAction([this] { GridEh_jjcl->open(UrgentRegisterOps::list(filter())); });
}

// Carries no error guard of its own, so callers wrap it in RunAction, as both handlers below do.
// It reads the filters afresh: a box edited since the last search takes effect here.
void TForm_xsgl_jjcl::refreshList() { RefreshQuery(GridEh_jjcl, UrgentRegisterOps::list(filter())); }

void TForm_xsgl_jjcl::Btn_0Click()
{
    // The handler is public and can be called without a click, so it checks for itself that the
    // button is enabled. Without a row there would be no id to pass on.
    if (!Btn_0->isEnabled() || !hasRows())
        return;
    // Only the exact text "0" lets the row through; an empty or any other value is treated as
    // stocked in.
    if (GridEh_jjcl->text(QStringLiteral("rk_bs")) != QLatin1String("0")) {
        ShowMessageBox(UrgentRegisterOps::alreadyStockedText());
        return;
    }
    TForm_xsgl_jjcl_rk dialog(GridEh_jjcl->value(QStringLiteral("id")).toLongLong(), this);
    // Accepted is returned only after the stock-in went through, so closing the dialog any other
    // way leaves the list untouched.
    if (Seams::execModal(&dialog) == QDialog::Accepted)
        RunAction([this] { refreshList(); });
}

void TForm_xsgl_jjcl::Btn_1Click()
{
    if (!Btn_1->isEnabled() || !hasRows())
        return;
    if (!ShowMessageBox(QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("2")))
        return;
    // The id is taken before the deletion, while the grid still stands on the row the user
    // confirmed.
    const qint64 id = GridEh_jjcl->value(QStringLiteral("id")).toLongLong();
    // Both calls share one action: if remove throws, the refresh is skipped and the grid keeps its
    // rows.
    RunAction([&] {
        UrgentRegisterOps::remove(id);
        refreshList();
    });
}

void TForm_xsgl_jjcl::Btn_2Click()
{
    if (!Btn_2->isEnabled() || !hasRows())
        return;
    // The rows of the last search, by the list's own bound statement.
    RunAction([this] { PrintShownList(GridEh_jjcl, QStringLiteral("jj.grf")); });
}

void TForm_xsgl_jjcl::Btn_3Click()
{
    if (!Btn_3->isEnabled() || !hasRows())
        return;
    ExportGridToFile(GridEh_jjcl);
}

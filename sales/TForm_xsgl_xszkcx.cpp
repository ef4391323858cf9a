/*
 * Lists the amounts customers still owe and lets the user change a row's date or stop chasing it.
 * Btn_cxClick() builds a filter from the customer box and the date range and opens the grid; the
 * other buttons act on the current row or the whole list and do nothing when it is empty. The
 * opener may run the query before the window is shown, so both the query and the first show take
 * care of the starting dates.
 */
#include "sales/TForm_xsgl_xszkcx.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "sales/TForm_xsgl_xszkcx_rq.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListPrint.h"
#include "toolkit/TForm_search_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
QString S(const char *s) { return QString::fromUtf8(s); }
// Builds an amount column with a total in the footer; the second half of the footer format is for
// negative totals, which get a minus sign before the currency sign.
GridColumn owed(const char *field, const char *title)
{
    return GridColumn::number(QString::fromLatin1(field), S(title), QStringLiteral("0.00"), 90)
        .footer(GridFooter::sum(S("￥,0.00;-￥,0.00")));
}
} // namespace

TForm_xsgl_xszkcx::TForm_xsgl_xszkcx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xsgl_xszkcx"));
    setWindowTitle(S("销售追款查询"));
    khmc = MakeLineEdit(this, QStringLiteral("khmc"));
    m_dates = new DateRangeFilter(this, S("业务日期:"), S("日期至:"));
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), S("查询[F1]"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), S("重设日期"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), S("停止追款"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), S("导出"));
    // Changing the date, stopping and exporting each depend on a permission of their own; the
    // query button is not gated.
    GateButton(Btn_1, QStringLiteral("qx153"));
    GateButton(Btn_2, QStringLiteral("qx154"));
    GateButton(Btn_3, QStringLiteral("qx503"));
    GridEh_xszk = new ListGrid(QStringLiteral("GridEh_xszk"), this);
    GridEh_xszk->setColumns({GridColumn::text(QStringLiteral("ywrq"), S("业务日期"), 85).footer(GridFooter::count(S("记录数(%1)"))),
                             GridColumn::text(QStringLiteral("ywdh"), S("业务单号"), 120),
                             GridColumn::text(QStringLiteral("khmc"), S("客户名称"), 150), owed("ysje", "应收金额"),
                             owed("yisje", "己收金额"), owed("sqje", "尚欠金额"),
                             GridColumn::text(QStringLiteral("hkrq"), S("还款日期"), 85)});
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(S("客户名称:")));
    top->addWidget(khmc);
    top->addWidget(m_dates);
    top->addStretch();
    for (QPushButton *b : {Btn_cx, Btn_1, Btn_2, Btn_3})
        top->addWidget(b);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(GridEh_xszk, 1);
    resize(900, 560);

    m_pick = new TForm_search_grid(this);
    m_pick->attach(khmc, PickSource{QStringLiteral("KHGL001"), QStringLiteral("mc")});

    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { Btn_2Click(); });
    connect(Btn_3, &QPushButton::clicked, this, [this] { Btn_3Click(); });
    // The main action repeats what the query button does, so key and button share one path.
    KeyNavigator::install(this)->setMainAction([this] { Btn_cxClick(); });
}

void TForm_xsgl_xszkcx::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and must not count as the first show.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        // The dates start unticked (one month ago and today); a query the
        // opener ran already keeps its rows.
        if (!GridEh_xszk->isOpen())
            m_dates->reset();
    }
}

void TForm_xsgl_xszkcx::Btn_cxClick()
{
    // Before the first show the date boxes have not been set up yet, so a query run by the opener
    // resets them itself. Once the window has been shown, the user's dates are left alone.
    if (!m_shown)
        m_dates->reset();
    SalesChaseFilter f;
    f.opener = m_opener;
    f.customer = khmc->text();
    m_dates->limits(f.from, f.to);
    // A failed query closes the grid, so rows of an earlier query cannot be taken for the answer
    // to this one.
    if (!RunAction([&] { GridEh_xszk->open(SalesHistoryOps::chaseList(f)); }))
        GridEh_xszk->close();
}

void TForm_xsgl_xszkcx::Btn_1Click()
{
    if (!ListHasRows(GridEh_xszk))
        return;
    TForm_xsgl_xszkcx_rq dialog(this);
    dialog.Mode = QStringLiteral("XSZK");
    dialog.DocumentId = GridEh_xszk->value(QStringLiteral("id")).toLongLong();
    dialog.CustomerName = GridEh_xszk->text(QStringLiteral("khmc"));
    // Lets the date dialog refresh this list itself. The dialog lives on the stack and runs
    // modally, so the callback does not outlast this window.
    dialog.reload = [this] { GridEh_xszk->reload(); };
    Seams::execModal(&dialog);
}

void TForm_xsgl_xszkcx::Btn_2Click()
{
    if (!ListHasRows(GridEh_xszk))
        return;
    // Taken before the question is asked, so the name the user confirms is the same one passed to
    // stopChase() with the id.
    const QString customer = GridEh_xszk->text(QStringLiteral("khmc"));
    if (!ShowMessageBox(S("你确定要停止客户名称为: ") + customer + S(" 的还款记录吗?"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    const qint64 id = GridEh_xszk->value(QStringLiteral("id")).toLongLong();
    // Keeps two outcomes apart: an action that fails returns at once, while one that runs but
    // stops nothing leaves this false and leads to the warning.
    bool stopped = false;
    if (!RunAction([&] { stopped = SalesHistoryOps::stopChase(id, customer); }))
        return;
    if (!stopped)
        ShowMessageBox(S("此单据己停止追款或己不存在,请重新查询!"), MsgIcon::Warning);
    // Reloads in both cases, so a row that was already stopped or gone elsewhere is brought up to
    // date as well.
    RunAction([this] { GridEh_xszk->reload(); });
}

void TForm_xsgl_xszkcx::Btn_3Click()
{
    if (ListHasRows(GridEh_xszk))
        ExportGridToFile(GridEh_xszk);
}

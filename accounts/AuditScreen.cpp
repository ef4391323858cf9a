/*
 * Shows the documents awaiting approval in an upper grid and the lines of the current one below,
 * and approves that one on request. The search fields become an AuditFilter, AuditOps turns it
 * into a ListSource, and the upper grid opens it; each change of row or reload then refreshes the
 * lower grid through showLines. The approval depends on this link, because it sums the lines on
 * display and passes the sum on as the total the user saw. Database work runs inside RunAction,
 * whose result decides whether an approval goes on to its message.
 */
#include "accounts/AuditScreen.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Column titles are Chinese literals and need fromUtf8, while field names are plain ASCII and can
// go through QLatin1String.
GridColumn text(const char *field, const char *title, int width = 0)
{
    return GridColumn::text(QLatin1String(field), QString::fromUtf8(title), width);
}

GridColumn money(const char *field, const char *title)
{
    return GridColumn::number(QLatin1String(field), QString::fromUtf8(title));
}

} // namespace

// Builds either form from one class: the side is fixed here for the life of the dialog and decides
// object names, captions, columns, the pick list and the permission key. Widgets are created
// before the layouts and connections that use them.
AuditScreen::AuditScreen(AuditSide side, QWidget *parent) : QDialog(parent), m_side(side)
{
    const bool purchase = side == AuditSide::Purchase;
    setObjectName(purchase ? QStringLiteral("TForm_zwgl_rkcwsh") : QStringLiteral("TForm_zwgl_xscwsh"));
    setWindowTitle(purchase ? QStringLiteral("入库财务审核") : QStringLiteral("销售财务审核"));
    ywdh = new QLineEdit(this);
    ywdh->setObjectName(QStringLiteral("ywdh"));
    party = new QLineEdit(this);
    party->setObjectName(purchase ? QStringLiteral("gysmc") : QStringLiteral("khmc"));
    m_dates = new DateRangeFilter(this, QStringLiteral("业务日期:"), QStringLiteral("日期至:"));
    // The first search covers today and the seven days before it: on the 15th, the range runs from
    // the 8th to the 15th.
    m_dates->reset(Clock::today().addDays(-7), Clock::today());
    shrq = MakeDateEdit(this, QStringLiteral("shrq"), Clock::today());
    shren = new QComboBox(this);
    shren->setObjectName(QStringLiteral("shren"));
    // The combo holds only the logged-in operator and is disabled, so the user cannot name someone
    // else; Btn_1Click takes the approver from its text.
    shren->addItem(LoginContext().OperatorName);
    shren->setEnabled(false);
    bz = new QPlainTextEdit(this);
    bz->setObjectName(QStringLiteral("bz"));
    bz->setMaximumHeight(50);
    Btn_search = MakeButton(this, QStringLiteral("Btn_search"), QStringLiteral("查询[F1]"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("审核[F2]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("刷新[F5]"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("退出[Esc]"));

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("业务单号:"), this), 0, 0);
    g->addWidget(ywdh, 0, 1);
    g->addWidget(new QLabel(purchase ? QStringLiteral("供应商:") : QStringLiteral("客户名称:"), this), 1, 0);
    g->addWidget(party, 1, 1);
    g->addWidget(m_dates, 0, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("审核日期:"), this), 0, 5);
    g->addWidget(shrq, 0, 6);
    g->addWidget(new QLabel(QStringLiteral("审 核 人:"), this), 1, 5);
    g->addWidget(shren, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("审核摘要:"), this), 0, 7);
    g->addWidget(bz, 0, 8, 2, 1);
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {Btn_search, Btn_1, Btn_2, Btn_3})
        bar->addWidget(b);
    bar->addStretch();

    // The stem keeps the grid names apart: purchases use GridEh_rkd and GridEh_rkd_mx, sales
    // GridEh_xsd and GridEh_xsd_mx.
    const QString stem = purchase ? QStringLiteral("rkd") : QStringLiteral("xsd");
    m_heads = new ListGrid(QStringLiteral("GridEh_") + stem, this);
    // The field names must match the columns selected in AuditOps::listSource, where djlx is the
    // computed label. Btn_1Click also reads ywdh, fkfs, fplx and the amount from this grid by
    // these names.
    m_heads->setColumns({GridColumn::rowNumber(), text("ywdh", "业务单号", 130), text("djlx", "类型", 50),
                         text("ywrq", "业务日期", 90),
                         purchase ? text("gysmc", "供应商名称", 160) : text("khmc", "客户名称", 160),
                         text("fkfs", "付款方式"), purchase ? money("yfje", "金额") : money("ysje", "金额"),
                         purchase ? money("dsfke", "本次付款金额") : money("dsjke", "本次结算金额"),
                         text("fplx", "发票类型"), text("ywy", "业务员")});
    m_lines = new ListGrid(QStringLiteral("GridEh_") + stem + QStringLiteral("_mx"), this);
    m_lines->setColumns({GridColumn::rowNumber(), text("pjbm", "配件编码", 100), text("pjmc", "配件名称", 140),
                         text("cx", "车型"), text("cd", "产地"), text("dw", "单位", 40), money("sl", "数量"),
                         purchase ? money("jhdj", "进货单价") : money("xsdj", "销售单价"),
                         purchase ? money("jhje", "进货金额") : money("xsje", "销售金额"), text("ck", "仓库"),
                         text("hw", "货位"), text("pjbz", "备注", 120)});

    auto *root = new QVBoxLayout(this);
    root->addLayout(bar);
    root->addLayout(g);
    root->addWidget(m_heads, 3);
    root->addWidget(m_lines, 2);

    m_pick = new TForm_search_grid(this);
    // The party field picks from the mc column of KHGL002 for suppliers or KHGL001 for customers.
    // listSource compares the whole text, so part of a name finds nothing.
    m_pick->attach(party, PickSource{purchase ? QStringLiteral("KHGL002") : QStringLiteral("KHGL001"), QStringLiteral("mc")});

    // Purchase and sales approval have separate permission keys, so a user may hold one without
    // the other.
    GateButton(Btn_1, purchase ? QStringLiteral("qx210") : QStringLiteral("qx208"));
    connect(Btn_search, &QPushButton::clicked, this, &AuditScreen::Btn_searchClick);
    connect(Btn_1, &QPushButton::clicked, this, &AuditScreen::Btn_1Click);
    connect(Btn_2, &QPushButton::clicked, this, &AuditScreen::Btn_2Click);
    connect(Btn_3, &QPushButton::clicked, this, &QDialog::reject);
    // The lines follow the chosen head when the current row changes.
    connect(m_heads, &ListGrid::currentRowChanged, this, &AuditScreen::showLines);
    // The keys go through the button rather than straight to the slot, so a key does nothing while
    // its button is disabled. The button is the context object of the connection, which therefore
    // ends with it.
    auto press = [this](QKeySequence key, QPushButton *b) {
        connect(new QShortcut(key, this), &QShortcut::activated, b, [b] {
            if (b->isEnabled())
                b->click();
        });
    };
    press(QKeySequence(Qt::Key_F2), Btn_1);
    press(QKeySequence(Qt::Key_F5), Btn_2);
    // Only F2 and F5 are bound above; the search button is handed to KeyNavigator.
    KeyNavigator::install(this, Btn_search);
    resize(1100, 640);
}

// Takes the texts as typed, since listSource trims them. limits() fills both ends of the date
// range, and m_opener keeps the restriction given through setFilter in force for each search.
AuditFilter AuditScreen::filter() const
{
    AuditFilter f;
    f.side = m_side;
    f.opener = m_opener;
    f.ywdh = ywdh->text();
    f.party = party->text();
    m_dates->limits(f.from, f.to);
    return f;
}

bool AuditScreen::hasRows() const { return m_heads->hasRows(); }

// Makes the lower grid match the current head. With no head it closes the grid, so lines of a
// document that has left the list do not stay on display.
void AuditScreen::showLines()
{
    if (!hasRows()) {
        m_lines->close();
        return;
    }
    const QString number = m_heads->text(QStringLiteral("ywdh"));
    RunAction([&] { m_lines->open(AuditOps::lineSource(m_side, number)); });
}

void AuditScreen::Btn_searchClick()
{
    RunAction([this] { m_heads->open(AuditOps::listSource(filter())); });
    // Called directly as well as through currentRowChanged, so the lower grid is also brought up
    // to date when the search finds nothing.
    showLines();
}

// With rows on display it repeats the last query. With an empty list it opens a wider one, without
// number, party or dates, keeping only the side and the opener's restriction; the search fields
// keep their contents but do not apply.
void AuditScreen::Btn_2Click()
{
    if (hasRows()) {
        RunAction([this] { m_heads->reload(); });
    } else {
        AuditFilter base;
        base.side = m_side;
        base.opener = m_opener;
        RunAction([&] { m_heads->open(AuditOps::listSource(base)); });
    }
    showLines();
}

// Asks for confirmation, approves the current document, then refreshes both grids before showing
// the result. The number is copied out first, so later grid changes cannot alter which document is
// meant.
void AuditScreen::Btn_1Click()
{
    if (!hasRows())
        return;
    const bool purchase = m_side == AuditSide::Purchase;
    const QString number = m_heads->text(QStringLiteral("ywdh"));
    // Used only to word the question; approve works out the kind again from the number.
    const AuditKind kind = AuditOps::kindOf(m_side, number);
    const QString cr = QStringLiteral("\r");
    const QString ask = QStringLiteral("您确认审核单号为[") + number + QStringLiteral("]的");
    QString question;
    // Orders, quotations and purchase returns get a short question. The others also show amount,
    // payment method and invoice type, and a sales return calls its amount 退货金额 instead of 总 金 额.
    if (kind == AuditKind::Order) {
        question = ask + QStringLiteral("业务单据吗?");
    } else if (kind == AuditKind::Return && purchase) {
        question = ask + QStringLiteral("退货业务单据吗?");
    } else {
        const QString amount = m_heads->dec(purchase ? QStringLiteral("yfje") : QStringLiteral("ysje")).toString(2);
        question = (kind == AuditKind::Return ? QStringLiteral("退货金额: ") : QStringLiteral("总 金 额: ")) + amount + cr
                 + QStringLiteral("付款方式: ") + m_heads->text(QStringLiteral("fkfs")) + cr + QStringLiteral("发票类型: ")
                 + m_heads->text(QStringLiteral("fplx")) + cr + cr + ask
                 + (kind == AuditKind::Return ? QStringLiteral("退货业务单据吗?") : QStringLiteral("业务单据吗?"));
    }
    if (!ShowMessageBox(question, QStringLiteral("4"), QStringLiteral("2")))
        return;
    // The shown total starts empty and is filled inside RunAction below, so that summing the grid
    // and the approval are covered by the same error handling.
    AuditRequest request{m_side, number, shren->currentText(), shrq->date(), bz->toPlainText(), std::nullopt};
    AuditResult result;
    if (!RunAction([&] {
            // the lines shown below the list: the approval refuses when they changed since
            request.shownTotal = m_lines->listModel()->sum(purchase ? QStringLiteral("jhje") : QStringLiteral("xsje"));
            result = AuditOps::approve(request);
        }))
        return;
    // The list shows what is still awaiting approval, also after a refusal.
    RunAction([this] { m_heads->reload(); });
    showLines();
    ShowMessageBox(result.message(m_side));
}

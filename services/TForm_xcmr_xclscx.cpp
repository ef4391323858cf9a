/*
 * Lists past washes that match card number, plate and a date range, and deletes, prints or exports
 * them. Btn_okClick gathers the filter boxes into a WashFilter and opens the grid with the
 * resulting list; the delete handler works on the grid's current row and then reloads that grid.
 * FormShow applies the rights and resets the dates but starts no search itself.
 */
#include "services/TForm_xcmr_xclscx.h"

#include "services/ServiceLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "services/WashCardOps.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TForm_search_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_xcmr_xclscx::TForm_xcmr_xclscx(QWidget *parent) : ServiceDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_xclscx"));
    setWindowTitle(QStringLiteral("洗车历史查询"));
    kh = MakeLineEdit(this, QStringLiteral("kh"));
    cph = MakeLineEdit(this, QStringLiteral("cph"));
    m_dates = new DateRangeFilter(this, QStringLiteral("洗车日期:"), QStringLiteral("日期至:"));
    m_mode = new MatchModeFilter(this);
    m_mode->setExact(false);
    Btn_ok = MakeButton(this, QStringLiteral("Btn_ok"), QStringLiteral("查询[F1]"));
    RzBitBtn3 = MakeButton(this, QStringLiteral("RzBitBtn3"), QStringLiteral("删除"));
    RzBitBtn4 = MakeButton(this, QStringLiteral("RzBitBtn4"), QStringLiteral("打印"));
    RzBitBtn5 = MakeButton(this, QStringLiteral("RzBitBtn5"), QStringLiteral("导出"));
    RzBitBtn6 = MakeButton(this, QStringLiteral("RzBitBtn6"), QStringLiteral("清除[&C]"));
    m_washes = new ListGrid(QStringLiteral("DBGridEh1"), this);
    m_washes->setColumns({
        GridColumn::text(QStringLiteral("xcrq"), QStringLiteral("洗车日期"), 90).footer(GridFooter::count(QStringLiteral("%1"))),
        GridColumn::text(QStringLiteral("kh"), QStringLiteral("卡号"), 90),
        GridColumn::text(QStringLiteral("cph"), QStringLiteral("车牌号"), 80),
        GridColumn::number(QStringLiteral("xfje"), QStringLiteral("消费金额"), QStringLiteral("0.00"), 90)
            .footer(GridFooter::sum(QStringLiteral("0.00"))),
        GridColumn::text(QStringLiteral("zsxm"), QStringLiteral("赠送项目"), 100),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 150),
    });
    m_pick = new TForm_search_grid(this);
    m_pick->attach(cph, PickSource{QStringLiteral("KHGL003"), QStringLiteral("cphm")});
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("卡号:"), this));
    filters->addWidget(kh);
    filters->addWidget(new QLabel(QStringLiteral("车牌号:"), this));
    filters->addWidget(cph);
    filters->addWidget(m_dates);
    filters->addWidget(m_mode);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_ok, RzBitBtn3, RzBitBtn4, RzBitBtn5, RzBitBtn6})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(filters);
    l->addLayout(buttons);
    l->addWidget(m_washes, 1);
    resize(900, 520);
    KeyNavigator::install(this, Btn_ok);
    // The export button goes first and the print button second, the reverse of their order on
    // screen. Both are QPushButton pointers, so a swap would still compile.
    wireListButtons(RzBitBtn5, RzBitBtn4, m_washes, QStringLiteral("xcls.grf"));
    connect(Btn_ok, &QPushButton::clicked, this, [this] { Btn_okClick(); });
    // Every change of the card number searches at once: typing three characters one by one runs
    // three searches. Plate and dates have no such connection here and take effect with the next
    // search.
    connect(kh, &QLineEdit::textChanged, this, [this] { Btn_okClick(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
    connect(RzBitBtn6, &QPushButton::clicked, this, [this] { RzBitBtn6Click(); });
}

void TForm_xcmr_xclscx::FormShow()
{
    // Delete, print and export each depend on a right code of their own; search and clear are not
    // gated.
    GateButton(RzBitBtn3, QStringLiteral("qx990"));
    GateButton(RzBitBtn4, QStringLiteral("qx991"));
    GateButton(RzBitBtn5, QStringLiteral("qx992"));
    m_dates->reset();
}

bool TForm_xcmr_xclscx::hasRows() const { return m_washes->hasRows(); }

void TForm_xcmr_xclscx::Btn_okClick()
{
    // The order of the values matters: card number, plate, exact flag, then the two date limits.
    // Card number and plate are both strings, so swapping them would compile and search the wrong
    // fields.
    const ServiceLists::WashFilter f{kh->text(), cph->text(), m_mode->isExact(), m_dates->first()->limit(),
                                     m_dates->second()->limit()};
    RunAction([&] { m_washes->open(ServiceLists::washes(f)); });
}

void TForm_xcmr_xclscx::RzBitBtn3Click()
{
    if (!hasRows())
        return;
    // The id is taken before the question is asked, so the answer applies to the row that was
    // current then. It is read by name, though it is not among the columns set up in the
    // constructor.
    const qint64 id = m_washes->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] {
        WashCardOps::removeWash(id);
        // Sharing one action with the removal means that a removal that throws skips the reload
        // and leaves the rows as they were.
        m_washes->reload();
    });
}

void TForm_xcmr_xclscx::RzBitBtn6Click()
{
    // If this empties a filled card number box, its textChanged connection runs a search right
    // here, before the dates are reset.
    ClearFormInputs(this);
    m_dates->reset();
}

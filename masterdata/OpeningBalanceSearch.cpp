/*
 * Collects the conditions for a search in the opening balances of one side. The controls are
 * registered under names, some of them the side's own column names, and filter reads them back
 * under the same names. The dialog runs no balance query itself: its query button only accepts,
 * and the caller then takes the filter.
 */
#include "masterdata/OpeningBalanceSearch.h"

#include "masterdata/OpeningBalanceTexts.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Seams.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/FormFields.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/TForm_search_grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

OpeningBalanceSearch::OpeningBalanceSearch(BalanceSide side, QWidget *parent)
    : QDialog(parent), m_side(side), m_fields(std::make_unique<FormFields>(this, 2))
{
    const OpeningBalanceTexts &t = OpeningBalanceTexts::of(side);
    const BalanceColumns &c = BalanceColumns::of(side);
    setObjectName(t.searchDialog);
    setWindowTitle(QStringLiteral("查询"));
    FormFields &f = *m_fields;
    // The names given to the controls here must match those used in filter and FormShow.
    f.line(c.code, t.party + QStringLiteral("编码:"));
    QLineEdit *name = f.line(c.name, t.party + QStringLiteral("名称:"));
    f.combo(QStringLiteral("ywy"), QStringLiteral("业务员:"));
    f.line(QStringLiteral("bz"), QStringLiteral("备注:"));
    m_dates = new DateRangeFilter(this, QStringLiteral("发生日期:"), QStringLiteral("日期至:"));
    f.newRow();
    f.place(m_dates, QString(), 2);
    auto *pick = new TForm_search_grid(this);
    pick->attach(name, PickSource{c.partyTable, QStringLiteral("mc")});
    QPushButton *query = f.finishDialog(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"), QStringLiteral("Btn_gb"), true);
    connect(query, &QPushButton::clicked, this, &QDialog::accept);
}

OpeningBalanceSearch::~OpeningBalanceSearch() = default;

void OpeningBalanceSearch::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A repeated setup, for instance after restoring the window, would overwrite the dates the
    // user has chosen.
    if (!e->spontaneous())
        RunAction([this] { FormShow(); });
}

void OpeningBalanceSearch::FormShow()
{
    FillComboFromTable(qobject_cast<QComboBox *>(m_fields->control(QStringLiteral("ywy"))), ComboSource::salesmen());
    // Both ends start at today, so the preset range is a single day.
    m_dates->reset(Clock::today(), Clock::today());
}

// Reads the live controls, so it must be called before the dialog is destroyed.
OpeningBalanceFilter OpeningBalanceSearch::filter() const
{
    const BalanceColumns &c = BalanceColumns::of(m_side);
    const FormFields &f = *m_fields;
    OpeningBalanceFilter r;
    r.code = f.text(c.code);
    r.name = f.text(c.name);
    r.ywy = f.text(QStringLiteral("ywy"));
    r.bz = f.text(QStringLiteral("bz"));
    // limits fills both ends of the range through its arguments.
    m_dates->limits(r.from, r.to);
    return r;
}

/*
 * Closes the shop's stock for one month and edits the closing day and first closing month. Loading
 * reads the settings and the newest closing, then works out the next period: its month goes into a
 * locked box and its year into m_periodYear. Closing hands that pair and the day to MonthEndOps,
 * and on success writes a log entry, runs the shared hook and accepts the dialog. Loading must
 * come before closing, so closeMonth does it itself when the dialog was not shown.
 */
#include "shell/admin/TForm_sjwh_kcymjc.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/MonthEndCalendar.h"
#include "core/common/Seams.h"
#include "stock/MonthEndOps.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// A spin box showing two digits ("05"); left empty or at 0 it takes
// `fallback` (today's day or month).
class TwoDigitSpin : public QSpinBox {
public:
    // The range starts at 1, so the fallback has to return a value from 1 to high; today's day (at
    // most 31) and month (at most 12) fit the boxes built below.
    TwoDigitSpin(QWidget *parent, const QString &name, int high, std::function<int()> fallback)
        : QSpinBox(parent), m_fallback(std::move(fallback))
    {
        setObjectName(name);
        setRange(1, high);
        setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    }

protected:
    QString textFromValue(int value) const override { return MonthEndCalendar::twoDigits(value); }
    // Qt calls this when it has to interpret text that is not an acceptable value. On the 7th, an
    // emptied day box or a typed 0 becomes "07"; other input goes to the standard correction.
    void fixup(QString &input) const override
    {
        bool ok = false;
        const int n = input.trimmed().toInt(&ok);
        if (!ok || n == 0)
            input = MonthEndCalendar::twoDigits(m_fallback());
        else
            QSpinBox::fixup(input);
    }

private:
    std::function<int()> m_fallback;
};

QLineEdit *readOnly(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}
} // namespace

// One hook is shared by all instances of the dialog. It is returned by reference so that callers
// can assign it, and it is created empty on the first call.
std::function<void()> &TForm_sjwh_kcymjc::afterClosing()
{
    static std::function<void()> hook;
    return hook;
}

// Today's date is taken once, so the fallbacks and the next period agree even if the dialog stays
// open past midnight.
TForm_sjwh_kcymjc::TForm_sjwh_kcymjc(QWidget *parent) : QDialog(parent), m_today(Clock::today())
{
    setObjectName(QStringLiteral("TForm_sjwh_kcymjc"));
    setWindowTitle(QStringLiteral("库存月未结存"));
    m_day = new TwoDigitSpin(this, QStringLiteral("yf"), 31, [this] { return m_today.day(); });
    m_firstMonth = new TwoDigitSpin(this, QStringLiteral("yf_cs"), 12, [this] { return m_today.month(); });
    m_month = new TwoDigitSpin(this, QStringLiteral("bcjc_yf"), 12, [this] { return m_today.month(); });
    // The month is worked out by load() and must stay paired with m_periodYear, so the user cannot
    // change it by hand.
    m_month->setReadOnly(true);
    // The year the closing records: after a late December closing in January
    // it is still the old year.
    m_year = new QLabel(this);
    m_year->setObjectName(QStringLiteral("bcjc_nf"));
    m_save = MakeButton(this, QStringLiteral("Btn_save"), QStringLiteral("保存[&S]"));
    auto *note = new QLabel(QStringLiteral("保存后请勿随意改动"), this);
    note->setObjectName(QStringLiteral("lbNote"));
    m_last = readOnly(this, QStringLiteral("scjc"));
    m_lastMonth = readOnly(this, QStringLiteral("scjc_yf"));
    m_close = MakeButton(this, QStringLiteral("Btn_kcjc"), QStringLiteral("本月库存结存[F1]"));

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("每月库存结存日:"), this), 0, 0);
    g->addWidget(m_day, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("初始结存月份为:"), this), 1, 0);
    g->addWidget(m_firstMonth, 1, 1);
    g->addWidget(m_save, 1, 2);
    g->addWidget(note, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("上次库存结存为:"), this), 2, 0);
    g->addWidget(m_last, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("月份:"), this), 2, 2);
    g->addWidget(m_lastMonth, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("本次结存月份为:"), this), 3, 0);
    g->addWidget(m_month, 3, 1);
    g->addWidget(m_year, 3, 2);
    auto *l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(m_close);
    // The size follows the contents but never goes below 460 by 200, so larger fonts are not cut
    // off.
    setFixedSize(sizeHint().expandedTo(QSize(460, 200)));

    KeyNavigator::install(this, m_close);
    connect(m_save, &QPushButton::clicked, this, [this] { saveSettings(); });
    connect(m_close, &QPushButton::clicked, this, [this] { closeMonth(); });
}

void TForm_sjwh_kcymjc::setClosingOnly(bool on)
{
    m_closingOnly = on;
    // The list type is spelled out because the widgets have different pointer types. The month box
    // is left out, being read-only in either mode.
    for (QWidget *w : std::initializer_list<QWidget *>{m_day, m_firstMonth, m_save, m_last, m_lastMonth,
                                                       findChild<QLabel *>(QStringLiteral("lbNote"))})
        w->setEnabled(!on);
}

void TForm_sjwh_kcymjc::showEvent(QShowEvent *event)
{
    // Loading happens once and before the base class handles the event; a later showing keeps what
    // the user has typed.
    if (!m_loaded) {
        m_loaded = true;
        RunAction([this] { load(); });
    }
    QDialog::showEvent(event);
}

void TForm_sjwh_kcymjc::load()
{
    const QString shop = LoginContext().ShopCode;
    const MonthEndSettings s = MonthEndOps::readSettings(shop);
    // A setting that was never saved is proposed from today's date, so the boxes always get a
    // value.
    m_day->setValue(s.closingDay.value_or(m_today.day()));
    m_firstMonth->setValue(s.firstMonth.value_or(m_today.month()));
    const std::optional<NewestClosing> last = MonthEndOps::newest(shop);
    m_last->setText(last ? last->closingDate : QString());
    m_lastMonth->setText(last ? MonthEndCalendar::twoDigits(last->period.month) : QString());
    // The next period follows from the newest closing, or from today's date alone when the shop
    // has none.
    const ClosingPeriod next =
        MonthEndCalendar::nextPeriod(last ? std::optional<ClosingPeriod>(last->period) : std::nullopt, m_today);
    // The month box holds only 1 to 12, so the year is kept apart and joined with it again when
    // closing.
    m_periodYear = next.year;
    m_month->setValue(next.month);
    m_year->setText(QStringLiteral("%1年").arg(next.year));
}

void TForm_sjwh_kcymjc::saveSettings()
{
    // The button is disabled in this mode, but the method is public, so a direct call is turned
    // away too.
    if (m_closingOnly)
        return;
    // Text still being edited is turned into a value first; a box left empty takes its fallback
    // here, before value() is read.
    m_day->interpretText();
    m_firstMonth->interpretText();
    if (!RunAction([this] { MonthEndOps::saveSettings(LoginContext().ShopCode, m_day->value(), m_firstMonth->value()); }))
        return;
    ShowMessageBox(QStringLiteral("[每月库存结存日]保存成功!"));
}

bool TForm_sjwh_kcymjc::closeMonth()
{
    // Called before any showing, the dialog has no period yet (m_periodYear is still 0), so it
    // loads first and gives up if that fails.
    if (!m_loaded) {
        m_loaded = true;
        if (!RunAction([this] { load(); }))
            return false;
    }
    if (!ShowMessageBox(QStringLiteral("您是否确认结存本月库存?"), MsgIcon::Question, MsgButtons::YesNo))
        return false;
    const QString month = MonthEndCalendar::twoDigits(m_month->value());
    ClosingResult r;
    const bool ran = RunAction([&] {
        // The day is taken from the box as it stands, whether or not it was saved.
        r = MonthEndOps::close(LoginContext().ShopCode, ClosingPeriod{m_periodYear, m_month->value()}, m_day->value());
        if (r.closed)
            WriteSystemLog(QStringLiteral("结存[") + month + QStringLiteral("]库存"), QStringLiteral("库存结存"));
    });
    // Two outcomes are kept apart: ran is false when the action failed, while r.closed is false
    // when it ran but the month was already closed.
    if (!ran)
        return false;
    if (!r.closed) {
        ShowMessageBox(QStringLiteral("您所选定的日期库存己经结存，不能再次结存！"));
        return false;
    }
    // Calling an empty std::function throws, hence the test. The hook runs before the message, so
    // whatever it refreshes is up to date while the user reads it.
    if (afterClosing())
        afterClosing()();
    ShowMessageBox(QStringLiteral("本月库存结存成功！"));
    accept();
    return true;
}

/*
 * Searches the month-end stock balances by year, month and the shared stock filters, and shows
 * them in a grid that can be printed or exported. The constructor builds the boxes and presets the
 * current month, but no rows are loaded until search() runs. search() joins the panel's filter
 * with the two optional period values and hands them to StockLists. Print and export are tied to
 * permissions when the dialog is first shown.
 */
#include "stock/TForm_kcgl_kcjccx.h"
#include "stock/StockLists.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/MonthEndCalendar.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "stock/StockFilterPanel.h"
#include "toolkit/Export.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// A spin box that may be left empty: its minimum stands for "no value".
class OptionalSpin : public QSpinBox {
public:
    // The range starts one below the lowest real value to make room for the empty state: the year
    // box spans 999 to 9000 with 999 as empty, the month box 0 to 12 with 0 as empty.
    OptionalSpin(QWidget *parent, const QString &name, int low, int high, int digits) : QSpinBox(parent), m_digits(digits)
    {
        setObjectName(name);
        setRange(low - 1, high);
    }
    // Gives nullopt for the empty state, otherwise the number. For the month box the minimum is 0,
    // so 0 gives nullopt and 1 gives 1.
    std::optional<int> chosen()
    {
        // Commits text still being typed, so that a search started from the keyboard uses what the
        // box shows.
        interpretText();
        return value() < minimum() + 1 ? std::nullopt : std::optional<int>(value());
    }

protected:
    // Pads with zeros to the digit count, so month 3 reads "03"; the reserved minimum reads as
    // blank.
    QString textFromValue(int v) const override
    {
        return v == minimum() ? QString() : QStringLiteral("%1").arg(v, m_digits, 10, QLatin1Char('0'));
    }
    // Mirrors textFromValue: blank text must map back to the minimum, or an emptied box would turn
    // into a number.
    int valueFromText(const QString &text) const override
    {
        return text.trimmed().isEmpty() ? minimum() : text.trimmed().toInt();
    }
    // Blank input has to be Acceptable here because QSpinBox alone does not accept it as a
    // finished value. Input longer than the digit count is refused at once, so "123" cannot be
    // typed as a month.
    QValidator::State validate(QString &input, int &pos) const override
    {
        if (input.trimmed().isEmpty())
            return QValidator::Acceptable;
        if (input.size() > m_digits)
            return QValidator::Invalid;
        return QSpinBox::validate(input, pos);
    }

private:
    int m_digits;
};

// Puts the period columns first, as one search can return rows of several months when a period box
// is blank.
QList<GridColumn> balanceColumns()
{
    QList<GridColumn> c{GridColumn::text(QStringLiteral("nf"), QStringLiteral("年份"), 50),
                        GridColumn::text(QStringLiteral("yf"), QStringLiteral("月份"), 40),
                        GridColumn::text(QStringLiteral("jcrq"), QStringLiteral("结存日期"), 85)};
    c << StockGridColumns(
        {QStringLiteral("pjbm"), QStringLiteral("pjmc"), QStringLiteral("cx"), QStringLiteral("sl"), QStringLiteral("jhdj"),
         QStringLiteral("jhje"), QStringLiteral("xsdj"), QStringLiteral("xsje"), QStringLiteral("ycdj"), QStringLiteral("ycje"),
         QStringLiteral("pfdj"), QStringLiteral("pfje"), QStringLiteral("dbdj"), QStringLiteral("dbje"), QStringLiteral("wbdj"),
         QStringLiteral("wbje"), QStringLiteral("cd"), QStringLiteral("dw"), QStringLiteral("qcsl"), QStringLiteral("ycbm"),
         QStringLiteral("hhm"), QStringLiteral("pjfl"), QStringLiteral("gg"), QStringLiteral("ck"), QStringLiteral("hw"),
         QStringLiteral("kcsx"), QStringLiteral("kcxx"), QStringLiteral("bz"), QStringLiteral("pjmc_jm")},
        true);
    return c;
}
} // namespace

TForm_kcgl_kcjccx::TForm_kcgl_kcjccx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_kcgl_kcjccx"));
    setWindowTitle(QStringLiteral("库存结存查询"));
    m_filters = new StockFilterPanel(this, false);
    m_year = new OptionalSpin(this, QStringLiteral("nf"), 1000, 9000, 4);
    m_month = new OptionalSpin(this, QStringLiteral("yf"), 1, 12, 2);
    const QDate today = Clock::today();
    // Needs both spin boxes to exist already.
    setPeriod(today.year(), today.month());
    auto *query = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    auto *clear = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除[&C]"));
    m_print = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("打印(&P)"));
    m_export = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("导出(&X)"));
    auto *exit = MakeButton(this, QStringLiteral("BtnExit"), QStringLiteral("关闭"));
    m_grid = new ListGrid(QStringLiteral("GridEh_kcjc"), this);
    m_grid->setColumns(balanceColumns());
    // Lets eventFilter() below see the grid's key presses before the grid does.
    m_grid->installEventFilter(this);

    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("结存年月:"), this));
    period->addWidget(m_year);
    period->addWidget(m_month);
    period->addWidget(query);
    period->addWidget(clear);
    period->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(MakeButtonRow({m_print, m_export, exit}));
    layout->addLayout(period);
    layout->addWidget(m_filters);
    layout->addWidget(m_grid, 1);
    resize(1100, 650);

    KeyNavigator::install(this, query);
    connect(query, &QPushButton::clicked, this, [this] { RunAction([this] { search(); }); });
    // The year and month keep their values (spin boxes are not cleared).
    connect(clear, &QPushButton::clicked, this, [this] { ClearFormInputs(this); });
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (m_grid->hasRows())
            RunAction([this] { PrintStockList(m_grid, QString()); });
    });
    connect(m_export, &QPushButton::clicked, this, [this] { ExportGridToFile(m_grid); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// The minimum is read from each box, so 0 becomes 999 for the year and stays 0 for the month, both
// shown as blank.
void TForm_kcgl_kcjccx::setPeriod(int year, int month)
{
    m_year->setValue(year == 0 ? m_year->minimum() : year);
    m_month->setValue(month == 0 ? m_month->minimum() : month);
}

void TForm_kcgl_kcjccx::showEvent(QShowEvent *event)
{
    // The permission check runs on the first show only; later shows keep the button states.
    if (!m_shown) {
        m_shown = true;
        GateButton(m_print, QStringLiteral("qx186"));
        GateButton(m_export, QStringLiteral("qx187"));
    }
    QDialog::showEvent(event);
}

bool TForm_kcgl_kcjccx::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Returning true swallows Ctrl+Delete, so the grid never gets to act on it in this
        // read-only list.
        if (k->key() == Qt::Key_Delete && k->modifiers().testFlag(Qt::ControlModifier))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// When the panel yields no filter the search stops and the grid keeps its present rows. Year and
// month are independent: 2024 with a blank month passes 2024 and nullopt.
void TForm_kcgl_kcjccx::search()
{
    const std::optional<StockFilter> f = m_filters->filter();
    if (!f)
        return;
    // The casts hold because the constructor creates both boxes as OptionalSpin, while the header
    // knows them only as QSpinBox.
    m_grid->open(StockLists::monthEnd(
        {*f, static_cast<OptionalSpin *>(m_year)->chosen(), static_cast<OptionalSpin *>(m_month)->chosen()}));
}

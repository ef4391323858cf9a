/*
 * Builds a dialog with an upper grid of stocktaking sheets and a lower grid of the lines of the
 * current one. search() gathers the inputs into a StocktakeSheetFilter and opens the upper grid,
 * and showLines() then loads the lower grid for the row the cursor is on. Moving the cursor leads
 * to showLines() as well. The two share m_linesOf, the id of the sheet whose lines are loaded,
 * with -1 for none.
 */
#include "stock/TForm_kcgl_pdlscx.h"
#include "stock/StockLists.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// The box is editable, so a name outside the list of active users can be typed as a filter too.
QComboBox *userBox(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    FillComboFromTable(c, ComboSource::activeUsers());
    // A combo box selects its first item when it is filled, and search() reads the current text,
    // so without this line the first user would become a filter nobody chose.
    c->setCurrentText(QString());
    return c;
}
} // namespace

TForm_kcgl_pdlscx::TForm_kcgl_pdlscx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_kcgl_pdlscx"));
    setWindowTitle(QStringLiteral("盘点历史查询"));
    m_ywdh = new QLineEdit(this);
    m_ywdh->setObjectName(QStringLiteral("ywdh"));
    m_pdy = userBox(this, QStringLiteral("pdy"));
    m_zdy = userBox(this, QStringLiteral("zdy"));
    m_dates = new DateRangeFilter(this, QStringLiteral("业务日期:"), QStringLiteral("日期至:"));
    m_mode = new MatchModeFilter(this);
    auto *query = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    auto *clear = MakeButton(this, QStringLiteral("Btn_qc"), QStringLiteral("清除[&C]"));

    // showLines() reads ywdh and also id from this grid. The id has no column here, so the source
    // of the rows has to supply it.
    m_heads = new ListGrid(QStringLiteral("GridEh_pdd"), this);
    m_heads->setColumns({GridColumn::text(QStringLiteral("ywrq"), QStringLiteral("业务日期"), 85).unsortable(),
                         GridColumn::text(QStringLiteral("ywdh"), QStringLiteral("盘点单号"), 120).unsortable(),
                         GridColumn::number(QStringLiteral("zmzje"), QStringLiteral("帐面金额"), QStringLiteral("0.00")).unsortable(),
                         GridColumn::text(QStringLiteral("pdy"), QStringLiteral("盘点员")).unsortable(),
                         GridColumn::text(QStringLiteral("zdy"), QStringLiteral("制单员")).unsortable(),
                         GridColumn::text(QStringLiteral("zy"), QStringLiteral("摘要"), 140).unsortable(),
                         GridColumn::text(QStringLiteral("shy"), QStringLiteral("审核员")).unsortable(),
                         GridColumn::text(QStringLiteral("shrq"), QStringLiteral("审核日期"), 85).unsortable(),
                         GridColumn::text(QStringLiteral("shbz"), QStringLiteral("审核备注"), 140).unsortable()});
    m_lines = new ListGrid(QStringLiteral("GridEh_pdmx"), this);
    m_lines->setColumns({GridColumn::text(QStringLiteral("pjbm"), QStringLiteral("配件编码"), 100).unsortable(),
                         GridColumn::text(QStringLiteral("pjmc"), QStringLiteral("配件名称"), 140).unsortable(),
                         GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型")).unsortable(),
                         GridColumn::text(QStringLiteral("cd"), QStringLiteral("产地")).unsortable(),
                         GridColumn::text(QStringLiteral("ck"), QStringLiteral("仓库")).unsortable(),
                         GridColumn::text(QStringLiteral("hw"), QStringLiteral("货位")).unsortable(),
                         GridColumn::text(QStringLiteral("dw"), QStringLiteral("单位")).unsortable(),
                         GridColumn::number(QStringLiteral("sl"), QStringLiteral("帐面数量"), QStringLiteral("#.##")).unsortable(),
                         GridColumn::number(QStringLiteral("sl_pd"), QStringLiteral("实盘数量"), QStringLiteral("#.##")).unsortable(),
                         GridColumn::number(QStringLiteral("sl_yk"), QStringLiteral("盈亏数量"), QStringLiteral("#.##")).unsortable(),
                         GridColumn::number(QStringLiteral("ykje"), QStringLiteral("盈亏金额"), QStringLiteral("0.00")).unsortable(),
                         GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 140).unsortable()});

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("盘点单号:"), m_ywdh);
    form->addRow(QStringLiteral("盘点员:"), m_pdy);
    form->addRow(QStringLiteral("制单员:"), m_zdy);
    auto *filters = new QHBoxLayout;
    filters->addLayout(form);
    filters->addWidget(m_dates);
    filters->addWidget(m_mode);
    filters->addWidget(query);
    filters->addWidget(clear);
    filters->addStretch();
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_heads);
    split->addWidget(m_lines);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    // The stretch factor gives spare height to the two grids and leaves the filter row at its own
    // height.
    layout->addWidget(split, 1);
    resize(1000, 650);

    KeyNavigator::install(this, query);
    connect(query, &QPushButton::clicked, this, [this] { RunAction([this] { search(); }); });
    // Clearing does not run search(); a new result needs the query button.
    connect(clear, &QPushButton::clicked, this, [this] { ClearFormInputs(this); });
    // The lines follow the current sheet; they are read once per sheet, not
    // per repaint.
    connect(m_heads, &ListGrid::currentRowChanged, this, [this] { RunAction([this] { showLines(); }); });
}

void TForm_kcgl_pdlscx::search()
{
    StocktakeSheetFilter f;
    f.exact = m_mode->isExact();
    f.ywdh = m_ywdh->text();
    f.pdy = m_pdy->currentText();
    f.zdy = m_zdy->currentText();
    // limits() fills both ends of the date range in place.
    m_dates->limits(f.from, f.to);
    // Forgetting the loaded sheet forces a fresh read. If sheet 7 was loaded and the new result
    // starts with 7 again, showLines() would otherwise return early and keep the old lines. The
    // reset stands before open() because showLines() may already run from the row signal while the
    // grid opens.
    m_linesOf = -1;
    m_heads->open(StockLists::doneStocktakes(f));
    // Needed where opening the grid signals no row change, as an empty result may do. If the
    // signal has already loaded the lines, the id matches and this call returns at once.
    showLines();
}

void TForm_kcgl_pdlscx::showLines()
{
    // With no sheet to stand on, the lower grid is closed so that lines of an earlier search do
    // not stay on screen.
    if (!m_heads->isOpen() || m_heads->isEmpty()) {
        m_lines->close();
        m_linesOf = -1;
        return;
    }
    const qint64 head = m_heads->value(QStringLiteral("id")).toLongLong();
    // A signal for the sheet already shown ends here: with m_linesOf at 7, a second call on id 7
    // reads nothing, while a move to id 9 goes on.
    if (head == m_linesOf)
        return;
    m_linesOf = head;
    // The lines are looked up by sheet number; the id serves only to tell whether the sheet has
    // changed.
    m_lines->open(StockLists::stocktakeLines(m_heads->text(QStringLiteral("ywdh"))));
}

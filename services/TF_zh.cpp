/*
 * Searches insurance policies by the filter boxes and lets the user act on the row current in the
 * result grid. BitBtn_searchClick packs the boxes into a PolicyOps::Filter and opens the result in
 * m_policies; the constructor itself runs no search. Edit, delete and collection start from
 * hasRows and currentId, do their work through PolicyOps or a modal dialog, and then reload the
 * grid so that it shows the stored state. Database work runs inside RunAction, whose false result
 * means the step failed.
 */
#include "services/TF_zh.h"

#include "services/PolicyOps.h"
#include "services/TForm_fk.h"
#include "services/TF_bxdxg.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/ButtonRoute.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Sets the range from three days ago to today: on 10 March the boxes show 7 and 10 March. The
// constructor and BitBtn2Click both use it, so a cleared form has the same dates as a new one.
void resetDates(DateRangeFilter *dates)
{
    const QDate today = Clock::today();
    dates->first()->setDate(today.addDays(-3));
    dates->second()->setDate(today);
}
} // namespace

TF_zh::TF_zh(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_zh"));
    setWindowTitle(QStringLiteral("综合查询"));
    setWindowState(Qt::WindowMaximized);

    auto radio = [this](const QString &caption, const char *name) {
        auto *r = new QRadioButton(caption, this);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    sybxdh = MakeLineEdit(this, QStringLiteral("sybxdh"));
    ch = MakeLineEdit(this, QStringLiteral("ch"));
    jqxdh = MakeLineEdit(this, QStringLiteral("jqxdh"));
    bbxr = MakeLineEdit(this, QStringLiteral("bbxr"));
    fkfs_1 = radio(QStringLiteral("己付"), "fkfs_1");
    fkfs_0 = radio(QStringLiteral("未付"), "fkfs_0");
    fkfs_all = radio(QStringLiteral("全部"), "fkfs_all");
    // One group makes the three choices exclusive; with fkfs_all checked below, a search has a
    // definite payment choice from the start.
    auto *payment = new QButtonGroup(this);
    for (QRadioButton *r : {fkfs_1, fkfs_0, fkfs_all})
        payment->addButton(r);
    fkfs_all->setChecked(true);
    m_dates = new DateRangeFilter(this, QStringLiteral("日期从"), QStringLiteral("到"), QStringLiteral("datefrom"),
                                  QStringLiteral("dateto"));
    resetDates(m_dates);

    BitBtn_search = MakeButton(this, QStringLiteral("BitBtn_search"), QStringLiteral("查询[F1]"));
    BitBtn2 = MakeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("清空"));
    BitBtn1 = MakeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("修改"));
    Button1 = MakeButton(this, QStringLiteral("Button1"), QStringLiteral("删除"));
    Button3 = MakeButton(this, QStringLiteral("Button3"), QStringLiteral("导出EXCEL"));
    Button4 = MakeButton(this, QStringLiteral("Button4"), QStringLiteral("结款"));
    Button2 = MakeButton(this, QStringLiteral("Button2"), QStringLiteral("关闭"));

    m_policies = new ListGrid(QStringLiteral("DBGridEh1"), this);
    const QString money = QStringLiteral("0.00");
    m_policies->setColumns({
        GridColumn::text(QStringLiteral("bbxr"), QStringLiteral("被保人"), 80).footer(GridFooter::words(QStringLiteral("共计："))),
        GridColumn::text(QStringLiteral("bxrq"), QStringLiteral("保险日期"), 80).footer(GridFooter::count()),
        GridColumn::text(QStringLiteral("ch"), QStringLiteral("车号"), 80),
        GridColumn::text(QStringLiteral("cx"), QStringLiteral("车型"), 80),
        GridColumn::text(QStringLiteral("sybxdh"), QStringLiteral("保单号（商业）"), 120),
        GridColumn::number(QStringLiteral("sybxje"), QStringLiteral("金额（商业）"), money, 80).footer(GridFooter::sum(money)),
        GridColumn::text(QStringLiteral("jqxdh"), QStringLiteral("交强号"), 120),
        GridColumn::number(QStringLiteral("jqxje"), QStringLiteral("金额（交强)"), money, 80).footer(GridFooter::sum(money)),
        GridColumn::text(QStringLiteral("tbxz"), QStringLiteral("投保险种"), 160),
        GridColumn::number(QStringLiteral("hjje"), QStringLiteral("金额合计"), money, 80).footer(GridFooter::sum(money)),
        GridColumn::text(QStringLiteral("rykh"), QStringLiteral("人员卡号"), 80),
        GridColumn::number(QStringLiteral("kje"), QStringLiteral("卡金额"), money, 70).footer(GridFooter::sum(money)),
        GridColumn::text(QStringLiteral("fkfs"), QStringLiteral("付款"), 50),
        GridColumn::text(QStringLiteral("skr"), QStringLiteral("收款人"), 70),
        GridColumn::text(QStringLiteral("fksj"), QStringLiteral("收款日期"), 80),
    });

    auto *filters = new QGridLayout;
    // Each caption and box pair takes two grid columns, so col 1 puts its label in column 2 and
    // its box in column 3. Column 4 is thus the first free one, used below for the payment choice
    // and the dates.
    auto put = [this, filters](int row, int col, const QString &caption, QWidget *w) {
        filters->addWidget(new QLabel(caption, this), row, col * 2, Qt::AlignRight);
        filters->addWidget(w, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("保单号（商业）"), sybxdh);
    put(0, 1, QStringLiteral("车牌号码"), ch);
    put(1, 0, QStringLiteral("交强险"), jqxdh);
    put(1, 1, QStringLiteral("被保人"), bbxr);
    auto *paid = new QHBoxLayout;
    for (QRadioButton *r : {fkfs_1, fkfs_0, fkfs_all})
        paid->addWidget(r);
    filters->addLayout(paid, 0, 4);
    filters->addWidget(m_dates, 1, 4);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn_search, BitBtn2, BitBtn1, Button1, Button3, Button4, Button2})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(filters);
    l->addLayout(buttons);
    l->addWidget(m_policies, 1);
    resize(1100, 650);

    connect(BitBtn_search, &QPushButton::clicked, this, [this] { BitBtn_searchClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    RouteToButton(m_policies, BitBtn1); // a double click edits, as 修改 does
    KeyNavigator::install(this, BitBtn_search);
}

void TF_zh::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    ch->setFocus();
}

// Both parts are needed: a grid can hold rows without a current one, and currentId would then have
// no row to read.
bool TF_zh::hasRows() const { return m_policies->hasRows() && m_policies->currentRow() >= 0; }

// The id comes from the query result although no column displays it; toLongLong turns a value that
// is not a number into 0.
qint64 TF_zh::currentId() const { return m_policies->value(QStringLiteral("id")).toLongLong(); }

void TF_zh::BitBtn_searchClick()
{
    PolicyOps::Filter f;
    f.sybxdh = sybxdh->text();
    f.ch = ch->text();
    f.jqxdh = jqxdh->text();
    f.bbxr = bbxr->text();
    f.payment = fkfs_1->isChecked()   ? PolicyOps::Filter::Payment::Paid
              : fkfs_0->isChecked()   ? PolicyOps::Filter::Payment::Unpaid
                                      : PolicyOps::Filter::Payment::All;
    f.from = m_dates->first()->limit();
    f.to = m_dates->second()->limit();
    // Search and display share one action, so an error raised by search never reaches open.
    RunAction([&] { m_policies->open(PolicyOps::search(f)); });
}

// Resets the text boxes and dates only: the payment choice stays and the rows listed remain until
// the next search.
void TF_zh::BitBtn2Click()
{
    for (QLineEdit *e : {sybxdh, ch, jqxdh, bbxr})
        e->clear();
    resetDates(m_dates);
}

void TF_zh::BitBtn1Click()
{
    if (!hasRows())
        return;
    TF_bxdxg dlg(this);
    // Loaded before the dialog is shown; if the policy is gone or the load fails, the dialog is
    // never opened.
    if (!RunAction([&] { dlg.setPolicyId(currentId()); }))
        return;
    // The row shows the values saved at once.
    connect(&dlg, &TF_bxdxg::saved, this, [this] { RunAction([this] { m_policies->reload(); }); });
    Seams::execModal(&dlg);
}

void TF_zh::Button1Click()
{
    if (!hasRows())
        return;
    // Taken before the question, so the deletion applies to the policy that was current when the
    // button was pressed.
    const qint64 id = currentId();
    if (!ShowMessageBox(QStringLiteral("删除后不能恢复，确定要删除吗？"), QStringLiteral("2"), QStringLiteral("2")))
        return;
    // If remove raises an error, the reload is skipped and the grid keeps its rows.
    RunAction([&] {
        PolicyOps::remove(id);
        m_policies->reload();
    });
}

void TF_zh::Button3Click()
{
    if (hasRows())
        ExportGridToNewWorkbook(m_policies, QStringLiteral("保险单资料"));
}

void TF_zh::Button4Click()
{
    // Acts on the payment text in the grid, which may be out of date; TForm_fk finds out on
    // collecting whether the policy is still unpaid.
    if (!hasRows() || m_policies->text(QStringLiteral("fkfs")) != PolicyOps::kUnpaid)
        return;
    TForm_fk dlg(this);
    dlg.setPolicy(currentId(), m_policies->text(QStringLiteral("ch")));
    // The signal also comes when the policy turned out to be paid or deleted already, so the stale
    // row is refreshed in that case too.
    connect(&dlg, &TForm_fk::collected, this, [this] { RunAction([this] { m_policies->reload(); }); });
    Seams::execModal(&dlg);
}

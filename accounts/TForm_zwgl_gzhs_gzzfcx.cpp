/*
 * Searches wage payments by person, handler, method, year, months, state, shops and payment dates,
 * and lets the user delete, print or export what was found. FormShow presets the filters on the
 * first showing but does not search; the grid stays unopened until Btn_cxClick. query() gathers
 * the boxes into one WageQuery, which WageOps::payments turns into the list. The shop box is
 * guarded by eventFilter, so its text comes from its list or the login and not from typing.
 */
#include "accounts/TForm_zwgl_gzhs_gzzfcx.h"

#include "accounts/WageOps.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/DateRangeFilter.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/GridPrinter.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/MatchModeFilter.h"
#include "toolkit/TXSpaceMutiSelectComboBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const QString kAmount = QStringLiteral("0.00");
// Shared by the three money columns, so the footers of amounts due, paid and owed look the same.
const QString kSum = QStringLiteral("￥,0.00;-￥,0.00");
} // namespace

TForm_zwgl_gzhs_gzzfcx::TForm_zwgl_gzhs_gzzfcx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_zwgl_gzhs_gzzfcx"));
    setWindowTitle(QStringLiteral("工资支付查询"));
    ygxm = MakeLineEdit(this, QStringLiteral("ygxm"));
    nf = MakeLineEdit(this, QStringLiteral("nf"));
    // Takes whole numbers from 0 to 9999. The validator has nf as parent and is destroyed with it.
    nf->setValidator(new QIntValidator(0, 9999, nf));
    jbr = MakeEditableCombo(this, QStringLiteral("jbr"));
    zffs = MakeEditableCombo(this, QStringLiteral("zffs"));
    gzzt = MakeEditableCombo(this, QStringLiteral("gzzt"), {kWagePaid, kWagePartlyPaid, kWageUnpaid});
    yf1 = new QSpinBox(this);
    yf1->setObjectName(QStringLiteral("yf1"));
    // A QSpinBox starts out with the range 0 to 99; these limits keep both month boxes on real
    // months, so the query needs no check of its own.
    yf1->setRange(1, 12);
    yf2 = new QSpinBox(this);
    yf2->setObjectName(QStringLiteral("yf2"));
    yf2->setRange(1, 12);
    zfdm = new TXSpaceMutiSelectComboBox(QStringLiteral("zfdm"), this);
    // This dialog sees the events of the box before the box does and can swallow key presses.
    zfdm->installEventFilter(this);
    m_dates = new DateRangeFilter(this, QStringLiteral("支付日期:"), QStringLiteral("日期至:"));
    m_mode = new MatchModeFilter(this);
    Btn_cx = MakeButton(this, QStringLiteral("Btn_cx"), QStringLiteral("查询[F1]"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("删除"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("打印"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("导出"));
    Btn_close = MakeButton(this, QStringLiteral("Btn_close"), QStringLiteral("关闭"));

    GridEh_gz = new ListGrid(QStringLiteral("GridEh_gz"), this);
    GridEh_gz->setColumns({
        GridColumn::text(QStringLiteral("zfrq"), QStringLiteral("支付日期"), 90).footer(GridFooter::count(QStringLiteral("记录数(%1)"))),
        GridColumn::text(QStringLiteral("nf"), QStringLiteral("年份"), 50),
        GridColumn::text(QStringLiteral("yf"), QStringLiteral("月份"), 40),
        GridColumn::text(QStringLiteral("ygxm"), QStringLiteral("员工姓名"), 90),
        GridColumn::number(QStringLiteral("yfje"), QStringLiteral("应付金额"), kAmount, 80).footer(GridFooter::sum(kSum)),
        GridColumn::number(QStringLiteral("sfje"), QStringLiteral("实付金额"), kAmount, 80).footer(GridFooter::sum(kSum)),
        GridColumn::number(QStringLiteral("sqje"), QStringLiteral("尚欠金额"), kAmount, 80).footer(GridFooter::sum(kSum)),
        GridColumn::text(QStringLiteral("zffs"), QStringLiteral("支付方式"), 70),
        GridColumn::text(QStringLiteral("jbr"), QStringLiteral("经办人"), 70),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 140),
    });

    auto *filters = new QGridLayout;
    // Places a caption and its box as one pair, so each logical column takes two grid columns.
    // put(0, 2, ...) sets the caption in grid column 4 and the box in column 5.
    auto put = [filters](int row, int col, const QString &caption, QWidget *w) {
        filters->addWidget(new QLabel(caption), row, col * 2, Qt::AlignRight);
        filters->addWidget(w, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("姓名:"), ygxm);
    put(0, 1, QStringLiteral("经办人:"), jbr);
    put(0, 2, QStringLiteral("支付方式:"), zffs);
    put(1, 0, QStringLiteral("年份:"), nf);
    auto *months = new QHBoxLayout;
    months->addWidget(yf1);
    months->addWidget(new QLabel(QStringLiteral("至")));
    months->addWidget(yf2);
    // put() takes a widget, but the two month boxes sit in a layout, so this pair is placed by
    // hand: logical column 1 means grid columns 2 and 3.
    filters->addWidget(new QLabel(QStringLiteral("月份:")), 1, 2, Qt::AlignRight);
    filters->addLayout(months, 1, 3);
    put(1, 2, QStringLiteral("工资状态:"), gzzt);
    put(2, 0, QStringLiteral("总分店名:"), zfdm);
    // Starts in grid column 2 and spans four columns, 2 to 5, which is the room of the second and
    // third pair.
    filters->addWidget(m_dates, 2, 2, 1, 4);
    // Column 6 is the first one free to the right of the three pairs.
    filters->addWidget(m_mode, 0, 6);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_cx, Btn_1, Btn_2, Btn_3, Btn_close})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(filters);
    l->addLayout(buttons);
    l->addWidget(GridEh_gz, 1);
    resize(960, 600);

    // An emptied year box takes the kept year back when it is left.
    connect(nf, &QLineEdit::editingFinished, this, [this] {
        if (nf->text().trimmed().isEmpty())
            nf->setText(m_year);
    });
    connect(Btn_cx, &QPushButton::clicked, this, [this] { Btn_cxClick(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { Btn_2Click(); });
    connect(Btn_3, &QPushButton::clicked, this, [this] { Btn_3Click(); });
    connect(Btn_close, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, Btn_cx);
}

void TForm_zwgl_gzhs_gzzfcx::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Runs the presets once. A later show event, from the window system or the program, leaves the
    // chosen filters alone.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

bool TForm_zwgl_gzhs_gzzfcx::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == zfdm) {
        // The shop box takes no typing; left empty, it shows the login's shop.
        if (event->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(event);
            // Keys that produce text are swallowed, while keys without text, such as the arrows
            // and F1, pass through. Delete and Backspace are tested by code, so they are stopped
            // whatever text they carry.
            if (!k->text().isEmpty() || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace)
                return true;
        } else if (event->type() == QEvent::FocusOut && zfdm->text().trimmed().isEmpty()) {
            zfdm->setText(LoginContext().ShopCode);
        }
    }
    // The focus event goes on to the box even after its text was filled in, so the box can finish
    // its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void TForm_zwgl_gzhs_gzzfcx::FormShow()
{
    GateButton(Btn_1, QStringLiteral("qx231"));
    GateButton(Btn_2, QStringLiteral("qx232"));
    GateButton(Btn_3, QStringLiteral("qx233"));
    const QDate today = Clock::today();
    m_year = QString::number(today.year());
    nf->setText(m_year);
    // Both months start at the current one, so in March the span is 3 to 3, a single month.
    yf1->setValue(today.month());
    yf2->setValue(today.month());
    m_dates->reset();
    m_mode->reset();
    // The presets above need no database and stand even if filling these lists fails.
    RunAction([this] {
        FillShopScopeCombo(zfdm);
        // Set after the list is filled, so the filling cannot replace the preset shop.
        zfdm->setText(LoginContext().ShopCode);
        FillComboFromTable(zffs, ComboSource::valueList(QStringLiteral("付款方式")));
        // Filling a combo box can leave its first entry chosen; the empty text keeps that from
        // acting as a filter.
        zffs->setEditText(QString());
    });
}

// Only reads the widgets and changes nothing, so the same settings give the same query each time.
WageQuery TForm_zwgl_gzhs_gzzfcx::query() const
{
    WageQuery q;
    q.ygxm = ygxm->text();
    q.jbr = jbr->currentText();
    q.zffs = zffs->currentText();
    q.year = nf->text();
    q.exact = m_mode->isExact();
    q.state = gzzt->currentText();
    q.monthFrom = yf1->value();
    q.monthTo = yf2->value();
    q.dateFrom = m_dates->first()->limit();
    q.dateTo = m_dates->second()->limit();
    // The box holds shops separated by commas. The text "01, 02,," gives the two shops "01" and
    // "02": the empty parts at the end are skipped and the blank before 02 is trimmed.
    for (const QString &s : zfdm->text().split(QLatin1Char(','), Qt::SkipEmptyParts))
        q.shops << s.trimmed();
    return q;
}

void TForm_zwgl_gzhs_gzzfcx::Btn_cxClick()
{
    const WageQuery q = query();
    // A failed query is handled by RunAction and does not leave the click handler.
    RunAction([&] { GridEh_gz->open(WageOps::payments(q)); });
}

void TForm_zwgl_gzhs_gzzfcx::Btn_1Click()
{
    // Before the first search the grid has not been opened, and a search may find nothing; in both
    // cases there is no payment to delete.
    if (!GridEh_gz->isOpen() || GridEh_gz->isEmpty())
        return;
    // The id is read before the question, so the confirmed deletion concerns the payment that was
    // current at the click.
    const qint64 id = GridEh_gz->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), QString(), QStringLiteral("2")))
        return;
    RunAction([&] {
        WageOps::removePayment(id, true);
        // Reached only when the removal did not throw; it reloads the grid without reading the
        // filter boxes again, so filters edited since the last search do not take effect here.
        GridEh_gz->reload();
    });
}

void TForm_zwgl_gzhs_gzzfcx::Btn_2Click()
{
    // Without rows, which includes the time before the first search, nothing is printed.
    if (GridEh_gz->hasRows())
        PrintGrid(GridEh_gz, QStringLiteral("工资支付查询"));
}

void TForm_zwgl_gzhs_gzzfcx::Btn_3Click() { ExportGridToFile(GridEh_gz); }

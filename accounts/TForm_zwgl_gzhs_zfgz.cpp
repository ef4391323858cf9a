/*
 * Runs the wage payment screen with two grids: the upper one lists employees with the wage due,
 * the lower one the payments of a month. The first show fills the input lists and the upper grid
 * only; the lower grid gets its query from showPaymentsOfMonth, which runs after a successful
 * payment or change. Writes go through WageOps inside RunAction, and the lower grid is refreshed
 * only when they succeed. The year and month boxes feed both the payments written and the query
 * that lists them.
 */
#include "accounts/TForm_zwgl_gzhs_zfgz.h"

#include "accounts/TForm_zwgl_gzhs_zfgz_one.h"
#include "accounts/WageOps.h"
#include "masterdata/ArchiveLists.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "toolkit/Export.h"
#include "toolkit/FormParts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/GridPrinter.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// One pattern for the number columns of both grids, so amounts look the same above and below.
const QString kAmount = QStringLiteral("0.00");
} // namespace

TForm_zwgl_gzhs_zfgz::TForm_zwgl_gzhs_zfgz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_zwgl_gzhs_zfgz"));
    setWindowTitle(QStringLiteral("支付工资"));

    nf = new QSpinBox(this);
    nf->setObjectName(QStringLiteral("nf"));
    // QSpinBox stops at 99 by default and clamps what setValue gives it, so without this range the
    // year set in FormShow would be cut to 99.
    nf->setRange(1900, 9999);
    yf = new QSpinBox(this);
    yf->setObjectName(QStringLiteral("yf"));
    yf->setRange(1, 12);
    zfrq = MakeDateEdit(this, QStringLiteral("zfrq"));
    zffs = MakeEditableCombo(this, QStringLiteral("zffs"));
    jbr = MakeEditableCombo(this, QStringLiteral("jbr"));

    Btn_all = MakeButton(this, QStringLiteral("Btn_all"), QStringLiteral("全部支付"));
    Btn_one = MakeButton(this, QStringLiteral("Btn_one"), QStringLiteral("单个支付"));
    Btn_1 = MakeButton(this, QStringLiteral("Btn_1"), QStringLiteral("修改[&E]"));
    Btn_2 = MakeButton(this, QStringLiteral("Btn_2"), QStringLiteral("删除[&D]"));
    Btn_3 = MakeButton(this, QStringLiteral("Btn_3"), QStringLiteral("导出[&X]"));
    Btn_4 = MakeButton(this, QStringLiteral("Btn_4"), QStringLiteral("打印[&P]"));
    Btn_close = MakeButton(this, QStringLiteral("Btn_close"), QStringLiteral("关闭[Esc]"));

    GridEh_ygzl = new ListGrid(QStringLiteral("GridEh_ygzl"), this);
    // Btn_oneClick reads yfje and also id from the current row. No column shows id, so the
    // employee query has to deliver it besides the fields named here.
    GridEh_ygzl->setColumns({
        GridColumn::rowNumber(),
        GridColumn::text(QStringLiteral("ygxm"), QStringLiteral("员工姓名"), 90),
        GridColumn::number(QStringLiteral("jbgz"), QStringLiteral("基本工资"), kAmount, 70),
        GridColumn::number(QStringLiteral("jj"), QStringLiteral("奖金"), kAmount, 70),
        GridColumn::number(QStringLiteral("jbf"), QStringLiteral("加班费"), kAmount, 70),
        GridColumn::number(QStringLiteral("qtfy"), QStringLiteral("其它费用"), kAmount, 70),
        GridColumn::number(QStringLiteral("kcfy"), QStringLiteral("扣除金额"), kAmount, 70),
        GridColumn::number(QStringLiteral("yfje"), QStringLiteral("应付金额"), kAmount, 80),
    });
    GridEh_zfgz = new ListGrid(QStringLiteral("GridEh_zfgz"), this);
    // Btn_1Click reads sfje and bz back by these names, and id as well, which again has no column.
    GridEh_zfgz->setColumns({
        GridColumn::rowNumber(),
        GridColumn::text(QStringLiteral("ygxm"), QStringLiteral("员工姓名"), 90),
        GridColumn::number(QStringLiteral("yfje"), QStringLiteral("应付金额"), kAmount, 80),
        GridColumn::number(QStringLiteral("sfje"), QStringLiteral("实付金额"), kAmount, 80),
        GridColumn::number(QStringLiteral("sqje"), QStringLiteral("尚欠金额"), kAmount, 80),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 160),
    });

    auto *head = new QGridLayout;
    // Each caption and field pair takes two grid columns: col 1 puts the label in column 2 and the
    // widget in column 3.
    auto put = [head](int row, int col, const QString &caption, QWidget *w) {
        head->addWidget(new QLabel(caption), row, col * 2, Qt::AlignRight);
        head->addWidget(w, row, col * 2 + 1);
    };
    auto *month = new QHBoxLayout;
    month->addWidget(nf);
    month->addWidget(new QLabel(QStringLiteral("年")));
    month->addWidget(yf);
    month->addWidget(new QLabel(QStringLiteral("月")));
    // Placed by hand because put takes a single widget, while year and month share one cell as a
    // layout.
    head->addWidget(new QLabel(QStringLiteral("工资年月:")), 0, 0, Qt::AlignRight);
    head->addLayout(month, 0, 1);
    put(0, 1, QStringLiteral("发放日期:"), zfrq);
    put(1, 0, QStringLiteral("支付方式:"), zffs);
    put(1, 1, QStringLiteral("经 办 人:"), jbr);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_all, Btn_one, Btn_1, Btn_2, Btn_3, Btn_4, Btn_close})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addLayout(head);
    // Both grids have stretch 1, so they share the spare height equally.
    l->addWidget(GridEh_ygzl, 1);
    l->addLayout(buttons);
    l->addWidget(GridEh_zfgz, 1);
    resize(820, 620);

    connect(Btn_all, &QPushButton::clicked, this, [this] { Btn_allClick(); });
    connect(Btn_one, &QPushButton::clicked, this, [this] { Btn_oneClick(); });
    connect(Btn_1, &QPushButton::clicked, this, [this] { Btn_1Click(); });
    connect(Btn_2, &QPushButton::clicked, this, [this] { Btn_2Click(); });
    connect(Btn_3, &QPushButton::clicked, this, [this] { Btn_3Click(); });
    connect(Btn_4, &QPushButton::clicked, this, [this] { Btn_4Click(); });
    connect(Btn_close, &QPushButton::clicked, this, &QDialog::reject);
    KeyNavigator::install(this, Btn_one);
}

void TForm_zwgl_gzhs_zfgz::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Skipping them, together with m_shown, keeps FormShow from resetting the month and
    // date the user has chosen.
    if (!e->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_zwgl_gzhs_zfgz::FormShow()
{
    // The clock is read once, so year, month and payment date come from the same day even around
    // midnight.
    const QDate today = Clock::today();
    nf->setValue(today.year());
    yf->setValue(today.month());
    zfrq->setDate(today);
    // The three loads share one action: an exception in one skips those after it.
    RunAction([this] {
        FillComboFromTable(zffs, ComboSource::valueList(QStringLiteral("付款方式")));
        FillComboFromTable(jbr, ComboSource::activeUsers());
        GridEh_ygzl->open(ArchiveLists::shopEmployeesByName());
    });
}

WagePayMonth TForm_zwgl_gzhs_zfgz::payMonth() const
{
    // The values are matched by position: year, month, payment date, method, handler. Reordering
    // the fields of WagePayMonth would need the same change here.
    return WagePayMonth{nf->value(), yf->value(), zfrq->date(), zffs->currentText(), jbr->currentText()};
}

void TForm_zwgl_gzhs_zfgz::showPaymentsOfMonth()
{
    RunAction([this] {
        RefreshQuery(GridEh_zfgz, WageOps::monthPayments(nf->value(), yf->value()));
    });
}

void TForm_zwgl_gzhs_zfgz::Btn_allClick()
{
    // isOpen is tested first, so isEmpty is asked only of an open grid.
    if (!GridEh_ygzl->isOpen() || GridEh_ygzl->isEmpty())
        return;
    // arg fills the lowest marker left, so the year goes to %1 and the month to %2.
    const QString question = QStringLiteral("年份:%1   月份:%2\r\r点击[全部支付]按钮后发放年月等信息将不能再修改\r\r您确定要全部支付员工工资吗?")
                                 .arg(nf->value())
                                 .arg(yf->value());
    if (!ShowMessageBox(question, MsgIcon::Question, MsgButtons::YesNo))
        return;
    // The whole month is written in one transaction; the button stays off
    // while it runs, so a second click cannot start a second run.
    Btn_all->setEnabled(false);
    // Taken after the confirmation and before the write, so the whole run works on one fixed set
    // of values.
    const WagePayMonth month = payMonth();
    const bool ok = RunAction([&] { WageOps::payAll(month); });
    // Stands before the test of ok, so the button comes back after a failed run too.
    Btn_all->setEnabled(true);
    if (ok)
        showPaymentsOfMonth();
}

void TForm_zwgl_gzhs_zfgz::Btn_oneClick()
{
    if (!GridEh_ygzl->isOpen() || GridEh_ygzl->isEmpty())
        return;
    TForm_zwgl_gzhs_zfgz_one dlg(this);
    // The wage due is only the proposed amount; the user may overwrite it before saving.
    dlg.setNewPayment(payMonth(), GridEh_ygzl->value(QStringLiteral("id")).toLongLong(), GridEh_ygzl->dec(QStringLiteral("yfje")));
    // Connected before the modal run, because saved is emitted while the dialog is still open. The
    // connection ends with dlg at the end of this method.
    connect(&dlg, &TForm_zwgl_gzhs_zfgz_one::saved, this, [this] { showPaymentsOfMonth(); });
    Seams::execModal(&dlg);
}

void TForm_zwgl_gzhs_zfgz::Btn_1Click()
{
    if (!GridEh_zfgz->isOpen() || GridEh_zfgz->isEmpty())
        return;
    TForm_zwgl_gzhs_zfgz_one dlg(this);
    // Proposes the amount already paid, not the wage due, and passes the payment's own id, not the
    // employee's.
    dlg.setPayment(GridEh_zfgz->value(QStringLiteral("id")).toLongLong(), GridEh_zfgz->dec(QStringLiteral("sfje")),
                   GridEh_zfgz->text(QStringLiteral("bz")));
    connect(&dlg, &TForm_zwgl_gzhs_zfgz_one::saved, this, [this] { showPaymentsOfMonth(); });
    Seams::execModal(&dlg);
}

void TForm_zwgl_gzhs_zfgz::Btn_2Click()
{
    if (!GridEh_zfgz->isOpen() || GridEh_zfgz->isEmpty())
        return;
    // Read before the question is shown, so the row deleted is the one that was current at the
    // click.
    const qint64 id = GridEh_zfgz->value(QStringLiteral("id")).toLongLong();
    if (!ShowMessageBox(QStringLiteral("1"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    RunAction([&] {
        WageOps::removePayment(id, false);
        // Inside the same action as the delete, so an exception from removePayment skips the
        // reload.
        GridEh_zfgz->reload();
    });
}

void TForm_zwgl_gzhs_zfgz::Btn_3Click() { ExportGridToFile(GridEh_zfgz); }

void TForm_zwgl_gzhs_zfgz::Btn_4Click()
{
    if (!GridEh_zfgz->isOpen() || GridEh_zfgz->isEmpty())
        return;
    // The subtitle takes the boxes' values without padding: 2024 and 5 give 2024年5月.
    PrintGrid(GridEh_zfgz, QStringLiteral("支付工资"),
              {.subtitle = QStringLiteral("工资年月: %1年%2月").arg(nf->value()).arg(yf->value())});
}

/*
 * Builds a search dialog over quick orders and hands the chosen row to the order screen set
 * through setQuickOrder. The boxes, the date range and the choice between parked and settled are
 * read into a RecallFilter, whose query fills the list. Taking a row asks for confirmation and
 * then has the order screen load it; the dialog closes as accepted only when that load succeeds.
 * Without an order screen set, taking a row does nothing.
 */
#include "repair/TForm_wxgl_kxkd_jd.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "repair/OrderScreenParts.h"
#include "repair/TForm_wxgl_kxkd.h"
#include "toolkit/DateCheckEdit.h"
#include "toolkit/ListGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm_wxgl_kxkd_jd::TForm_wxgl_kxkd_jd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_kxkd_jd"));
    setWindowTitle(QStringLiteral("修改旧单"));
    auto *root = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    root->addLayout(g);
    const QList<QLineEdit *> boxes = OrderScreenParts::addFilterBoxes(this, g,
                                                                      {{"cphm", "车牌号码:", 0, 0},
                                                                       {"ywdh", "业务单号:", 0, 1},
                                                                       {"khbh", "客户代码:", 0, 2},
                                                                       {"khmc", "客户名称:", 1, 0},
                                                                       {"sgdh", "手工号:", 1, 1}});
    // The indexes follow the order of the specification list above, so a box inserted in the
    // middle shifts every pointer after it.
    cphm = boxes[0], ywdh = boxes[1], khbh = boxes[2], khmc = boxes[3], sgdh = boxes[4];
    rq1 = new DateCheckEdit(QStringLiteral("rq1"), this);
    rq2 = new DateCheckEdit(QStringLiteral("rq2"), this);
    g->addWidget(new QLabel(QStringLiteral("日期从:"), this), 2, 0);
    g->addWidget(rq1, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("日期至:"), this), 2, 2);
    g->addWidget(rq2, 2, 3);
    R_zc = new QRadioButton(QStringLiteral("己暂存"), this);
    R_zc->setObjectName(QStringLiteral("R_zc"));
    R_js = new QRadioButton(QStringLiteral("己结算"), this);
    R_js->setObjectName(QStringLiteral("R_js"));
    R_zc->setChecked(true);
    g->addWidget(R_zc, 1, 4);
    g->addWidget(R_js, 1, 5);
    const OrderScreenParts::RecallList r = OrderScreenParts::makeRecallList(
        this,
        {GridColumn::text("cphm", "车牌号码", 90).colored(Qt::red, true).footer(GridFooter::count().colored(Qt::red, true)),
         GridColumn::text("khmc", "客户名称", 140), GridColumn::text("khbh", "客户代码"), GridColumn::text("ywdh", "业务单号", 120),
         GridColumn::text("sgdh", "手工单号"), GridColumn::text("jcrq", "进厂日期"), GridColumn::text("jsrq", "结算日期"),
         GridColumn::text("jcr", "接车员")},
        [this] { Btn_cxClick(); }, [this] { takeRow(); });
    Btn_cx = r.search, RzBitBtn1 = r.take, GridEh_jd = r.list;
    g->addWidget(Btn_cx, 2, 4);
    g->addWidget(RzBitBtn1, 2, 5);
    // R_zc was checked before its handler is connected below, so the starting state of the columns
    // has to be set by hand.
    GridEh_jd->setColumnVisible(QStringLiteral("jsrq"), false);
    root->addWidget(GridEh_jd, 1);
    // Watching R_zc alone is enough: radio buttons under one parent exclude each other, so
    // choosing R_js unchecks R_zc and arrives here with `on` false.
    connect(R_zc, &QRadioButton::toggled, this, [this](bool on) {
        GridEh_jd->setColumnVisible(QStringLiteral("jcrq"), on);
        GridEh_jd->setColumnVisible(QStringLiteral("jsrq"), !on);
    });
    const QDate today = Clock::today();
    rq1->setDate(today);
    rq1->setChecked(true);
    rq2->setDate(today);
    // The end date shows today but starts unticked, so the first search passes today as its start
    // and an empty string as its end.
    rq2->setChecked(false);
}

void TForm_wxgl_kxkd_jd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog hidden and shown again gets another show event; the flag keeps the gating to the
    // first one.
    if (m_shown)
        return;
    m_shown = true;
    GateRadioButton(R_zc, QStringLiteral("qx1000"));
    GateRadioButton(R_js, QStringLiteral("qx1001"));
}

RecallFilter TForm_wxgl_kxkd_jd::filter() const
{
    RecallFilter f;
    f.parked = R_zc->isChecked();
    f.settled = R_js->isChecked();
    f.cphm = cphm->text().trimmed(), f.ywdh = ywdh->text().trimmed(), f.khbh = khbh->text().trimmed();
    f.khmc = khmc->text().trimmed(), f.sgdh = sgdh->text().trimmed();
    f.from = rq1->isChecked() ? rq1->dateText() : QString();
    f.to = rq2->isChecked() ? rq2->dateText() : QString();
    return f;
}

void TForm_wxgl_kxkd_jd::Btn_cxClick()
{
    const RecallFilter f = filter();
    m_listedState = f.settled ? RepairOrder::kSettled : RepairOrder::kSaved;
    RunAction([&] {
        ListSource src = QuickOrderOps::recallSource(f);
        // An invalid source closes the list, so rows of an earlier search cannot be taken under
        // the new filter: takeRow refuses a closed list.
        if (src.isValid())
            GridEh_jd->open(src);
        else
            GridEh_jd->close();
    });
}

void TForm_wxgl_kxkd_jd::takeRow()
{
    if (!m_order || !GridEh_jd->isOpen() || GridEh_jd->isEmpty())
        return;
    const QString number = GridEh_jd->text(QStringLiteral("ywdh"));
    // The order matters: declining the confirmation short-circuits before recallOrder takes the
    // lock. The row's own rk_bs is the state the order is re-read in. When recallOrder returns
    // false the dialog stays open for another choice.
    if (OrderScreenParts::confirmTakeOver(number) && m_order->recallOrder(number, GridEh_jd->text(QStringLiteral("cphm")), GridEh_jd->text(QStringLiteral("rk_bs"))))
        accept();
}

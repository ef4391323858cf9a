/*
 * Searches reception sheets by plate, order number, customer code and name, and hands the chosen
 * row to the reception screen that opened the dialog. That screen must be set through setReception
 * before a row can be taken, and the dialog closes itself only when the take-over succeeds.
 */
#include "repair/TForm_wxgl_jcd_jd.h"

#include "core/common/ErrorBoundary.h"
#include "repair/OrderScreenParts.h"
#include "repair/TForm_wxgl_jcd.h"
#include "toolkit/ListGrid.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_wxgl_jcd_jd::TForm_wxgl_jcd_jd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_wxgl_jcd_jd"));
    setWindowTitle(QStringLiteral("接车单"));
    auto *root = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    root->addLayout(g);
    const QList<QLineEdit *> boxes = OrderScreenParts::addFilterBoxes(
        this, g, {{"cphm", "车牌号码:", 0, 0}, {"ywdh", "业务单号:", 0, 1}, {"khbh", "客户代码:", 0, 2}, {"khmc", "客户名称:", 0, 3}});
    // The boxes come back by position, so this order has to match the list passed to
    // addFilterBoxes above.
    cphm = boxes[0], ywdh = boxes[1], khbh = boxes[2], khmc = boxes[3];
    const OrderScreenParts::RecallList r = OrderScreenParts::makeRecallList(
        this,
        {GridColumn::text("cphm", "车牌号码", 90), GridColumn::text("ywdh", "业务单号", 120), GridColumn::text("khbh", "客户代码"),
         GridColumn::text("khmc", "客户名称", 140), GridColumn::text("jcrq", "进厂日期"), GridColumn::text("jcr", "接车员")},
        [this] { Btn_cxClick(); }, [this] { takeRow(); });
    Btn_cx = r.search, RzBitBtn1 = r.take, GridEh_jd = r.list;
    g->addWidget(Btn_cx, 0, 8);
    g->addWidget(RzBitBtn1, 0, 9);
    root->addWidget(GridEh_jd, 1);
}

ReceptionRecallFilter TForm_wxgl_jcd_jd::filter() const
{
    return ReceptionRecallFilter{cphm->text(), ywdh->text(), khbh->text(), khmc->text()};
}

void TForm_wxgl_jcd_jd::Btn_cxClick()
{
    RunAction([this] { GridEh_jd->open(ReceptionOps::recallSource(filter())); });
}

void TForm_wxgl_jcd_jd::takeRow()
{
    if (!m_sheet || !GridEh_jd->isOpen() || GridEh_jd->isEmpty())
        return;
    const QString number = GridEh_jd->text(QStringLiteral("ywdh"));
    // The state comes from the row's rk_bs, which is no visible column, so the sheet is taken over
    // in the state it was listed with. A declined question or a failed take-over leaves the list
    // open for another choice.
    if (OrderScreenParts::confirmTakeOver(number) && m_sheet->recallSheet(number, GridEh_jd->text(QStringLiteral("cphm")),
                                                                                   GridEh_jd->text(QStringLiteral("rk_bs"))))
        accept();
}

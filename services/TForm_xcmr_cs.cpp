/*
 * Lists the items of one counted card with amount and remaining uses, read only; setCard() sets
 * the heading and runs the query, and its errors go to the caller.
 */
#include "services/TForm_xcmr_cs.h"

#include "services/ServiceLists.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"

#include <QLabel>
#include <QVBoxLayout>

TForm_xcmr_cs::TForm_xcmr_cs(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_cs"));
    setWindowTitle(QStringLiteral("卡次数查询"));
    kh = new QLabel(this);
    kh->setObjectName(QStringLiteral("kh"));
    GridEh_xm = new ListGrid(QStringLiteral("GridEh_xm"), this);
    // The footer counts the items and adds up je, while cs has no total: three items of 100, 50
    // and 30 show 3 and 180.00.
    GridEh_xm->setColumns({
        GridColumn::text(QStringLiteral("xmbm"), QStringLiteral("项目编码"), 100).footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text(QStringLiteral("xmmc"), QStringLiteral("项目名称"), 160).footer(GridFooter::count(QStringLiteral("%1"))),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("金额"), QStringLiteral("0.00"), 90)
            .footer(GridFooter::sum(QStringLiteral("0.00"))),
        GridColumn::number(QStringLiteral("cs"), QStringLiteral("剩余次数"), QStringLiteral("0.##"), 70),
    });
    auto *l = new QVBoxLayout(this);
    l->addWidget(kh);
    l->addWidget(GridEh_xm, 1);
    resize(480, 360);
    KeyNavigator::install(this);
}

// The parameter is not called kh as in the header, since that name would hide the label here.
void TForm_xcmr_cs::setCard(const QString &number)
{
    kh->setText(number);
    GridEh_xm->open(ServiceLists::cardItems(number));
}

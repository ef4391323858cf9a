/*
 * Shows the top-ups of one card in a read-out window: the constructor lays out an empty grid, and
 * setCard names the card and loads its rows, so it has to be called before the window is of use.
 */
#include "services/TForm_xcmr_czls.h"

#include "services/ServiceLists.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"

#include <QLabel>
#include <QVBoxLayout>

TForm_xcmr_czls::TForm_xcmr_czls(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xcmr_czls"));
    setWindowTitle(QStringLiteral("充值历史"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBGridEh1 = new ListGrid(QStringLiteral("DBGridEh1"), this);
    DBGridEh1->setColumns({
        GridColumn::text(QStringLiteral("czrq"), QStringLiteral("充值日期"), 140),
        GridColumn::number(QStringLiteral("czje"), QStringLiteral("充值金额"), QStringLiteral("0.00"), 90),
        GridColumn::number(QStringLiteral("czcs"), QStringLiteral("增加次数"), QStringLiteral("0.##"), 70),
        GridColumn::text(QStringLiteral("czy"), QStringLiteral("操作员"), 80),
    });
    auto *l = new QVBoxLayout(this);
    l->addWidget(Label1);
    l->addWidget(DBGridEh1, 1);
    resize(460, 360);
    KeyNavigator::install(this);
}

// The label changes before the query runs. If open raises, the window already names the new card,
// so the caller should not show it then.
void TForm_xcmr_czls::setCard(const QString &kh)
{
    Label1->setText(QStringLiteral("卡号:") + kh);
    DBGridEh1->open(ServiceLists::cardTopUps(kh));
}

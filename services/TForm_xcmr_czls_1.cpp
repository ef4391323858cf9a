/*
 * Lists the log of one card in a window that serves two card kinds. The protected constructor's
 * counted flag decides the object name and whether a uses column appears; setCard then loads the
 * rows for a number.
 */
#include "services/TForm_xcmr_czls_1.h"

#include "services/ServiceLists.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"
#include "toolkit/ListSource.h"

#include <QLabel>
#include <QVBoxLayout>

// The public form is the value-card variant, without the uses column.
TForm_xcmr_czls_1::TForm_xcmr_czls_1(QWidget *parent) : TForm_xcmr_czls_1(false, parent) {}

TForm_xcmr_czls_1::TForm_xcmr_czls_1(bool counted, QWidget *parent) : QDialog(parent)
{
    setObjectName(counted ? QStringLiteral("TForm_xcmr_czls_2") : QStringLiteral("TForm_xcmr_czls_1"));
    setWindowTitle(QStringLiteral("充值历史"));
    kh = new QLabel(this);
    kh->setObjectName(QStringLiteral("kh"));
    DBGridEh1 = new ListGrid(QStringLiteral("DBGridEh1"), this);
    QList<GridColumn> columns{
        GridColumn::text(QStringLiteral("rq"), QStringLiteral("日期"), 140),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("金额"), QStringLiteral("0.00"), 90),
    };
    // Inserted before the operator is appended, so the operator stays the last column in both
    // variants. The format shows 5 as "5" and 2.5 as "2.5".
    if (counted)
        columns << GridColumn::number(QStringLiteral("cs"), QStringLiteral("次数"), QStringLiteral("0.##"), 60);
    columns << GridColumn::text(QStringLiteral("czy"), QStringLiteral("操作员"), 90);
    DBGridEh1->setColumns(columns);
    auto *l = new QVBoxLayout(this);
    l->addWidget(kh);
    l->addWidget(DBGridEh1, 1);
    resize(460, 360);
    KeyNavigator::install(this);
}

void TForm_xcmr_czls_1::setCard(const QString &number)
{
    kh->setText(number);
    DBGridEh1->open(ServiceLists::cardUses(number));
}

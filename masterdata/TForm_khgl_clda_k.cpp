/*
 * Builds a dialog around a single grid that lists the member cards belonging to one plate. The
 * constructor fixes the columns but loads no rows. The caller then passes a plate to showCardsOf,
 * which opens the grid on the query that ArchiveLists builds for it.
 */
#include "masterdata/TForm_khgl_clda_k.h"

#include "masterdata/ArchiveLists.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QVBoxLayout>

TForm_khgl_clda_k::TForm_khgl_clda_k(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_khgl_clda_k"));
    setWindowTitle(QStringLiteral("会员卡"));
    m_grid = new ListGrid(QStringLiteral("GridEh_k"), this);
    // Each column's first argument is the field name it reads from the query, so the names must
    // match the fields cardsOfPlate delivers. The footer row labels itself under kh, counts under
    // kbs and sums je. A kbs of "1" reads 是, and any other value, an empty one included, reads 否.
    m_grid->setColumns({
        GridColumn::text(QStringLiteral("kh"), QStringLiteral("卡号"), 90).footer(GridFooter::words(QStringLiteral("合计"))),
        GridColumn::text(QStringLiteral("kbs"), QStringLiteral("次卡"), 40)
            .shownAs([](const QVariant &v) { return v.toString() == QLatin1String("1") ? QStringLiteral("是") : QStringLiteral("否"); })
            .footer(GridFooter::count()),
        GridColumn::text(QStringLiteral("klx"), QStringLiteral("卡类型"), 80),
        GridColumn::text(QStringLiteral("cph"), QStringLiteral("车牌号"), 80),
        GridColumn::number(QStringLiteral("je"), QStringLiteral("金额"), QStringLiteral("0.00"), 80)
            .footer(GridFooter::sum(QStringLiteral("0.00"))),
        GridColumn::text(QStringLiteral("dw"), QStringLiteral("客户单位"), 120),
        GridColumn::text(QStringLiteral("lxr"), QStringLiteral("联系人"), 70),
        GridColumn::text(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 90),
        GridColumn::text(QStringLiteral("sj"), QStringLiteral("手机"), 90),
        GridColumn::text(QStringLiteral("cz"), QStringLiteral("传真"), 80),
        GridColumn::text(QStringLiteral("dz"), QStringLiteral("地址"), 140),
        GridColumn::text(QStringLiteral("czah"), QStringLiteral("车主爱好"), 90),
        GridColumn::text(QStringLiteral("bz"), QStringLiteral("备注"), 120),
    });
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_grid);
    resize(900, 360);
    KeyNavigator::install(this);
}

void TForm_khgl_clda_k::showCardsOf(const QString &plate)
{
    m_grid->open(ArchiveLists::cardsOfPlate(plate));
}

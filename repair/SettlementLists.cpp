#include "repair/SettlementLists.h"

#include "core/common/LoginContext.h"
#include "core/data/Sql.h"

#include <QComboBox>

void FillFlaggedList(QComboBox *box, const QString &kind)
{
    QSignalBlocker block(box);
    box->clear();
    SqlQuery q;
    q.run(QStringLiteral("SELECT mc, bs, mc_mr FROM JCDA002 WHERE SOFT_ZFDMC = ? AND lx = ? ORDER BY id"),
          {LoginContext().ShopCode, kind});
    int def = -1;
    while (q.next()) {
        box->addItem(q.text(0), q.text(1));
        if (q.text(2) == QLatin1String("1") && def < 0)
            def = box->count() - 1;
    }
    box->setCurrentIndex(def >= 0 ? def : (box->count() ? 0 : -1));
}

void FillRateList(QComboBox *box, const QString &list)
{
    QSignalBlocker block(box);
    box->clear();
    SqlQuery q;
    q.run(QStringLiteral("SELECT mc, mr FROM WXGL006 WHERE SOFT_ZFDMC = ? AND lb = ? ORDER BY id"), {LoginContext().ShopCode, list});
    int def = -1;
    while (q.next()) {
        box->addItem(q.text(0));
        if (q.text(1) == QLatin1String("1"))
            def = box->count() - 1;
    }
    box->setCurrentIndex(def);
}

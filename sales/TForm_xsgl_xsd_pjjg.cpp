/*
 * Shows one part's stock and prices across the other shops in a single grid. The constructor only
 * sets up the columns; rows appear when the opener has set OwnRow and then calls load().
 */
#include "sales/TForm_xsgl_xsd_pjjg.h"

#include "sales/BorrowLendOps.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QVBoxLayout>

namespace {
// Titles are Chinese literals and need UTF-8 decoding; the field names are plain ASCII, so Latin-1
// is enough for them.
QString S(const char *s) { return QString::fromUtf8(s); }
// Gives the five price columns the same two decimals and width.
GridColumn price(const char *field, const char *title)
{
    return GridColumn::number(QString::fromLatin1(field), S(title), QStringLiteral("0.00"), 75);
}
} // namespace

TForm_xsgl_xsd_pjjg::TForm_xsgl_xsd_pjjg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_xsgl_xsd_pjjg"));
    setWindowTitle(S("各店配件价格"));
    GridEh_cxkc = new ListGrid(QStringLiteral("GridEh_cxkc"), this);
    GridEh_cxkc->setColumns({GridColumn::text(QStringLiteral("SOFT_ZFDMC"), S("总分店名"), 90),
                             GridColumn::text(QStringLiteral("pjbm"), S("配件编码"), 100),
                             GridColumn::text(QStringLiteral("pjmc"), S("配件名称"), 130),
                             GridColumn::text(QStringLiteral("cx"), S("车型"), 80),
                             GridColumn::number(QStringLiteral("sl"), S("数量"), QStringLiteral("0.##"), 60),
                             price("xsdj", "销售单价"), price("pfdj", "批发单价"), price("dbdj", "调拨单价"),
                             price("ycdj", "原厂单价"), price("wbdj", "外币单价"),
                             GridColumn::text(QStringLiteral("cd"), S("产地"), 70),
                             GridColumn::text(QStringLiteral("ck"), S("仓库"), 70)});
    auto *l = new QVBoxLayout(this);
    l->addWidget(GridEh_cxkc);
    resize(900, 360);
    KeyNavigator::install(this);
}

// Reads OwnRow at the moment of the call, so a later change of OwnRow shows only after another
// load().
void TForm_xsgl_xsd_pjjg::load() { GridEh_cxkc->open(BorrowLendOps::otherShopPrices(OwnRow)); }

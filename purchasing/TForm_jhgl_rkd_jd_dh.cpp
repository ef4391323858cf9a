/*
 * Configures the general quantity picker for an order's lines and moves the entered quantities
 * into the receipt on the screen. setOrder must come first, as both the listing and the transfer
 * use the order number it stores.
 */
#include "purchasing/TForm_jhgl_rkd_jd_dh.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "purchasing/OrderTransferOps.h"
#include "purchasing/PurchaseEntryScreen.h"

namespace {
QuantityPickSpec spec()
{
    QuantityPickSpec s;
    s.objectName = QStringLiteral("TForm_jhgl_rkd_jd_dh");
    s.caption = QStringLiteral("订货单待转入配件");
    s.gridName = QStringLiteral("GridEh_dhpj");
    s.showAllName = QStringLiteral("C_xsqb");
    s.showAllCaption = QStringLiteral("显示己全部入库配件");
    s.pickName = QStringLiteral("Btn_zr");
    s.pickCaption = QStringLiteral("转入库存[F1]");
    s.closeName = QStringLiteral("Btn_gb");
    s.columns = {{"pjbm", "配件编码", nullptr}, {"pjmc", "配件名称", nullptr}, {"cx", "车型", nullptr},
                 {"sl", "数量", "#.##"},        {"sl_yr", "己入数量", "#.##"}, {"sl_wr", "未入数量", "#.##"},
                 {"sl_bc", "本次入库数", "#.##"}, {"jhdj", "进货单价", "0.00"}, {"jhje", "进货金额", "0.00"},
                 {"cd", "产地", nullptr},       {"dw", "单位", nullptr},       {"ycbm", "原厂编码", nullptr},
                 {"hhm", "互换码", nullptr},    {"pjfl", "配件分类", nullptr}, {"gg", "规格", nullptr},
                 {"pjbz", "备注", nullptr}};
    // A zero-based index into the columns above: pjbm is 0 and sl_bc is 6. Inserting a column
    // before sl_bc means raising it.
    s.editable = 6;
    s.invalidText = QStringLiteral("无效的本次入库数,请重新输入!");
    s.negativeText = OrderTransferOps::negativeText();
    s.zeroText = OrderTransferOps::zeroText();
    return s;
}
} // namespace

TForm_jhgl_rkd_jd_dh::TForm_jhgl_rkd_jd_dh(PurchaseEntryScreen *screen, QWidget *parent)
    : QuantityPickDialog(spec(), parent ? parent : screen), m_screen(screen)
{
}

void TForm_jhgl_rkd_jd_dh::setOrder(const QString &order)
{
    // Stored before loading, because load reads m_order.
    m_order = order;
    RunAction([this] { load(); });
}

void TForm_jhgl_rkd_jd_dh::load()
{
    fill(OrderTransferOps::pickLines(m_order, showAll()));
}

void TForm_jhgl_rkd_jd_dh::transfer()
{
    QMap<qint64, Decimal> q;
    if (!pickedQuantities(q))
        return;
    if (!ShowMessageBox(QStringLiteral("您确定要将配件转入库存吗？"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    // No RunAction surrounds this call, so an exception leaves the method before takeOrder and
    // accept: the screen keeps its head and the dialog stays open.
    const OrderHeadValues h = OrderTransferOps::transferPart(PurchaseDocumentRef::current(m_screen->number()), m_order, q);
    m_screen->takeOrder(h);
    accept();
}

/*
 * Describes the quantity dialog through spec() and carries out the conversion once quantities are
 * entered. setQuotation() has to be called first, since load() and convert() both work on
 * m_quotation. The quotation head that the conversion returns goes to the order screen before the
 * dialog closes.
 */
#include "sales/TForm_xsgl_xsd_jd_bj.h"

#include "core/common/ErrorBoundary.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "sales/SalesConversionOps.h"
#include "sales/SalesEntryScreen.h"

namespace {
QuantityPickSpec spec()
{
    QuantityPickSpec s;
    s.objectName = QStringLiteral("TForm_xsgl_xsd_jd_bj");
    s.caption = QStringLiteral("报价单待转销售单");
    s.gridName = QStringLiteral("GridEh_bjpj");
    s.showAllName = QStringLiteral("C_show");
    s.showAllCaption = QStringLiteral("显示己全部销售配件");
    s.pickName = QStringLiteral("Btn_1");
    s.pickCaption = QStringLiteral("转入销售[F1]");
    s.closeName = QStringLiteral("Btn_2");
    s.columns = {{"pjbm", "配件编码", nullptr}, {"pjmc", "配件名称", nullptr}, {"cx", "车型", nullptr},
                 {"sl", "数量", "#.##"},        {"sl_yr", "己转数量", "#.##"}, {"sl_wr", "未转数量", "#.##"},
                 {"sl_bc", "本次待转数", "#.##"}, {"xsdj", "销售单价", "0.00"}, {"xsje", "销售金额", "0.00"},
                 {"cd", "产地", nullptr},       {"dw", "单位", nullptr},       {"ycbm", "原厂编码", nullptr},
                 {"hhm", "互换码", nullptr},    {"pjfl", "配件分类", nullptr}, {"gg", "规格", nullptr},
                 {"pjbz", "备注", nullptr}};
    // Counted from zero this is sl_bc: pjbm 0, pjmc 1, cx 2, sl 3, sl_yr 4, sl_wr 5, sl_bc 6. A
    // column inserted before it must raise the number, or another column becomes editable.
    s.editable = 6;
    s.invalidText = QStringLiteral("无效的本次待转数,请重新输入!");
    s.negativeText = SalesConversionOps::negativeText();
    s.zeroText = SalesConversionOps::zeroText();
    return s;
}
} // namespace

TForm_xsgl_xsd_jd_bj::TForm_xsgl_xsd_jd_bj(SalesEntryScreen *screen, QWidget *parent)
    : QuantityPickDialog(spec(), parent ? parent : screen), m_screen(screen)
{
}

void TForm_xsgl_xsd_jd_bj::setQuotation(const QString &number)
{
    // Stored before the load, which reads it.
    m_quotation = number;
    RunAction([this] { load(); });
}

void TForm_xsgl_xsd_jd_bj::load()
{
    fill(SalesConversionOps::pickLines(m_quotation, showAll()));
}

void TForm_xsgl_xsd_jd_bj::convert()
{
    QMap<qint64, Decimal> q;
    // Without usable quantities the method ends before the question is asked, and the dialog stays
    // open.
    if (!pickedQuantities(q))
        return;
    if (!ShowMessageBox(QStringLiteral("您确定要将配件转入销售单吗？"), MsgIcon::Question, MsgButtons::YesNo))
        return;
    // The screen's known state goes along with the document number. An exception here skips both
    // calls below, so the screen takes over nothing.
    const QuotationHead h = SalesConversionOps::convertPart(SalesDocumentRef::current(m_screen->number()), m_quotation, q,
                                                            m_screen->knownState());
    m_screen->takeConverted(h);
    accept();
}

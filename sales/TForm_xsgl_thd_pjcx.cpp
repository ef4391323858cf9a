/*
 * Starts the shared search dialog with the customer from the return screen and turns the entered
 * values into a filter for sold lines. The result is opened in that screen's upper grid, not here,
 * so m_screen must outlive the dialog.
 */
#include "sales/TForm_xsgl_thd_pjcx.h"

#include "core/common/LoginContext.h"
#include "sales/SalesReturnOps.h"
#include "sales/StockNameList.h"
#include "sales/TForm_xsgl_thd.h"
#include "toolkit/KeyNavigator.h"
#include "toolkit/ListGrid.h"

#include <QLineEdit>
#include <QVBoxLayout>

TForm_xsgl_thd_pjcx::TForm_xsgl_thd_pjcx(TForm_xsgl_thd *screen, QWidget *parent)
    : ReturnLineSearch({.objectName = QStringLiteral("TForm_xsgl_thd_pjcx"), .caption = QStringLiteral("销售退货查询"),
                        .partyName = QStringLiteral("khmc"), .partyCaption = QStringLiteral("客户名称:"),
                        .party = screen->khmc->text(), .partyFirst = true, .withFaceValues = true, .startEmpty = true},
                       parent ? parent : screen),
      m_screen(screen)
{
    m_names = new StockNameList(pjmc, this);
    // The cast is unchecked: the base dialog must have a QVBoxLayout. Index 1 places the name list
    // directly after the layout's first item.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_names->grid());
    // Esc goes on to the name list (hides it) and else to the dialog (closes).
    findChild<KeyNavigator *>()->setCloseOnEscape(false);
}

void TForm_xsgl_thd_pjcx::search(const ReturnLineSearchValues &v)
{
    // The helper copies the fields common to both return searches; the customer and the face-value
    // switch are added by hand.
    auto f = SharedReturnLineFilter<SoldLineFilter>(v);
    f.customer = v.party;
    f.withFaceValues = v.faceValues;
    m_screen->showSoldLines(SalesReturnOps::soldLines(LoginContext().ShopCode, f));
}

/*
 * Fits the shared return line form to sales returns, supplying its texts, the quantity that may
 * come back and the save. The mode decides the grid the row comes from and whether store adds or
 * edits a line; the resulting head state then goes back to the screen.
 */
#include "sales/SalesReturnLineDialog.h"

#include "core/common/LoginContext.h"
#include "sales/SalesReturnOps.h"
#include "sales/TForm_xsgl_thd.h"
#include "toolkit/ListGrid.h"

namespace {

// A free function taking the mode, because it runs before the base class exists and mode() can be
// asked.
ReturnLineForm::Face faceOf(ReturnLineForm::Mode mode)
{
    const bool add = mode == ReturnLineForm::Mode::Add;
    return {add ? QStringLiteral("TForm_xsgl_thd_add") : QStringLiteral("TForm_xsgl_thd_edit"),
            add ? QStringLiteral("销售退货配件") : QStringLiteral("销售退货配件修改"),
            QStringLiteral("退回仓库:"),
            QStringLiteral("xsdj"),
            QStringLiteral("您退回的仓库为["),
            QStringLiteral("您确认要退回此配件到指定的仓库吗?")};
}

} // namespace

SalesReturnLineDialog::SalesReturnLineDialog(TForm_xsgl_thd *screen, Mode mode, QWidget *parent)
    : ReturnLineForm(faceOf(mode), mode, mode == Mode::Add ? screen->GridEh_kc : screen->GridEh_xsd_mx,
                     parent ? parent : screen),
      m_screen(screen)
{
}

Decimal SalesReturnLineDialog::returnable() const
{
    // Adding uses the figure in the list; editing reads it anew through glth_id of the line in the
    // grid.
    if (mode() == Mode::Add)
        return listedReturnable();
    return SalesReturnOps::returnableNow(LoginContext().ShopCode,
                                         m_screen->GridEh_xsd_mx->value(QStringLiteral("glth_id")).toLongLong());
}

void SalesReturnLineDialog::store(const ReturnLineInput &given)
{
    ReturnLineInput in = given;
    if (in.ck_bs.isEmpty())
        in.ck_bs = QStringLiteral("0"); // a warehouse without a flag is an ordinary store
    const SalesDocumentRef doc = SalesDocumentRef::current(m_screen->number());
    // rowId() names a row of GridEh_kc when adding and a line of the return when editing, matching
    // the grid chosen in the constructor.
    const QString state = mode() == Mode::Add
                            ? SalesReturnOps::addLine(doc, m_screen->head(), rowId(), in, m_screen->knownState())
                            : SalesReturnOps::editLine(doc, m_screen->head(), rowId(), in, m_screen->knownState());
    m_screen->returnLineSaved(state);
}

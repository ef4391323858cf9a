/*
 * Supplies the purchase return's wording, quantity limit and saving to the shared form
 * ReturnLineForm. The form calls returnable() and then store() while saving; store() writes
 * through ReturnLineOps and then notifies the screen.
 */
#include "purchasing/ReturnLineDialog.h"

#include "core/common/LoginContext.h"
#include "purchasing/PurchaseEntryScreen.h"
#include "toolkit/ListGrid.h"

namespace {

ReturnLineForm::Face faceOf(ReturnLineForm::Mode mode)
{
    const bool add = mode == ReturnLineForm::Mode::Add;
    // The values follow the member order of Face, so a change to that struct must be repeated
    // here.
    return {add ? QStringLiteral("TForm_jhgl_thd_add") : QStringLiteral("TForm_jhgl_thd_edit"),
            add ? QStringLiteral("入库退货配件") : QStringLiteral("入库退货配件修改"),
            add ? QStringLiteral("库存仓库:") : QStringLiteral("退回仓库:"),
            QStringLiteral("jhdj"),
            QStringLiteral("您指定的仓库为["),
            QStringLiteral("您确认要从指定的仓库中退回此配件吗?")};
}

} // namespace

ReturnLineDialog::ReturnLineDialog(PurchaseEntryScreen *screen, Mode mode, QWidget *parent)
    : ReturnLineForm(faceOf(mode), mode, mode == Mode::Add ? screen->receivedList() : screen->linesList(),
                     parent ? parent : screen),
      m_screen(screen)
{
}

Decimal ReturnLineDialog::returnable() const
{
    // Adding uses the figure loaded with the list; addLine() compares with the database again when
    // it writes.
    if (mode() == Mode::Add)
        return listedReturnable();
    // glth_id on a return line is the id of the received line it came from, and the limit is read
    // for that line.
    return ReturnLineOps::returnableNow(LoginContext().ShopCode,
                                        m_screen->linesList()->value(QStringLiteral("glth_id")).toLongLong());
}

void ReturnLineDialog::store(const ReturnLineInput &in)
{
    const PurchaseDocumentRef doc = PurchaseDocumentRef::current(m_screen->number());
    if (mode() == Mode::Add)
        ReturnLineOps::addLine(doc, m_screen->head(), rowId(), in);
    else
        ReturnLineOps::editLine(doc, m_screen->head(), rowId(), in);
    // Reached only when the write did not throw.
    m_screen->returnLineSaved();
}

/*
 * Specialises the shared party dialog for suppliers and passes a saved supplier to the screen that
 * opened it.
 */
#include "masterdata/TForm_khgl_gysda_add.h"

#include "masterdata/PartyTarget.h"

#include <stdexcept>

TForm_khgl_gysda_add::TForm_khgl_gysda_add(QWidget *parent)
    : PartyDialog(PartyKind::Supplier, QStringLiteral("TForm_khgl_gysda_add"), QStringLiteral("供应商档案[新增]"), parent)
{
    finish(QStringLiteral("RzBitBtn1"), QStringLiteral("RzBitBtn2"));
}

// The target is kept as a plain pointer and not owned, so it must still exist when handOver runs.
void TForm_khgl_gysda_add::setOpener(Opener opener, SupplierTarget *target)
{
    m_opener = opener;
    m_target = target;
}

void TForm_khgl_gysda_add::checkOpener() const
{
    if (m_opener != Opener::List && !m_target)
        throw std::logic_error("供应商档案窗口没有接收供应商的单据窗口");
}

bool TForm_khgl_gysda_add::handOver(const PartyRow &row)
{
    if (m_opener == Opener::List)
        return false;
    // Uses m_target untested, so checkOpener must have passed first.
    m_target->receiveSupplier(PickOf(row));
    return true;
}

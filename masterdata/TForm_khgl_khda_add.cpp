/*
 * Extends the shared party dialog with a customer's credit limit, its on/off tick and the
 * prepayment. showAmounts and readAmounts carry these three values between a PartyRow and the
 * controls. The prepayment box is read only and grows through the + button, which either changes
 * just the box or updates the database, depending on whether the customer is already stored.
 */
#include "masterdata/TForm_khgl_khda_add.h"

#include "masterdata/PartyTarget.h"
#include "core/common/ErrorBoundary.h"
#include "core/common/Messages.h"
#include "core/common/Permissions.h"
#include "core/common/Seams.h"
#include "toolkit/CurrencyEdit.h"
#include "toolkit/FormFields.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QToolButton>
#include <QWidget>
#include <stdexcept>

TForm_khgl_khda_add::TForm_khgl_khda_add(QWidget *parent)
    : PartyDialog(PartyKind::Customer, QStringLiteral("TForm_khgl_khda_add"), QStringLiteral("客户档案[新增]"), parent)
{
    FormFields &f = fields();
    m_xyed = f.amount(QStringLiteral("xyed"), QStringLiteral("信用额度:"));
    m_yck = new CurrencyEdit(QStringLiteral("yck"), this);
    m_yck->setReadOnly(true);
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("SBu_add"));
    m_add->setText(QStringLiteral("+"));
    m_add->setToolTip(QStringLiteral("增加预存款"));
    auto *prepayment = new QWidget(this);
    auto *pl = new QHBoxLayout(prepayment);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(m_yck, 1);
    pl->addWidget(m_add);
    f.place(prepayment, QStringLiteral("预存款:"));
    f.newRow();
    f.tick(QStringLiteral("xyed_bs"), QStringLiteral("启用信用额度"));
    finish(QStringLiteral("Btn_save"), QStringLiteral("Btn_close"));
    connect(m_add, &QToolButton::clicked, this, [this] { SBu_addClick(); });
    GateButton(m_add, QStringLiteral("qx600"));
}

void TForm_khgl_khda_add::showAmounts(const PartyRow &p)
{
    m_xyed->setValue(p.xyed);
    m_yck->setValue(p.yck);
    // The key must be the one given to tick in the constructor; readAmounts reads the box back
    // under the same name.
    fields().setTicked(QStringLiteral("xyed_bs"), p.xyed_bs);
}

// Only the pointer is stored, so the target must outlive its use in handOver.
void TForm_khgl_khda_add::setOpener(Opener opener, CustomerTarget *target)
{
    m_opener = opener;
    m_target = target;
}

// A missing receiver is a programming mistake, not a user error, hence the logic_error. handOver
// relies on this check because it uses m_target without testing it.
void TForm_khgl_khda_add::checkOpener() const
{
    if (m_opener != Opener::List && !m_target)
        throw std::logic_error("客户档案窗口没有接收客户的单据窗口");
}

// Returns false as soon as the credit limit cannot be read, leaving yck and xyed_bs in the row
// untouched.
bool TForm_khgl_khda_add::readAmounts(PartyRow &row) const
{
    if (!fields().readAmount(QStringLiteral("xyed"), row.xyed))
        return false;
    // Only a new customer's prepayment is stored from the box; a stored
    // customer's prepayment changes in the database only.
    row.yck = m_yck->valueOrZero();
    row.xyed_bs = fields().ticked(QStringLiteral("xyed_bs"));
    return true;
}

bool TForm_khgl_khda_add::handOver(const PartyRow &row)
{
    if (m_opener == Opener::List)
        return false;
    m_target->receiveCustomer(PickOf(row));
    return true;
}

void TForm_khgl_khda_add::SBu_addClick()
{
    // The method is public and can be called without a click, so a disabled button has to block it
    // here too.
    if (!m_add->isEnabled())
        return;
    QInputDialog prompt(this);
    prompt.setObjectName(QStringLiteral("InputBox_yck"));
    prompt.setWindowTitle(QStringLiteral("追加预存款"));
    prompt.setLabelText(QStringLiteral("请输入本次追加的预存款金额："));
    prompt.setInputMode(QInputDialog::TextInput);
    // Cancelling and confirming a blank text both end quietly; only text that parseTopUp rejects
    // brings up the message.
    if (Seams::execModal(&prompt) != QDialog::Accepted || prompt.textValue().trimmed().isEmpty())
        return;
    const std::optional<Decimal> amount = PartyOps::parseTopUp(prompt.textValue());
    if (!amount) {
        ShowMessageBox(QStringLiteral("输入格式不正确，只能输入数字！"));
        return;
    }
    // A customer without an id has no row to update, so the sum stays in the box until saving:
    // 100.00 in the box and 50 entered gives 150.00.
    if (m_recordId == 0) {
        m_yck->setValue(m_yck->valueOrZero() + *amount);
        return;
    }
    // For a stored customer the box takes the balance addPrepayment returns rather than its own
    // sum, so it shows the database's figure even if the box was out of date. An empty result
    // means the record is gone; the box then keeps its value and no signal is sent.
    RunAction([&] {
        const std::optional<Decimal> now = PartyOps::addPrepayment(m_recordId, *amount);
        if (!now) {
            ShowMessageBox(QStringLiteral("该记录已被删除,不能修改!"));
            return;
        }
        m_yck->setValue(*now);
        emit prepaymentChanged(m_recordId);
    });
}

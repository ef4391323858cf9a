/*
 * Ties one document number to its lock in the database. The lock key is the number plus
 * m_lockSuffix, under the shop code, and m_locked tells whether this session owns the lock for
 * m_number. openFirst and startNew reserve a number and then lock it; takeOver locks the other
 * document before it lets go of the shown one.
 */
#include "toolkit/DocumentSession.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/DocumentLock.h"

DocumentSession::DocumentSession(DocumentNumbers::HeadTable table, const QString &prefix, const QString &headFlag)
    : m_table(table), m_prefix(prefix), m_headFlag(headFlag)
{
}

QString DocumentSession::heldText(const QString &partyLabel, const QString &party, const QString &number)
{
    const QString cr2 = QStringLiteral("\r\r");
    return partyLabel + party + cr2 + QStringLiteral("业务单号为:") + number + cr2
         + QStringLiteral("的单据己经被用户打开,您不能再打开此单据!");
}

QString DocumentSession::heldText(const QString &partyLabel, const QString &party, const QString &number,
                                  const StoppedHolder &holder)
{
    QString text = heldText(partyLabel, party, number);
    if (holder.isValid())
        text += QStringLiteral("\r\r打开此单据的程序己停止运行(未正常退出),此单据将于")
              + holder.freesAt.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("释放,届时可再打开。");
    return text;
}

QString DocumentSession::refusal(const QString &partyLabel, const QString &party, const QString &number) const
{
    return heldText(partyLabel, party, number, StoppedLockHolder(number + m_lockSuffix, LoginContext().ShopCode));
}

bool DocumentSession::lock(const QString &number)
{
    const LoginContextData &c = LoginContext();
    // A result of 1 counts as refused, anything else as locked.
    return PR_TempTable_Out(number + m_lockSuffix, c.ShopCode, c.ComputerIP) != 1;
}

bool DocumentSession::openFirst(const QString &partyLabel)
{
    QString n;
    if (!ReserveDocumentNumber(m_table, m_prefix, m_headFlag, n))
        return false;
    // Kept even when the lock is refused; m_locked then stays false and release() leaves the other
    // holder's lock alone.
    m_number = n;
    m_locked = lock(n);
    if (!m_locked)
        ShowMessageBox(refusal(partyLabel, QString(), n));
    return true;
}

bool DocumentSession::startNew(const QString &partyLabel)
{
    release();
    // If no number can be reserved, hasNumber() is now false instead of naming the released
    // document.
    m_number.clear();
    return openFirst(partyLabel);
}

bool DocumentSession::takeOver(const QString &number, const QString &partyLabel, const QString &party,
                               const std::function<void()> &closeShown)
{
    // The number already shown is not locked a second time.
    if (number != m_number && !lock(number)) {
        ShowMessageBox(refusal(partyLabel, party, number));
        return false;
    }
    if (closeShown) {
        try {
            closeShown();
        } catch (...) {
            // The lock just taken is given back, while the shown document keeps its number and its
            // lock.
            if (number != m_number)
                PR_TempTable_Del(number + m_lockSuffix, LoginContext().ShopCode);
            throw;
        }
    }
    // Must come before m_number changes, because release() builds the lock key from it.
    if (number != m_number)
        release();
    m_number = number;
    m_locked = true;
    return true;
}

void DocumentSession::release()
{
    // A number another workstation held when this screen reserved it keeps
    // that workstation's lock.
    if (!m_number.isEmpty() && m_locked)
        PR_TempTable_Del(m_number + m_lockSuffix, LoginContext().ShopCode);
    m_locked = false;
}

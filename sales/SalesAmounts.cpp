/*
 * Recalculates one settlement in memory. Setters store their value and pass the change on through
 * dueChanged and receivedChanged, which may call each other when a lapsed write-off is taken back.
 */
#include "sales/SalesAmounts.h"

SalesAmounts::SalesAmounts(const Decimal &total, bool payNow, const Decimal &elsewhere)
    : m_total(total), m_elsewhere(elsewhere), m_payNow(payNow)
{
    if (m_payNow)
        m_received = open();
    receivedChanged();
}

void SalesAmounts::setRate(const Decimal &percent)
{
    m_rate = percent;
    m_typed = (m_total * percent / Decimal(100)).rounded(2);
    dueChanged();
}

void SalesAmounts::setDiscount(const Decimal &d)
{
    // The typed figure includes the written-off share: 15 typed with 10 written off stores 5.
    m_typed = d - m_added;
    dueChanged();
}

void SalesAmounts::setFreight(const Decimal &f)
{
    m_freight = f;
    dueChanged();
}

void SalesAmounts::setReceived(const Decimal &r)
{
    if (r == m_received)
        return;
    m_received = r;
    receivedChanged();
}

void SalesAmounts::setWriteOff(bool on)
{
    if (on == m_writeOff || (on && !m_writeOffEnabled))
        return;
    m_writeOff = on;
    if (!m_writeOffAsDiscount)
        return;
    // At this point open() does not yet include the write-off: 100 open and 90 received adds 10,
    // and open() then equals the 90 received.
    if (on)
        m_added = open() - m_received;
    else
        m_added = Decimal();
    dueChanged();
}

void SalesAmounts::dueChanged()
{
    if (m_payNow && m_received != open()) {
        m_received = open();
        receivedChanged();
    }
}

void SalesAmounts::receivedChanged()
{
    m_writeOffEnabled = !m_received.isZero() && m_received != open();
    if (!m_writeOffEnabled && m_writeOff) {
        m_writeOff = false;
        m_added = Decimal();
        dueChanged();
    }
}

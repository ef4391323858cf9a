#pragma once
// The amounts of a sales settlement and how each change runs on: the
// discount rate sets the discount, discount and freight set the amount due,
// the amount due sets the amount received when the payment method is paid at
// once, the amount received enables the write-off, and the write-off adds
// the unpaid rest to the discount (unticking takes exactly that back off,
// so a typed discount survives both).
//
// `elsewhere` is what was received on the document since it was last
// settled (receivables booked against it: yisje - dsjke of the stored head);
// a settlement again asks only for what is still open.

#include "core/common/Decimal.h"

class SalesAmounts {
public:
    SalesAmounts(const Decimal &total, bool payNow, const Decimal &elsewhere = Decimal());

    // The return's write-off is an amount of its own (what is due less what
    // is paid back) and leaves the discount and the amount due alone.
    void setWriteOffAsDiscount(bool asDiscount) { m_writeOffAsDiscount = asDiscount; }

    void setRate(const Decimal &percent);  // yhl
    void setDiscount(const Decimal &d);    // yhje as typed
    void setFreight(const Decimal &f);     // yfyf
    void setReceived(const Decimal &r);    // bcsk as typed
    void setWriteOff(bool on);             // C_sfhx

    Decimal total() const { return m_total; }
    Decimal rate() const { return m_rate; }
    Decimal discount() const { return m_typed + m_added; }
    Decimal freight() const { return m_freight; }
    Decimal due() const { return m_total - discount() + m_freight; } // ysje
    Decimal open() const { return due() - m_elsewhere; }             // still to receive
    Decimal received() const { return m_received; }
    bool writeOffEnabled() const { return m_writeOffEnabled; }
    bool writeOff() const { return m_writeOff; }
    // hxje: what is still open past the amount received, when written off.
    Decimal writtenOff() const { return m_writeOff ? open() - m_received : Decimal(); }
    bool receivedTooMuch() const { return m_received > open(); }

private:
    void dueChanged();
    void receivedChanged();

    Decimal m_total, m_rate, m_typed, m_added, m_freight, m_received, m_elsewhere;
    bool m_payNow = false;
    bool m_writeOffEnabled = false;
    bool m_writeOff = false;
    bool m_writeOffAsDiscount = true;
};

#pragma once
// The rules every repair order screen follows when it reads or writes an
// order (see "Repair orders" in docs/screens/repair.md):
// - every statement on the lines or the head names the shop and the number;
// - an action that writes more than one statement runs in one transaction;
// - a state change names the state(s) it expects; when the head is no longer
//   in one of them the action fails with OrderChangedElsewhere, which rolls
//   the surrounding transaction back, so nothing else of the action stays;
// - a head still in state "0" is parked as "1" when the order has content,
//   and deleted with its checklist rows when it has none.
//
// Each routine joins a Transaction the caller has open (a posting that
// moves stock opens one, changes the state first, then posts), or opens its
// own. All raise DbError on a database failure.

#include "repair/RepairOrder.h"
#include "toolkit/SqlCondition.h"

#include <QStringList>
#include <stdexcept>

// The key of an order: numbers repeat across shops.
struct OrderKey {
    QString shop; // SOFT_ZFDMC
    QString ywdh;
    // The number in the login's shop.
    static OrderKey ofLogin(const QString &ywdh);
};

// The head of the order was changed (or removed) by another workstation
// since the screen read it: the action ends and its writes are rolled back.
// RunAction shows the text.
class OrderChangedElsewhere : public std::runtime_error {
public:
    explicit OrderChangedElsewhere(const QString &ywdh);
    const QString &text() const { return m_text; }
    // "业务单号为[number]的维修单己在其他工作站被修改,请重新调出后再操作!"
    static QString messageFor(const QString &ywdh);

private:
    QString m_text;
};

// A settled order on which money has been received since its settlement
// (a later receipt of the customer, or any of the insurer or the warranty
// maker) is what was billed: no write may reopen it.
class ReceivedSinceSettlement : public std::runtime_error {
public:
    explicit ReceivedSinceSettlement(const QString &ywdh);
    const QString &text() const { return m_text; }
    // "业务单号为[number]的维修单结算后己有收款,不能重新结算!"
    static QString messageFor(const QString &ywdh);

private:
    QString m_text;
};

// What the recall lists show of a new order, stored on its head with every
// line written to it (not only when the order is parked or closed): an order
// whose program stopped without closing is then listed with its vehicle and
// customer. Empty (no plate) for a recalled order: its head is saved only by
// the screen's head save.
struct HeadMarks {
    QString cphm, cphm_jm, khbh, khmc, khmc_jm, sgdh, jcrq, jcr;
    bool isEmpty() const { return cphm.isEmpty(); }
};

namespace RepairOrderOps {

// The sums of the order's labour, part and fee lines (three reads, one
// per table), added up as exact decimals.
RepairOrder::OrderTotals loadTotals(const OrderKey &key);

// Whether the order has any labour, part or fee line or checklist row.
bool hasContent(const OrderKey &key);

// The head's state, empty when the shop holds no head of that number.
QString headState(const OrderKey &key);

// Inside the caller's transaction, after the head is locked: writes `marks`
// on a head still in state "0" or "1". Nothing when `marks` is empty.
void markHead(const OrderKey &key, const HeadMarks &marks);

// The condition of the recall lists of parked orders (on WXGL001 by its own
// name): state "1", or a new order ("0") that carries its plate (it got
// lines) and that no running program holds: its program stopped without
// closing. `lockSuffix` follows the number in its lock key. A new order on
// a desk that runs is its clerk's work in hand, never listed.
SqlCondition parkedOrLeftCondition(const QString &lockSuffix);

// The head-lock rule for orders (core/data/HeadLock.h): inside the
// caller's transaction, locks the head row and returns its state; another
// state than one of `expected`, or no head, raises OrderChangedElsewhere.
// Every write to an order's head or lines calls it first.
QString lockHead(const OrderKey &key, const QStringList &expected);
// lockHead for a write that changes the order's lines or state (a line
// added, changed or deleted, parts issued, the order voided or settled
// again, its state changed): a settled head on which money has been
// received since its settlement is refused with ReceivedSinceSettlement
// before anything is written. Every line write and state change calls it.
QString lockHeadForChange(const OrderKey &key, const QStringList &expected);
// Inside the head lock: refuses (ReceivedSinceSettlement) an order on which
// the customer paid more than at its settlement, or the insurer or the
// warranty maker paid anything.
void requireNothingReceivedSince(const OrderKey &key);

// Sets rk_bs to `newState` when it is one of `expected` (lockHeadForChange
// first);
// otherwise (another state, or no head) raises OrderChangedElsewhere.
void changeState(const OrderKey &key, const QStringList &expected, const QString &newState);

// A screen's own head update that changed no row is an error: raises
// OrderChangedElsewhere unless `rowsAffected` is 1.
void requireHeadChanged(int rowsAffected, const OrderKey &key);

enum class CloseOutcome {
    Kept,    // the head was saved before ("1" or later): left as it is
    Parked,  // state "0" with content: now "1"
    Deleted, // state "0" without content: head and checklist rows removed
};
// What closing a screen (or leaving an order for a new one) does to the
// head after the screen saved what it shows. `typedContent`: the screen
// holds typed head fields (a plate, a statement) that count as content even
// without lines. Raises OrderChangedElsewhere when the head is gone.
CloseOutcome closeHead(const OrderKey &key, bool typedContent);

} // namespace RepairOrderOps

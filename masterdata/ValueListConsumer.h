#pragma once
// A document screen whose drop-down lists come from the value lists. It opens
// the value-list screen with its own code and hands itself over; when the
// value-list screen closes it tells the screen to reload its drop-down lists,
// so that an entry added in the middle of a document can be chosen at once.
//
//   TForm_jcda_jbxxsz lists;
//   lists.setOpenMode(QStringLiteral("XSD"), this);   // this: a ValueListConsumer
//   Seams::execModal(&lists);                         // closing calls refreshValueLists()
//
// The codes: "RKD" goods receipt, "RDB" transfer in, "RDH" purchase order,
// "RTH" purchase return (their routine rk_sjzd_fresh); "XSD" sales order,
// "BJD" quotation, "DBD" sales transfer, "THD" sales return (xs_sjzd_fresh).

#include <QString>

class ValueListConsumer {
public:
    virtual ~ValueListConsumer() = default;
    // Reloads the screen's drop-down lists of car models, payment methods,
    // invoice types, warehouses, ... from JCDA002.
    virtual void refreshValueLists() = 0;
};

namespace ValueListConsumers {
// Whether closing the value-list screen opened with this code refreshes the
// screen that opened it.
bool refreshesOnClose(const QString &openMode);
}

#pragma once
// The drop-down lists of the settlement dialogs.

#include <QString>

class QComboBox;

// JCDA002 entries of one kind (lx) with each entry's bs as item data; the
// default entry (mc_mr "1") chosen, else the first. Raises DbError.
void FillFlaggedList(QComboBox *box, const QString &kind);
// WXGL006 entries of one list (lb, e.g. "工时费率"); the (last) entry with mr
// "1" chosen, else none. Raises DbError.
void FillRateList(QComboBox *box, const QString &list);

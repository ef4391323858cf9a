#pragma once
// What the purchase history screens (TForm_jhgl_rklscx and its order twin,
// the pending and parked lists) share: their column makers and the
// salesman and clerk boxes.

#include "toolkit/GridColumn.h"

class QComboBox;

GridColumn HistoryText(const char *field, const char *title, int width = 0);
GridColumn HistoryMoney(const char *field, const char *title, const QString &format = QStringLiteral("0.00"));
// 业务员 from the salesmen, 制单员 from every user; both left empty.
void FillHistoryPeople(QComboBox *salesman, QComboBox *clerk);

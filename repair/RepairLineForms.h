#pragma once
// What the line dialogs of repair orders share: their boxes, reading an
// amount box with the standard refusal, the claim-class list, and the
// stock and price checks of a part line with their refusals and questions.

#include "repair/RepairLineOps.h"

#include <QString>

class CurrencyEdit;
class QComboBox;
class QLineEdit;
class QWidget;

namespace RepairLineForms {

QLineEdit *lineBox(QWidget *parent, const char *name, bool readOnly = false);
// An editable drop-down list.
QComboBox *listBox(QWidget *parent, const char *name);
// Makes a list box take its value only from its list: typed characters,
// Backspace and Delete are dropped.
void choiceOnly(QComboBox *box);
// The claim classes "客付", "保险", "三包", "保险客付对半" (and "免费"); the
// first chosen; typed characters and Delete are ignored.
QComboBox *claimBox(QWidget *parent, const char *name, bool withFree);

// The amount in `box` (an empty box is 0). A text that is no number is
// refused with "无效的<caption>,请重新输入!" and the box focused.
bool readAmount(CurrencyEdit *box, const QString &caption, Decimal &out);
// As readAmount, and a quantity of 0 or less is refused with
// "[<caption>]不能为零!" or "[<caption>]不能小于零!".
bool readQuantity(CurrencyEdit *box, const QString &caption, Decimal &out);

// The checks of a part line against its stock row by ckslsz and ckjgsz:
// "N" refuses, anything else asks (No stops). `toIssue` is what the next
// issue would take. False (after focusing the box) stops the save.
bool confirmStockChecks(const Decimal &toIssue, const Decimal &price, const StockLevel &stock, QWidget *quantityBox,
                        QWidget *priceBox);

} // namespace RepairLineForms

#pragma once
// Inputs and the layout of the small entry dialogs (an amount, an asset, an
// expense): named controls made in one line each, and the form with its
// save and close buttons under it.

#include <QDate>
#include <QString>
#include <QList>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QDialog;
class QFormLayout;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// The least width at which `box` (a line edit, drop-down or date box) shows
// `sample` whole, in its own font, with its frame and, for a drop-down or
// date box, its arrow. A box in a crowded row keeps that width instead of
// being squeezed below what it holds; the window widens instead.
void KeepWidthFor(QWidget *box, const QString &sample);
// Samples of what the boxes of the entry and recall screens hold.
namespace BoxSample {
inline const QString partyName = QStringLiteral("某某市某某汽车配件有限公司");
inline const QString documentNumber = QStringLiteral("XS2026121800001");
inline const QString plate = QStringLiteral("京A·12345");
inline const QString person = QStringLiteral("某某某某");
inline const QString remark = QStringLiteral("某某某某某某某某某某某某");
inline const QString partName = QStringLiteral("某某某某某某某某某某");
inline const QString shortCode = QStringLiteral("WWWWWWWWWW");
} // namespace BoxSample

QLineEdit *MakeLineEdit(QWidget *parent, const QString &objectName);
// An editable box offering `items`, its text empty.
QComboBox *MakeEditableCombo(QWidget *parent, const QString &objectName, const QStringList &items = {});
// A date shown as "yyyy-MM-dd" with a calendar to pick from.
QDateEdit *MakeDateEdit(QWidget *parent, const QString &objectName, const QDate &date = QDate());
// The form above a row of the two buttons (right-aligned); the close button
// rejects the dialog; Enter moves through the inputs, F1 presses save.
void LayOutEntryDialog(QDialog *dialog, QFormLayout *form, QPushButton *save, QPushButton *close);
// After an entry was saved: the inputs are cleared for the next entry
// (ClearFormInputs), a changed entry closes the dialog, and "数据保存成功!"
// is shown either way.
void FinishEntrySave(QDialog *dialog, bool changing);

// A caption and its input in columns 2 * col and 2 * col + 1 of `row`.
void AddLabelledField(QGridLayout *grid, int row, int col, const QString &caption, QWidget *input);
// The page of a list screen: the filters, a row of choices (left) and
// buttons (right) under them, and the list taking the rest of the height.
void LayOutListPage(QWidget *page, QGridLayout *filters, const QList<QWidget *> &choices,
                    const QList<QPushButton *> &buttons, QWidget *list);

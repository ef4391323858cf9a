#pragma once
// Builds the labelled controls of an entry form or a filter strip in a grid
// of (caption, control) pairs, gives each its object name, and reads and
// writes them by that name.
//
//   FormFields f(this, 3);
//   f.line("pjbm", "配件编码:");
//   f.combo("cx", "车型:");
//   f.amount("ckjj", "参考进价:");
//   layout->addLayout(f.grid());
//   f.setText("pjbm", row.pjbm);

#include <QHash>
#include <QString>

#include "core/common/Decimal.h"

#include <initializer_list>
#include <utility>

class CurrencyEdit;
class QCheckBox;
class QDialog;
class QPushButton;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

class FormFields {
public:
    // Controls are made children of `form`; `pairsPerRow` pairs fill a row.
    FormFields(QWidget *form, int pairsPerRow);

    QLineEdit *line(const QString &name, const QString &caption);
    // An editable drop-down box that accepts typed values without adding them.
    QComboBox *combo(const QString &name, const QString &caption);
    CurrencyEdit *amount(const QString &name, const QString &caption);
    QCheckBox *tick(const QString &name, const QString &caption);
    // Puts an own control in the next place.
    void place(QWidget *control, const QString &caption, int span = 1);
    // Starts a new row.
    void newRow();

    QGridLayout *grid() const { return m_grid; }
    QWidget *control(const QString &name) const { return m_controls.value(name); }
    // The caption of a control without its colon and blanks ("参考进价").
    QString captionOf(const QString &name) const;

    // Text of a line edit or a drop-down box (its edit text); empty for others.
    QString text(const QString &name) const;
    void setText(const QString &name, const QString &text);
    bool ticked(const QString &name) const;
    void setTicked(const QString &name, bool on);
    CurrencyEdit *amountBox(const QString &name) const;
    // The amount of a box for a save (ReadAmountOrRefuse with the box's caption).
    bool readAmount(const QString &name, Decimal &out) const;

    // Fills drop-down boxes from value lists: {box name, value-list kind}.
    // Raises DbError.
    void fillFromValueLists(std::initializer_list<std::pair<const char *, const char *>> lists) const;

    // Lays a dialog out: the fields, then a row with its save button
    // (`saveName`, `saveCaption`) and close button (`closeName`, "关闭[&E]",
    // which rejects the dialog); Enter and Left move between controls, and
    // with `f1` the F1 key clicks the save button. Returns the save button.
    QPushButton *finishDialog(QDialog *dialog, const QString &saveName, const QString &saveCaption,
                              const QString &closeName, bool f1 = false);

private:
    QWidget *m_form;
    QGridLayout *m_grid;
    int m_pairs;
    int m_row = 0;
    int m_col = 0;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QString> m_captions;
};

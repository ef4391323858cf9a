/*
 * These functions make single named inputs and arrange inputs that already exist into an entry
 * dialog or a list page. The two page layouts install themselves on the widget they are given, so
 * each is called once, on a widget without a layout. The save button is only placed and tied to
 * its key here; what a click on it does is left to the caller, who can end a successful save with
 * FinishEntrySave.
 */
#include "toolkit/FormParts.h"

#include "core/common/Messages.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QStyle>
#include <QGridLayout>
#include <QLabel>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QLineEdit *MakeLineEdit(QWidget *parent, const QString &objectName)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    return e;
}

QComboBox *MakeEditableCombo(QWidget *parent, const QString &objectName, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(objectName);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    // Adding items to an empty drop-down selects the first one and shows its text, so the text is
    // emptied afterwards.
    c->setEditText(QString());
    return c;
}

QDateEdit *MakeDateEdit(QWidget *parent, const QString &objectName, const QDate &date)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(objectName);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    // Without a valid date the box keeps Qt's starting date, 2000-01-01, not today.
    if (date.isValid())
        d->setDate(date);
    return d;
}

void LayOutEntryDialog(QDialog *dialog, QFormLayout *form, QPushButton *save, QPushButton *close)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto *l = new QVBoxLayout(dialog);
    l->addLayout(form);
    l->addLayout(buttons);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    KeyNavigator::install(dialog, save);
}

void FinishEntrySave(QDialog *dialog, bool changing)
{
    // The inputs are emptied here, so the caller must have read all it needs from them before.
    ClearFormInputs(dialog);
    // accept() hides the dialog but does not end this function, so the message still follows.
    if (changing)
        dialog->accept();
    ShowMessageBox(QStringLiteral("数据保存成功!"));
}

void AddLabelledField(QGridLayout *grid, int row, int col, const QString &caption, QWidget *input)
{
    // The label shares the input's parent. A col of 1 puts the caption in grid column 2 and the
    // input in column 3.
    grid->addWidget(new QLabel(caption, input->parentWidget()), row, col * 2);
    grid->addWidget(input, row, col * 2 + 1);
}

void LayOutListPage(QWidget *page, QGridLayout *filters, const QList<QWidget *> &choices,
                    const QList<QPushButton *> &buttons, QWidget *list)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : choices)
        row->addWidget(w);
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    auto *l = new QVBoxLayout(page);
    l->addLayout(filters);
    l->addLayout(row);
    l->addWidget(list, 1);
}

void KeepWidthFor(QWidget *box, const QString &sample)
{
    // Frame and text margins of a line edit; a drop-down or date box adds
    // its arrow button.
    const bool withArrow = qobject_cast<QComboBox *>(box) || qobject_cast<QAbstractSpinBox *>(box);
    const int arrow = withArrow ? box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box) + 8 : 0;
    // With a sample 100 pixels wide and a scroll bar extent of 17, a line edit gets 114 and a
    // drop-down 100 + 14 + 25 = 139. The width is measured once, so a font set later needs another
    // call.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(sample) + 14 + arrow);
}

/*
 * The maker methods each build a named control and hand it to place, which gives it the next free
 * cell and files it under its object name with its caption. The readers and writers look controls
 * up in that same map, so a name works only after its control was placed. finishDialog comes last,
 * as it puts the collected grid into the dialog's own layout.
 */
#include "toolkit/FormFields.h"

#include "toolkit/CurrencyEdit.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/KeyNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>

// The grid starts without a parent; it gets an owner once the caller or finishDialog adds it to a
// layout.
FormFields::FormFields(QWidget *form, int pairsPerRow) : m_form(form), m_grid(new QGridLayout), m_pairs(pairsPerRow) {}

void FormFields::place(QWidget *control, const QString &caption, int span)
{
    // m_col counts pairs, not grid columns. With 3 pairs per row and m_col at 2, a span of 2 gives
    // 4 > 3 and moves to the next row.
    if (m_col + span > m_pairs)
        newRow();
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption, m_form);
        label->setBuddy(control);
        m_grid->addWidget(label, m_row, m_col * 2, Qt::AlignRight);
    }
    // A span of 2 placed at m_col 0 covers grid columns 1 to 3, so it also takes the caption
    // column of the second pair.
    m_grid->addWidget(control, m_row, m_col * 2 + 1, 1, span * 2 - 1);
    // The object name must be set before this call; an unnamed control is laid out but cannot be
    // found later.
    if (!control->objectName().isEmpty()) {
        m_controls.insert(control->objectName(), control);
        QString bare = caption;
        bare.remove(QLatin1Char(':')).remove(QLatin1Char(' '));
        m_captions.insert(control->objectName(), bare);
    }
    m_col += span;
}

void FormFields::newRow()
{
    // Already at the start of a row, so repeated calls leave no blank row.
    if (m_col == 0)
        return;
    ++m_row;
    m_col = 0;
}

QLineEdit *FormFields::line(const QString &name, const QString &caption)
{
    auto *e = new QLineEdit(m_form);
    e->setObjectName(name);
    place(e, caption);
    return e;
}

QComboBox *FormFields::combo(const QString &name, const QString &caption)
{
    auto *c = new QComboBox(m_form);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    place(c, caption);
    return c;
}

CurrencyEdit *FormFields::amount(const QString &name, const QString &caption)
{
    auto *e = new CurrencyEdit(name, m_form);
    place(e, caption);
    return e;
}

QCheckBox *FormFields::tick(const QString &name, const QString &caption)
{
    auto *b = new QCheckBox(caption, m_form);
    b->setObjectName(name);
    place(b, QString());
    m_controls.insert(name, b);
    // place was given no caption, because the box shows its own, and stored an empty one; this
    // puts the real caption in its place, unstripped.
    m_captions.insert(name, caption);
    return b;
}

QString FormFields::captionOf(const QString &name) const { return m_captions.value(name); }

QString FormFields::text(const QString &name) const
{
    QWidget *w = m_controls.value(name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return {};
}

void FormFields::setText(const QString &name, const QString &text)
{
    // An unknown name gives null; both casts then fail and nothing is written.
    QWidget *w = m_controls.value(name);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setEditText(text);
}

bool FormFields::ticked(const QString &name) const
{
    auto *b = qobject_cast<QCheckBox *>(m_controls.value(name));
    return b && b->isChecked();
}

void FormFields::setTicked(const QString &name, bool on)
{
    if (auto *b = qobject_cast<QCheckBox *>(m_controls.value(name)))
        b->setChecked(on);
}

CurrencyEdit *FormFields::amountBox(const QString &name) const { return qobject_cast<CurrencyEdit *>(m_controls.value(name)); }

bool FormFields::readAmount(const QString &name, Decimal &out) const
{
    return ReadAmountOrRefuse(amountBox(name), captionOf(name), out);
}

void FormFields::fillFromValueLists(std::initializer_list<std::pair<const char *, const char *>> lists) const
{
    // Each name must belong to a drop-down placed earlier, as FillComboFromTable uses the box
    // without a check. An error part way leaves the earlier boxes filled.
    for (const auto &[box, list] : lists)
        FillComboFromTable(qobject_cast<QComboBox *>(m_controls.value(QString::fromLatin1(box))),
                           ComboSource::valueList(QString::fromUtf8(list)));
}

QPushButton *FormFields::finishDialog(QDialog *dialog, const QString &saveName, const QString &saveCaption,
                                      const QString &closeName, bool f1)
{
    QPushButton *save = MakeButton(dialog, saveName, saveCaption);
    QPushButton *close = MakeButton(dialog, closeName, QStringLiteral("关闭[&E]"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    // This becomes the dialog's layout, so the dialog must not have one yet.
    auto *l = new QVBoxLayout(dialog);
    l->addLayout(m_grid);
    l->addLayout(buttons);
    KeyNavigator::install(dialog, f1 ? save : nullptr);
    return save;
}

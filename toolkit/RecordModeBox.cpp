/*
 * Lays out rows of radio buttons and reports which one is ticked. RecordModeBox ties its three
 * fixed buttons to RecordMode by position, while RadioRow numbers its buttons by their place in
 * `names` and passes that index on when one is clicked.
 */
#include "toolkit/RecordModeBox.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

RecordModeBox::RecordModeBox(QWidget *parent, const QString &prefix) : QWidget(parent)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The captions must keep the order of RecordMode, because button() uses the enum value as the
    // array index.
    const QStringList captions{QStringLiteral("当前记录"), QStringLiteral("历史记录"), QStringLiteral("关联查询")};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QRadioButton(captions.at(i), this);
        m_buttons[i]->setObjectName(prefix + QString::number(i + 1));
        l->addWidget(m_buttons[i]);
    }
    m_buttons[0]->setChecked(true);
}

RecordMode RecordModeBox::mode() const
{
    if (m_buttons[1]->isChecked())
        return RecordMode::History;
    if (m_buttons[2]->isChecked())
        return RecordMode::Both;
    return RecordMode::Current;
}

RadioRow::RadioRow(QWidget *parent, const QStringList &names, const QStringList &captions, int ticked) : QWidget(parent)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < names.size(); ++i) {
        auto *b = new QRadioButton(captions.value(i), this);
        b->setObjectName(names.at(i));
        group->addButton(b, i);
        l->addWidget(b);
        m_buttons << b;
    }
    // `ticked` must be an index into `names`, so the row needs at least one name.
    m_buttons.value(ticked)->setChecked(true);
    // idClicked follows clicks and not setChecked(), so ticking a button from code emits no
    // clicked().
    connect(group, &QButtonGroup::idClicked, this, &RadioRow::clicked);
}

int RadioRow::ticked() const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons.at(i)->isChecked())
            return i;
    return 0;
}

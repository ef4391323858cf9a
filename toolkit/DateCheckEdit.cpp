/*
 * Joins a tick box and a date box into one widget with a single changed() signal. The two child
 * widgets hold the state, so setting the tick or date from code signals just as a user's change
 * does, provided the value differs. limit() turns the pair into an optional date for the filters.
 */
#include "toolkit/DateCheckEdit.h"

#include "core/common/Seams.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

DateCheckEdit::DateCheckEdit(QWidget *parent)
    : QWidget(parent), m_box(new QCheckBox(this)), m_edit(new QDateEdit(this))
{
    m_box->setObjectName(QStringLiteral("check"));
    m_edit->setObjectName(QStringLiteral("date"));
    m_edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_edit->setCalendarPopup(true);
    // Set before the connections below, so construction emits no changed().
    m_edit->setDate(Clock::today());
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(m_box);
    lay->addWidget(m_edit, 1);
    setFocusProxy(m_edit);
    // A new date is signalled even while unticked, when limit() stays empty.
    connect(m_box, &QCheckBox::toggled, this, &DateCheckEdit::changed);
    connect(m_edit, &QDateEdit::dateChanged, this, &DateCheckEdit::changed);
}

DateCheckEdit::DateCheckEdit(const QString &objectName, QWidget *parent) : DateCheckEdit(parent)
{
    setObjectName(objectName);
}

bool DateCheckEdit::isChecked() const { return m_box->isChecked(); }
void DateCheckEdit::setChecked(bool on) { m_box->setChecked(on); }
QDate DateCheckEdit::date() const { return m_edit->date(); }
void DateCheckEdit::setDate(const QDate &d) { m_edit->setDate(d); }

std::optional<QDate> DateCheckEdit::limit() const
{
    if (!isChecked())
        return std::nullopt;
    return date();
}

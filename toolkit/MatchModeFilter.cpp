/*
 * Shows two radio buttons, one of them checked at a time, and gives the choice as a bool for
 * condition(). The buttons themselves hold the state.
 */
#include "toolkit/MatchModeFilter.h"

#include "core/common/LoginContext.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

MatchModeFilter::MatchModeFilter(QWidget *parent, const QString &exactName, const QString &fuzzyName)
    : QWidget(parent), m_exact(new QRadioButton(QStringLiteral("精确查询"), this)),
      m_fuzzy(new QRadioButton(QStringLiteral("模糊查询"), this))
{
    m_exact->setObjectName(exactName);
    m_fuzzy->setObjectName(fuzzyName);
    auto *group = new QButtonGroup(this);
    group->addButton(m_exact);
    group->addButton(m_fuzzy);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_exact);
    lay->addWidget(m_fuzzy);
    // One button is enough: m_exact toggles whenever the choice changes, and connecting both would
    // emit changed() twice.
    connect(m_exact, &QRadioButton::toggled, this, &MatchModeFilter::changed);
    reset();
}

bool MatchModeFilter::isExact() const { return m_exact->isChecked(); }

// Checks the wanted button, as an exclusive group does not let its checked button be unchecked.
void MatchModeFilter::setExact(bool exact)
{
    (exact ? m_exact : m_fuzzy)->setChecked(true);
}

void MatchModeFilter::reset()
{
    setExact(SystemParameters().jqmhsz == QLatin1String("J"));
}

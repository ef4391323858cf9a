/*
 * Names the page after its first caption and hides it explicitly, so showing the parent does not
 * reveal it.
 */
#include "toolkit/TASPage.h"

TASPage::TASPage(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
{
    setObjectName(caption);
    hide();
}

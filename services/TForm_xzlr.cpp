/*
 * Sets up NameIndexScreen for the Kinds list with its captions, adding no behaviour.
 */
#include "services/TForm_xzlr.h"

TForm_xzlr::TForm_xzlr(QWidget *parent)
    : NameIndexScreen(PolicyOps::NameList::Kinds, QStringLiteral("TForm_xzlr"), QStringLiteral("险种定义"),
                      QStringLiteral("险种："), QStringLiteral("险种"), parent)
{
}

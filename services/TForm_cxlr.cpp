/*
 * Configures the shared NameIndexScreen for the car model list, supplying only names and captions.
 */
#include "services/TForm_cxlr.h"

TForm_cxlr::TForm_cxlr(QWidget *parent)
    : NameIndexScreen(PolicyOps::NameList::Models, QStringLiteral("TForm_cxlr"), QStringLiteral("车型定义"),
                      QStringLiteral("车型："), QStringLiteral("车型"), parent)
{
}

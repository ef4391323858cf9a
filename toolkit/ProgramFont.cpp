/*
 * Sets the application-wide font that widgets without their own font inherit.
 */
#include "toolkit/ProgramFont.h"

#include <QApplication>
#include <QFont>

void ApplyProgramFont()
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(10);
    QApplication::setFont(font);
}

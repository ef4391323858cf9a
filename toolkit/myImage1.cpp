/*
 * Passes enter and leave events to QLabel first, then emits the matching signal.
 */
#include "toolkit/myImage1.h"

myImage1::myImage1(QWidget *parent) : QLabel(parent) {}

void myImage1::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    emit mouseEnter();
}

void myImage1::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    emit mouseLeave();
}

#pragma once
// Every right a user can be given, in the order of the rights screen: the
// tab it is shown on, its permission code, its caption and, for an action
// right, the function right it belongs to.

#include <QList>
#include <QString>
#include <QStringList>

struct RightBox {
    QString tab;
    QString code;
    QString caption;
    QString parent; // empty for a function right
    QString note;   // words shown beside the right's row, if any
};

const QList<RightBox> &RightsCatalogue();
// The tab names in display order.
QStringList RightsTabs();
// The permission string holding every right, in catalogue order.
QString AllRightsString();

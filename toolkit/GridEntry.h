#pragma once
// The Down arrow in a search box moves the focus into the grid the box
// fills, when the grid lists rows; otherwise the box keeps the key.
//
//   EnterGridOnDown(GridEh_wxxm, {xmmc, xmbm});

#include <QList>

class ListGrid;
class QWidget;

void EnterGridOnDown(ListGrid *grid, const QList<QWidget *> &boxes);

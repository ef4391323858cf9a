#pragma once
// The small card windows that the top-up list and the card history open
// alike: a card's top-up log (the counted-card one shows the uses) and the
// items of a counted card.

#include <QString>

class QWidget;

void ShowCardTopUps(QWidget *parent, const QString &kh, bool counted);
void ShowCardItems(QWidget *parent, const QString &kh);

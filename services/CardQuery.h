#pragma once
// The card search shared by the top-up list and the card history: the card
// number range (both boxes: from .. to as text, both ends included; one
// box: that number) and the plate (exact or contained, also its initials).
// Also the columns both lists show and the "是"/"否" of the counted flag.

#include "toolkit/GridColumn.h"
#include "toolkit/SqlCondition.h"

#include <QString>

SqlCondition CardNumberRange(const QString &from, const QString &to);
SqlCondition CardSearch(const QString &from, const QString &to, const QString &plate, bool exact);
// The 次卡 column: kbs shown as "是" or "否".
GridColumn CountedCardColumn(int width = 50);

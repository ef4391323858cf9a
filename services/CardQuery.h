#pragma once
// What the top-up list and the card history show alike: the "是"/"否" of
// the counted flag. Their card search is ServiceLists::CardFilter.

#include "toolkit/GridColumn.h"

#include <QString>

// The 次卡 column: kbs shown as "是" or "否".
GridColumn CountedCardColumn(int width = 50);

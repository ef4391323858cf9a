#pragma once
// The parts catalogue JCDA001: the parts the shop deals in, with reference
// prices. A reference list only: stock rows and documents carry their own
// copies. No column is unique.

#include "core/common/Decimal.h"

#include <QString>

// One catalogue part as the part dialog shows it. Texts are kept as typed.
struct PartRow {
    qint64 id = 0; // 0: not stored yet
    QString pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, tycx, cd, dw, pjfl, ycbm, hhm, bz;
    Decimal ckjj, cksj, zdsj, zgjj; // reference purchase and selling, lowest selling, highest purchase price
};

// The catalogue procedure: with id 0 inserts the part with the login's shop
// and operator stamp and sets its id; otherwise updates every dialog column
// of that row (cx_jm, the pinyin initials of the model, is computed here).
// Returns false when the row to update is gone. Raises DbError.
bool PR_JCDA001(PartRow &part);

namespace PartCatalogueOps {
// The stored row; a row with id 0 when it is gone. Raises DbError.
PartRow load(qint64 id);
// Deletes the part and logs "删除配件资料,配件名称为[name]" with the operation
// "删除", in one transaction; stock rows and documents keep the part. Hands
// back the deleted name; false when the row was gone. Raises DbError.
bool remove(qint64 id, QString *name = nullptr);
} // namespace PartCatalogueOps

#pragma once
// Turns the rows of a worksheet into purchase lines by the mapping the user
// chose: for each of the sixteen line fields, the header of the column that
// feeds it (empty: the field keeps its default). The lines carry what a
// typed line carries: pinyin and Wubi initials of the name, the pinyin
// initials of the model and the stock limits 50 and 1; the quantity is also
// the returnable quantity when the lines are written (PurchaseDocumentOps).
//
// A cell that cannot be taken is refused with its worksheet row and column,
// before anything is written: a quantity or price that is not a number or
// is a date, a formula whose result the file does not carry, a text longer
// than a typed one may be (200 characters), and an empty part name.

#include "purchasing/PurchaseDocumentOps.h"
#include "toolkit/SpreadsheetReader.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace PurchaseLineImport {

// The sixteen line fields in the order of the mapping boxes.
const QStringList &fields();
// The caption of a field's box ("配件编码" for "pjbm").
QString caption(const QString &field);
bool isNumber(const QString &field);

// `mapping`: field -> column header. Raises DbError naming the row and
// column of the first bad cell, or a mapped header the sheet lacks.
// Completely empty rows are skipped.
QList<PurchaseLine> linesFromSheet(const SheetData &sheet, const QHash<QString, QString> &mapping);

// The import dialog's caption while an import runs: "正在导入Excel数据..."
// with the lines written so far, then the catalogue step, then the head.
QString progressCaption(PurchaseDocumentOps::ImportStep step, int done, int total);

} // namespace PurchaseLineImport

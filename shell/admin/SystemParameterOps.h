#pragma once
// Reading and saving the shop's company data (SJWH002) and parameters
// (SJWH003). The newest row of the shop is the current one; a save updates
// it and inserts a row only when the shop has none.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

struct CompanyData {
    QString dwmc, ywmc, dwdz, dh, cz, yb, wz, yx, khyh, yhzh, sh, zjxx;
};

// The stock-matching rule of receipts: which fields a document line and a
// stock row must share. Stored in rkppbz as the fixed text kept for
// compatibility; the program reads it back only as these flags.
struct MatchFlags {
    bool pjbm = true;
    bool pjmc = true;
    bool cx = false;
    bool cd = false;
    bool ck = false;
    bool operator==(const MatchFlags &) const = default;
};

namespace SystemParameterOps {

// The newest company row of the shop; *id receives its id, 0 when none.
CompanyData loadCompany(qint64 *id);
// Updates row `id` (when not 0) or inserts one; returns the row's id.
qint64 saveCompany(qint64 id, const CompanyData &data);

// The newest parameter row of the shop as column -> value (empty when
// none); *id receives its id, 0 when none.
QHash<QString, QVariant> loadParameters(qint64 *id);
// Writes only the given columns: updates row `id` (when not 0) or inserts a
// row holding just these columns and the shop stamp. Column names must be
// parameter columns (checked against a fixed list). Returns the row's id.
qint64 saveParameterColumns(qint64 id, const QList<QPair<QString, QVariant>> &columns);
bool isParameterColumn(const QString &column);

// Whether any document number exists in any document table; the numbering
// layout may be chosen only while none does.
bool anyDocumentExists();

QString buildMatchText(const MatchFlags &flags);
MatchFlags parseMatchText(const QString &stored);

} // namespace SystemParameterOps

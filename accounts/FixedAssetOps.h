#pragma once
// The fixed-asset register (ZYGL003) and its disposals (ZYGL004). A disposal
// moves the asset out of the register: the disposal row is written and the
// register row deleted in one transaction.

#include "core/common/Decimal.h"
#include "toolkit/ListSource.h"

#include <QDate>
#include <QString>

struct AssetRow {
    qint64 id = 0; // 0: a new asset
    QDate rzrq;
    QString zcbh, zcmc, ggxh;
    Decimal gjje;
    QString ssbm, dqzk, cfwz, bz;
};

struct AssetDisposal {
    QString zcbh, zcmc, ggxh;
    QDate jsrq;
    QString jsfs;
    Decimal sdje;
    QString bz;
};

namespace FixedAssetOps {

// Reads an asset of the shop; raises DbError when it is gone.
AssetRow load(qint64 id);
// Inserts (id 0) or updates the asset; returns its id. Raises DbError when
// an asset being changed is gone. Refuses what the asset dialog refuses
// (no name, texts longer than their boxes, an amount beyond the limit) with
// its texts.
qint64 save(const AssetRow &asset);
// Deletes the asset and logs its name.
void remove(qint64 id);
// Writes the disposal and deletes the asset (ZYGL003.id) in one
// transaction; an asset already gone raises DbError and writes nothing, and
// so do texts longer than their boxes and an amount beyond the limit.
void dispose(qint64 assetId, const AssetDisposal &disposal);
// Deletes a disposal and logs its name; the asset does not come back.
void removeDisposal(qint64 id);

// The shop's assets, newest first.
ListSource assets();
// The shop's disposals, newest first.
ListSource disposals();

} // namespace FixedAssetOps

/*
 * Matches the opening code exactly, letter case included, against a fixed list of eight; an empty
 * or unlisted code gives false.
 */
#include "masterdata/ValueListConsumer.h"

#include <QStringList>

namespace ValueListConsumers {
bool refreshesOnClose(const QString &openMode)
{
    static const QStringList codes = {QStringLiteral("RKD"), QStringLiteral("RDB"), QStringLiteral("RDH"), QStringLiteral("RTH"),
                                      QStringLiteral("XSD"), QStringLiteral("BJD"), QStringLiteral("DBD"), QStringLiteral("THD")};
    return codes.contains(openMode);
}
} // namespace ValueListConsumers

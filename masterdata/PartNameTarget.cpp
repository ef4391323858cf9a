/*
 * Picks a part-name screen's behaviour from its opening code and writes the chosen name into its
 * edit. The codes are matched whole and case-sensitively, so "QCKCDJ_ADD" is not known although
 * "qckcdj_add" is.
 */
#include "masterdata/PartNameTarget.h"

#include <QLineEdit>
#include <QStringList>

void PartNameTarget::receivePartName(const QString &name)
{
    // A screen may return null here; the name is then dropped silently.
    if (QLineEdit *edit = partNameEdit())
        edit->setText(name);
}

namespace PartNameTargets {

bool isKnownMode(const QString &openMode)
{
    static const QStringList codes = {
        QStringLiteral("RK_ADD"),    QStringLiteral("RD_ADD"),     QStringLiteral("DH_ADD"),    QStringLiteral("XS_JJ_ADD"),
        QStringLiteral("XS_JJ_EDIT"), QStringLiteral("BJ_JJ_ADD"),  QStringLiteral("BJ_JJ_EDIT"), QStringLiteral("DB_JJ_ADD"),
        QStringLiteral("DB_JJ_EDIT"), QStringLiteral("qckcdj_add"), QStringLiteral("WX_JJ_ADD"),
    };
    return codes.contains(openMode);
}

bool hidesStockMatch(const QString &openMode)
{
    return openMode == QStringLiteral("RK_ADD") || openMode == QStringLiteral("RD_ADD") || openMode == QStringLiteral("DH_ADD");
}

bool refocusesAfterPick(const QString &openMode)
{
    // The known-code test comes first so that an unknown code gives false: "WX_JJ_ADD" passes,
    // "DB_JJ_EDIT" and "" do not.
    return isKnownMode(openMode) && openMode != QStringLiteral("XS_JJ_EDIT") && openMode != QStringLiteral("BJ_JJ_EDIT")
        && openMode != QStringLiteral("DB_JJ_EDIT") && openMode != QStringLiteral("qckcdj_add");
}

} // namespace PartNameTargets

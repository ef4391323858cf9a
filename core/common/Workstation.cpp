/*
 * Asks Qt for the host name and the interface addresses afresh on each call, so answers can change
 * during a run.
 */
#include "core/common/Workstation.h"

#include <QHostInfo>
#include <QNetworkInterface>

QString Workstation::computerName()
{
    return QHostInfo::localHostName();
}

QString Workstation::computerIP()
{
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    }
    return QStringLiteral("127.0.0.1");
}

#pragma once
#include <QString>

namespace Workstation {
QString computerName();
// The first non-loopback IPv4 address, or 127.0.0.1 when there is none.
QString computerIP();
}

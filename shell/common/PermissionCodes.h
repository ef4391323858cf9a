#pragma once
// Every permission code that the user screen can grant, in the order of its
// boxes (417 codes, "qx1" to "qx1103" with gaps). The built-in administrator
// is created holding all of them: the gate routines treat an administrator
// like any other user, by the tokens stored for him.

#include <QString>
#include <QStringList>

const QStringList &AllPermissionCodes();
// The tokens of all codes joined as a user's rights: "*qx1@,*qx2@,...".
QString FullPermissionString();

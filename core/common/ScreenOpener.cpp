/*
 * Forwards screen requests to one process-wide set of callbacks, which installOpener replaces as a
 * whole.
 */
#include "core/common/ScreenOpener.h"

namespace {
ScreenOpener &installed()
{
    static ScreenOpener opener;
    return opener;
}
} // namespace

void Screens::installOpener(ScreenOpener opener) { installed() = std::move(opener); }

bool Screens::available(const QString &key)
{
    const ScreenOpener &o = installed();
    // Each callback is tested before its call, since calling an empty std::function throws; a
    // partly filled opener therefore works too.
    return o.has && o.has(key);
}

QWidget *Screens::create(const QString &key, const ScreenSettings &settings, QWidget *parent)
{
    const ScreenOpener &o = installed();
    return o.create ? o.create(key, settings, parent) : nullptr;
}

bool Screens::open(const QString &key, const ScreenSettings &settings, QWidget *parent)
{
    const ScreenOpener &o = installed();
    return o.open && o.open(key, settings, parent);
}

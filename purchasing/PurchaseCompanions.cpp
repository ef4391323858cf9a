/*
 * Holds the one shared set of companions, empty until installed.
 */
#include "purchasing/PurchaseCompanions.h"

PurchaseCompanions &PurchaseCompanions::installed()
{
    static PurchaseCompanions c;
    return c;
}

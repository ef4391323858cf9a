#include "sales/SalesCompanions.h"

SalesCompanions &SalesCompanions::installed()
{
    static SalesCompanions c;
    return c;
}

/*
 * Fills the base's package and service names from the catalogue's Chrony entry.
 */
#include "chronydataclass.h"

#include "servicecatalogue.h"

ChronyDataClass::ChronyDataClass()
    : AbstractDataClass(ServiceCatalogue::entry(Chrony)->packageName,
                        ServiceCatalogue::entry(Chrony)->serviceName)
{
}

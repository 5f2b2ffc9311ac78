/*
 * Takes the package and service names from the catalogue's Openntpd entry.
 */
#include "openntpddataclass.h"

#include "servicecatalogue.h"

OpenntpdDataClass::OpenntpdDataClass()
    : AbstractDataClass(ServiceCatalogue::entry(Openntpd)->packageName,
                        ServiceCatalogue::entry(Openntpd)->serviceName)
{
}

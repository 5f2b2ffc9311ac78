/*
 * Takes the package and service names from the catalogue's Ntp entry.
 */
#include "ntpdataclass.h"

#include "servicecatalogue.h"

NtpDataClass::NtpDataClass()
    : AbstractDataClass(ServiceCatalogue::entry(Ntp)->packageName,
                        ServiceCatalogue::entry(Ntp)->serviceName)
{
}

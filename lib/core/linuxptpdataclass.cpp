/*
 * Data class for Linuxptp, named by its catalogue entry's package and service.
 */
#include "linuxptpdataclass.h"

#include "servicecatalogue.h"

LinuxptpDataClass::LinuxptpDataClass()
    : AbstractDataClass(ServiceCatalogue::entry(Linuxptp)->packageName,
                        ServiceCatalogue::entry(Linuxptp)->serviceName)
{
}

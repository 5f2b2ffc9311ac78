/*
 * Passes the catalogue's Systemd package and unit names to the base class.
 */
#include "systemddataclass.h"

#include "servicecatalogue.h"

SystemdDataClass::SystemdDataClass()
    : AbstractDataClass(ServiceCatalogue::entry(Systemd)->packageName,
                        ServiceCatalogue::entry(Systemd)->serviceName)
{
}

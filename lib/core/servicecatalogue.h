#pragma once

#include "servicetypes.h"

#include <QLatin1String>

// The constant facts of the five services. Editors and data classes take
// their names from here, so that both always agree.
namespace ServiceCatalogue {

struct Entry
{
    PackageIndex index;
    QLatin1String packageName;
    QLatin1String serviceName; // systemd unit without ".service"
    QLatin1String confPath;
};

// Null for NoPackage and for any value outside Ntp..Systemd.
const Entry* entry(PackageIndex index);

// The package whose installed version tells which timedatectl wording to expect.
extern const QLatin1String libsystemdPackage;

} // namespace ServiceCatalogue

/*
 * Holds the five services' fixed package names, unit names and configuration paths in one table.
 * entry() indexes that table directly by the PackageIndex value, so the rows must stay in the
 * enum's order.
 */
#include "servicecatalogue.h"

namespace ServiceCatalogue {

namespace {
const Entry entries[] = {
    {Ntp, QLatin1String("ntp"), QLatin1String("ntp"), QLatin1String("/etc/ntp.conf")},
    {Linuxptp, QLatin1String("linuxptp"), QLatin1String("timemaster"),
     QLatin1String("/etc/linuxptp/timemaster.conf")},
    {Openntpd, QLatin1String("openntpd"), QLatin1String("openntpd"),
     QLatin1String("/etc/openntpd/ntpd.conf")},
    {Chrony, QLatin1String("chrony"), QLatin1String("chrony"),
     QLatin1String("/etc/chrony/chrony.conf")},
    {Systemd, QLatin1String("systemd"), QLatin1String("systemd-timesyncd"),
     QLatin1String("/etc/systemd/timesyncd.conf")},
};
} // namespace

const QLatin1String libsystemdPackage("libsystemd0");

const Entry* entry(PackageIndex index)
{
    const int i = static_cast<int>(index);
    // Example: Chrony is 3 and gives entries[3]. NoPackage (5) or any negative value gives null.
    if (i < Ntp || i >= NoPackage)
        return nullptr;
    return &entries[i];
}

} // namespace ServiceCatalogue

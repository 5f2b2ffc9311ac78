#pragma once

// Identity and condition of the five time services. The numeric values are
// significant: they order every walk over the services and break ties.
enum PackageIndex : int {
    Ntp = 0,
    Linuxptp = 1,
    Openntpd = 2,
    Chrony = 3,
    Systemd = 4,
    NoPackage = 5
};

// Ordered worst to best; states are compared numerically.
enum ServiceState : int { NotInstalled = 0, Stopped = 1, Running = 2, Synchronized = 3 };

enum ServiceEnable : int { Disabled = 0, Enabled = 1 };

// Steps to the next service; NoPackage stays NoPackage.
inline PackageIndex& operator++(PackageIndex& index)
{
    if (index != NoPackage)
        index = static_cast<PackageIndex>(static_cast<int>(index) + 1);
    return index;
}

/*
 * Answers which time services are missing and which conflict with a given one, and asks the
 * package manager to install or remove them. Services are mapped to packages through the service
 * and package names of dataClasses. Chrony is dropped from both the missing and the conflict lists
 * while newTimedatectl is zero.
 */
#include "logiccontroller.h"

#include "abstractdataclass.h"

#include <packagemanager.h>

namespace {
const QString chronyName = QStringLiteral("chrony");

// Chrony is offered only where timedatectl's newer wording is known.
QStringList withoutChronyUnlessNew(QStringList services, int newTimedatectl)
{
    if (!newTimedatectl)
        services.removeOne(chronyName);
    return services;
}
} // namespace

QStringList LogicController::getNotInstalledServicesNames() const
{
    QStringList names;
    for (auto it = dataClasses.cbegin(); it != dataClasses.cend(); ++it) {
        // A service counts as not installed when it has a data class but no editor.
        // getAllServiceStates creates editors only for services found installed.
        if (!serviceWidgets.value(it.key()) && it.value())
            names.append(it.value()->getServiceName());
    }
    return withoutChronyUnlessNew(names, newTimedatectl);
}

QStringList LogicController::getConflictedServices(const QString& serviceName) const
{
    const QString ntp = QStringLiteral("ntp");
    const QString openntpd = QStringLiteral("openntpd");
    QStringList conflicts;
    if (serviceName == chronyName)
        conflicts = QStringList{ntp, openntpd};
    else if (serviceName == ntp)
        conflicts = QStringList{chronyName, openntpd};
    else if (serviceName == openntpd)
        conflicts = QStringList{chronyName, ntp};
    // For example, with newTimedatectl 0, the conflicts of "ntp" become just openntpd.
    return withoutChronyUnlessNew(conflicts, newTimedatectl);
}

QString LogicController::getPackageNameByServiceName(const QString& serviceName) const
{
    for (const AbstractDataClass* data : dataClasses) {
        if (data && data->getServiceName() == serviceName)
            return data->getPackageName();
    }
    // If no data class has this service name, the empty name is returned and tryToInstallService
    // passes it on unchanged.
    return QString();
}

bool LogicController::tryToInstallService(const QString& serviceName) const
{
    return VornAdmin::PackageManager::runSynapticWithPackageSelected(
        getPackageNameByServiceName(serviceName), false);
}

bool LogicController::tryToUninstallCurrentService() const
{
    const AbstractDataClass* data = dataClasses.value(currentSelectedService);
    // No data class for the selected service means nothing is started and false is returned.
    return data &&
           VornAdmin::PackageManager::runSynapticWithPackageSelected(data->getPackageName(), true);
}

bool LogicController::isServiceRemovable() const
{
    // Every service but Systemd counts as removable.
    return currentSelectedService != Systemd;
}

#include "logiccontroller.h"

#include "abstractdataclass.h"
#include "abstractserviceclass.h"
#include "toolprobe.h"

#include <packagemanager.h>
#include <systemdservice.h>

#include <QStandardPaths>

namespace {
const QString installedPattern = QStringLiteral("ii\\s%1");

// ntpctl lives in /usr/sbin, which a user's search path often lacks; a copy
// found on the search path comes first.
QString ntpctlProgram()
{
    const QString name = QStringLiteral("ntpctl");
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin")})
                            : onPath;
}
} // namespace

bool LogicController::isServiceInstalled(PackageIndex index) const
{
    const AbstractDataClass* data = dataClasses.value(index);
    return data &&
           VornAdmin::PackageManager::isPackageInstalled(data->getPackageName(), installedPattern);
}

bool LogicController::checkNtpqLeap() const
{
    return ToolProbe(QStringLiteral("ntpq"), {QStringLiteral("-c"), QStringLiteral("rv")})
        .outputContainsAny({QStringLiteral("leap_none"), QStringLiteral("leap_add_sec"),
                            QStringLiteral("leap_del_sec")});
}

bool LogicController::checkChronyTracking() const
{
    return ToolProbe(QStringLiteral("chronyc"), {QStringLiteral("tracking")})
        .outputContainsAny({QStringLiteral("Normal"), QStringLiteral("Insert second"),
                            QStringLiteral("Delete second")});
}

bool LogicController::checkTimedatectlSync(bool newTimedatectl) const
{
    const ToolProbe probe(QStringLiteral("timedatectl"), {QStringLiteral("status")});
    if (newTimedatectl)
        return probe.outputContainsAll({QStringLiteral("System clock synchronized: yes")});
    return probe.outputContainsAll(
        {QStringLiteral("Network time on: yes"), QStringLiteral("NTP synchronized: yes")});
}

bool LogicController::checkNtpctlSync() const
{
    const QString program = ntpctlProgram();
    // Without its tool, OpenNTPD is judged by timedatectl alone.
    return program.isEmpty() || ToolProbe(program, {QStringLiteral("-s"), QStringLiteral("status")})
                                    .outputContainsAny({QStringLiteral("clock synced")});
}

ServiceState LogicController::getServiceStateFromSystem(PackageIndex index)
{
    if (!isServiceInstalled(index))
        return NotInstalled;
    const VornAdmin::SystemdService unit(dataClasses.value(index)->getServiceName());
    if (!unit.getAliveStatus()) {
        systemdAlive = false;
        return Stopped;
    }
    systemdAlive = true;
    if (!unit.isActive())
        return Stopped;
    if (!networkAllowed)
        return Running;

    bool ownToolAgrees = true;
    switch (index) {
    case Ntp:
    case Linuxptp:
        ownToolAgrees = checkNtpqLeap();
        break;
    case Chrony:
        ownToolAgrees = checkChronyTracking();
        break;
    case Openntpd:
        ownToolAgrees = checkNtpctlSync();
        break;
    case Systemd:
    case NoPackage:
        break;
    }
    return ownToolAgrees && checkTimedatectlSync(newTimedatectl != 0) ? Synchronized : Running;
}

ServiceEnable LogicController::getServiceEnablingFromSystem(PackageIndex index) const
{
    if (!isServiceInstalled(index))
        return Disabled;
    return VornAdmin::SystemdService(dataClasses.value(index)->getServiceName()).isEnabled()
               ? Enabled
               : Disabled;
}

ServiceState LogicController::getCurrentServiceState()
{
    return getServiceStateFromSystem(currentSelectedService);
}

ServiceEnable LogicController::getCurrentServiceEnabling() const
{
    return getServiceEnablingFromSystem(currentSelectedService);
}

void LogicController::fillServicesList()
{
    deleteEditors();
    qDeleteAll(dataClasses);
    serviceWidgets.clear();
    dataClasses.clear();
    for (PackageIndex index = Ntp; index != NoPackage; ++index) {
        serviceWidgets.insert(index, nullptr);
        dataClasses.insert(index, createDataClassByPackageIndex(index));
    }
}

void LogicController::getAllServiceStates()
{
    deleteEditors();
    installedServices.clear();
    ServiceState bestState = Stopped;
    PackageIndex bestIndex = NoPackage;
    for (PackageIndex index = Ntp; index != NoPackage; ++index) {
        const ServiceState state = getServiceStateFromSystem(index);
        if (state == NotInstalled)
            continue;
        if (state > bestState) {
            bestState = state;
            bestIndex = index;
        }
        installedServices.append(index);
        AbstractServiceClass* editor = createWidgetByPackageIndex(index);
        connect(editor, &AbstractServiceClass::iAmChanged, this, &LogicController::serviceChanged);
        trackDeletion(editor);
        serviceWidgets.insert(index, editor);
        editor->setServiceState(state);
        editor->setServiceEnabling(getServiceEnablingFromSystem(index));
    }
    activeService = bestIndex;
    currentSelectedService = bestIndex;
    if (!systemdAlive)
        emit loginctlUnavailable();
}

void LogicController::reloadSystemState()
{
    // Unsaved edits are discarded with the editors that held them.
    changedServices.clear();
    changeGenerations.clear();
    saveAgain.clear();
    unreadableConfs.clear();
    readDigests.clear();
    fillServicesList();
    getAllServiceStates();
    readConfAndFillWidgets();
}

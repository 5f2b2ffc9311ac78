/*
 * Finds out the state and enabling of each time service through SystemProbe, either at once or on
 * worker threads, and rebuilds the editors from the findings. reloadSystemState and
 * reloadSystemStateAsync both end in applySystemState. That step clears the edit bookkeeping,
 * recreates the data classes, makes an editor for each installed service and reads the
 * configuration into them. Background work goes through inBackground, which runs a function on a
 * new QThread and hands its findings back on this object's thread. reloadGeneration lets only the
 * newest reload apply, and abandonProbes is handed to every probe.
 */
#include "logiccontroller.h"

#include "abstractdataclass.h"
#include "abstractserviceclass.h"
#include "servicecatalogue.h"

#include <QThread>

#include <memory>

namespace {
const QList<PackageIndex> allServices{Ntp, Linuxptp, Openntpd, Chrony, Systemd};

PackageIndex indexOfService(const QString& service)
{
    // Walks the indices from Ntp up to NoPackage. A name that no catalogue entry has gives
    // NoPackage.
    for (PackageIndex index = Ntp; index != NoPackage; ++index) {
        if (ServiceCatalogue::entry(index)->serviceName == service)
            return index;
    }
    return NoPackage;
}
} // namespace

SystemProbe LogicController::systemProbe() const
{
    // newTimedatectl is an int flag; any nonzero value selects the newer timedatectl wording.
    return SystemProbe(networkAllowed, newTimedatectl != 0, &abandonProbes);
}

bool LogicController::checkNtpqLeap() const
{
    return systemProbe().toolAgrees(SystemProbe::Ntpq);
}

bool LogicController::checkChronyTracking() const
{
    return systemProbe().toolAgrees(SystemProbe::Chronyc);
}

bool LogicController::checkTimedatectlSync(bool newTimedatectl) const
{
    // Uses the caller's flag instead of the stored one.
    return SystemProbe(networkAllowed, newTimedatectl, &abandonProbes)
        .toolAgrees(SystemProbe::Timedatectl);
}

bool LogicController::checkNtpctlSync() const
{
    return systemProbe().toolAgrees(SystemProbe::Ntpctl);
}

ServiceState LogicController::getServiceStateFromSystem(PackageIndex index)
{
    const SystemProbe::Findings found = systemProbe().probe({index}, SystemProbe::State);
    // systemdAlive changes only when the probe actually asked systemd, so an earlier answer
    // otherwise stands.
    if (found.systemdAsked)
        systemdAlive = found.systemdAlive;
    // An index missing from the findings counts as NotInstalled.
    return found.states.value(index, NotInstalled);
}

ServiceEnable LogicController::getServiceEnablingFromSystem(PackageIndex index) const
{
    return systemProbe().probe({index}, SystemProbe::Enabling).enablings.value(index, Disabled);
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
    // Editors go before their data classes. Both maps are then refilled with every index.
    deleteEditors();
    qDeleteAll(dataClasses);
    serviceWidgets.clear();
    dataClasses.clear();
    for (PackageIndex index = Ntp; index != NoPackage; ++index) {
        // Every index gets an entry, and a null editor marks a service that is not installed.
        serviceWidgets.insert(index, nullptr);
        dataClasses.insert(index, createDataClassByPackageIndex(index));
    }
}

void LogicController::getAllServiceStates(const SystemProbe::Findings& found)
{
    deleteEditors();
    if (found.systemdAsked)
        systemdAlive = found.systemdAlive;
    installedServices.clear();
    ServiceState bestState = Stopped;
    PackageIndex bestIndex = NoPackage;
    for (PackageIndex index = Ntp; index != NoPackage; ++index) {
        const ServiceState state = found.states.value(index, NotInstalled);
        if (state == NotInstalled)
            continue;
        // States compare in ServiceState's order. Because the comparison is strict, the earliest
        // index wins a tie, and a service that is only Stopped never wins. Example: ntp Stopped
        // and chrony Running make chrony the best. If none is above Stopped, bestIndex stays
        // NoPackage.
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
        editor->setServiceEnabling(found.enablings.value(index, Disabled));
    }
    // The service found most active becomes both the active and the selected one.
    activeService = bestIndex;
    currentSelectedService = bestIndex;
    // Emitted after each rebuild in which systemd is not known to be alive.
    if (!systemdAlive)
        emit loginctlUnavailable();
}

void LogicController::reloadSystemState()
{
    // A refresh still running in the background would only bring older news.
    ++reloadGeneration;
    // The timedatectl flag is read only once; later reloads reuse it.
    if (!libsystemdRead) {
        newTimedatectl = readTimedatectlFlag();
        libsystemdRead = true;
    }
    applySystemState(systemProbe().probe(allServices, SystemProbe::State | SystemProbe::Enabling));
}

void LogicController::applySystemState(const SystemProbe::Findings& found)
{
    // Unsaved edits are discarded with the editors that held them.
    changedServices.clear();
    changeGenerations.clear();
    saveAgain.clear();
    unreadableConfs.clear();
    readDigests.clear();
    readLayouts.clear();
    // fillServicesList resets every editor to null, so it must run before getAllServiceStates
    // inserts the new editors. The configuration can only be read once the editors exist.
    fillServicesList();
    getAllServiceStates(found);
    readConfAndFillWidgets();
}

void LogicController::reloadSystemStateAsync()
{
    // Any earlier pending reload now holds an older generation, so its findings are dropped at the
    // check in the finished handler. A synchronous reload bumps the number too.
    const int generation = ++reloadGeneration;
    const bool network = networkAllowed;
    // -1 stands for "not read yet", so the worker reads the flag itself. Only copies and the
    // abandon pointer go to the worker, never this.
    const int knownFlag = libsystemdRead ? newTimedatectl : -1;
    const std::atomic<bool>* abandon = &abandonProbes;
    inBackground(
        [network, knownFlag, abandon]() {
            const int flag = knownFlag < 0 ? readTimedatectlFlag() : knownFlag;
            SystemProbe::Findings found =
                SystemProbe(network, flag != 0, abandon)
                    .probe(allServices, SystemProbe::State | SystemProbe::Enabling);
            found.timedatectlFlag = flag;
            return found;
        },
        [this, generation](const SystemProbe::Findings& found) {
            // Findings of a superseded reload are ignored, and nothing is emitted.
            if (generation != reloadGeneration)
                return;
            // The flag read on the worker is kept, so later reloads skip reading it.
            newTimedatectl = found.timedatectlFlag;
            libsystemdRead = true;
            applySystemState(found);
            emit systemStateReloaded();
        });
}

int LogicController::probeServiceAsync(const QString& service, int aspects)
{
    // Ids rise with each call. The caller matches the returned id against the one in
    // serviceProbed.
    const int request = ++probeRequests;
    const PackageIndex index = indexOfService(service);
    int probeAspects = 0;
    if (aspects & ProbeState)
        probeAspects |= SystemProbe::State;
    if (aspects & ProbeEnabling)
        probeAspects |= SystemProbe::Enabling;
    if (aspects & ProbeStartResult)
        probeAspects |= SystemProbe::StatusReport;
    const SystemProbe probe = systemProbe();
    inBackground([probe, index, probeAspects]() { return probe.probe({index}, probeAspects); },
                 [this, request, service, index, aspects](const SystemProbe::Findings& found) {
                     if (found.systemdAsked)
                         systemdAlive = found.systemdAlive;
                     const ServiceState state = found.states.value(index, NotInstalled);
                     emit serviceProbed(
                         request, service, state, found.enablings.value(index, Disabled),
                         (aspects & ProbeStartResult)
                             ? startResultFromReport(state >= Running, found.statusReport)
                             : QString());
                 });
    return request;
}

void LogicController::inBackground(std::function<SystemProbe::Findings()> work,
                                   std::function<void(const SystemProbe::Findings&)> done)
{
    // Shared between the worker lambda and the finished handler, so the result outlives either
    // one.
    auto findings = std::make_shared<SystemProbe::Findings>();
    QThread* thread = QThread::create([work, findings]() { *findings = work(); });
    probeThreads.append(thread);
    // Queued to this object's thread; dropped with the controller.
    connect(thread, &QThread::finished, this, [this, thread, findings, done]() {
        // finished can arrive before the thread function has fully returned, so wait before
        // deleting.
        thread->wait();
        probeThreads.removeOne(thread);
        delete thread;
        // done runs only after the thread is deleted and out of probeThreads.
        done(*findings);
    });
    thread->start();
}

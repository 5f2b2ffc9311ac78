/*
 * Takes one snapshot of the time services' installation, enabling and synchronisation. probe()
 * first looks up the catalogue entries and starts systemctl's status report on a background
 * thread. It then asks the package manager once for every package, asks systemd only about
 * installed services, and starts each needed status tool on its own Background thread. Verdicts
 * are collected by waiting on each thread, and stateOf combines a service's activity with
 * timedatectl's verdict and its own tool's.
 */
#include "systemprobe.h"

#include "serveroptionkeywords.h"
#include "servicecatalogue.h"
#include "toolprobe.h"

#include <packagemanager.h>
#include <systemdservice.h>

#include <QStandardPaths>
#include <QThread>

#include <functional>
#include <map>
#include <memory>

namespace {
const QString installedPattern = QStringLiteral("ii\\s%1");

// ntpctl lives in /usr/sbin, which a user's search path often lacks; a copy
// found on the search path comes first.
QString ntpctlProgram()
{
    const QString name = QStringLiteral("ntpctl");
    const QString onPath = QStandardPaths::findExecutable(name);
    // An empty result from both lookups means there is no ntpctl, and toolAgrees then lets
    // timedatectl decide.
    return onPath.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin")})
                            : onPath;
}

// Work on a thread of its own, started at once; result() waits for it.
template <typename T> class Background
{
public:
    // The thread's lambda captures this and writes value, so the object must not move or be copied
    // while the thread runs, which is why copying is deleted. value is declared before thread, so
    // it is constructed before the work can write it.
    explicit Background(std::function<T()> work)
        : thread(QThread::create([this, work]() { value = work(); }))
    {
        thread->start();
    }
    // Waiting here stops an unread Background, such as a report never collected, from being
    // destroyed while its thread still writes value.
    ~Background() { thread->wait(); }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    T result()
    {
        // After the first wait this returns at once, and value is read only once the thread has
        // finished writing it.
        thread->wait();
        return value;
    }

private:
    T value{};
    std::unique_ptr<QThread> thread;
};

// The tool that says whether a running service itself is synchronised;
// systemd-timesyncd has none and is judged by timedatectl alone.
bool ownTool(PackageIndex index, SystemProbe::Tool* tool)
{
    // *tool is written only when true is returned, and stateOf reads it only in that case.
    switch (index) {
    // Ntp and Linuxptp share ntpq, so a single ntpq run answers for both.
    case Ntp:
    case Linuxptp:
        *tool = SystemProbe::Ntpq;
        return true;
    case Chrony:
        *tool = SystemProbe::Chronyc;
        return true;
    case Openntpd:
        *tool = SystemProbe::Ntpctl;
        return true;
    case Systemd:
    case NoPackage:
        return false;
    }
    return false;
}
} // namespace

SystemProbe::SystemProbe(bool networkAllowed, bool newTimedatectl, const std::atomic<bool>* abandon)
    : networkAllowed(networkAllowed), newTimedatectl(newTimedatectl), abandon(abandon)
{
}

bool SystemProbe::toolAgrees(Tool tool) const
{
    // Every tool runs with ToolProbe's default time limit and output cap and the same abandon
    // flag.
    const auto probe = [this](const QString& program, const QStringList& arguments) {
        return ToolProbe(program, arguments, ToolProbe::defaultTimeoutMs,
                         ToolProbe::defaultOutputCap, abandon);
    };
    switch (tool) {
    case Ntpq:
        // ntpq's rv report counts as synchronised when it names any of these three leap states. A
        // failed run counts as disagreement.
        return probe(QStringLiteral("ntpq"), {QStringLiteral("-c"), QStringLiteral("rv")})
            .outputContainsAny({QStringLiteral("leap_none"), QStringLiteral("leap_add_sec"),
                                QStringLiteral("leap_del_sec")});
    case Chronyc:
        return probe(QStringLiteral("chronyc"), {QStringLiteral("tracking")})
            .outputContainsAny({QStringLiteral("Normal"), QStringLiteral("Insert second"),
                                QStringLiteral("Delete second")});
    case Timedatectl: {
        const ToolProbe timedatectl =
            probe(QStringLiteral("timedatectl"), {QStringLiteral("status")});
        // newTimedatectl picks the wording: the newer form needs one phrase, the older form needs
        // both phrases.
        if (newTimedatectl)
            return timedatectl.outputContainsAll(
                {QStringLiteral("System clock synchronized: yes")});
        return timedatectl.outputContainsAll(
            {QStringLiteral("Network time on: yes"), QStringLiteral("NTP synchronized: yes")});
    }
    case Ntpctl: {
        const QString program = ntpctlProgram();
        // Without its tool, OpenNTPD is judged by timedatectl alone.
        return program.isEmpty() || probe(program, {QStringLiteral("-s"), QStringLiteral("status")})
                                        .outputContainsAny({QStringLiteral("clock synced")});
    }
    }
    // Reached only for a value outside the four tools.
    return false;
}

SystemProbe::Findings SystemProbe::probe(const QList<PackageIndex>& services, int aspects) const
{
    Findings found;
    QList<PackageIndex> known;
    QStringList packages;
    // Services without a catalogue entry are left out of the package query and the report.
    for (PackageIndex index : services) {
        if (const ServiceCatalogue::Entry* entry = ServiceCatalogue::entry(index)) {
            known << index;
            packages << entry->packageName;
        }
    }

    // The report does not depend on anything below; it is asked meanwhile.
    std::unique_ptr<Background<QString>> report;
    // The report concerns only the first known service. With none known, no thread is started and
    // statusReport stays empty.
    if ((aspects & StatusReport) && !known.isEmpty()) {
        const QString service = ServiceCatalogue::entry(known.first())->serviceName;
        report = std::make_unique<Background<QString>>([service]() {
            return VornAdmin::SystemdService(service).request(ServerOptionKeywords::status);
        });
    }

    const QStringList installed =
        VornAdmin::PackageManager::installedPackages(packages, installedPattern);
    QList<PackageIndex> present;
    // This walks services rather than known, so a service without an entry is also marked
    // NotInstalled and Disabled.
    for (PackageIndex index : services) {
        const ServiceCatalogue::Entry* entry = ServiceCatalogue::entry(index);
        if (entry && installed.contains(entry->packageName)) {
            present << index;
            continue;
        }
        if (aspects & State)
            found.states.insert(index, NotInstalled);
        if (aspects & Enabling)
            found.enablings.insert(index, Disabled);
    }

    QMap<PackageIndex, bool> active;
    if ((aspects & State) && !present.isEmpty()) {
        // Liveness is asked once, through the first installed service. When systemd is not alive,
        // the && skips isActive, so every installed service counts as inactive.
        found.systemdAsked = true;
        found.systemdAlive =
            VornAdmin::SystemdService(ServiceCatalogue::entry(present.first())->serviceName)
                .getAliveStatus();
        for (PackageIndex index : present) {
            active.insert(index,
                          found.systemdAlive &&
                              VornAdmin::SystemdService(ServiceCatalogue::entry(index)->serviceName)
                                  .isActive());
        }
    }
    // Enabling is asked for each installed service whatever systemd's liveness, and without
    // needing State.
    if (aspects & Enabling) {
        for (PackageIndex index : present) {
            const bool enabled =
                VornAdmin::SystemdService(ServiceCatalogue::entry(index)->serviceName).isEnabled();
            found.enablings.insert(index, enabled ? Enabled : Disabled);
        }
    }

    // Each tool once, however many running services it answers for, all at
    // the same time; none at all without network functions.
    std::map<Tool, std::unique_ptr<Background<bool>>> running;
    // Example: with Ntp and Linuxptp both active, the map gets Timedatectl and Ntpq, which is two
    // threads rather than four. Without State, active is empty and no tool runs.
    if (networkAllowed) {
        for (auto it = active.cbegin(); it != active.cend(); ++it) {
            if (!it.value())
                continue;
            QList<Tool> needed{Timedatectl};
            Tool own = Timedatectl;
            if (ownTool(it.key(), &own))
                needed << own;
            for (Tool tool : needed) {
                if (running.count(tool) == 0)
                    running[tool] = std::make_unique<Background<bool>>(
                        [this, tool]() { return toolAgrees(tool); });
            }
        }
    }
    // All threads were started above, so waiting on each in turn costs about as long as the
    // slowest one.
    QMap<Tool, bool> verdicts;
    for (auto& [tool, background] : running)
        verdicts.insert(tool, background->result());

    // Only services in active get a state here, so installed services get a state only when State
    // was asked.
    for (auto it = active.cbegin(); it != active.cend(); ++it)
        found.states.insert(it.key(), stateOf(it.key(), it.value(), verdicts));
    if (report)
        found.statusReport = report->result();
    return found;
}

ServiceState SystemProbe::stateOf(PackageIndex index, bool active,
                                  const QMap<Tool, bool>& verdicts) const
{
    if (!active)
        return Stopped;
    // Without network tools there are no verdicts, so an active service stays Running.
    if (!networkAllowed)
        return Running;
    Tool tool = Timedatectl;
    // A missing verdict reads as false. Example: Chrony active, chronyc agrees, timedatectl does
    // not: Running. If both agree: Synchronized. Systemd needs only timedatectl.
    const bool ownToolAgrees = !ownTool(index, &tool) || verdicts.value(tool);
    return ownToolAgrees && verdicts.value(Timedatectl) ? Synchronized : Running;
}

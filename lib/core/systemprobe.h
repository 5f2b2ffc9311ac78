#pragma once

#include "servicetypes.h"

#include <QList>
#include <QMap>
#include <QString>

#include <atomic>

// One look at the time services, each question asked once and all at the same
// time where they do not depend on each other: the packages in one dpkg-query
// run, systemd about the installed services only, and every status tool that
// a running service needs, the tools side by side, so that a look takes as
// long as its slowest tool rather than the sum of all. Plain values go in and
// come out, so a probe may run on any thread.
class SystemProbe
{
public:
    // What to find out about each service asked for.
    enum Aspect { State = 0x1, Enabling = 0x2, StatusReport = 0x4 };

    enum Tool { Ntpq, Chronyc, Timedatectl, Ntpctl };

    struct Findings
    {
        // Per service asked for, with the aspects asked for; a service that is
        // not installed is NotInstalled and Disabled.
        QMap<PackageIndex, ServiceState> states;
        QMap<PackageIndex, ServiceEnable> enablings;
        // Whether systemd was asked (only for the state of an installed
        // service) and whether it answered.
        bool systemdAsked = false;
        bool systemdAlive = true;
        // systemctl's report on the first service asked for.
        QString statusReport;
        // The caller's own use: the timedatectl wording the probe assumed,
        // when the caller had it read alongside; -1 otherwise.
        int timedatectlFlag = -1;
    };

    // abandon, when given, cuts every running tool short once it turns true;
    // the findings are then worthless and only returned sooner.
    SystemProbe(bool networkAllowed, bool newTimedatectl,
                const std::atomic<bool>* abandon = nullptr);

    Findings probe(const QList<PackageIndex>& services, int aspects) const;

    // Runs one status tool and judges whether its report shows the clock
    // synchronised (the phrases of each tool below).
    bool toolAgrees(Tool tool) const;

private:
    ServiceState stateOf(PackageIndex index, bool active, const QMap<Tool, bool>& verdicts) const;

    bool networkAllowed;
    bool newTimedatectl;
    const std::atomic<bool>* abandon;
};

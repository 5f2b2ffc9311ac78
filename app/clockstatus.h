#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The system clock as the time services leave it.
struct ClockStatus
{
    enum class Sync { Unknown, Synchronised, NotSynchronised };

    struct RunningService
    {
        QString unit;
        QDateTime since; // invalid when systemd does not say
    };

    Sync sync = Sync::Unknown;
    QString syncProblem;           // why Sync is Unknown
    QList<RunningService> running; // in the catalogue's order
    QString servicesProblem;       // why the running services are not known
};

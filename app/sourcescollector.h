#pragma once

#include "timesource.h"
#include "toolcall.h"

#include <servicetypes.h>

#include <QObject>
#include <QStringList>
#include <QVector>

#include <QString>
#include <functional>

class QDBusPendingCallWatcher;

// Asks the selected service's own tool or interface about its sources,
// without waiting: every tool runs as a child process and systemd-timesyncd
// is asked over D-Bus, and the answer arrives as collected(). One look runs at
// a time; a request while one runs is dropped, so a slow tool never piles up
// calls.
class SourcesCollector : public QObject
{
    Q_OBJECT

public:
    explicit SourcesCollector(QObject* parent = nullptr);

    // "chrony" and the other unit names; NoPackage for anything else.
    static PackageIndex serviceFromUnit(const QString& unit);

    void setService(PackageIndex service);
    PackageIndex service() const { return current; }
    bool isBusy() const { return busy; }
    void collect();

signals:
    void collected(const SourcesReport& report);

private:
    using Parse = std::function<SourcesReport(const QVector<ToolCall::Result>&)>;
    // Runs program once per argument list; the report is the first call's
    // error, else what parse makes of all the answers.
    void collectReport(const QString& program, const QList<QStringList>& calls, const Parse& parse);
    void collectChrony();
    void collectNtp();
    void collectOpenntpd();
    void collectTimesyncd();
    void collectTimemaster();
    void timesyncdAnswered(QDBusPendingCallWatcher* watcher);
    void finish(const SourcesReport& report);

    PackageIndex current = NoPackage;
    bool busy = false;
    // Bumped by setService, so that an answer about the previous service is dropped.
    int generation = 0;
};

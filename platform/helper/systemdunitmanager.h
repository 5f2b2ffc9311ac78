#pragma once

#include "unitmanager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QHash>
#include <QObject>

// Controls units through systemd's manager on the given bus. Job results come
// from the JobRemoved signal, to which it subscribes once at construction.
class SystemdUnitManager : public QObject, public UnitManager
{
    Q_OBJECT

public:
    // Every wait on systemd is bounded: each call by callMs, each job's end by jobMs.
    struct Timeouts
    {
        int callMs = 25 * 1000;
        // A restart may run into a start and a stop timeout of the unit.
        int jobMs = 100 * 1000;
    };

    SystemdUnitManager(const QDBusConnection& bus, const Timeouts& timeouts,
                       QObject* parent = nullptr);

    void run(Command command, const QString& unitFile, Done done) override;
    void setEnabled(const QString& unitFile, bool enable, Done done) override;
    void activeState(const QString& unitFile, StateDone done) override;

private slots:
    void jobRemoved(uint id, const QDBusObjectPath& job, const QString& unit,
                    const QString& result);

private:
    using ReplyDone = std::function<void(const QDBusMessage& reply)>;
    void callManager(const QString& method, const QVariantList& arguments, ReplyDone done);
    void call(const QDBusMessage& message, ReplyDone done);
    void jobOverdue(const QString& job);
    static void finishJob(const QString& unitFile, const QString& result, const Done& done);

    QDBusConnection bus;
    Timeouts timeouts;
    QHash<QString, std::pair<QString, Done>> waitingJobs; // job path -> unit file, callback
    // Jobs that finished before the reply that named them arrived.
    QHash<QString, QString> earlyResults;
    int repliesAwaited = 0;
};

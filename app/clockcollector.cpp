/*
 * Gathers a ClockStatus without blocking: whether the clock is synchronised, from timedatectl's
 * report, and which of five time units systemd has active and since when, asked over the admin
 * D-Bus connection. collect() starts one tool call and one GetUnit query per unit. A unit that is
 * found gets a second, GetAll query for its properties. Every branch ends in done(), which counts
 * down a shared pending counter. The last call to done() builds the running list and emits
 * collected(). While a round is in flight, a new collect() is ignored.
 */
#include "clockcollector.h"

#include "toolcall.h"

#include <adminbus.h>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace {

const char systemdService[] = "org.freedesktop.systemd1";
// Each D-Bus call is given up to 10000 ms, i.e. ten seconds, before it fails with an error reply.
const int dbusTimeoutMs = 10000;

// The units of the five services, in the order the program lists services.
const QStringList& timeUnits()
{
    static const QStringList units{QStringLiteral("ntp"), QStringLiteral("timemaster"),
                                   QStringLiteral("openntpd"), QStringLiteral("chrony"),
                                   QStringLiteral("systemd-timesyncd")};
    return units;
}

} // namespace

ClockCollector::ClockCollector(QObject* parent) : QObject(parent) {}

ClockStatus::Sync ClockCollector::syncFromTimedatectl(const QByteArray& status)
{
    const QString text = QString::fromUtf8(status);
    // The "yes" wording is checked first, so a report holding both a "yes" and a "no" line counts
    // as synchronised; a report with neither line gives Unknown.
    if (text.contains(QLatin1String("System clock synchronized: yes")) ||
        text.contains(QLatin1String("NTP synchronized: yes")))
        return ClockStatus::Sync::Synchronised;
    if (text.contains(QLatin1String("System clock synchronized: no")) ||
        text.contains(QLatin1String("NTP synchronized: no")))
        return ClockStatus::Sync::NotSynchronised;
    return ClockStatus::Sync::Unknown;
}

void ClockCollector::collect()
{
    if (isBusy())
        return;
    // A fresh status and fresh per-unit vectors, five entries each, keep nothing from the previous
    // round.
    status = ClockStatus();
    active.fill(false, timeUnits().size());
    since.fill(QDateTime(), timeUnits().size());
    // Six answers are awaited: one from timedatectl and one per unit. Each unit's path calls
    // done() exactly once, either on its GetUnit error or in its GetAll callback.
    pending = 1 + timeUnits().size();
    new ToolCall(
        QStringLiteral("timedatectl"), {QStringLiteral("status")},
        [this](const ToolCall::Result& result) {
            // A tool error becomes syncProblem and leaves sync at Unknown.
            if (!result.error.isEmpty()) {
                status.syncProblem = result.error;
            } else {
                status.sync = syncFromTimedatectl(result.output);
                if (status.sync == ClockStatus::Sync::Unknown)
                    status.syncProblem = tr("timedatectl did not say whether the clock is "
                                            "synchronised");
            }
            done();
        },
        this);
    // The unit queries go out only after pending is set, so no answer can bring the count to zero
    // before every request is counted.
    for (int i = 0; i < timeUnits().size(); ++i)
        askUnit(i, timeUnits().at(i));
}

void ClockCollector::askUnit(int position, const QString& unit)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(systemdService), QStringLiteral("/org/freedesktop/systemd1"),
        QStringLiteral("org.freedesktop.systemd1.Manager"), QStringLiteral("GetUnit"));
    // The bare unit name gets the ".service" suffix, e.g. "chrony" becomes "chrony.service".
    call << unit + QStringLiteral(".service");
    auto* watcher =
        new QDBusPendingCallWatcher(VornAdmin::adminBus().asyncCall(call, dbusTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, position](QDBusPendingCallWatcher* unitWatcher) {
                // The watcher is still emitting finished(), so it is deleted later rather than at
                // once.
                unitWatcher->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *unitWatcher;
                if (reply.isError()) {
                    // A unit that is not loaded does not run.
                    const QString name = reply.error().name();
                    // NoSuchUnit only means the unit is not loaded, so it is not a problem; of the
                    // other errors, only the first one is kept.
                    if (name != QLatin1String("org.freedesktop.systemd1.NoSuchUnit") &&
                        status.servicesProblem.isEmpty())
                        status.servicesProblem = reply.error().message();
                    done();
                    return;
                }
                // The object path that GetUnit returned is where the unit's properties are read.
                QDBusMessage get = QDBusMessage::createMethodCall(
                    QLatin1String(systemdService), reply.value().path(),
                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
                get << QStringLiteral("org.freedesktop.systemd1.Unit");
                auto* properties = new QDBusPendingCallWatcher(
                    VornAdmin::adminBus().asyncCall(get, dbusTimeoutMs), this);
                connect(properties, &QDBusPendingCallWatcher::finished, this,
                        [this, position](QDBusPendingCallWatcher* propertiesWatcher) {
                            propertiesWatcher->deleteLater();
                            const QDBusPendingReply<QVariantMap> values = *propertiesWatcher;
                            if (values.isError()) {
                                if (status.servicesProblem.isEmpty())
                                    status.servicesProblem = values.error().message();
                            } else if (values.value().value(QStringLiteral("ActiveState")) ==
                                       QLatin1String("active")) {
                                // systemd gives ActiveEnterTimestamp in microseconds since the
                                // epoch; dividing by 1000 gives milliseconds, e.g. 5000000 becomes
                                // 5000. A value of 0 leaves since invalid while the unit still
                                // counts as active.
                                const qulonglong usec =
                                    values.value()
                                        .value(QStringLiteral("ActiveEnterTimestamp"))
                                        .toULongLong();
                                active[position] = true;
                                if (usec > 0)
                                    since[position] = QDateTime::fromMSecsSinceEpoch(
                                        static_cast<qint64>(usec / 1000));
                            }
                            done();
                        });
            });
}

void ClockCollector::done()
{
    // Only the call that brings pending to zero goes on; after it, isBusy() is false again.
    if (--pending > 0)
        return;
    // The running list follows timeUnits() order, whatever order the replies came in.
    for (int i = 0; i < timeUnits().size(); ++i) {
        if (active.at(i))
            status.running.append({timeUnits().at(i), since.at(i)});
    }
    emit collected(status);
}

/*
 * Asks polkit's CheckAuthorization whether the process behind a bus name may perform an action,
 * letting polkit prompt the user. The call is made asynchronously with a five-minute timeout. A
 * "yes" counts only if a second query, GetNameOwner to the bus daemon, shows that the reply came
 * from the current owner of polkit's name. Every error, timeout or unexpected reply ends in
 * done(false). cancel sends CancelCheckAuthorization with the same id given to check.
 */
#include "polkitauthority.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString PolkitService = QStringLiteral("org.freedesktop.PolicyKit1");
const QString PolkitPath = QStringLiteral("/org/freedesktop/PolicyKit1/Authority");
const QString PolkitInterface = QStringLiteral("org.freedesktop.PolicyKit1.Authority");
const QString BusService = QStringLiteral("org.freedesktop.DBus");

// polkit's flag value that lets it show an authentication dialog.
constexpr quint32 AllowUserInteraction = 1;
// Long enough for the user to type a password.
constexpr int CheckTimeoutMs = 5 * 60 * 1000;

// Builds polkit's subject structure (sa{sv}) of kind "system-bus-name" with the single key "name".
// polkit then finds the process behind that name itself.
QDBusArgument busNameSubject(const QString& busName)
{
    QDBusArgument subject;
    subject.beginStructure();
    subject << QStringLiteral("system-bus-name");
    subject.beginMap(QVariant::String, qMetaTypeId<QDBusVariant>());
    subject.beginMapEntry();
    subject << QStringLiteral("name") << QDBusVariant(busName);
    subject.endMapEntry();
    subject.endMap();
    subject.endStructure();
    return subject;
}

// An empty a{ss} map; it still has to be built with its key and value types so that the call's
// signature is correct.
QDBusArgument noDetails()
{
    QDBusArgument details;
    details.beginMap(QVariant::String, QVariant::String);
    details.endMap();
    return details;
}

// An error reply, a timeout or any signature other than (bba{ss}) counts as a refusal. Only the
// first boolean, is_authorized, is read; the challenge flag and the details are ignored.
bool isAuthorized(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage ||
        reply.signature() != QLatin1String("(bba{ss})")) {
        return false;
    }
    const QDBusArgument result = reply.arguments().at(0).value<QDBusArgument>();
    bool authorized = false;
    // Reading into a structure hands the argument a demarshaller of its own;
    // only endStructure() gives it back, with the message it holds.
    result.beginStructure();
    result >> authorized;
    result.endStructure();
    return authorized;
}

} // namespace

PolkitAuthority::PolkitAuthority(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus(bus)
{
}

void PolkitAuthority::check(const QString& busName, const QString& action,
                            const QString& cancellationId, Decision done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(PolkitService, PolkitPath, PolkitInterface,
                                                       QStringLiteral("CheckAuthorization"));
    call << QVariant::fromValue(busNameSubject(busName)) << action
         << QVariant::fromValue(noDetails()) << AllowUserInteraction << cancellationId;
    // The watcher is parented to this object and deletes itself with deleteLater once it finishes.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, CheckTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, done](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                if (!isAuthorized(reply)) {
                    done(false);
                    return;
                }
                // A bus that lets unrequested replies through would pass on a
                // forged "yes" from anyone: the sender must own polkit's name.
                // Only the bus itself can send as org.freedesktop.DBus.
                QDBusMessage owner = QDBusMessage::createMethodCall(
                    BusService, QStringLiteral("/org/freedesktop/DBus"), BusService,
                    QStringLiteral("GetNameOwner"));
                owner << PolkitService;
                auto* ownerWatcher = new QDBusPendingCallWatcher(bus.asyncCall(owner), this);
                connect(ownerWatcher, &QDBusPendingCallWatcher::finished, this,
                        [done, sender = reply.service()](QDBusPendingCallWatcher* answered) {
                            answered->deleteLater();
                            const QDBusMessage name = answered->reply();
                            // Only a reply from the bus daemon whose one string equals that sender
                            // passes. For example, a reply from :1.7 with owner :1.7 gives true,
                            // while a mismatch, an error or another signature gives false.
                            done(name.type() == QDBusMessage::ReplyMessage &&
                                 name.service() == BusService &&
                                 name.signature() == QLatin1String("s") &&
                                 name.arguments().at(0).toString() == sender);
                        });
            });
}

// Fire and forget: the pending check's own callback receives the outcome.
void PolkitAuthority::cancel(const QString& cancellationId)
{
    QDBusMessage call = QDBusMessage::createMethodCall(PolkitService, PolkitPath, PolkitInterface,
                                                       QStringLiteral("CancelCheckAuthorization"));
    call << cancellationId;
    // polkit answers the pending check with an error; this call's own answer tells nothing more.
    bus.asyncCall(call);
}

#include "polkitauthority.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

constexpr quint32 AllowUserInteraction = 1;
// Long enough for the user to type a password.
constexpr int CheckTimeoutMs = 5 * 60 * 1000;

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

QDBusArgument noDetails()
{
    QDBusArgument details;
    details.beginMap(QVariant::String, QVariant::String);
    details.endMap();
    return details;
}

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

void PolkitAuthority::check(const QString& busName, const QString& action, Decision done)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.PolicyKit1"),
                                       QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
                                       QStringLiteral("org.freedesktop.PolicyKit1.Authority"),
                                       QStringLiteral("CheckAuthorization"));
    call << QVariant::fromValue(busNameSubject(busName)) << action
         << QVariant::fromValue(noDetails()) << AllowUserInteraction << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, CheckTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [done](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                done(isAuthorized(finished->reply()));
            });
}

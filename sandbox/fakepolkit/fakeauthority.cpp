/*
 * Serves polkit's Authority interface by hand on a virtual object. handleMessage reads its
 * decision from the files in stateDir/polkit at each call, logging the call before answering. A
 * check with a positive delay is parked in pending under its cancellation id. The timer sends the
 * prepared answer, or cancel sends an error instead, and whichever comes first erases the entry.
 * The forger connection lets a second bus client reply to the same call.
 */
#include "fakeauthority.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QTimer>

namespace {

const QString AuthorityInterface = QStringLiteral("org.freedesktop.PolicyKit1.Authority");

// Reads the subject (sa{sv}) and answers "<kind> <name>".
QString describeSubject(const QDBusArgument& subject)
{
    QString kind;
    QString name;
    // Walks the sa{sv} structure in order and keeps only the "name" entry of the map, so a subject
    // without one gives "<kind> " with an empty name.
    subject.beginStructure();
    subject >> kind;
    subject.beginMap();
    while (!subject.atEnd()) {
        QString key;
        QDBusVariant value;
        subject.beginMapEntry();
        subject >> key >> value;
        subject.endMapEntry();
        if (key == QLatin1String("name")) {
            name = value.variant().toString();
        }
    }
    subject.endMap();
    subject.endStructure();
    return kind + QLatin1Char(' ') + name;
}

QDBusArgument result(bool authorized, bool challenge)
{
    QDBusArgument reply;
    reply.beginStructure();
    reply << authorized << challenge;
    // An empty map, whose String key and value types still give the reply the (bba{ss}) signature.
    reply.beginMap(QVariant::String, QVariant::String);
    reply.endMap();
    reply.endStructure();
    return reply;
}

} // namespace

FakeAuthority::FakeAuthority(const QString& stateDir, const QDBusConnection& forger,
                             QObject* parent)
    : QDBusVirtualObject(parent), stateDir(stateDir), forger(forger)
{
}

QByteArray FakeAuthority::readState(const QString& name) const
{
    QFile file(stateDir + QStringLiteral("/polkit/") + name);
    // A missing or unreadable file reads as empty, and whitespace is trimmed, so a file holding
    // "challenge\n" still compares equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

void FakeAuthority::log(const QString& line) const
{
    QFile log(stateDir + QStringLiteral("/polkit.log"));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        log.write((line + QLatin1Char('\n')).toUtf8());
        log.close(); // flushed before the caller can see the answer
    }
}

bool FakeAuthority::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.interface() != AuthorityInterface) {
        return false;
    }
    if (message.member() == QLatin1String("CancelCheckAuthorization")) {
        cancel(message, connection);
        return true;
    }
    if (message.member() != QLatin1String("CheckAuthorization")) {
        return false;
    }
    // Checked before the arguments are indexed, so at(4) below exists and holds the cancellation
    // id.
    if (message.signature() != QLatin1String("(sa{sv})sa{ss}us")) {
        connection.send(message.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), message.signature()));
        return true;
    }
    const QList<QVariant> arguments = message.arguments();
    const QString id = arguments.at(4).toString();
    log(QStringLiteral("%1 %2 %3 %4")
            .arg(arguments.at(1).toString(),
                 describeSubject(arguments.at(0).value<QDBusArgument>()),
                 QString::number(arguments.at(3).toUInt()), id));
    const QByteArray deny = readState(QStringLiteral("deny"));
    // Denial rests on the file's existence alone; its content only decides whether the denial also
    // allows a challenge, so an empty deny file denies without one.
    const bool denied = QFile::exists(stateDir + QStringLiteral("/polkit/deny"));
    const QDBusMessage answer =
        message.createReply(QVariant::fromValue(result(!denied, denied && deny == "challenge")));
    // The forged reply is sent from the second connection before the real answer, whatever the
    // decision.
    if (QFile::exists(stateDir + QStringLiteral("/polkit/forge"))) {
        // Another client of the bus answers first, saying yes.
        forger.send(message.createReply(QVariant::fromValue(result(true, false))));
    }
    // A missing, empty or non-numeric delay file reads as 0, and the answer goes out at once.
    const int delayMs = readState(QStringLiteral("delay")).toInt();
    if (delayMs <= 0) {
        connection.send(answer);
        return true;
    }
    // pending holds one check per id; inserting an id that is still pending replaces the check
    // held under it.
    pending.insert(id, {message, answer});
    QDBusConnection bus = connection;
    // The timer looks the id up again when it fires, so a check cancelled meanwhile gets no second
    // answer.
    QTimer::singleShot(delayMs, this, [this, bus, id]() mutable {
        const auto held = pending.find(id);
        if (held != pending.end()) {
            bus.send(held.value().second);
            pending.erase(held);
        }
    });
    return true;
}

void FakeAuthority::cancel(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString id = message.arguments().value(0).toString();
    log(QStringLiteral("cancel %1").arg(id));
    const auto held = pending.find(id);
    // An unknown id, including one already answered or cancelled, fails the cancel call itself.
    if (held == pending.end()) {
        connection.send(
            message.createErrorReply(QStringLiteral("org.freedesktop.PolicyKit1.Error.Failed"),
                                     QStringLiteral("No such cancellation_id `%1'").arg(id)));
        return;
    }
    // The check itself ends with polkit's error for a cancelled check.
    const QDBusMessage check = held.value().first;
    pending.erase(held);
    // The cancel call gets an empty reply, then the held check gets the Cancelled error instead of
    // its prepared answer.
    connection.send(message.createReply());
    connection.send(
        check.createErrorReply(QStringLiteral("org.freedesktop.PolicyKit1.Error.Cancelled"),
                               QStringLiteral("The authorization check was cancelled")));
}

QString FakeAuthority::introspect(const QString&) const
{
    return QStringLiteral("  <interface name=\"org.freedesktop.PolicyKit1.Authority\">\n"
                          "    <method name=\"CheckAuthorization\">\n"
                          "      <arg name=\"subject\" type=\"(sa{sv})\" direction=\"in\"/>\n"
                          "      <arg name=\"action_id\" type=\"s\" direction=\"in\"/>\n"
                          "      <arg name=\"details\" type=\"a{ss}\" direction=\"in\"/>\n"
                          "      <arg name=\"flags\" type=\"u\" direction=\"in\"/>\n"
                          "      <arg name=\"cancellation_id\" type=\"s\" direction=\"in\"/>\n"
                          "      <arg name=\"result\" type=\"(bba{ss})\" direction=\"out\"/>\n"
                          "    </method>\n"
                          "    <method name=\"CancelCheckAuthorization\">\n"
                          "      <arg name=\"cancellation_id\" type=\"s\" direction=\"in\"/>\n"
                          "    </method>\n"
                          "  </interface>\n");
}

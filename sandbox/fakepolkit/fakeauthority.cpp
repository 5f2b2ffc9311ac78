#include "fakeauthority.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>

namespace {

const QString AuthorityInterface = QStringLiteral("org.freedesktop.PolicyKit1.Authority");

// Reads the subject (sa{sv}) and answers "<kind> <name>".
QString describeSubject(const QDBusArgument& subject)
{
    QString kind;
    QString name;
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

QDBusArgument result(bool authorized)
{
    QDBusArgument reply;
    reply.beginStructure();
    reply << authorized << false;
    reply.beginMap(QVariant::String, QVariant::String);
    reply.endMap();
    reply.endStructure();
    return reply;
}

} // namespace

FakeAuthority::FakeAuthority(const QString& stateDir, QObject* parent)
    : QDBusVirtualObject(parent), stateDir(stateDir)
{
}

bool FakeAuthority::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.interface() != AuthorityInterface ||
        message.member() != QLatin1String("CheckAuthorization")) {
        return false;
    }
    if (message.signature() != QLatin1String("(sa{sv})sa{ss}us")) {
        connection.send(message.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), message.signature()));
        return true;
    }
    const QList<QVariant> arguments = message.arguments();
    QFile log(stateDir + QStringLiteral("/polkit.log"));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        log.write(QStringLiteral("%1 %2 %3\n")
                      .arg(arguments.at(1).toString(),
                           describeSubject(arguments.at(0).value<QDBusArgument>()),
                           QString::number(arguments.at(3).toUInt()))
                      .toUtf8());
        log.close(); // flushed before the caller can see the answer
    }
    const bool granted = !QFile::exists(stateDir + QStringLiteral("/polkit/deny"));
    connection.send(message.createReply(QVariant::fromValue(result(granted))));
    return true;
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
                          "  </interface>\n");
}

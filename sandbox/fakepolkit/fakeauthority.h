#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QHash>
#include <QString>

#include <utility>

// polkit's Authority for tests and the sandbox, steered by files in the
// state directory's polkit/:
// - deny: CheckAuthorization answers not authorised; with the content
//   "challenge", not authorised but open to a challenge (as polkit answers
//   when a password is needed and no agent can ask);
// - delay: the answer comes after that many milliseconds, unless
//   CancelCheckAuthorization with the check's cancellation id ends it first
//   with polkit's Cancelled error;
// - forge: another client of the bus first sends an "authorised" reply.
// Every check appends "<action> <subject kind> <bus name> <flags> <cancellation id>"
// to polkit.log, every cancellation "cancel <id>".
class FakeAuthority : public QDBusVirtualObject
{
    Q_OBJECT

public:
    // forger is a second connection to the same bus.
    FakeAuthority(const QString& stateDir, const QDBusConnection& forger,
                  QObject* parent = nullptr);

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

private:
    QByteArray readState(const QString& name) const;
    void log(const QString& line) const;
    void cancel(const QDBusMessage& message, const QDBusConnection& connection);

    QString stateDir;
    QDBusConnection forger;
    QHash<QString, std::pair<QDBusMessage, QDBusMessage>> pending; // id -> check, its answer
};

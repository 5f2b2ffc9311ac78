#pragma once

#include <QDBusVirtualObject>
#include <QString>

// polkit's Authority for tests and the sandbox. CheckAuthorization grants
// unless the file polkit/deny exists in the state directory, and appends
// "<action> <subject kind> <bus name> <flags>" to polkit.log for every call.
class FakeAuthority : public QDBusVirtualObject
{
    Q_OBJECT

public:
    explicit FakeAuthority(const QString& stateDir, QObject* parent = nullptr);

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

private:
    QString stateDir;
};

#pragma once

#include "helperinterface.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QTimer>

#include <functional>

class Authority;
class ConfigInstaller;
class SystemClock;
class UnitManager;

// The helper's D-Bus object. Every request is validated, then authorised by
// the authority, then carried out; its reply is sent when the work is over,
// without holding up other callers meanwhile.
class HelperService : public QDBusVirtualObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Authority& authority;
        UnitManager& units;
        ConfigInstaller& installer;
        SystemClock& clock;
        quint16 ntpPort;
    };

    HelperService(const QDBusConnection& bus, const Parts& parts, int idleMs,
                  QObject* parent = nullptr);

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

signals:
    // Nothing was asked for idleMs and nothing is pending.
    void idle();

private:
    // True while the caller of a request is still on the bus.
    using Present = std::function<bool()>;
    using Action = std::function<void(const Present& present)>;

    void authorise(const QDBusMessage& message, const char* action, Action act);
    void answer(const QDBusMessage& message, const QString& error,
                const char* errorName = VornAdmin::Helper::ErrorFailed);
    void release();
    void refuse(const QDBusMessage& message, const char* errorName, const QString& text);
    void controlUnit(const QDBusMessage& message);
    void installConfig(const QDBusMessage& message);
    void syncClock(const QDBusMessage& message);

    QDBusConnection bus;
    Parts parts;
    QTimer idleTimer;
    int pending = 0;
    quint64 checks = 0; // numbers the polkit checks, for their cancellation
};

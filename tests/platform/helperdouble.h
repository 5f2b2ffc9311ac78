#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

// Stands in for the privileged helper on the test's bus. It answers from a
// thread of its own, so that the client's blocking calls get their reply.
class HelperDouble : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vorn.admin.helper")

public:
    HelperDouble();
    ~HelperDouble() override;

    bool start();

    // Every request is refused with this error while it is set.
    void refuseWith(const QString& name, const QString& message);
    // "Method arg1 arg2 ...", oldest first.
    QStringList calls() const;

public slots:
    void StartUnit(const QString& unit);
    void StopUnit(const QString& unit);
    void RestartUnit(const QString& unit);
    void EnableUnit(const QString& unit);
    void DisableUnit(const QString& unit);
    void InstallConfig(const QString& unit, const QString& target, const QString& content);
    void SyncClock(const QString& server);

private:
    void record(const QStringList& call);

    QThread thread;
    QDBusConnection bus;
    mutable QMutex mutex;
    QStringList received;
    QString errorName;
    QString errorMessage;
};

#pragma once

#include <QDBusContext>
#include <QObject>
#include <QStringList>

// The privileged helper's methods on the test's session bus, recording every
// call ("InstallConfig ntp /etc/ntp.conf") instead of acting.
class FakeHelper : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vorn.admin.helper")

public:
    FakeHelper();
    ~FakeHelper() override;

    bool registered() const { return isRegistered; }

    QStringList calls;
    QStringList contents; // what InstallConfig was given, in call order
    QString failWith;     // when set, every method answers with this error text

public slots:
    void StartUnit(const QString& unit);
    void StopUnit(const QString& unit);
    void RestartUnit(const QString& unit);
    void EnableUnit(const QString& unit);
    void DisableUnit(const QString& unit);
    void InstallConfig(const QString& unit, const QString& target, const QString& content);
    void SyncClock(const QString& server);

private:
    void record(const QString& call);

    bool isRegistered = false;
};

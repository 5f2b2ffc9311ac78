#pragma once

#include "unitfilechange.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>

class UnitStore;

// The manager object of the fake systemd: the part of the real interface that
// the program and the helper use, answering from and writing to a UnitStore.
class FakeManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")
    Q_PROPERTY(QString Version READ version)

public:
    FakeManager(const UnitStore& store, const QDBusConnection& bus, QObject* parent = nullptr);

    QString version() const;
    // Puts every unit known now on the bus.
    void exportUnits();

public slots:
    QDBusObjectPath GetUnit(const QString& name);
    QDBusObjectPath LoadUnit(const QString& name);
    QDBusObjectPath StartUnit(const QString& name, const QString& mode);
    QDBusObjectPath StopUnit(const QString& name, const QString& mode);
    QDBusObjectPath RestartUnit(const QString& name, const QString& mode);
    QDBusObjectPath TryRestartUnit(const QString& name, const QString& mode);
    bool EnableUnitFiles(const QStringList& files, bool runtime, bool force,
                         UnitFileChangeList& changes);
    UnitFileChangeList DisableUnitFiles(const QStringList& files, bool runtime);
    QString GetUnitFileState(const QString& file);
    void Reload();
    void Subscribe();
    void Unsubscribe();

signals:
    void JobRemoved(uint id, const QDBusObjectPath& job, const QString& unit,
                    const QString& result);

private:
    enum class Job { Start, Stop, Restart, TryRestart };

    // Checks a unit named by the caller; answers the call with an error and
    // returns false when it is unknown.
    bool known(const QString& unit);
    bool validMode(const QString& mode);
    QDBusObjectPath unitObject(const QString& unit);
    QDBusObjectPath runJob(const QString& method, const QString& unit, const QString& mode,
                           Job job);
    bool changeFiles(const QString& method, const QStringList& files);

    const UnitStore& store;
    QDBusConnection bus;
    uint lastJob = 0;
};

#pragma once

#include <QObject>
#include <QString>

class UnitStore;

// One unit object of the fake systemd; its properties come straight from the
// state files, so a test that edits them sees the change at the next read.
class FakeUnit : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Unit")
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString LoadState READ loadState)
    Q_PROPERTY(QString ActiveState READ activeState)
    Q_PROPERTY(QString SubState READ subState)
    Q_PROPERTY(qulonglong ActiveEnterTimestamp READ activeEnterTimestamp)
    Q_PROPERTY(QString UnitFileState READ unitFileState)

public:
    FakeUnit(const UnitStore& store, const QString& unit, QObject* parent);

    QString id() const { return unit; }
    QString loadState() const;
    QString activeState() const;
    QString subState() const;
    qulonglong activeEnterTimestamp() const;
    QString unitFileState() const;

private:
    const UnitStore& store;
    QString unit;
};

#pragma once

#include "clockstatus.h"

#include <QObject>

#include <QDateTime>
#include <QVector>

// Looks, without waiting, at whether the system clock is synchronised
// (timedatectl) and which of the five time services run and since when
// (systemd over D-Bus). One look at a time; the answer is collected().
class ClockCollector : public QObject
{
    Q_OBJECT

public:
    explicit ClockCollector(QObject* parent = nullptr);

    bool isBusy() const { return pending > 0; }
    void collect();

    // timedatectl's status report in its older or newer wording.
    static ClockStatus::Sync syncFromTimedatectl(const QByteArray& status);

signals:
    void collected(const ClockStatus& status);

private:
    void askUnit(int position, const QString& unit);
    void done();

    ClockStatus status;
    QVector<bool> active; // per unit, in timeUnits() order
    QVector<QDateTime> since;
    int pending = 0;
};

/*
 * A sandbox clock: nowNs reads the real clock, while step appends the offset as one decimal line
 * to the log file and changes no clock.
 */
#include "recordingclock.h"

#include <QFile>

RecordingClock::RecordingClock(const QString& logPath) : logPath(logPath) {}

qint64 RecordingClock::nowNs() const
{
    return real.nowNs();
}

QString RecordingClock::step(qint64 offsetNs)
{
    // Opened anew on every step, so each offset is appended after the earlier ones.
    QFile log(logPath);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append) ||
        log.write(QByteArray::number(offsetNs) + '\n') < 0) {
        return QStringLiteral("cannot record the clock step");
    }
    return QString();
}

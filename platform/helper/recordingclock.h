#pragma once

#include "realclock.h"
#include "systemclock.h"

// A clock for the sandbox: reads the real time, but a step is only appended
// to a file (one offset in nanoseconds per line) instead of being made.
class RecordingClock : public SystemClock
{
public:
    explicit RecordingClock(const QString& logPath);

    qint64 nowNs() const override;
    QString step(qint64 offsetNs) override;

private:
    QString logPath;
    RealClock real;
};

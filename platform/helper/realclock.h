#pragma once

#include "systemclock.h"

// The system's real-time clock, stepped with clock_settime.
class RealClock : public SystemClock
{
public:
    qint64 nowNs() const override;
    QString step(qint64 offsetNs) override;
};

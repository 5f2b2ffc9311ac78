#pragma once

#include <QString>

// The clock the helper reads for timestamps and steps once it knows the offset.
class SystemClock
{
public:
    virtual ~SystemClock() = default;
    // Nanoseconds since 1970 (UTC).
    virtual qint64 nowNs() const = 0;
    // Moves the clock by offsetNs; answers an empty string or the reason of failure.
    virtual QString step(qint64 offsetNs) = 0;
};

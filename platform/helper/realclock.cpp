/*
 * Reads and sets CLOCK_REALTIME as nanoseconds since the Unix epoch. A step adds the offset to a
 * fresh reading and writes it with clock_settime, returning an empty string on success and error
 * text otherwise.
 */
#include "realclock.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

constexpr qint64 NsPerSecond = 1000000000;

qint64 readRealtime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // e.g. tv_sec 1 and tv_nsec 500000000 give 1500000000.
    return static_cast<qint64>(now.tv_sec) * NsPerSecond + now.tv_nsec;
}

} // namespace

qint64 RealClock::nowNs() const
{
    return readRealtime();
}

QString RealClock::step(qint64 offsetNs)
{
    // Read the clock again right before setting it so the offset applies to now.
    const qint64 target = readRealtime() + offsetNs;
    timespec value{};
    // The inverse split: 1500000000 becomes 1 s and 500000000 ns.
    value.tv_sec = static_cast<time_t>(target / NsPerSecond);
    value.tv_nsec = static_cast<long>(target % NsPerSecond);
    // Setting the clock needs CAP_SYS_TIME; a failure such as EPERM is reported through strerror.
    if (clock_settime(CLOCK_REALTIME, &value) != 0) {
        return QStringLiteral("cannot set the clock: %1")
            .arg(QString::fromLocal8Bit(strerror(errno)));
    }
    return QString();
}

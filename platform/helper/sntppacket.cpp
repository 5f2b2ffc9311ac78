#include "sntppacket.h"

namespace {

constexpr qint64 NsPerSecond = 1000000000;
// Seconds from 1900-01-01 (NTP era 0) to 1970-01-01.
constexpr qint64 NtpToUnixSeconds = 2208988800LL;

quint64 readTimestamp(const QByteArray& data, int at)
{
    quint64 value = 0;
    for (int i = 0; i < 8; ++i) {
        value = (value << 8) | static_cast<quint8>(data.at(at + i));
    }
    return value;
}

// Fixed-point 32.32 seconds to nanoseconds without overflowing 64 bits.
qint64 fixedToNs(qint64 fixed)
{
    const qint64 seconds = fixed >> 32; // arithmetic shift keeps the sign
    const qint64 fraction = fixed & 0xffffffffLL;
    return seconds * NsPerSecond + ((fraction * NsPerSecond) >> 32);
}

} // namespace

QByteArray SntpPacket::request(quint64 transmit)
{
    QByteArray packet(Size, '\0');
    packet[0] = static_cast<char>((0 << 6) | (4 << 3) | 3); // no leap warning, v4, client
    for (int i = 0; i < 8; ++i) {
        packet[40 + i] = static_cast<char>((transmit >> (56 - 8 * i)) & 0xff);
    }
    return packet;
}

SntpPacket::Result SntpPacket::parse(const QByteArray& reply, quint64 cookie, quint64 sent,
                                     quint64 destination)
{
    Result result;
    if (reply.size() < Size) {
        return result;
    }
    const quint8 first = static_cast<quint8>(reply.at(0));
    const int leap = first >> 6;
    const int mode = first & 7;
    const int stratum = static_cast<quint8>(reply.at(1));
    if (mode != 4) {
        result.verdict = Verdict::NotServer;
        return result;
    }
    if (leap == 3 || stratum == 0 || stratum > 15) {
        result.verdict = Verdict::NotSynchronised;
        return result;
    }
    if (readTimestamp(reply, 24) != cookie) {
        result.verdict = Verdict::NotOurRequest;
        return result;
    }
    const quint64 receive = readTimestamp(reply, 32);
    const quint64 transmit = readTimestamp(reply, 40);
    // Nothing in the first second of an era: that is a zeroed clock, read
    // as 2036 it would step ours by years.
    if ((transmit >> 32) == 0) {
        return result;
    }
    // The server's own processing time must fit inside our round trip.
    const qint64 roundTrip = static_cast<qint64>(destination - sent);
    const qint64 serverTime = static_cast<qint64>(transmit - receive);
    if (serverTime < 0 || roundTrip < serverTime) {
        result.verdict = Verdict::Inconsistent;
        return result;
    }
    // Halve each difference before adding so that two large ones cannot overflow.
    const qint64 there = static_cast<qint64>(receive - sent);
    const qint64 back = static_cast<qint64>(transmit - destination);
    result.verdict = Verdict::Ok;
    result.offsetNs = fixedToNs(there / 2 + back / 2);
    result.delayNs = fixedToNs(roundTrip - serverTime);
    return result;
}

quint64 SntpPacket::fromUnixNs(qint64 unixNs)
{
    const qint64 seconds = unixNs / NsPerSecond + NtpToUnixSeconds;
    const qint64 nanos = unixNs % NsPerSecond;
    const quint64 fraction = (static_cast<quint64>(nanos) << 32) / NsPerSecond;
    return (static_cast<quint64>(seconds) << 32) | fraction;
}

#pragma once

#include <QByteArray>
#include <QtGlobal>

// The SNTP (RFC 4330) messages of a one-shot clock query. Timestamps are the
// 64-bit NTP format: seconds since 1900 in the high half, fraction in the low.
class SntpPacket
{
public:
    enum class Verdict {
        Ok,
        Malformed,       // too short, or a transmit timestamp at an era boundary
        NotServer,       // mode other than server
        NotSynchronised, // leap alarm, stratum 0 (kiss-o'-death) or above 15
        NotOurRequest,   // originate timestamp is not what we sent
        Inconsistent,    // negative round-trip delay
    };

    struct Result
    {
        Verdict verdict = Verdict::Malformed;
        qint64 offsetNs = 0; // add to the local clock to get the server's time
        qint64 delayNs = 0;
    };

    static constexpr int Size = 48;

    // A client request (version 4, mode 3) carrying transmit as its transmit timestamp.
    static QByteArray request(quint64 transmit);

    // Judges a reply to the request that carried cookie as its transmit
    // timestamp, sent at local time sent and answered at destination.
    static Result parse(const QByteArray& reply, quint64 cookie, quint64 sent, quint64 destination);
    // The same for a request that carried its send time as its transmit timestamp.
    static Result parse(const QByteArray& reply, quint64 originate, quint64 destination)
    {
        return parse(reply, originate, originate, destination);
    }

    static quint64 fromUnixNs(qint64 unixNs);
};

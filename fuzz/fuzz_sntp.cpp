// libFuzzer target: the SNTP reply parser sees whatever a network peer sends.
#include "sntppacket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first 24 bytes choose our cookie, send time and destination time,
    // so that the arithmetic is explored with the cookie echoed or not.
    quint64 stamps[3] = {0, 0, 0};
    const size_t head = size < sizeof stamps ? size : sizeof stamps;
    std::memcpy(stamps, data, head);
    const QByteArray reply(reinterpret_cast<const char*>(data + head),
                           static_cast<int>(size - head));
    quint64 cookie = stamps[0];
    if (reply.size() >= 32 && (stamps[1] & 1) != 0) {
        cookie = 0;
        for (int i = 24; i < 32; ++i) {
            cookie = (cookie << 8) | static_cast<quint8>(reply.at(i));
        }
    }
    const SntpPacket::Result result = SntpPacket::parse(reply, cookie, stamps[1], stamps[2]);
    // An accepted answer never has a negative round trip.
    if (result.verdict == SntpPacket::Verdict::Ok && result.delayNs < 0) {
        std::abort();
    }
    return 0;
}

// libFuzzer target: the SNTP reply parser sees whatever a network peer sends.
#include "sntppacket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first 16 bytes choose our originate and destination timestamps, so
    // that the arithmetic is explored with the originate matching or not.
    quint64 stamps[2] = {0, 0};
    const size_t head = size < sizeof stamps ? size : sizeof stamps;
    std::memcpy(stamps, data, head);
    const QByteArray reply(reinterpret_cast<const char*>(data + head),
                           static_cast<int>(size - head));
    quint64 originate = stamps[0];
    if (reply.size() >= 32 && (stamps[1] & 1) != 0) {
        originate = 0;
        for (int i = 24; i < 32; ++i) {
            originate = (originate << 8) | static_cast<quint8>(reply.at(i));
        }
    }
    const SntpPacket::Result result = SntpPacket::parse(reply, originate, stamps[1]);
    // An accepted answer never has a negative round trip.
    if (result.verdict == SntpPacket::Verdict::Ok && result.delayNs < 0) {
        std::abort();
    }
    return 0;
}

/*
 * Answers each SNTP request on the bound UDP socket with one 48-byte reply. The reference, receive
 * and transmit times are stamped with the local clock, and the client's transmit time is copied
 * into the originate field so the client can match and time the reply. The readyRead connection
 * made in the constructor drives answer, which drains every pending datagram each time it runs.
 */
#include "sntpresponder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QNetworkDatagram>

namespace {

constexpr int PacketSize = 48;
constexpr int OriginateAt = 24;
constexpr int ReceiveAt = 32;
constexpr int TransmitAt = 40;
constexpr int ClientTransmitAt = 40;
// Seconds from the NTP era (1900) to the Unix epoch.
constexpr quint64 EraOffset = 2208988800ULL;

quint64 ntpNow()
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const quint64 seconds = static_cast<quint64>(ms / 1000) + EraOffset;
    // The millisecond remainder becomes a 32-bit binary fraction: 500 ms gives (500 << 32) / 1000
    // = 0x80000000, half a second.
    const quint64 fraction = (static_cast<quint64>(ms % 1000) << 32) / 1000;
    return (seconds << 32) | fraction;
}

void putTimestamp(QByteArray* packet, int at, quint64 value)
{
    // Writes the 64-bit value most significant byte first, the network order NTP uses.
    for (int i = 0; i < 8; ++i)
        (*packet)[at + i] = static_cast<char>((value >> (56 - 8 * i)) & 0xff);
}

} // namespace

SntpResponder::SntpResponder(const QString& silentFlag, QObject* parent)
    : QObject(parent), silentFlag(silentFlag)
{
    connect(&socket, &QUdpSocket::readyRead, this, &SntpResponder::answer);
}

bool SntpResponder::listen(quint16 port)
{
    return socket.bind(QHostAddress::LocalHost, port);
}

void SntpResponder::answer()
{
    while (socket.hasPendingDatagrams()) {
        const QNetworkDatagram request = socket.receiveDatagram();
        // Short datagrams, and every request while the flag file exists, are dropped without an
        // answer. The flag is checked per datagram, so creating or removing it takes effect at
        // once.
        if (request.data().size() < PacketSize ||
            (!silentFlag.isEmpty() && QFileInfo::exists(silentFlag)))
            continue;
        QByteArray reply(PacketSize, '\0');
        reply[0] = static_cast<char>((0 << 6) | (4 << 3) | 4); // no leap warning, v4, server
        reply[1] = 2;                                          // stratum
        reply[2] = request.data().at(2);                       // poll, echoed
        reply[3] = static_cast<char>(-20);                     // precision, about 1 us
        reply.replace(12, 4, "LOCL");
        reply.replace(OriginateAt, 8, request.data().mid(ClientTransmitAt, 8));
        const quint64 now = ntpNow();
        putTimestamp(&reply, 16, now); // reference time
        putTimestamp(&reply, ReceiveAt, now);
        putTimestamp(&reply, TransmitAt, now);
        socket.writeDatagram(reply, request.senderAddress(), request.senderPort());
    }
}

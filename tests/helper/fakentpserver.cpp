/*
 * Answers each SNTP request on the socket with replies built from RealClock plus offsetNs, unless
 * the Fault is Silent or the request is shorter than SntpPacket::Size. The set Fault changes the
 * leap bits, mode, stratum, timestamps or originate field. Every datagram is counted and kept as
 * the last request, answered or not.
 */
#include "fakentpserver.h"

#include "realclock.h"
#include "sntppacket.h"

#include <QNetworkDatagram>

namespace {

// Writes value big-endian into the eight bytes starting at at.
void putTimestamp(QByteArray& packet, int at, quint64 value)
{
    for (int i = 0; i < 8; ++i) {
        packet[at + i] = static_cast<char>((value >> (56 - 8 * i)) & 0xff);
    }
}

} // namespace

FakeNtpServer::FakeNtpServer(const QHostAddress& address, QObject* parent) : QObject(parent)
{
    // Port 0 lets the system choose; port() reports it.
    socket.bind(address, 0);
    connect(&socket, &QUdpSocket::readyRead, this, &FakeNtpServer::answer);
}

void FakeNtpServer::answer()
{
    const RealClock clock;
    while (socket.hasPendingDatagrams()) {
        const QNetworkDatagram request = socket.receiveDatagram();
        ++received;
        this->request = request.data();
        if (fault == Fault::Silent || request.data().size() < SntpPacket::Size) {
            continue;
        }
        const quint64 now = fault == Fault::EraBoundary ? 0x40000000u
                            : fault == Fault::UnixEpoch
                                ? SntpPacket::fromUnixNs(1000)
                                : SntpPacket::fromUnixNs(clock.nowNs() + offsetNs);
        QByteArray reply(SntpPacket::Size, '\0');
        const int leap = fault == Fault::LeapAlarm ? 3 : 0;
        const int mode = fault == Fault::ClientMode ? 3 : 4;
        reply[0] = static_cast<char>((leap << 6) | (4 << 3) | mode);
        reply[1] = static_cast<char>(fault == Fault::StratumZero ? 0 : 2);
        // The request's bytes 40 to 47 become the reply's originate at 24; wrong differs from them
        // only in the lowest bit.
        const QByteArray originate = request.data().mid(40, 8);
        QByteArray wrong = originate;
        wrong[7] = static_cast<char>(wrong.at(7) ^ 1);
        putTimestamp(reply, 32, now);
        putTimestamp(reply, 40, now);
        // replace edits reply in place, so the second send overwrites the wrong originate with the
        // true one.
        if (fault == Fault::WrongOriginate || fault == Fault::ForgedFirst) {
            socket.writeDatagram(reply.replace(24, 8, wrong), request.senderAddress(),
                                 request.senderPort());
        }
        if (fault != Fault::WrongOriginate) {
            socket.writeDatagram(reply.replace(24, 8, originate), request.senderAddress(),
                                 request.senderPort());
        }
    }
}

#include "sntpclient.h"

#include "requestvalidator.h"
#include "sntppacket.h"
#include "systemclock.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>

#include <algorithm>

namespace {

constexpr qint64 NsPerSecond = 1000000000;
// The day before the one this program was built on (UTC, set by the build
// system).
constexpr qint64 BuildEpochSeconds = VORN_BUILD_EPOCH;

QString verdictText(SntpPacket::Verdict verdict, const QString& host)
{
    switch (verdict) {
    case SntpPacket::Verdict::Ok:
        return QString();
    case SntpPacket::Verdict::Malformed:
        return QStringLiteral("%1 sent a malformed answer").arg(host);
    case SntpPacket::Verdict::NotServer:
        return QStringLiteral("%1 did not answer as a time server").arg(host);
    case SntpPacket::Verdict::NotSynchronised:
        return QStringLiteral("%1 is not synchronised").arg(host);
    case SntpPacket::Verdict::NotOurRequest:
        return QStringLiteral("%1 sent an answer that does not match the request").arg(host);
    case SntpPacket::Verdict::Inconsistent:
        return QStringLiteral("%1 sent inconsistent timestamps").arg(host);
    }
    return QString();
}

} // namespace

SntpClient::SntpClient(const SystemClock& clock, quint16 port, int waitMs, QObject* parent)
    : QObject(parent), clock(clock), port(port)
{
    deadline.setSingleShot(true);
    deadline.setInterval(waitMs);
    connect(&deadline, &QTimer::timeout, this, [this] {
        finish(lookupId >= 0 ? QStringLiteral("cannot resolve %1").arg(host)
               : unmatched   ? verdictText(SntpPacket::Verdict::NotOurRequest, host)
                             : QStringLiteral("no answer from %1").arg(host));
    });
}

SntpClient::~SntpClient()
{
    if (lookupId >= 0) {
        QHostInfo::abortHostLookup(lookupId);
    }
}

void SntpClient::query(const QString& host, Done done)
{
    this->host = host;
    this->done = std::move(done);
    deadline.start();
    lookupId = QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) { resolved(info); });
}

void SntpClient::resolved(const QHostInfo& info)
{
    lookupId = -1;
    addresses = info.addresses();
    if (info.error() != QHostInfo::NoError || addresses.isEmpty()) {
        finish(QStringLiteral("cannot resolve %1").arg(host));
        return;
    }
    // A name may stand for a multicast group or a wildcard as well as an
    // address can; any host on the network could answer those.
    addresses.erase(std::remove_if(addresses.begin(), addresses.end(),
                                   [](const QHostAddress& address) {
                                       return !RequestValidator::isSingleHost(address);
                                   }),
                    addresses.end());
    if (addresses.isEmpty()) {
        finish(QStringLiteral("%1 is not the address of a single server").arg(host));
        return;
    }
    send();
}

void SntpClient::send()
{
    // Try the addresses in turn until one takes the request (no IPv6 route, ...).
    while (!addresses.isEmpty()) {
        server = addresses.takeFirst();
        delete socket;
        socket = new QUdpSocket(this);
        const bool v6 = server.protocol() == QAbstractSocket::IPv6Protocol;
        if (!socket->bind(v6 ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4, 0)) {
            continue;
        }
        connect(socket, &QUdpSocket::readyRead, this, &SntpClient::readAnswer);
        // A random transmit timestamp: a forger must guess all 64 bits, and
        // our clock is not shown to the network. The send time stays here.
        cookie = QRandomGenerator::system()->generate64();
        sent = SntpPacket::fromUnixNs(clock.nowNs());
        if (socket->writeDatagram(SntpPacket::request(cookie), server, port) == SntpPacket::Size) {
            return;
        }
    }
    finish(QStringLiteral("no answer from %1").arg(host));
}

void SntpClient::readAnswer()
{
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram(SntpPacket::Size * 2);
        const quint64 destination = SntpPacket::fromUnixNs(clock.nowNs());
        if (datagram.senderAddress() != server || datagram.senderPort() != port) {
            continue;
        }
        const SntpPacket::Result result =
            SntpPacket::parse(datagram.data(), cookie, sent, destination);
        // An answer to another request (stale or forged) must not end the
        // wait: the true answer may still come.
        if (result.verdict == SntpPacket::Verdict::NotOurRequest) {
            unmatched = true;
            continue;
        }
        // Like the daemons, never believe a time before this program existed.
        if (result.verdict == SntpPacket::Verdict::Ok &&
            clock.nowNs() + result.offsetNs < BuildEpochSeconds * NsPerSecond) {
            finish(QStringLiteral("%1 sent a time before this program was built").arg(host));
            return;
        }
        finish(verdictText(result.verdict, host), result.offsetNs);
        return;
    }
}

void SntpClient::finish(const QString& error, qint64 offsetNs)
{
    if (!done) {
        return;
    }
    deadline.stop();
    if (lookupId >= 0) {
        QHostInfo::abortHostLookup(lookupId);
        lookupId = -1;
    }
    if (socket) {
        socket->close();
    }
    const Done report = std::move(done);
    done = nullptr;
    report(error, offsetNs);
}

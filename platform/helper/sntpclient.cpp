#include "sntpclient.h"

#include "sntppacket.h"
#include "systemclock.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>

namespace {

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

/*
 * Tests one NTP server once, with no privileges and no change to the clock. start() parses the
 * server text and starts a single deadline covering both the host lookup and the answer, then
 * begins the lookup. resolved() binds a UDP socket and sends one request carrying a random cookie.
 * readAnswer() skips datagrams from other senders and answers that do not match the request, and
 * turns the first matching answer into an Outcome. Every path ends in finish(), whose running
 * guard ensures finished() is emitted only once per test.
 */
#include "ntpservertest.h"

#include "sourcereportparser.h"
#include "timesourcesmodel.h"

#include <sntppacket.h>

#include <QDateTime>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUdpSocket>

namespace {

qint64 nowNs()
{
    // The clock has millisecond resolution, so the send and receive timestamps are only as fine as
    // a millisecond.
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

} // namespace

NtpServerTest::NtpServerTest(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<NtpServerTest::Outcome>();
    deadline.setSingleShot(true);
    deadline.setInterval(DefaultWaitMs);
    // lookupId is still set only while the lookup is pending, so the message names the stage that
    // ran out; at the default 5000 ms the second message reads "within 5 s".
    connect(&deadline, &QTimer::timeout, this, [this] {
        fail(
            lookupId >= 0
                ? tr("Cannot resolve %1.").arg(host)
                : tr("No answer from %1 within %2 s.").arg(host).arg(deadline.interval() / 1000.0));
    });
}

NtpServerTest::~NtpServerTest()
{
    if (lookupId >= 0)
        QHostInfo::abortHostLookup(lookupId);
}

bool NtpServerTest::splitServer(const QString& text, QString& host, quint16& port)
{
    // Examples: "[::1]:1230" gives host "::1" and port 1230, "time.example:124" gives port 124,
    // and "fe80::1" fails both patterns but matches bareV6, so it is taken whole and keeps port
    // 123.
    static const QRegularExpression bracketed(
        QStringLiteral("^\\[([0-9A-Fa-f:.]+)\\](?::(\\d+))?$"));
    static const QRegularExpression named(QStringLiteral("^([A-Za-z0-9._-]+)(?::(\\d+))?$"));
    static const QRegularExpression bareV6(
        QStringLiteral("^[0-9A-Fa-f]*:[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*$"));
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch match = bracketed.match(trimmed);
    if (!match.hasMatch())
        match = named.match(trimmed);
    QString portText;
    if (match.hasMatch()) {
        host = match.captured(1);
        portText = match.captured(2);
    } else if (bareV6.match(trimmed).hasMatch()) {
        host = trimmed;
    } else {
        return false;
    }
    // A leading '-' or '.' passes the named pattern but is refused here.
    if (host.startsWith(QLatin1Char('-')) || host.startsWith(QLatin1Char('.')))
        return false;
    port = NtpPort;
    if (!portText.isEmpty()) {
        bool ok = false;
        const uint value = portText.toUInt(&ok);
        // ":0" and ":70000" are both refused.
        if (!ok || value == 0 || value > 65535)
            return false;
        port = static_cast<quint16>(value);
    }
    return true;
}

bool NtpServerTest::start(const QString& text)
{
    QString name;
    quint16 number = NtpPort;
    // A second start while one is running returns false and sends nothing.
    if (running || !splitServer(text, name, number))
        return false;
    running = true;
    host = name;
    port = number;
    // The deadline starts before the lookup, so a slow lookup eats into the time left for the
    // answer.
    deadline.start();
    lookupId = QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) { resolved(info); });
    return true;
}

void NtpServerTest::resolved(const QHostInfo& info)
{
    // Cleared first, so a later timeout reports a missing answer rather than a failed lookup.
    lookupId = -1;
    const QList<QHostAddress> addresses = info.addresses();
    if (info.error() != QHostInfo::NoError || addresses.isEmpty()) {
        fail(tr("Cannot resolve %1.").arg(host));
        return;
    }
    // Only the first address is tried.
    server = addresses.first();
    delete socket;
    socket = new QUdpSocket(this);
    const bool v6 = server.protocol() == QAbstractSocket::IPv6Protocol;
    // Port 0 lets the system pick a free local port; the address family must match the server's.
    if (!socket->bind(v6 ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4, 0)) {
        fail(tr("Cannot open a socket: %1").arg(socket->errorString()));
        return;
    }
    connect(socket, &QUdpSocket::readyRead, this, &NtpServerTest::readAnswer);
    // A random transmit timestamp: a forged answer must guess it.
    cookie = QRandomGenerator::system()->generate64();
    sent = SntpPacket::fromUnixNs(nowNs());
    if (socket->writeDatagram(SntpPacket::request(cookie), server, port) != SntpPacket::Size)
        fail(tr("Cannot send to %1: %2").arg(host, socket->errorString()));
}

void NtpServerTest::readAnswer()
{
    while (socket && socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram(SntpPacket::Size * 2);
        // The receive time is taken as soon as the datagram is read, before the sender is checked,
        // to keep it close to arrival.
        const quint64 destination = SntpPacket::fromUnixNs(nowNs());
        if (datagram.senderAddress() != server || datagram.senderPort() != port)
            continue;
        const SntpPacket::Result result =
            SntpPacket::parse(datagram.data(), cookie, sent, destination);
        // A stale or forged answer does not end the wait: the true one may come.
        if (result.verdict == SntpPacket::Verdict::NotOurRequest)
            continue;
        Outcome outcome;
        outcome.stratum = result.stratum;
        outcome.leap = result.leap;
        outcome.reference = SourceReportParser::referenceText(result.referenceId, result.stratum);
        switch (result.verdict) {
        case SntpPacket::Verdict::Ok:
            outcome.offsetNs = result.offsetNs;
            outcome.delayNs = result.delayNs;
            break;
        case SntpPacket::Verdict::Malformed:
            outcome.error = tr("%1 sent a malformed answer.").arg(host);
            break;
        case SntpPacket::Verdict::NotServer:
            outcome.error = tr("%1 did not answer as a time server.").arg(host);
            break;
        case SntpPacket::Verdict::NotSynchronised:
            // Stratum 0 marks a refusal; the reference text then holds the kiss-o'-death code.
            if (result.stratum == 0)
                outcome.error = tr("%1 refused to serve the time (kiss-o'-death code %2).")
                                    .arg(host, outcome.reference);
            else
                outcome.error = tr("%1 is not synchronised (leap status %2, stratum %3).")
                                    .arg(host, SourceReportParser::leapText(result.leap))
                                    .arg(result.stratum);
            break;
        case SntpPacket::Verdict::NotOurRequest:
            break;
        case SntpPacket::Verdict::Inconsistent:
            outcome.error = tr("%1 sent inconsistent timestamps.").arg(host);
            break;
        }
        finish(outcome);
        return;
    }
}

void NtpServerTest::fail(const QString& error)
{
    Outcome outcome;
    outcome.error = error;
    finish(outcome);
}

void NtpServerTest::finish(const Outcome& outcome)
{
    // Once the test has ended, a late timeout, answer or failure is ignored.
    if (!running)
        return;
    running = false;
    deadline.stop();
    if (lookupId >= 0) {
        QHostInfo::abortHostLookup(lookupId);
        lookupId = -1;
    }
    if (socket) {
        // deleteLater, because finish() may be running inside the socket's own readyRead signal.
        socket->deleteLater();
        socket = nullptr;
    }
    emit finished(outcome);
}

QString NtpServerTest::describe(const Outcome& outcome)
{
    if (!outcome.error.isEmpty())
        return outcome.error;
    // Offsets are shown in seconds: for example, offsetNs 2500000 becomes 0.0025.
    return tr("Stratum %1, reference %2\nOffset %3 (the server's clock minus ours)\nRound-trip "
              "delay %4\nLeap status: %5")
        .arg(outcome.stratum)
        .arg(outcome.reference,
             TimeSourcesModel::secondsText(static_cast<double>(outcome.offsetNs) / 1e9),
             TimeSourcesModel::secondsText(static_cast<double>(outcome.delayNs) / 1e9),
             SourceReportParser::leapText(outcome.leap));
}

/*
 * Validates caller input against a fixed table of five time-service units, each tied to one
 * configuration path, and matches names exactly. Each check returns an empty string when the value
 * is accepted and a sentence otherwise. Caller text is echoed only through printable. Install
 * checks run in a fixed order: unit, path, NUL, surrogates, size, digest. Host checks try IPv4 and
 * IPv6 literals first, then host names.
 */
#include "requestvalidator.h"

#include "helperinterface.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <algorithm>

namespace {

struct KnownUnit
{
    const char* name;
    const char* configPath;
};

// Lookups compare case-sensitively, so "Chrony" is not a known unit.
constexpr KnownUnit KnownUnits[] = {
    {"ntp", "/etc/ntp.conf"},
    {"timemaster", "/etc/linuxptp/timemaster.conf"},
    {"openntpd", "/etc/openntpd/ntpd.conf"},
    {"chrony", "/etc/chrony/chrony.conf"},
    {"systemd-timesyncd", "/etc/systemd/timesyncd.conf"},
};

const KnownUnit* findUnit(const QString& unit)
{
    for (const KnownUnit& known : KnownUnits) {
        if (unit == QLatin1String(known.name)) {
            return &known;
        }
    }
    return nullptr;
}

bool isIpv4Literal(const QString& host)
{
    static const QRegularExpression octets(QStringLiteral(
        "\\A(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])(\\.(25[0-5]|2[0-4][0-9]|1[0-"
        "9][0-9]|[1-9]?[0-9])){3}\\z"));
    return octets.match(host).hasMatch();
}

bool isIpv6Literal(const QString& host)
{
    static const QRegularExpression chars(QStringLiteral("\\A[0-9A-Fa-f:.]+\\z"));
    // A cheap character filter runs before QHostAddress parses the text. The colon requirement
    // keeps IPv4 text out, and the protocol check refuses anything that parses as IPv4.
    if (!host.contains(QLatin1Char(':')) || !chars.match(host).hasMatch()) {
        return false;
    }
    QHostAddress address;
    return address.setAddress(host) && address.protocol() == QAbstractSocket::IPv6Protocol;
}

bool isHostName(const QString& host)
{
    // RFC 1123 labels: letters, digits and inner hyphens, 1 to 63 characters;
    // one trailing dot for a fully qualified name.
    static const QRegularExpression name(QStringLiteral(
        "\\A([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)(\\.[A-Za-z0-9]([A-Za-z0-9-]{"
        "0,61}[A-Za-z0-9])?)*\\.?\\z"));
    // A numeric last label would read as a (malformed) address, not a name.
    static const QRegularExpression numericTop(QStringLiteral("(\\A|\\.)[0-9]+\\.?\\z"));
    return name.match(host).hasMatch() && !numericTop.match(host).hasMatch();
}

// Echoes a caller's value in a message without its control characters.
QString printable(const QString& value, int length)
{
    // Cut to length first, then each non-printable character becomes '?', e.g. "ab\ncd" becomes
    // "ab?cd".
    QString shown = value.left(length);
    for (QChar& c : shown) {
        if (!c.isPrint()) {
            c = QLatin1Char('?');
        }
    }
    return shown;
}

} // namespace

QString RequestValidator::unitFile(const QString& unit)
{
    return findUnit(unit) ? unit + QStringLiteral(".service") : QString();
}

QString RequestValidator::configPath(const QString& unit)
{
    const KnownUnit* known = findUnit(unit);
    return known ? QString::fromLatin1(known->configPath) : QString();
}

QString RequestValidator::checkUnit(const QString& unit)
{
    if (findUnit(unit)) {
        return QString();
    }
    return QStringLiteral("\"%1\" is not a time service managed here").arg(printable(unit, 64));
}

QString RequestValidator::checkInstall(const QString& unit, const QString& target,
                                       const QString& content, const QString& digest)
{
    const QString unitError = checkUnit(unit);
    if (!unitError.isEmpty()) {
        return unitError;
    }
    // Exact string comparison with no path normalisation, so "/etc//ntp.conf" is refused for ntp.
    if (target != configPath(unit)) {
        return QStringLiteral("%1 is not the configuration file of %2")
            .arg(printable(target, 256), unit);
    }
    if (content.contains(QChar(0))) {
        return QStringLiteral("the configuration contains a NUL character");
    }
    // A lone surrogate cannot be encoded: the text is not valid Unicode.
    for (int i = 0; i < content.size(); ++i) {
        const QChar c = content.at(i);
        if (c.isHighSurrogate() && i + 1 < content.size() && content.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            return QStringLiteral("the configuration is not valid UTF-8 text");
        }
    }
    // Measured in UTF-8 bytes, not characters: 600000 copies of "é" make 1200000 bytes and are
    // refused, though that is only 600000 characters.
    if (content.toUtf8().size() > MaxContentBytes) {
        return QStringLiteral("the configuration is larger than 1 MiB");
    }
    return checkDigest(digest);
}

QString RequestValidator::checkDigest(const QString& digest)
{
    // The absent marker is accepted as it stands.
    if (digest == QLatin1String(VornAdmin::Helper::DigestAbsent)) {
        return QString();
    }
    // Anchored as a whole: "$" alone would let a trailing line feed through.
    static const QRegularExpression sha256(QRegularExpression::anchoredPattern(
        QStringLiteral("%1[0-9a-f]{64}").arg(QLatin1String(VornAdmin::Helper::DigestPrefix))));
    // Only lowercase hex after the prefix matches, so an uppercase digest is refused.
    if (sha256.match(digest).hasMatch()) {
        return QString();
    }
    return QStringLiteral("\"%1\" is not a digest of the file that was read")
        .arg(printable(digest, 80));
}

QString RequestValidator::checkHost(const QString& host)
{
    if (host.isEmpty()) {
        return QStringLiteral("no server was given");
    }
    // Before any pattern: a control character has no place in a name, and
    // some patterns would let a final line feed through.
    const bool control = std::any_of(host.cbegin(), host.cend(),
                                     [](QChar c) { return c.category() == QChar::Other_Control; });
    // Text with a control character, with more than 253 characters or with a leading hyphen skips
    // every pattern and gets the generic refusal.
    if (!control && host.size() <= MaxHostLength && !host.startsWith(QLatin1Char('-'))) {
        if (isIpv4Literal(host) || isIpv6Literal(host)) {
            // Literal addresses are checked here; a name's resolved addresses are filtered later
            // with isSingleHost by the SNTP client.
            if (isSingleHost(QHostAddress(host))) {
                return QString();
            }
            // host can be echoed unfiltered here because it has already matched an address
            // pattern.
            return QStringLiteral("%1 is not the address of a single server").arg(host);
        }
        if (isHostName(host)) {
            return QString();
        }
    }
    return QStringLiteral("\"%1\" is not a valid server name or address").arg(printable(host, 64));
}

bool RequestValidator::isSingleHost(const QHostAddress& address)
{
    QHostAddress plain = address;
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped) {
        plain = QHostAddress(ipv4); // ::ffff:224.0.0.1 is a multicast group too
    }
    return !plain.isNull() && plain != QHostAddress::AnyIPv4 && plain != QHostAddress::AnyIPv6 &&
           !plain.isMulticast() && !plain.isBroadcast();
}

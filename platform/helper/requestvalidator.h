#pragma once

#include <QString>

class QHostAddress;

// Checks of everything a caller sends, made before anyone is asked for
// authorisation. Each check answers an empty string when the value is
// acceptable and otherwise a short sentence saying why it is not.
class RequestValidator
{
public:
    static constexpr int MaxContentBytes = 1024 * 1024;
    static constexpr int MaxHostLength = 253;

    // "chrony" -> "chrony.service"; empty for a unit this helper does not manage.
    static QString unitFile(const QString& unit);
    // The one configuration file that belongs to the unit; empty for an unknown unit.
    static QString configPath(const QString& unit);

    static QString checkUnit(const QString& unit);
    static QString checkInstall(const QString& unit, const QString& target, const QString& content,
                                const QString& digest);
    static QString checkDigest(const QString& digest);
    // A name, or the address of one host: never a wildcard, broadcast or
    // multicast address, which would let any machine on the network answer.
    static QString checkHost(const QString& host);
    static bool isSingleHost(const QHostAddress& address);
};

#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

// The D-Bus contract between the client (DbusService) and the privileged
// helper. Both sides include this header; nothing else names these strings.
namespace VornAdmin {
namespace Helper {

constexpr const char ServiceName[] = "org.vorn.admin.helper";
constexpr const char ObjectPath[] = "/org/vorn/admin/helper";
constexpr const char Interface[] = "org.vorn.admin.helper";

// Methods. Units are the bare service names of the catalogue ("ntp", "chrony",
// "systemd-timesyncd", ...), never unit files or paths.
constexpr const char StartUnit[] = "StartUnit";     // (s unit)
constexpr const char StopUnit[] = "StopUnit";       // (s unit)
constexpr const char RestartUnit[] = "RestartUnit"; // (s unit)
constexpr const char EnableUnit[] = "EnableUnit";   // (s unit)
constexpr const char DisableUnit[] = "DisableUnit"; // (s unit)
// (s unit, s target, s content, s digest)
constexpr const char InstallConfig[] = "InstallConfig";
constexpr const char SyncClock[] = "SyncClock"; // (s server)

// The digest of InstallConfig says what the caller read of the file it
// replaces: DigestPrefix and the 64 lowercase hex digits of the SHA-256 of its
// bytes, or DigestAbsent when there was no file. The helper replaces the file
// only while it still holds exactly that, and answers ErrorChanged otherwise.
constexpr const char DigestPrefix[] = "sha256:";
constexpr const char DigestAbsent[] = "absent";

inline QString contentDigest(const QByteArray& content)
{
    return QLatin1String(DigestPrefix) +
           QString::fromLatin1(
               QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}

// Errors. The message of each is a short sentence for the user.
constexpr const char ErrorInvalidArgument[] = "org.vorn.admin.helper.Error.InvalidArgument";
constexpr const char ErrorNotAuthorized[] = "org.vorn.admin.helper.Error.NotAuthorized";
constexpr const char ErrorFailed[] = "org.vorn.admin.helper.Error.Failed";
// The file is not what the caller read: it was changed elsewhere since.
constexpr const char ErrorChanged[] = "org.vorn.admin.helper.Error.Changed";

// Polkit actions, one per kind of request.
constexpr const char ActionManageUnits[] = "org.vorn.admin.helper.manage-units";
constexpr const char ActionWriteConfig[] = "org.vorn.admin.helper.write-config";
constexpr const char ActionSetTime[] = "org.vorn.admin.helper.set-time";

} // namespace Helper
} // namespace VornAdmin

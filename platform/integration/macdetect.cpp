#include "macdetect.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Active security modules, comma separated, as securityfs lists them.
const char lsmListPath[] = "/sys/kernel/security/lsm";
// The module's directory of process attributes and the label file in it.
const char labelDirPath[] = "/proc/self/attr/orbel";
const char labelFilePath[] = "/proc/self/attr/orbel/current";
const char moduleName[] = "orbel";

bool moduleListed(const QString& root)
{
    QFile list(root + QLatin1String(lsmListPath));
    if (!list.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> modules = list.readAll().trimmed().split(',');
    for (const QByteArray& module : modules) {
        if (module.trimmed() == moduleName)
            return true;
    }
    return false;
}

} // namespace

bool MACDetect::isCurrentProcessHasEmptyMAC()
{
    return isCurrentProcessHasEmptyMAC(QString());
}

bool MACDetect::isCurrentProcessHasEmptyMAC(const QString& root)
{
    const bool modulePresent =
        moduleListed(root) || QFileInfo(root + QLatin1String(labelDirPath)).isDir();
    if (!modulePresent)
        return true;
    // With the module loaded, a label that cannot be read counts as a
    // restriction: network functions stay off rather than on by mistake.
    QFile label(root + QLatin1String(labelFilePath));
    if (!label.open(QIODevice::ReadOnly))
        return false;
    // The kernel ends attribute values with a line feed or a NUL.
    QByteArray value = label.readAll();
    value.replace('\0', ' ');
    return value.trimmed().isEmpty();
}

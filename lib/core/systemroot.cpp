/*
 * Joins the sandbox root and the system path, and cleanPath folds the doubled slash: "/sb" with
 * "/etc/ntp.conf" gives "/sb/etc/ntp.conf".
 */
#include "systemroot.h"

#include <QDir>

QString SystemRoot::filePath(const QString& systemPath)
{
    const QString root = qEnvironmentVariable("VORN_SANDBOX_ROOT");
    if (root.isEmpty())
        return systemPath;
    return QDir::cleanPath(root + QLatin1Char('/') + systemPath);
}

/*
 * Appends the build-time icon directory to Qt's fallback search paths at most once, skips
 * applications without a GUI, and runs automatically at application start.
 */
#include "iconfallback.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

void IconFallback::install()
{
    installFrom(QStringLiteral(VORN_ICONS_DIR));
}

void IconFallback::installFrom(const QString& directory)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QStringList paths = QIcon::fallbackSearchPaths();
    if (paths.contains(directory))
        return;
    paths.append(directory);
    QIcon::setFallbackSearchPaths(paths);
}

namespace {
void installIconFallback()
{
    IconFallback::install();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installIconFallback)

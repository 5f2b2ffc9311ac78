/*
 * Gives the application its identity and finds its help page. vornInit sets the organisation, a
 * directory-safe application name, the display name (only under a GUI application) and the
 * version. vornHelpShow opens vornHelpPage's file as a file URL with the topic as its fragment.
 * The installed page is preferred; the source copy is used only when the executable lives under
 * the build directory.
 */
#include "vornintegration.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>

namespace {

const char organisationName[] = "vorn";

// "Vorn admin time" -> "vorn-admin-time": a name fit for a directory.
QString applicationNameFor(const QString& displayName)
{
    // Static, so the pattern is compiled once; after trimming and lowering, any run of whitespace,
    // tabs included, becomes one hyphen.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return displayName.trimmed().toLower().replace(blanks, QStringLiteral("-"));
}

bool runsFromBuildDirectory()
{
    // Both paths are cleaned so a trailing slash or "." cannot break the match; the added '/'
    // keeps a sibling such as "build-old" from matching "build".
    const QString buildDir = QDir::cleanPath(QStringLiteral(VORN_BUILD_DIR));
    const QString appDir = QDir::cleanPath(QCoreApplication::applicationDirPath());
    return appDir == buildDir || appDir.startsWith(buildDir + QLatin1Char('/'));
}

} // namespace

void vornInit(const char* version, const char* name)
{
    QCoreApplication::setOrganizationName(QLatin1String(organisationName));
    if (name && *name) {
        const QString displayName = QString::fromUtf8(name);
        const QString appName = applicationNameFor(displayName);
        // A name made only of blanks trims to empty and leaves the application name as it was.
        if (!appName.isEmpty())
            QCoreApplication::setApplicationName(appName);
        // The display name is a QGuiApplication setting; under a plain QCoreApplication the cast
        // yields null and it is skipped.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setApplicationDisplayName(displayName);
    }
    if (version && *version)
        QCoreApplication::setApplicationVersion(QString::fromUtf8(version));
}

QString vornHelpPage()
{
    const QString installed = QStringLiteral(VORN_HELP_PAGE);
    if (QFileInfo(installed).isFile())
        return installed;
    const QString inSources = QStringLiteral(VORN_SOURCE_HELP_PAGE);
    if (runsFromBuildDirectory() && QFileInfo(inSources).isFile())
        return inSources;
    return QString();
}

bool vornHelpShow(const QString& topic)
{
    const QString page = vornHelpPage();
    if (page.isEmpty())
        return false;
    QUrl url = QUrl::fromLocalFile(page);
    if (!topic.isEmpty())
        url.setFragment(topic);
    return QDesktopServices::openUrl(url);
}

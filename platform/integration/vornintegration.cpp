#include "vornintegration.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <QUrl>

namespace {

const char organisationName[] = "vorn";

// "Vorn admin time" -> "vorn-admin-time": a name fit for a directory.
QString applicationNameFor(const QString& displayName)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return displayName.trimmed().toLower().replace(blanks, QStringLiteral("-"));
}

bool runsFromBuildDirectory()
{
    const QString buildDir = QDir::cleanPath(QStringLiteral(VORN_BUILD_DIR));
    const QString appDir = QDir::cleanPath(QCoreApplication::applicationDirPath());
    return appDir == buildDir || appDir.startsWith(buildDir + QLatin1Char('/'));
}

// Installs the catalogue base_<language> from directory, the first of the
// system's languages that has one; nothing when none has.
bool installTranslation(const QString& base, const QString& directory)
{
    QCoreApplication* app = QCoreApplication::instance();
    auto* translator = new QTranslator(app);
    if (translator->load(QLocale::system(), base, QStringLiteral("_"), directory)) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

// When the desktop's icon theme is missing, Qt falls back to the desktop's
// idea of a base theme ("gnome" on GNOME); where that is missing as well,
// hicolor, the base of every theme and home of the program's own icons.
void ensureFallbackIconTheme()
{
    const QString fallback = QIcon::fallbackThemeName();
    const QStringList dirs = QIcon::themeSearchPaths();
    for (const QString& dir : dirs) {
        if (QFileInfo::exists(dir + QLatin1Char('/') + fallback + QStringLiteral("/index.theme")))
            return;
    }
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

// The program's texts, and Qt's own for the standard buttons and dialogs. A
// program started from its build directory reads the catalogues built there,
// the library's too, and finds the library's fallback icons in the sources:
// the library itself looks only where it is installed.
void installTranslationsAndIcons()
{
    installTranslation(QStringLiteral("qtbase"),
                       QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    if (runsFromBuildDirectory()) {
        const QString built = QStringLiteral(VORN_BUILD_DIR "/translations");
        installTranslation(QStringLiteral("libvornadmintime"), built);
        installTranslation(QStringLiteral("vorn-admin-time"), built);
        QIcon::setFallbackSearchPaths(QIcon::fallbackSearchPaths()
                                      << QStringLiteral(VORN_SOURCE_FALLBACK_ICONS));
        return;
    }
    installTranslation(QStringLiteral("vorn-admin-time"), QStringLiteral(VORN_TRANSLATIONS_DIR));
}

} // namespace

void vornInit(const char* version, const char* name)
{
    QCoreApplication::setOrganizationName(QLatin1String(organisationName));
    if (name && *name) {
        const QString displayName = QString::fromUtf8(name);
        const QString appName = applicationNameFor(displayName);
        if (!appName.isEmpty())
            QCoreApplication::setApplicationName(appName);
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setApplicationDisplayName(displayName);
    }
    if (version && *version)
        QCoreApplication::setApplicationVersion(QString::fromUtf8(version));
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        installTranslationsAndIcons();
        ensureFallbackIconTheme();
    }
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

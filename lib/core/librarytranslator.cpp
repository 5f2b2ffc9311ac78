/*
 * Loads the library's translation for the system locale from a directory and installs it into the
 * running application. A startup hook runs it once the application object exists.
 */
#include "librarytranslator.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <QTimer>
#include <QTranslator>

void LibraryTranslator::install()
{
    installFrom(QStringLiteral(VORN_TRANSLATIONS_DIR));
}

void LibraryTranslator::installFrom(const QString& directory)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() != app->thread()) {
        QTimer::singleShot(0, app, [directory]() { installFrom(directory); });
        return;
    }
    // Parenting to app keeps a loaded translator alive as long as the application; one that fails
    // to load is deleted at once.
    auto* translator = new QTranslator(app);
    if (translator->load(QLocale::system(), QStringLiteral("libvornadmintime"), QStringLiteral("_"),
                         directory))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

namespace {
void installLibraryTranslator()
{
    LibraryTranslator::install();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installLibraryTranslator)

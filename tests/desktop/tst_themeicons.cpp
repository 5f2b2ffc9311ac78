#include "iconfallback.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Every theme icon that the program and the library name, wherever they name
// it, must show an image: with no icon theme at all (only the hicolor icons we
// ship and the library's fallback images) and with the stock themes.
class TestThemeIcons : public QObject
{
    Q_OBJECT

    QString source = qEnvironmentVariable("VORN_SOURCE_DIR");
    QTemporaryDir iconDirs;
    QStringList names;

    static QString readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The text from position `from` (just after an opening parenthesis) to its
    // closing one, or to the end of the statement after an assignment.
    static QString argumentText(const QString& text, int from, QChar opener)
    {
        if (opener == QLatin1Char('='))
            return text.mid(from, text.indexOf(QLatin1Char(';'), from) - from);
        int depth = 1;
        int i = from;
        for (; i < text.size() && depth > 0; ++i) {
            if (text.at(i) == QLatin1Char('('))
                ++depth;
            else if (text.at(i) == QLatin1Char(')'))
                --depth;
        }
        return text.mid(from, i - from);
    }

    // Icon names in forms (<iconset theme="...">) and in code: every string
    // literal that looks like an icon name inside the arguments of fromTheme()
    // or of any function whose name speaks of an icon (setIcon, setStatusIcon,
    // setWindowIcon, ...), or assigned to a variable so named.
    static QStringList namesInSources(const QString& root)
    {
        static const QRegularExpression iconset(QStringLiteral("<iconset\\s+theme=\"([^\"]+)\""));
        static const QRegularExpression call(
            QStringLiteral("\\b(?:fromTheme|\\w*[Ii]con\\w*)\\s*([(=])(?!=)"));
        static const QRegularExpression literal(QStringLiteral("\"([a-z0-9][a-z0-9._-]*)\""));
        QSet<QString> found;
        for (const char* dir : {"app", "lib", "platform"}) {
            QDirIterator it(
                root + QLatin1Char('/') + QLatin1String(dir),
                {QStringLiteral("*.ui"), QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString text = readAll(path);
                if (path.endsWith(QLatin1String(".ui"))) {
                    for (auto m = iconset.globalMatch(text); m.hasNext();)
                        found.insert(m.next().captured(1));
                    continue;
                }
                for (auto m = call.globalMatch(text); m.hasNext();) {
                    const QRegularExpressionMatch c = m.next();
                    const QString args = argumentText(text, c.capturedEnd(1), c.captured(1).at(0));
                    for (auto l = literal.globalMatch(args); l.hasNext();)
                        found.insert(l.next().captured(1));
                }
            }
        }
        QStringList list = found.values();
        list.sort();
        return list;
    }

    static bool showsSomething(const QIcon& icon)
    {
        const QImage image = icon.pixmap(QSize(22, 22)).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
            }
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!source.isEmpty());
        names = namesInSources(source);
        qInfo() << "icon names:" << names;

        // A copy of the hicolor theme as shipped: its index from the system,
        // its icons ours only.
        const QString index = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                     QStringLiteral("icons/hicolor/index.theme"));
        if (index.isEmpty())
            QSKIP("the hicolor theme's index (hicolor-icon-theme) is missing");
        const QString hicolor = iconDirs.filePath(QStringLiteral("hicolor"));
        QVERIFY(QDir().mkpath(hicolor));
        QVERIFY(QFile::copy(index, hicolor + QStringLiteral("/index.theme")));
        const QDir shipped(source + QStringLiteral("/data/icons/hicolor"));
        for (const QString& size : shipped.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QVERIFY(QFile::link(shipped.filePath(size), hicolor + QLatin1Char('/') + size));
        IconFallback::installFrom(source + QStringLiteral("/data/icons/fallback"));
    }

    // The scanner itself: names from a form, from constants named for icons
    // (the list items'), from a name handed through a helper, and the program's
    // own icon.
    void namesOfEveryKindAreFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("form iconset") << "stopwatch";
        QTest::newRow("pool item constant") << "vez-hosts";
        QTest::newRow("host item constant") << "computer";
        QTest::newRow("through setStatusIcon") << "timer";
        QTest::newRow("window icon") << "vorn-admin-time";
    }

    void namesOfEveryKindAreFound()
    {
        QFETCH(QString, name);
        QVERIFY2(names.contains(name), qPrintable(names.join(' ')));
        QVERIFY(!names.contains(QStringLiteral("statusIconLabel")));
    }

    void everyNameShowsAnImage_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("name");
        for (const char* theme : {"", "Adwaita", "breeze"}) {
            for (const QString& name : qAsConst(names)) {
                const QString row = QStringLiteral("%1: %2").arg(
                    *theme ? QLatin1String(theme) : QLatin1String("no theme"), name);
                QTest::newRow(qPrintable(row)) << QString::fromLatin1(theme) << name;
            }
        }
    }

    void everyNameShowsAnImage()
    {
        QFETCH(QString, theme);
        QFETCH(QString, name);
        QStringList paths{iconDirs.path()};
        if (!theme.isEmpty()) {
            const QString installed =
                QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                       QStringLiteral("icons/%1/index.theme").arg(theme));
            if (installed.isEmpty())
                QSKIP("the theme is not installed");
            paths.prepend(QFileInfo(installed).dir().absolutePath() + QStringLiteral("/.."));
        }
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(theme.isEmpty() ? QStringLiteral("hicolor") : theme);
        const QIcon icon = QIcon::fromTheme(name);
        QVERIFY2(!icon.isNull(), qPrintable(name + " is not found"));
        QVERIFY2(showsSomething(icon), qPrintable(name + " draws nothing"));
    }
};

QTEST_MAIN(TestThemeIcons)
#include "tst_themeicons.moc"

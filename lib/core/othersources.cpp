/*
 * Reads files and directories under the system root for OtherSources and turns their text into
 * source rows and notes. A missing file or directory gives nothing and no note. One that is
 * present but cannot be opened, listed or read adds a "cannot be read" note. directiveLines splits
 * text into word lists, and addSourceLine and noteMore turn those into rows and count notes.
 * Walkers such as NtpdSources::resolve combine these steps.
 */
#include "othersources.h"

#include "systemroot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

// A relative path is taken from the daemons' working directory, the root.
QString localPath(const QString& systemPath)
{
    // Example: "etc/ntp.conf" becomes "/etc/ntp.conf" before SystemRoot places it.
    return SystemRoot::filePath(
        systemPath.startsWith(QLatin1Char('/')) ? systemPath : QLatin1Char('/') + systemPath);
}

QString skipped(const QString& systemPath)
{
    return QCoreApplication::translate("OtherSources", "%1 cannot be read and is skipped")
        .arg(systemPath);
}

} // namespace

std::optional<QString> OtherSources::readFile(const QString& systemPath)
{
    QFile file(localPath(systemPath));
    // A missing file is not an error, so no note is added.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        notes << skipped(systemPath);
        return std::nullopt;
    }
    QTextStream stream(&file);
    QString text = stream.readAll();
    // Checked after readAll, so an error while reading also skips the file.
    if (file.error() != QFileDevice::NoError) {
        notes << skipped(systemPath);
        return std::nullopt;
    }
    return text;
}

QStringList OtherSources::fileNames(const QString& systemDir, const QString& suffix)
{
    const QFileInfo dir(localPath(systemDir));
    if (!dir.isDir())
        return {};
    // Listing needs both read and search permission on the directory.
    if (!dir.isReadable() || !dir.isExecutable()) {
        notes << skipped(systemDir);
        return {};
    }
    // Unreadable files are listed too, so that they are said to be skipped.
    QStringList names = QDir(dir.filePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Keeps only names ending in suffix; an empty suffix keeps every name.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&suffix](const QString& name) { return !name.endsWith(suffix); }),
                names.end());
    names.sort();
    return names;
}

QStringList OtherSources::filesOfDirs(const QStringList& systemDirs, const QString& suffix)
{
    QStringList names;
    QHash<QString, QString> pathOf;
    for (const QString& dir : systemDirs) {
        const QStringList found = fileNames(dir, suffix);
        for (const QString& name : found) {
            // The first directory wins: if A and B both hold x.conf, only A/x.conf is returned.
            if (pathOf.contains(name))
                continue;
            pathOf.insert(name, dir + QLatin1Char('/') + name);
            names << name;
        }
    }
    // Sorted by name, not by path, so files of different directories interleave.
    names.sort();
    QStringList paths;
    for (const QString& name : qAsConst(names))
        paths << pathOf.value(name);
    return paths;
}

QStringList OtherSources::dirNames(const QString& systemDir)
{
    // Static, so it adds no notes. A missing directory gives an empty list.
    return QDir(localPath(systemDir))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

QVector<QStringList> OtherSources::directiveLines(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QString commentStarts = QStringLiteral("#!;%");
    QVector<QStringList> result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        // SkipEmptyParts guarantees the first word is non-empty, so front() is valid.
        if (words.isEmpty() || commentStarts.contains(words.first().front()))
            continue;
        // Starts at the second word because the first was already checked for a comment sign.
        for (int i = 1; i < words.size(); ++i) {
            if (words.at(i).startsWith(QLatin1Char('#'))) {
                // Example: "server a #x y" becomes ["server", "a"].
                words.erase(words.begin() + i, words.end());
                break;
            }
        }
        result.append(words);
    }
    return result;
}

bool OtherSources::addSourceLine(const QStringList& words, const QString& origin)
{
    static const QStringList kinds = {QStringLiteral("server"), QStringLiteral("pool"),
                                      QStringLiteral("peer")};
    if (words.isEmpty() || !kinds.contains(words.first()))
        return false;
    for (int i = 1; i < words.size(); ++i) {
        // Example: ["server", "-4", "ntp1"] gives a row with address ntp1 and kind server.
        if (!words.at(i).startsWith(QLatin1Char('-'))) {
            rows.append({words.at(i), origin, words.first()});
            return true;
        }
    }
    // A line of only options, such as "pool -6", adds no row.
    return false;
}

void OtherSources::noteMore(int count, const QString& from)
{
    // A count of zero or less adds no note.
    if (count == 1)
        notes
            << QCoreApplication::translate("OtherSources", "1 more source comes from %1").arg(from);
    else if (count > 1)
        notes << QCoreApplication::translate("OtherSources", "%1 more sources come from %2")
                     .arg(count)
                     .arg(from);
}

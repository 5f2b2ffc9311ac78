/*
 * Counts the sources chronyd takes from outside its main file. It first walks the main file's
 * include and confdir directives recursively, up to a fixed depth, and then reads the *.sources
 * files of every sourcedir directive. Walker holds the shared OtherSources result, the main file's
 * path, and the sourcedir lists gathered while walking. walkSourceDirs must run after walk,
 * because only then are all those lists known. Source lines are added only from files other than
 * the main one. Counts reach noteMore for each top-level include pattern or confdir, and for each
 * sourcedir directive.
 */
#include "chronysources.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString dhcpDir = QStringLiteral("/run/chrony-dhcp");
constexpr int maxDepth = 10;

QStringList includedFiles(OtherSources& result, const QString& pattern)
{
    const QFileInfo info(pattern);
    const QString dir = info.path();
    const QStringList all = result.fileNames(dir, QString());
    QStringList paths;
    for (const QString& name : all) {
        if (QDir::match(info.fileName(), name))
            paths << dir + QLatin1Char('/') + name;
    }
    return paths;
}

class Walker
{
public:
    Walker(OtherSources& result, const QString& mainFile) : result(result), mainFile(mainFile) {}

    // Returns the number of sources found in the file and what it pulls in.
    int walk(const QString& path, int depth)
    {
        // A file that includes itself stops here and adds nothing beyond the tenth nested level.
        if (depth > maxDepth)
            return 0;
        const auto text = result.readFile(path);
        if (!text)
            return 0;
        int count = 0;
        const QVector<QStringList> lines = OtherSources::directiveLines(*text);
        for (const QStringList& words : lines) {
            const QString& directive = words.first();
            const QStringList args = words.mid(1);
            if (directive == QLatin1String("include")) {
                for (const QString& pattern : args) {
                    int found = 0;
                    const QStringList files = includedFiles(result, pattern);
                    for (const QString& file : files)
                        found += walk(file, depth + 1);
                    // Only directives of the main file are reported, each with the total found
                    // through it, nested files included.
                    if (depth == 0)
                        result.noteMore(found, pattern);
                    count += found;
                }
            } else if (directive == QLatin1String("confdir")) {
                int found = 0;
                const QStringList files = result.filesOfDirs(args, QStringLiteral(".conf"));
                for (const QString& file : files)
                    found += walk(file, depth + 1);
                if (depth == 0)
                    result.noteMore(found, args.join(QStringLiteral(", ")));
                count += found;
            } else if (directive == QLatin1String("sourcedir")) {
                sourceDirs.append(args);
            } else if (path != mainFile && result.addSourceLine(words, path)) {
                ++count;
            }
        }
        return count;
    }

    // Source directories come once the configuration is read.
    void walkSourceDirs()
    {
        for (const QStringList& dirs : qAsConst(sourceDirs)) {
            int found = 0;
            const QStringList files = result.filesOfDirs(dirs, QStringLiteral(".sources"));
            for (const QString& file : files) {
                const auto text = result.readFile(file);
                if (!text)
                    continue;
                const QFileInfo info(file);
                const QString origin = info.path() == dhcpDir
                                           ? QStringLiteral("DHCP on ") + info.completeBaseName()
                                           : file;
                const QVector<QStringList> lines = OtherSources::directiveLines(*text);
                for (const QStringList& words : lines)
                    found += result.addSourceLine(words, origin) ? 1 : 0;
            }
            result.noteMore(found, dirs.join(QStringLiteral(", ")));
        }
    }

private:
    OtherSources& result;
    QString mainFile;
    QVector<QStringList> sourceDirs;
};

} // namespace

OtherSources ChronySources::resolve(const QString& mainFile)
{
    OtherSources result;
    Walker walker(result, mainFile);
    walker.walk(mainFile, 0);
    walker.walkSourceDirs();
    return result;
}

/*
 * Collects the sources ntpd takes from files named by includefile directives, following nested
 * includes up to maxDepth levels below the main file.
 */
#include "ntpdsources.h"

namespace {

constexpr int maxDepth = 10;

// The number of sources found in path and the files it includes.
int walk(OtherSources& result, const QString& path, int depth)
{
    const auto text = result.readFile(path);
    if (!text)
        return 0;
    int count = 0;
    const QVector<QStringList> lines = OtherSources::directiveLines(*text);
    for (const QStringList& words : lines) {
        if (words.first() == QLatin1String("includefile") && words.size() > 1) {
            const int found = depth < maxDepth ? walk(result, words.at(1), depth + 1) : 0;
            // Only includes in the main file get a count note. That count covers the sources of
            // files nested below it.
            if (depth == 0)
                result.noteMore(found, words.at(1));
            count += found;
        } else if (depth > 0 && result.addSourceLine(words, path)) {
            ++count;
        }
    }
    return count;
}

} // namespace

OtherSources NtpdSources::resolve(const QString& mainFile)
{
    OtherSources result;
    walk(result, mainFile, 0);
    return result;
}

#include "layoutkeeper.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include <algorithm>

namespace {
bool isSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('=');
}

// The lines of the order-bound directives count as lines of one directive,
// as the reader keeps them: an added rule goes after the last of them all.
struct Directives
{
    QStringList orderBound;

    QString of(const QString& meaning) const
    {
        const QString word = meaning.section(QLatin1Char(' '), 0, 0);
        return orderBound.contains(word) ? orderBound.first() : word;
    }
};

QString directiveOf(const QString& meaning)
{
    return meaning.section(QLatin1Char(' '), 0, 0);
}

QString firstWordOf(const QString& meaning)
{
    return meaning.startsWith(QLatin1Char('#')) ? QString()
                                                : meaning.section(QLatin1Char(' '), 1, 1);
}

// How often each meaning occurs.
QHash<QString, int> countsOf(const QStringList& meanings)
{
    QHash<QString, int> counts;
    for (const QString& m : meanings)
        if (!m.isEmpty())
            ++counts[m];
    return counts;
}

// The meanings of lines, keeping for each meaning only its first `keep` occurrences.
QStringList kept(const QStringList& meanings, const QHash<QString, int>& keep)
{
    QHash<QString, int> seen;
    QStringList result;
    for (const QString& m : meanings)
        if (!m.isEmpty() && seen[m]++ < keep.value(m))
            result << m;
    return result;
}

QString sortedWords(const QString& meaning)
{
    QStringList words = meaning.split(QLatin1Char(' '));
    std::sort(words.begin() + 1, words.end());
    return words.join(QLatin1Char(' '));
}

// The editor may spell a line it read otherwise than the file: options in
// another order, a number written anew, words it does not take left out.
// Such a line stands for the only file line left over with the same words,
// else with the same directive and first word (a server's name), else for
// the only line of its directive left over on both sides; the editor's
// spelling is then replaced by the file's.
void alias(const QStringList& file, QStringList& before, QStringList& after)
{
    const QSet<QString> inFile(file.cbegin(), file.cend());
    const QSet<QString> inBefore(before.cbegin(), before.cend());
    QStringList unmatched;
    for (const QString& m : inBefore)
        if (!m.isEmpty() && !inFile.contains(m))
            unmatched << m;
    QStringList leftInFile;
    for (const QString& m : inFile)
        if (!m.isEmpty() && !inBefore.contains(m))
            leftInFile << m;
    std::sort(unmatched.begin(), unmatched.end());
    std::sort(leftInFile.begin(), leftInFile.end());

    QHash<QString, QString> spelling;
    enum Likeness { SameWords, SameFirstWord, SameDirective };
    for (const Likeness likeness : {SameWords, SameFirstWord, SameDirective}) {
        for (const QString& m : unmatched) {
            if (spelling.contains(m))
                continue;
            const QString directive = directiveOf(m);
            const auto pending = [&](const QString& x) {
                return directiveOf(x) == directive && !spelling.contains(x);
            };
            if (likeness == SameDirective &&
                std::count_if(unmatched.cbegin(), unmatched.cend(), pending) != 1)
                continue;
            QStringList candidates;
            for (const QString& f : leftInFile)
                if (directiveOf(f) == directive && !spelling.values().contains(f) &&
                    (likeness != SameWords || sortedWords(f) == sortedWords(m)) &&
                    (likeness != SameFirstWord ||
                     (!firstWordOf(m).isEmpty() && firstWordOf(f) == firstWordOf(m))))
                    candidates << f;
            if (candidates.size() == 1)
                spelling.insert(m, candidates.first());
        }
    }
    for (QString& m : before)
        m = spelling.value(m, m);
    for (QString& m : after)
        m = spelling.value(m, m);
}

struct Added
{
    QString line;
    QString meaning;
    bool first; // the editor puts it before every other line
};
} // namespace

QString LayoutKeeper::meaning(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('#')))
        return QLatin1Char('#') + trimmed.mid(1).trimmed();
    QStringList words;
    int pos = 0;
    const int size = trimmed.size();
    while (pos < size) {
        while (pos < size && isSeparator(trimmed[pos]))
            ++pos;
        if (pos == size || trimmed[pos] == QLatin1Char('#'))
            break;
        const int start = pos;
        while (pos < size && !isSeparator(trimmed[pos]))
            ++pos;
        words << trimmed.mid(start, pos - start);
    }
    return words.join(QLatin1Char(' '));
}

std::optional<QStringList> LayoutKeeper::apply(const QString& fileText, const QStringList& before,
                                               const QStringList& after,
                                               const QStringList& orderBound)
{
    const Directives directives{orderBound};
    if (fileText.trimmed().isEmpty())
        return std::nullopt;
    QStringList file = fileText.split(QLatin1Char('\n'));
    if (fileText.endsWith(QLatin1Char('\n')))
        file.removeLast();

    QStringList fileMeanings;
    for (const QString& line : file)
        fileMeanings << meaning(line);
    QStringList beforeMeanings;
    for (const QString& line : before)
        beforeMeanings << meaning(line);
    QStringList afterMeanings;
    for (const QString& line : after)
        afterMeanings << meaning(line);

    alias(fileMeanings, beforeMeanings, afterMeanings);
    const QHash<QString, int> inFile = countsOf(fileMeanings);
    QHash<QString, int> inBefore = countsOf(beforeMeanings);
    const QHash<QString, int> inAfter = countsOf(afterMeanings);
    QSet<QString> fileDirectives;
    for (const QString& m : fileMeanings)
        if (!m.isEmpty())
            fileDirectives.insert(directives.of(m));
    // A line the editor gives of its own accord, of a directive the file does
    // not have (a section header), is an addition: it reaches the file only
    // through this edit. A line of a directive the file has that matches
    // none of its lines cannot be told from its neighbours.
    for (auto it = inBefore.begin(); it != inBefore.end(); ++it) {
        if (inFile.contains(it.key()))
            continue;
        if (fileDirectives.contains(directives.of(it.key())))
            return std::nullopt;
        it.value() = 0;
    }

    // The lines both sides keep must keep their order: a reordering of lines
    // whose order matters cannot be carried over line by line.
    QHash<QString, int> common;
    for (auto it = inBefore.cbegin(); it != inBefore.cend(); ++it)
        common.insert(it.key(), std::min(it.value(), inAfter.value(it.key())));
    if (kept(beforeMeanings, common) != kept(afterMeanings, common))
        return std::nullopt;

    // The file lines the edit removes, latest occurrences first to go.
    QVector<int> removed;
    for (auto it = inBefore.cbegin(); it != inBefore.cend(); ++it) {
        const int gone = it.value() - inAfter.value(it.key());
        if (gone <= 0)
            continue;
        if (inFile.value(it.key()) != it.value())
            return std::nullopt;
        int left = gone;
        for (int i = file.size() - 1; i >= 0 && left > 0; --i)
            if (fileMeanings[i] == it.key()) {
                removed << i;
                --left;
            }
    }
    std::sort(removed.begin(), removed.end());

    QVector<Added> added;
    QHash<QString, int> toAdd;
    for (auto it = inAfter.cbegin(); it != inAfter.cend(); ++it)
        if (it.value() > inBefore.value(it.key()))
            toAdd.insert(it.key(), it.value() - inBefore.value(it.key()));
    for (int i = 0; i < after.size(); ++i) {
        const QString& m = afterMeanings[i];
        int& left = toAdd[m];
        if (m.isEmpty() || left <= 0)
            continue;
        --left;
        // Spaces at the end of the editor's lines carry no meaning.
        QString line = after[i];
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        added.append({line, m, i == 0});
    }

    // A changed line takes the place of a removed one: first the same
    // directive and first word (a server whose options changed), then the
    // same directive (a renamed server, a setting's new value).
    QHash<int, QString> replacement;
    QVector<bool> placed(added.size(), false);
    for (const bool sameWord : {true, false}) {
        for (int a = 0; a < added.size(); ++a) {
            if (placed[a])
                continue;
            for (int r : removed) {
                if (replacement.contains(r) ||
                    directives.of(fileMeanings[r]) != directives.of(added[a].meaning) ||
                    (sameWord && firstWordOf(fileMeanings[r]) != firstWordOf(added[a].meaning)))
                    continue;
                replacement.insert(r, added[a].line);
                placed[a] = true;
                break;
            }
        }
    }

    QVector<QStringList> insertedAfter(file.size());
    QStringList atTop;
    QStringList atEnd;
    for (int a = 0; a < added.size(); ++a) {
        if (placed[a])
            continue;
        const QString directive = directives.of(added[a].meaning);
        int last = -1;
        for (int i = 0; i < file.size(); ++i)
            if (!fileMeanings[i].isEmpty() && directives.of(fileMeanings[i]) == directive)
                last = i;
        if (last >= 0)
            insertedAfter[last] << added[a].line;
        else if (added[a].first)
            atTop << added[a].line;
        else
            atEnd << added[a].line;
    }

    // A line put first goes before the first line that is neither blank nor
    // a comment, below the file's opening remarks.
    int top = 0;
    while (top < file.size() &&
           (fileMeanings[top].isEmpty() || fileMeanings[top].startsWith(QLatin1Char('#'))))
        ++top;
    QStringList result;
    for (int i = 0; i < file.size(); ++i) {
        if (i == top)
            result << atTop;
        if (replacement.contains(i))
            result << replacement.value(i);
        else if (!std::binary_search(removed.cbegin(), removed.cend(), i))
            result << file[i];
        result << insertedAfter[i];
    }
    if (top == file.size())
        result << atTop;
    result << atEnd;

    // Lines whose meaning depends on their order must end up in the
    // editor's order; the lines the editor set aside do not count.
    if (!orderBound.isEmpty()) {
        const QSet<QString> known(afterMeanings.cbegin(), afterMeanings.cend());
        QStringList written;
        for (const QString& line : result) {
            const QString m = meaning(line);
            if (!m.isEmpty() && orderBound.contains(directiveOf(m)) && known.contains(m))
                written << m;
        }
        QStringList wanted;
        for (const QString& m : afterMeanings)
            if (!m.isEmpty() && orderBound.contains(directiveOf(m)))
                wanted << m;
        if (written != wanted)
            return std::nullopt;
    }
    return result;
}

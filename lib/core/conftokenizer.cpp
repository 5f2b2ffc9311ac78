/*
 * Scans alternating runs of separators and other characters, and stops at a word starting with #:
 * "a=b #c d" gives a and b, while "a#b" stays one word.
 */
#include "conftokenizer.h"

namespace {
bool isSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('=');
}
} // namespace

QStringList ConfTokenizer::words(QStringView line)
{
    QStringList result;
    const qsizetype size = line.size();
    qsizetype pos = 0;
    while (pos < size) {
        while (pos < size && isSeparator(line[pos]))
            ++pos;
        if (pos == size || line[pos] == QLatin1Char('#'))
            break;
        const qsizetype start = pos;
        while (pos < size && !isSeparator(line[pos]))
            ++pos;
        result.append(line.mid(start, pos - start).toString());
    }
    return result;
}

#include "plainconfparser.h"

#include <QHash>
#include <QStringView>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <numeric>

namespace {
bool isSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('=');
}

struct Line
{
    int keyId;
    QStringList values;
};

// Collects the lines in file order with their keys interned, so that every
// entry of one key shares one string and the map is built in key order with
// constant-time hinted inserts instead of a search per line.
class Collector
{
public:
    explicit Collector(int expectedLines) { lines.reserve(expectedLines); }

    void add(QStringView key, QStringList values)
    {
        auto found = ids.constFind(key);
        int id;
        if (found == ids.constEnd()) {
            id = keys.size();
            keys.append(key.toString());
            ids.insert(key, id);
        } else {
            id = found.value();
        }
        lines.append({id, std::move(values)});
    }

    PlainConfMap map() const
    {
        QVector<int> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [this](int a, int b) { return keys[a] < keys[b]; });

        QVector<QVector<int>> linesOfKey(keys.size());
        for (int i = 0; i < lines.size(); ++i)
            linesOfKey[lines[i].keyId].append(i);

        PlainConfMap conf;
        for (int id : order) {
            auto at = conf.cend();
            // Inserting each line before the previous one of its key gives
            // the newest-first order of equal keys.
            for (int line : linesOfKey[id])
                at = conf.insert(at, keys[id], lines[line].values);
        }
        return conf;
    }

private:
    QHash<QStringView, int> ids;
    QVector<QString> keys;
    QVector<Line> lines;
};

void parseLine(QStringView line, const QStringList& orderBound, Collector& collector)
{
    if (line.isEmpty())
        return;
    if (line.front() == QLatin1Char('#')) {
        collector.add(line.left(1), {line.mid(1).trimmed().toString()});
        return;
    }
    QVarLengthArray<QStringView, 16> words;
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
        words.append(line.mid(start, pos - start));
    }
    if (words.isEmpty())
        return;
    QStringList values;
    values.reserve(words.size());
    // A line of an order-bound directive goes under the first of them, led
    // by its own directive, so that the lines keep their order.
    const bool bound = orderBound.contains(words.front());
    for (int i = bound ? 0 : 1; i < words.size(); ++i)
        values.append(words[i].toString());
    collector.add(bound ? QStringView(orderBound.first()) : words.front(), std::move(values));
}
} // namespace

PlainConfMap PlainConfParser::parse(const QString& text, const QStringList& orderBound)
{
    Collector collector(text.count(QLatin1Char('\n')) + 1);
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = all.size();
        parseLine(all.mid(start, end - start).trimmed(), orderBound, collector);
        start = end + 1;
    }
    return collector.map();
}

/*
 * Converts between the argument words of a server line and a ServerRecord map, in either the ntpd
 * or the chrony grammar. A grammar knows which options take the next word as their value and which
 * leading flags may come before the address. read fills a record from words, and write turns a
 * record back into a line under a given directive. "key" and "keyid" both read into a keyid value
 * plus a true key flag, and write gives back "key". Each grammar is a function-local static built
 * on first use.
 */
#include "serverlinegrammar.h"

#include "serveroptionkeywords.h"

namespace {

// The words that give the key identifier; the first is the one written.
const QStringList& keyWords()
{
    static const QStringList words{ServerRecordKeys::key, ServerRecordKeys::keyid};
    return words;
}

} // namespace

ServerLineGrammar::ServerLineGrammar(const QStringList& valueOptions, const QStringList& prefixes)
    : values(valueOptions), prefixFlags(prefixes)
{
}

const ServerLineGrammar& ServerLineGrammar::ntp()
{
    // Remote servers and reference clocks.
    static const ServerLineGrammar grammar(
        {QStringLiteral("minpoll"), QStringLiteral("maxpoll"), ServerOptionKeywords::version,
         QStringLiteral("mode"),    QStringLiteral("ttl"),     QStringLiteral("bias"),
         QStringLiteral("unit"),    QStringLiteral("subtype"), QStringLiteral("path"),
         QStringLiteral("ppspath"), QStringLiteral("baud"),    QStringLiteral("refid"),
         QStringLiteral("stratum"), QStringLiteral("time1"),   QStringLiteral("time2"),
         QStringLiteral("flag1"),   QStringLiteral("flag2"),   QStringLiteral("flag3"),
         QStringLiteral("flag4"),   QStringLiteral("ca"),      QStringLiteral("aead")},
        {QStringLiteral("-4"), QStringLiteral("-6")});
    return grammar;
}

const ServerLineGrammar& ServerLineGrammar::chrony()
{
    static const ServerLineGrammar grammar(
        {QStringLiteral("minpoll"),           QStringLiteral("maxpoll"),
         QStringLiteral("certset"),           ServerOptionKeywords::maxdelay,
         ServerOptionKeywords::maxdelayratio, ServerOptionKeywords::maxdelaydevratio,
         QStringLiteral("maxdelayquant"),     ServerOptionKeywords::mindelay,
         ServerOptionKeywords::asymmetry,     ServerOptionKeywords::offset,
         ServerOptionKeywords::minsamples,    ServerOptionKeywords::maxsamples,
         ServerOptionKeywords::filter,        QStringLiteral("polltarget"),
         ServerOptionKeywords::port,          QStringLiteral("ntsport"),
         QStringLiteral("presend"),           QStringLiteral("minstratum"),
         ServerOptionKeywords::version,       QStringLiteral("extfield"),
         QStringLiteral("maxsources")});
    return grammar;
}

bool ServerLineGrammar::takesValue(const QString& word) const
{
    return values.contains(word);
}

bool ServerLineGrammar::isPrefix(const QString& word) const
{
    return prefixFlags.contains(word);
}

ServerRecord ServerLineGrammar::read(const QStringList& args) const
{
    ServerRecord record;
    int i = 0;
    // Leading prefix flags, such as ntp's "-4", are stored as true.
    for (; i < args.size() && isPrefix(args.at(i)); ++i)
        record.insert(args.at(i), true);
    // Words holding only prefixes, or no words at all, give an empty record.
    if (i == args.size())
        return {};
    const QString name = args.at(i);
    for (++i; i < args.size(); ++i) {
        const QString& word = args.at(i);
        const bool isKey = keyWords().contains(word);
        if (isKey || takesValue(word)) {
            // A value option with no word after it ends reading, and that option is dropped.
            if (i + 1 == args.size())
                break;
            // Example with the chrony grammar: "ntp1 minpoll 4 iburst" gives minpoll "4", iburst
            // true and name "ntp1".
            const QString value = args.at(++i);
            if (isKey) {
                record.insert(ServerRecordKeys::keyid, value);
                record.insert(ServerRecordKeys::key, true);
            } else {
                record.insert(word, value);
            }
        } else if (word != ServerRecordKeys::name && word != ServerRecordKeys::servertype) {
            // The record's own keys would replace the address or the type.
            record.insert(word, true);
        }
    }
    // Inserted last, so no option read earlier can overwrite the address.
    record.insert(ServerRecordKeys::name, name);
    return record;
}

QString ServerLineGrammar::write(const QString& directive, const ServerRecord& record) const
{
    const QLatin1Char space(' ');
    QString line = directive + space;
    // Prefixes are written in grammar order before the address, so read takes them as prefixes
    // again.
    for (const QString& prefix : prefixFlags) {
        if (record.value(prefix).toBool())
            line += prefix + space;
    }
    line += record.value(ServerRecordKeys::name).toString() + space;
    // Options follow in the record's iteration order. Name, type, key and prefixes are written
    // elsewhere or not at all.
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        const QString& option = it.key();
        if (option == ServerRecordKeys::name || option == ServerRecordKeys::servertype ||
            option == ServerRecordKeys::key || isPrefix(option))
            continue;
        if (option == ServerRecordKeys::keyid) {
            // A keyid is written only while the key flag is true.
            if (record.value(ServerRecordKeys::key).toBool())
                line += keyWords().first() + space + it.value().toString() + space;
        } else if (takesValue(option)) {
            // An option without its value would make the line unreadable.
            const QString value = it.value().toString();
            if (!value.isEmpty())
                line += option + space + value + space;
        } else if (it.value().toBool()) {
            line += option + space;
        }
    }
    // The line keeps a trailing space after its last word.
    return line;
}

// Feeds arbitrary files to the plain configuration reader and checks what any
// entry it returns must look like.

#include "logiccontroller.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextStream>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {
bool isSeparated(const QString& word)
{
    return word.contains(QLatin1Char(' ')) || word.contains(QLatin1Char('\t')) ||
           word.contains(QLatin1Char('='));
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The reading rules applied line by line in the plainest way, to compare the
// reader's result against. A regular expression matches nothing in text that
// is not valid UTF-16 (lone surrogates), so such input has no reference.
std::optional<PlainConfMap> reference(const QString& path)
{
    static const QRegularExpression separators(QStringLiteral("[\\ \\t\\=]"));
    PlainConfMap conf;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return conf;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (!line.isValidUtf16())
            return std::nullopt;
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            conf.insert(QStringLiteral("#"), {line.mid(1).trimmed()});
            continue;
        }
        QStringList words = line.split(separators, Qt::SkipEmptyParts);
        for (int i = 0; i < words.size(); ++i) {
            if (words[i].startsWith(QLatin1Char('#'))) {
                words = words.mid(0, i);
                break;
            }
        }
        if (!words.isEmpty())
            conf.insert(words.takeFirst(), words);
    }
    return conf;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryFile file;
    if (!file.isOpen() && !file.open())
        return 0;
    file.resize(0);
    file.seek(0);
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.flush();

    bool readable = false;
    const PlainConfMap conf = LogicController::readPlainConfFile(file.fileName(), &readable);
    check(readable);
    const std::optional<PlainConfMap> expected = reference(file.fileName());
    check(!expected || conf == *expected);
    check(conf.size() <=
          QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size))
                  .count('\n') +
              1);
    for (auto it = conf.cbegin(); it != conf.cend(); ++it) {
        const QString& key = it.key();
        check(!key.isEmpty());
        if (key == QLatin1String("#")) {
            check(it.value().size() == 1);
            check(it.value().first() == it.value().first().trimmed());
            continue;
        }
        check(!key.startsWith(QLatin1Char('#')) && !isSeparated(key));
        for (const QString& word : it.value())
            check(!word.isEmpty() && !word.startsWith(QLatin1Char('#')) && !isSeparated(word));
    }
    return 0;
}

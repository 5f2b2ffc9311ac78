// Feeds arbitrary files to the plain configuration reader and checks what any
// entry it returns must look like.

#include "logiccontroller.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdint>
#include <cstdlib>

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

// Reads arbitrary text as an editor's configuration file, fills the editor,
// writes the file, reads that back and writes again: both writes must be
// equal. Built once per editor, which VORN_FUZZ_EDITOR names and
// VORN_FUZZ_EDITOR_HEADER declares.

#include "logiccontroller.h"
#include VORN_FUZZ_EDITOR_HEADER

#include <QApplication>
#include <QDebug>
#include <QTemporaryFile>
#include <QTextCodec>

#include <cstdint>
#include <cstdlib>

namespace {

PlainConfMap read(QTemporaryFile& file, const QByteArray& text)
{
    file.resize(0);
    file.seek(0);
    file.write(text);
    file.flush();
    static const QStringList orderBound = VORN_FUZZ_EDITOR().getOrderBoundDirectives();
    return LogicController::readPlainConfFile(file.fileName(), nullptr, orderBound);
}

QStringList write(const PlainConfMap& conf)
{
    VORN_FUZZ_EDITOR editor;
    editor.fillFromConf(conf);
    return editor.getConfLines();
}

// Encoded the way the reader decodes.
QByteArray confText(const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines)
        text += QTextCodec::codecForLocale()->fromUnicode(line) + '\n';
    return text;
}

// The reader splits words only at blanks, tabs and "=", but trims every kind
// of white space off a line, so a word holding other white space (a vertical
// tab, a form feed, a no-break space) cannot come back unchanged from the end
// of a line; and a byte order mark at the start of the file is taken by the
// text stream. Such files are outside what the editor can keep.
bool hasUnkeepableChars(const PlainConfMap& conf)
{
    for (auto it = conf.cbegin(); it != conf.cend(); ++it) {
        const QStringList words = QStringList{it.key()} + it.value();
        for (const QString& word : words) {
            for (const QChar c : word) {
                if (c.isSpace() || c == QChar(QChar::ByteOrderMark))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: tearing it down from exit handlers races Qt's own
    // static clean-up.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryFile file;
    if (!file.isOpen() && !file.open())
        std::abort();

    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    // A UTF-16 or UTF-32 file is read by its byte order mark but written in
    // the locale's encoding; lone surrogates cannot survive that.
    if (text.startsWith("\xfe\xff") || text.startsWith("\xff\xfe") ||
        text.startsWith(QByteArray("\0\0\xfe\xff", 4)))
        return 0;
    const PlainConfMap conf = read(file, text);
    if (hasUnkeepableChars(conf))
        return 0;
    const QStringList first = write(conf);
    const QStringList second = write(read(file, confText(first)));
    if (first != second) {
        qWarning() << "first write:" << first << "\nsecond write:" << second;
        std::abort();
    }
    return 0;
}

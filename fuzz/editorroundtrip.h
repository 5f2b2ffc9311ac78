#pragma once

// The round trip every editor's fuzz target runs: arbitrary text read as the
// editor's configuration file, filled into the editor and written; that text
// read back and written again must give the same lines.

#include "logiccontroller.h"

#include <QApplication>
#include <QDebug>
#include <QTemporaryFile>
#include <QTextCodec>

#include <cstdint>
#include <cstdlib>

namespace EditorRoundTrip {

// Read as the controller reads it for Editor.
template <class Editor> PlainConfMap read(QTemporaryFile& file, const QByteArray& text)
{
    file.resize(0);
    file.seek(0);
    file.write(text);
    file.flush();
    static const QStringList orderBound = Editor().getOrderBoundDirectives();
    return LogicController::readPlainConfFile(file.fileName(), nullptr, orderBound);
}

template <class Editor> QStringList write(const PlainConfMap& conf)
{
    Editor editor;
    editor.fillFromConf(conf);
    return editor.getConfLines();
}

// Encoded the way the reader decodes.
inline QByteArray confText(const QStringList& lines)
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
inline bool hasUnkeepableChars(const PlainConfMap& conf)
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

inline int initialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: tearing it down from exit handlers races Qt's own
    // static clean-up.
    new QApplication(*argc, *argv);
    return 0;
}

// Aborts when the editor's second write differs from its first.
template <class Editor> int testOneInput(const uint8_t* data, size_t size)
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
    const PlainConfMap conf = read<Editor>(file, text);
    if (hasUnkeepableChars(conf))
        return 0;
    const QStringList first = write<Editor>(conf);
    const QStringList second = write<Editor>(read<Editor>(file, confText(first)));
    if (first != second) {
        qWarning() << "first write:" << first << "\nsecond write:" << second;
        std::abort();
    }
    return 0;
}

} // namespace EditorRoundTrip

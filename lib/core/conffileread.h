#pragma once

#include <QString>

// One reading of a configuration file: its text, or why it cannot be edited,
// and the digest of what was read, which the helper is given when the file is
// replaced so that it never overwrites a file that changed since.
class ConfFileRead
{
public:
    // A missing file reads as empty text. A file that cannot be opened or
    // read, or whose bytes are not UTF-8 text, is unreadable: it must never be
    // rewritten, since its content would be lost or altered.
    static ConfFileRead read(const QString& path);

    bool isReadable() const { return error.isEmpty(); }

    QString text;
    // Why the file cannot be read; empty when it could.
    QString error;
    QString digest;
};

#pragma once

#include <QString>
#include <QStringList>

// The new text of a configuration file, written by the user for the helper to
// install. Each file gets a unique name of its own and mode 0600 in a private
// directory, so that no file of the user's is replaced and nobody else reads it.
class TempConfFile
{
public:
    TempConfFile() = delete;

    // Writes every line followed by a line feed to a new file in dir (the
    // private directory when dir is empty) named after confPath's file name;
    // returns its path, or an empty string when it could not be written.
    static QString write(const QString& confPath, const QStringList& lines,
                         const QString& dir = QString());

    // The user's runtime directory when it is private to the user, otherwise a
    // private directory of this process under the temporary directory.
    static QString privateDirectory();
};

#pragma once

#include <QString>

// Where the system's files are read: under $VORN_SANDBOX_ROOT when it is set
// (the sandbox and the tests), at their own paths otherwise.
class SystemRoot
{
public:
    SystemRoot() = delete;

    static QString filePath(const QString& systemPath);
};

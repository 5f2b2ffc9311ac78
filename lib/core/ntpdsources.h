#pragma once

#include "othersources.h"

#include <QString>

// What ntpd uses besides its main file: the servers, pools and peers of the
// files its includefile directives name, read at the place of the directive
// (included files may include others).
class NtpdSources
{
public:
    NtpdSources() = delete;

    static OtherSources resolve(const QString& mainFile);
};

#pragma once

#include "othersources.h"

#include <QString>

// What chronyd uses besides its main file: the files of include directives
// (a pattern in the file name), of confdir directories (*.conf) at the place
// of the directive, and the *.sources files of sourcedir directories, loaded
// once the configuration is read. In confdir and sourcedir, the files of all
// the directive's directories go in lexical order of their names, a name in an
// earlier directory hiding the same name in later ones. The files of
// /run/chrony-dhcp are written by the DHCP client, one per link.
class ChronySources
{
public:
    ChronySources() = delete;

    static OtherSources resolve(const QString& mainFile);
};

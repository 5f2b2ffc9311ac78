#pragma once

#include <QMap>
#include <QMultiMap>
#include <QString>
#include <QStringList>

// A parsed plain configuration file: first word of a line to the rest of its
// words; "#" holds comment lines. Entries of one key are newest first.
using PlainConfMap = QMultiMap<QString, QStringList>;

// A parsed sectioned configuration file: section name to key to values.
using SectionedConfMap = QMap<QString, QMap<QString, QStringList>>;

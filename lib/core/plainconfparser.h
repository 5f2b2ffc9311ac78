#pragma once

#include "confmaps.h"

#include <QString>

// Turns the text of a plain configuration file into its map. A line is
// trimmed; an empty line is skipped; a line starting with "#" is a comment
// kept under "#"; any other line is split at every single space, tab or
// equals sign into words (no empty words) and cut at the first word that
// begins with "#". The first word is the key, the others its value.
// The lines of the order-bound directives, whose meaning depends on their
// order among one another, are all kept under the first of them, each value
// led by the line's own directive.
class PlainConfParser
{
public:
    PlainConfParser() = delete;

    static PlainConfMap parse(const QString& text, const QStringList& orderBound = {});
};

#pragma once

#include <QStringList>
#include <QStringView>

// Splits one trimmed, non-comment configuration line into its words: at every
// single space, tab or equals sign, without empty words, and cut at the first
// word that begins with "#" (a trailing comment).
class ConfTokenizer
{
public:
    ConfTokenizer() = delete;

    static QStringList words(QStringView line);
};

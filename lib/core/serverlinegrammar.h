#pragma once

#include "serverrecord.h"

#include <QStringList>

// How one daemon spells its server and pool lines, used for reading and for
// writing them so that both always agree:
//   directive [prefix ...] address [option [value] ...]
// A prefix is a flag that stands before the address (ntpd's "-4"); a value
// option takes the next word as its value; every other word is a flag. The
// key identifier is read from "key N" or "keyid N" into "keyid" with "key"
// true, and written as "key N" only while "key" is true.
class ServerLineGrammar
{
public:
    ServerLineGrammar(const QStringList& valueOptions, const QStringList& prefixes = {});

    // ntpd's and chrony's server, pool and peer lines.
    static const ServerLineGrammar& ntp();
    static const ServerLineGrammar& chrony();

    bool takesValue(const QString& word) const;
    bool isPrefix(const QString& word) const;

    // The record of a line's arguments (the directive left off); empty when
    // the line names no address. A value option that ends the line ends the
    // reading: it and nothing after it is kept.
    ServerRecord read(const QStringList& args) const;

    // The line for a record, each token followed by one space.
    QString write(const QString& directive, const ServerRecord& record) const;

private:
    QStringList values;
    QStringList prefixFlags;
};

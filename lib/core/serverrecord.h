#pragma once

#include <QString>
#include <QVariantMap>

// One server or pool entry of a configuration file: its name, its type and
// its options (a value option holds its argument, a flag holds true).
using ServerRecord = QVariantMap;

// The keys every editor and server dialog gives the same meaning.
namespace ServerRecordKeys {

extern const QString name;       // host name or address
extern const QString servertype; // int: 0 server; 1 pool, or 2 a fallback server
extern const QString key;        // bool: the key identifier is to be written
extern const QString keyid;      // the key identifier

} // namespace ServerRecordKeys

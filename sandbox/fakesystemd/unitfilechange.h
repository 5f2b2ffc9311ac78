#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

// One entry of the (type, file, destination) list that enabling and disabling
// unit files answer with.
struct UnitFileChange
{
    QString type;
    QString file;
    QString destination;
};

inline QDBusArgument& operator<<(QDBusArgument& arg, const UnitFileChange& change)
{
    arg.beginStructure();
    arg << change.type << change.file << change.destination;
    arg.endStructure();
    return arg;
}

inline const QDBusArgument& operator>>(const QDBusArgument& arg, UnitFileChange& change)
{
    arg.beginStructure();
    arg >> change.type >> change.file >> change.destination;
    arg.endStructure();
    return arg;
}

using UnitFileChangeList = QList<UnitFileChange>;

Q_DECLARE_METATYPE(UnitFileChange)
Q_DECLARE_METATYPE(UnitFileChangeList)

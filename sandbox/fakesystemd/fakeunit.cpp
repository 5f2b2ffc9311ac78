/*
 * Serves the unit properties by asking the UnitStore on every read, so the object holds only the
 * store reference and the unit name; SubState is computed from ActiveState.
 */
#include "fakeunit.h"

#include "unitstore.h"

FakeUnit::FakeUnit(const UnitStore& store, const QString& unit, QObject* parent)
    : QObject(parent), store(store), unit(unit)
{
}

QString FakeUnit::loadState() const
{
    // Names that fail UnitStore::isValidName also report "not-found", as well as valid names with
    // no directory.
    return store.exists(unit) ? QStringLiteral("loaded") : QStringLiteral("not-found");
}

QString FakeUnit::activeState() const
{
    return store.activeState(unit);
}

// Mapping: "activating" gives "auto-restart"; any other value, including the store's default
// "inactive", gives "dead".
QString FakeUnit::subState() const
{
    const QString active = activeState();
    if (active == QLatin1String("active"))
        return QStringLiteral("running");
    if (active == QLatin1String("failed"))
        return QStringLiteral("failed");
    if (active == QLatin1String("activating"))
        return QStringLiteral("auto-restart");
    return QStringLiteral("dead");
}

QString FakeUnit::unitFileState() const
{
    return store.fileState(unit);
}

#pragma once

#include "configfilestore.h"
#include "unitmanager.h"

#include <QSet>
#include <QString>

#include <functional>

class ConfigChecker;

// Installs a new configuration file for a unit: only over the file the caller
// read, checked by the daemon's own parser where it has one, written
// atomically with a backup, then the unit is restarted if it was running; a
// restart that fails puts the old file back.
class ConfigInstaller
{
public:
    using Done = std::function<void(const QString& error)>;
    // False once the caller has left: the file is then not replaced.
    using Wanted = std::function<bool()>;

    ConfigInstaller(UnitManager& units, ConfigChecker& checker, const ConfigFileStore& store);

    // unit must be one of the known units; its fixed path is the target.
    // digest says what the caller read of that file (see helperinterface.h):
    // when the file holds anything else, nothing is written and changed is
    // called instead of done. wanted is asked before the file is replaced: a
    // caller that left is not served.
    void install(
        const QString& unit, const QByteArray& content, const QString& digest, Done done,
        Done changed, Wanted wanted = [] { return true; });

private:
    void replace(const QString& unit, const QString& temporary,
                 const ConfigFileStore::Previous& previous, const QString& digest,
                 const Done& finish, const Done& refuse);
    void restartIfRunning(const QString& unit, const ConfigFileStore::Previous& previous,
                          const Done& finish);
    void rollBack(const QString& unit, const ConfigFileStore::Previous& previous,
                  const Done& finish);

    UnitManager& units;
    ConfigChecker& checker;
    const ConfigFileStore& store;
    QSet<QString> busy; // paths with an install in progress
};

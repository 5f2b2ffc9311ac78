/*
 * Carries one configuration install through its asynchronous stages. It reads the current file and
 * compares its digest with what the caller read, writes a temporary copy and lets ConfigChecker
 * run the daemon's parser on it. It then backs up the old file, swaps in the new one only if the
 * old one is unchanged, and restarts the unit if it was running, rolling back if the restart
 * fails. A per-path busy set keeps two installs of one file apart; the finish and refuse wrappers
 * clear the mark and answer through done or changed respectively.
 */
#include "configinstaller.h"

#include "configchecker.h"
#include "helperinterface.h"
#include "requestvalidator.h"

namespace {

// These are the systemd ActiveState values counted as running; any other state, such as inactive
// or failed, is treated as stopped.
bool isRunning(const QString& activeState)
{
    return activeState == QLatin1String("active") || activeState == QLatin1String("reloading");
}

} // namespace

ConfigInstaller::ConfigInstaller(UnitManager& units, ConfigChecker& checker,
                                 const ConfigFileStore& store)
    : units(units), checker(checker), store(store)
{
}

void ConfigInstaller::install(const QString& unit, const QByteArray& content, const QString& digest,
                              Done done, Done changed, Wanted wanted)
{
    const QString path = RequestValidator::configPath(unit);
    // A second install of the same path while one is under way is answered at once and leaves the
    // first install's busy mark in place.
    if (busy.contains(path)) {
        done(QStringLiteral("%1 is being changed by another request").arg(path));
        return;
    }
    busy.insert(path);
    const Done finish = [this, path, done](const QString& error) {
        busy.remove(path);
        done(error);
    };
    const Done refuse = [this, path, changed](const QString& error) {
        busy.remove(path);
        changed(error);
    };
    ConfigFileStore::Previous previous;
    QString temporary;
    QString error = store.readPrevious(path, &previous);
    if (error.isEmpty()) {
        // A missing file is compared through the DigestAbsent marker and an existing one through
        // its content digest, matching the two forms a caller can send.
        const QString found = previous.exists ? VornAdmin::Helper::contentDigest(previous.content)
                                              : QLatin1String(VornAdmin::Helper::DigestAbsent);
        // Known already: no parser run, no file written. The comparison that
        // counts is the one made where the file is replaced.
        if (found != digest) {
            refuse(ConfigFileStore::changedSinceRead(path));
            return;
        }
        error = store.writeTemporary(path, content, previous, &temporary);
    }
    // A failed read or a failed temporary write ends the install here; nothing is left to discard,
    // because writeTemporary removes its own file when it fails.
    if (!error.isEmpty()) {
        finish(error);
        return;
    }
    checker.check(
        unit, temporary, path,
        [this, unit, path, temporary, previous, digest, finish, refuse,
         wanted](const QString& complaint) {
            // From this point the temporary file exists, so every early exit discards it before
            // answering.
            if (!complaint.isEmpty()) {
                store.discard(temporary);
                finish(QStringLiteral("%1 rejected the configuration: %2").arg(unit, complaint));
                return;
            }
            // wanted is asked only after the parser has run, so a caller that left during the
            // check does not get the file replaced.
            if (!wanted()) {
                store.discard(temporary);
                finish(QStringLiteral("the caller left before %1 was replaced").arg(path));
                return;
            }
            replace(unit, temporary, previous, digest, finish, refuse);
        });
}

void ConfigInstaller::replace(const QString& unit, const QString& temporary,
                              const ConfigFileStore::Previous& previous, const QString& digest,
                              const Done& finish, const Done& refuse)
{
    const QString path = RequestValidator::configPath(unit);
    // The backup is taken before the swap: if it fails, the current file is still untouched and
    // only the temporary file is dropped.
    QString error = store.backup(path, previous);
    if (!error.isEmpty()) {
        store.discard(temporary);
        finish(error);
        return;
    }
    bool changed = false;
    error = store.commitIfUnchanged(temporary, path, digest, &changed);
    // changed is tested before error because a refusal also carries an error text; a refusal goes
    // to the changed callback, not to done.
    if (changed) {
        refuse(error);
        return;
    }
    if (!error.isEmpty()) {
        finish(error);
        return;
    }
    restartIfRunning(unit, previous, finish);
}

void ConfigInstaller::restartIfRunning(const QString& unit,
                                       const ConfigFileStore::Previous& previous,
                                       const Done& finish)
{
    const QString unitFile = RequestValidator::unitFile(unit);
    units.activeState(unitFile, [this, unit, unitFile, previous, finish](const QString& before) {
        // A stopped service stays stopped: starting it could run two time daemons at once.
        if (!isRunning(before)) {
            finish(QString());
            return;
        }
        // TryRestart restarts only a unit that is running. The state is read again afterwards
        // because a job that finishes without error is not taken as proof that the unit runs.
        units.run(UnitManager::Command::TryRestart, unitFile,
                  [this, unit, unitFile, previous, finish](const QString& jobError) {
                      units.activeState(
                          unitFile, [this, unit, previous, finish, jobError](const QString& after) {
                              if (jobError.isEmpty() && isRunning(after)) {
                                  finish(QString());
                              } else {
                                  rollBack(unit, previous, finish);
                              }
                          });
                  });
    });
}

void ConfigInstaller::rollBack(const QString& unit, const ConfigFileStore::Previous& previous,
                               const Done& finish)
{
    // restore removes the file when none existed before; otherwise it writes the old content back
    // with its old mode and owner.
    const QString error = store.restore(RequestValidator::configPath(unit), previous);
    if (!error.isEmpty()) {
        finish(QStringLiteral("%1 did not run with the new configuration, and the previous "
                              "file could not be put back: %2")
                   .arg(unit, error));
        return;
    }
    // Restart is used rather than TryRestart because the unit was running before the install; it
    // is brought back up with the old file even if the failed restart left it stopped.
    units.run(UnitManager::Command::Restart, RequestValidator::unitFile(unit),
              [unit, finish](const QString& restartError) {
                  finish(restartError.isEmpty()
                             ? QStringLiteral("%1 did not run with the new configuration; the "
                                              "previous file was put back")
                                   .arg(unit)
                             : QStringLiteral("%1 did not run with the new configuration; the "
                                              "previous file was put back, but %1 still does "
                                              "not run")
                                   .arg(unit));
              });
}

/*
 * Keeps the names the edited server may not take and the record a dialog was loaded with, and
 * merges the dialog's current reading of its fields back into that record. A dialog calls
 * forgetLoaded() when cleared and rememberLoaded() after loading, then builds its result with
 * keepUntouched(). Only keys whose reading differs from the one taken at load change the loaded
 * record.
 */
#include "abstractservsettdialog.h"

#include <algorithm>

AbstractServSettDialog::AbstractServSettDialog(QWidget* parent) : QDialog(parent) {}

void AbstractServSettDialog::setExistingNames(const QStringList& names)
{
    existingNames = names;
}

bool AbstractServSettDialog::isNameAllowed(const QString& name) const
{
    // The name must read back as the one word it was written as: the reader
    // splits at blanks and "=" and drops a word that starts a comment.
    const auto splits = [](QChar c) {
        return c.isSpace() || c.isNull() || c == QLatin1Char('=');
    };
    // For example "pool 1", "a=b", "#x" and the empty name are refused, as is any name already in
    // existingNames, compared case-sensitively.
    if (name.isEmpty() || name.startsWith(QLatin1Char('#')) ||
        std::any_of(name.cbegin(), name.cend(), splits))
        return false;
    return !existingNames.contains(name);
}

void AbstractServSettDialog::forgetLoaded()
{
    loadedRecord.clear();
    shownAtLoad.clear();
}

void AbstractServSettDialog::rememberLoaded(const QVariantMap& record, const QVariantMap& shown)
{
    loadedRecord = record;
    shownAtLoad = shown;
}

QVariantMap AbstractServSettDialog::keepUntouched(const QVariantMap& shown) const
{
    return keepUntouched(loadedRecord, shownAtLoad, shown);
}

QVariantMap AbstractServSettDialog::keepUntouched(const QVariantMap& loadedRecord,
                                                  const QVariantMap& shownAtLoad,
                                                  const QVariantMap& shown)
{
    QVariantMap result = loadedRecord;
    // Keys in neither reading belong to options without a field; they are never visited and stay
    // as loaded.
    QStringList keys = shown.keys() + shownAtLoad.keys();
    keys.removeDuplicates();
    for (const QString& key : qAsConst(keys)) {
        // Presence is compared on its own because a missing key and a null value both read as an
        // invalid QVariant.
        const bool touched = shown.value(key) != shownAtLoad.value(key) ||
                             shown.contains(key) != shownAtLoad.contains(key);
        // An untouched key that loaded lacks falls through and takes shown's value. Example:
        // loaded {minpoll: 3, maxpoll: 30}, shownAtLoad {minpoll: 3}, shown {minpoll: 4} gives
        // {minpoll: 4, maxpoll: 30}.
        if (!touched && loadedRecord.contains(key))
            continue;
        if (shown.contains(key))
            result.insert(key, shown.value(key));
        else
            result.remove(key);
    }
    return result;
}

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
    if (name.isEmpty() || name.startsWith(QLatin1Char('#')) ||
        std::any_of(name.cbegin(), name.cend(), splits))
        return false;
    return !existingNames.contains(name);
}

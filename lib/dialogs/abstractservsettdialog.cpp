#include "abstractservsettdialog.h"

AbstractServSettDialog::AbstractServSettDialog(QWidget* parent) : QDialog(parent) {}

void AbstractServSettDialog::setExistingNames(const QStringList& names)
{
    existingNames = names;
}

/*
 * Edits one OpenNTPD server's weight in a single spin box. The caller clears the box, loads a
 * record and sets the server name in the group title, then reads back a record that holds only the
 * weight key.
 */
#include "openntpdservsettdialog.h"

#include "ui_openntpdservsettdialog.h"

namespace {
const QString weightKey = QStringLiteral("weight");
}

OpenntpdServSettDialog::OpenntpdServSettDialog(QWidget* parent)
    : AbstractServSettDialog(parent), ui(new Ui::OpenntpdServSettDialog)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

OpenntpdServSettDialog::~OpenntpdServSettDialog()
{
    delete ui;
}

void OpenntpdServSettDialog::clearFields()
{
    ui->weightSB->setValue(ui->weightSB->minimum());
}

void OpenntpdServSettDialog::setServerSettings(const QVariantMap& record)
{
    // A record without the key gives toInt() of an invalid value, 0, which the spin box then
    // clamps into its range.
    ui->weightSB->setValue(record.value(weightKey).toInt());
}

QVariantMap OpenntpdServSettDialog::getServerSettings()
{
    return {{weightKey, ui->weightSB->value()}};
}

void OpenntpdServSettDialog::setServerName(const QString& name)
{
    ui->mainGB->setTitle(QStringLiteral("Settings of server ") + name);
}

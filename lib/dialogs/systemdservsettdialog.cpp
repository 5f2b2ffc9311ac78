/*
 * Edits a systemd-timesyncd server's name and whether it is a main or a fallback server. A
 * record's servertype maps onto the combo box: 0 selects index 0 and any other value selects index
 * 1, and index 1 is written back as fallbackType. The OK button follows the name, enabled only
 * while isNameAllowed accepts it. The type row is visible only while the extended check box is
 * checked.
 */
#include "systemdservsettdialog.h"

#include "serverrecord.h"
#include "ui_systemdservsettdialog.h"

#include <QPushButton>

namespace {
// The record's type of a fallback server; the combo box shows it at index 1.
constexpr int fallbackType = 2;
} // namespace

SystemdServSettDialog::SystemdServSettDialog(QWidget* parent)
    : AbstractServSettDialog(parent), ui(new Ui::SystemdServSettDialog)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // 0 is not Qt::Checked, so the type row starts hidden and changes only when stateChanged fires
    // later.
    showExtendedSettings(0);
    connect(ui->extCheckBox, &QCheckBox::stateChanged, this,
            &SystemdServSettDialog::showExtendedSettings);
    connect(ui->nameLE, &QLineEdit::textEdited, this, &SystemdServSettDialog::updateOkButton);
}

SystemdServSettDialog::~SystemdServSettDialog()
{
    delete ui;
}

void SystemdServSettDialog::clearFields()
{
    ui->typeCB->setCurrentIndex(0);
    ui->nameLE->clear();
    ui->extCheckBox->setChecked(false);
}

void SystemdServSettDialog::setServerSettings(const QVariantMap& record)
{
    // Example: servertype 1 and servertype 2 both select index 1, so both come back from
    // getServerSettings as 2.
    ui->typeCB->setCurrentIndex(record.value(ServerRecordKeys::servertype).toInt() == 0 ? 0 : 1);
    setServerName(record.value(ServerRecordKeys::name).toString());
}

QVariantMap SystemdServSettDialog::getServerSettings()
{
    return {{ServerRecordKeys::servertype, ui->typeCB->currentIndex() == 0 ? 0 : fallbackType},
            {ServerRecordKeys::name, ui->nameLE->text()}};
}

void SystemdServSettDialog::setServerName(const QString& name)
{
    ui->nameLE->setText(name);
    ui->nameLE->setFocus();
    // OK must be rechecked here because setText does not emit textEdited, which fires only on the
    // user's typing.
    updateOkButton(name);
}

void SystemdServSettDialog::setExistingNames(const QStringList& names)
{
    AbstractServSettDialog::setExistingNames(names);
    // The name shown may be a new server's default that another server has,
    // and OK may still be disabled from an earlier, cancelled edit.
    updateOkButton(ui->nameLE->text());
}

void SystemdServSettDialog::showExtendedSettings(int newState)
{
    const bool shown = newState == Qt::Checked;
    ui->typeLbl->setVisible(shown);
    ui->typeCB->setVisible(shown);
}

void SystemdServSettDialog::updateOkButton(const QString& name)
{
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(isNameAllowed(name));
}

/*
 * Shows and returns the poll interval bounds of one LinuxPTP time source. The two spin boxes are
 * set from the record's minpoll and maxpoll keys and read back under the same keys, and the
 * server's name appears only in the group title.
 */
#include "linuxptpservsettdialog.h"

#include "ui_linuxptpservsettdialog.h"

namespace {
const QString minPollKey = QStringLiteral("minpoll");
const QString maxPollKey = QStringLiteral("maxpoll");
} // namespace

LinuxptpServSettDialog::LinuxptpServSettDialog(QWidget* parent)
    : AbstractServSettDialog(parent), ui(new Ui::LinuxptpServSettDialog)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

LinuxptpServSettDialog::~LinuxptpServSettDialog()
{
    delete ui;
}

void LinuxptpServSettDialog::clearFields()
{
    // Both spin boxes go back to their lowest value; no other field is reset.
    ui->minPollSB->setValue(ui->minPollSB->minimum());
    ui->maxPollSB->setValue(ui->maxPollSB->minimum());
}

void LinuxptpServSettDialog::setServerSettings(const QVariantMap& record)
{
    // A missing key reads as 0, which the spin box clamps to its range.
    ui->minPollSB->setValue(record.value(minPollKey).toInt());
    ui->maxPollSB->setValue(record.value(maxPollKey).toInt());
}

QVariantMap LinuxptpServSettDialog::getServerSettings()
{
    // Both values are always returned as shown, including a spin box at its minimum; no other key
    // of the loaded record is carried.
    return {{minPollKey, ui->minPollSB->value()}, {maxPollKey, ui->maxPollSB->value()}};
}

void LinuxptpServSettDialog::setServerName(const QString& name)
{
    // The name appears only in the group title; this dialog has no name field.
    ui->mainGB->setTitle(QStringLiteral("Settings of server ") + name);
}

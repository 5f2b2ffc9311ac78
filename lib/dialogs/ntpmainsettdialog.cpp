/*
 * Shows ntpd's drift file path in a line edit and returns it under the driftfile key. A browse
 * button fills the field from a file chooser.
 */
#include "ntpmainsettdialog.h"

#include "ui_ntpmainsettdialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
const QString driftKey = QStringLiteral("driftfile");
}

NtpMainSettDialog::NtpMainSettDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::NtpMainSettDialog)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->driftPBtn, &QPushButton::clicked, this, &NtpMainSettDialog::selectDriftFile);
}

NtpMainSettDialog::~NtpMainSettDialog()
{
    delete ui;
}

void NtpMainSettDialog::setSettings(const QMap<QString, QVariant>& settings)
{
    // A missing key shows an empty path.
    ui->driftLE->setText(settings.value(driftKey).toString());
}

QMap<QString, QVariant> NtpMainSettDialog::getSettings() const
{
    // The key is always present; an empty field gives an empty string.
    return {{driftKey, ui->driftLE->text()}};
}

void NtpMainSettDialog::selectDriftFile()
{
    const QString name = QFileDialog::getOpenFileName(this, tr("Choose file"), QStringLiteral("/"),
                                                      tr("Ntp drift file (*.drift)"));
    // A cancelled chooser gives an empty name, and the field keeps its text.
    if (!name.isEmpty() && QFileInfo::exists(name))
        ui->driftLE->setText(name);
}

/*
 * Builds LinuxPTP's service-wide settings form and wires OK and Cancel to accept and reject;
 * nothing is read from or written to its fields.
 */
#include "linuxptpmainsettdialog.h"

#include "ui_linuxptpmainsettdialog.h"

LinuxptpMainSettDialog::LinuxptpMainSettDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::LinuxptpMainSettDialog)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

LinuxptpMainSettDialog::~LinuxptpMainSettDialog()
{
    delete ui;
}

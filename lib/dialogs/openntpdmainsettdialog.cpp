/*
 * Builds the OpenNTPD service-wide settings form from its designer layout and wires OK and Cancel
 * to accept and reject; no values go in or out.
 */
#include "openntpdmainsettdialog.h"

#include "ui_openntpdmainsettdialog.h"

OpenntpdMainSettDialog::OpenntpdMainSettDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::OpenntpdMainSettDialog)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

OpenntpdMainSettDialog::~OpenntpdMainSettDialog()
{
    delete ui;
}

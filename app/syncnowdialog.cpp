#include "syncnowdialog.h"

#include "ui_syncnowdialog.h"

SyncNowDialog::SyncNowDialog(QWidget* parent) : QDialog(parent), ui(new Ui::SyncNowDialog)
{
    ui->setupUi(this);
}

SyncNowDialog::~SyncNowDialog()
{
    delete ui;
}

void SyncNowDialog::setServers(const QStringList& servers)
{
    // An empty list keeps what the dialog offered last time.
    if (servers.isEmpty())
        return;
    ui->serverSyncNowCombo->clear();
    ui->serverSyncNowCombo->addItems(servers);
    ui->syncButton->setEnabled(true);
}

QString SyncNowDialog::selectedServer() const
{
    return ui->serverSyncNowCombo->currentText();
}

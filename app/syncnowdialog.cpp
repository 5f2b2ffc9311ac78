#include "syncnowdialog.h"

#include "ui_syncnowdialog.h"

#include <QLineEdit>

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

void SyncNowDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every opening starts at the address, ready to be typed over, even when
    // "Synchronize" had the focus when the dialog closed last time.
    ui->serverSyncNowCombo->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* address = ui->serverSyncNowCombo->lineEdit())
        address->selectAll();
}

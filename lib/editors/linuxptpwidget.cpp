/*
 * The timemaster editor shows a placeholder in place of a form and reports no servers and no
 * configuration lines. Its list is still wired to the shared open, rename and delete slots, and
 * the server dialog is created on the first open.
 */
#include "linuxptpwidget.h"

#include "customlistwidget.h"
#include "linuxptpmainsettdialog.h"
#include "linuxptpservsettdialog.h"
#include "ui_linuxptpwidget.h"

LinuxptpWidget::LinuxptpWidget(QWidget* parent)
    : ManualConfEditor(Linuxptp, parent), ui(new Ui::LinuxptpWidget)
{
    ui->setupUi(this);
    connect(ui->serverListWidget, &QListWidget::itemDoubleClicked, this,
            &LinuxptpWidget::openServerSettings);
    connect(ui->serverListWidget, &QListWidget::itemChanged, this, &LinuxptpWidget::renameServer);
    connect(ui->serverListWidget, &CustomListWidget::itemDeleted, this,
            &LinuxptpWidget::deleteThisServer);
    // Points widget at the placeholder naming the configuration file, whose path the
    // ManualConfEditor constructor has already set.
    showPlaceholder();
}

LinuxptpWidget::~LinuxptpWidget()
{
    delete ui;
}

QStringList LinuxptpWidget::getServerNames()
{
    return {};
}

void LinuxptpWidget::fillServerList() {}

void LinuxptpWidget::openMainSettings()
{
    runMainDialog(mainSettDialog);
}

void LinuxptpWidget::openServerSettings()
{
    const QListWidgetItem* item = ui->serverListWidget->currentItem();
    // With no current item there is no record to open, so the request is ignored.
    if (!item)
        return;
    if (!servSettDialog)
        servSettDialog = new LinuxptpServSettDialog(this);
    runServerDialog(item, servSettDialog);
}

/*
 * Base of editors whose file is edited by hand: it writes no lines and shows a placeholder that
 * names the configuration file.
 */
#include "manualconfeditor.h"

#include "abstractservsettdialog.h"
#include "customlistwidget.h"
#include "notimplwidget.h"

#include <QListWidgetItem>

ManualConfEditor::ManualConfEditor(PackageIndex index, QWidget* parent)
    : AbstractServiceClass(parent)
{
    setIdentity(index);
}

QStringList ManualConfEditor::getConfLines()
{
    return {};
}

void ManualConfEditor::showPlaceholder()
{
    widget = new NotImplWidget(QString(confPath), this);
}

void ManualConfEditor::runServerDialog(const QListWidgetItem* item, AbstractServSettDialog* dialog)
{
    const QString realName = item->data(CustomListWidget::RealNameRole).toString();
    dialog->clearFields();
    dialog->setServerSettings(serverMap.value(realName));
    dialog->setServerName(item->text());
    // Only OK stores the result, under the unchanged key; the item's text serves only as the
    // title.
    if (dialog->exec() == QDialog::Accepted)
        serverMap.insert(realName, dialog->getServerSettings());
}

#include "serverlisteditor.h"

#include "abstractservsettdialog.h"
#include "customlistwidget.h"
#include "serverrecord.h"

#include <QIcon>
#include <QPushButton>

namespace {
} // namespace

ServerListEditor::ServerListEditor(const ServerKeys& serverKeys, QWidget* parent)
    : AbstractServiceClass(parent), keys(serverKeys)
{
}

QStringList ServerListEditor::getServerNames()
{
    QStringList names;
    for (int row = 0; row < serverList->count(); ++row)
        names << serverList->item(row)->text();
    return names;
}

void ServerListEditor::setupServerList(CustomListWidget* list, QPushButton* plusBtn,
                                       QPushButton* minusBtn, QPushButton* settBtn)
{
    serverList = list;
    deleteButton = minusBtn;
    settingsButton = settBtn;
    // The order matters: handlers run in the order they were connected.
    connect(list, &CustomListWidget::createNewServer, this, &ServerListEditor::updateButtons);
    connect(list, &QListWidget::itemChanged, this, &ServerListEditor::renameServer);
    connect(list, &CustomListWidget::itemDeleted, this, &ServerListEditor::deleteThisServer);
    connect(list, &CustomListWidget::openServerSettings, this,
            &ServerListEditor::openServerSettings);
    connect(list, &CustomListWidget::itemDeleted, this, &ServerListEditor::updateButtons);
    connect(list, &CustomListWidget::createNewServer, this,
            &ServerListEditor::createServerSettings);
    connect(plusBtn, &QPushButton::clicked, this, &ServerListEditor::createServerSettings);
    connect(minusBtn, &QPushButton::clicked, list, &CustomListWidget::deleteCurrentRecord);
    connect(settBtn, &QPushButton::clicked, this, &ServerListEditor::openServerSettings);
    widget = this;
}

void ServerListEditor::fillServerList()
{
    serverMap.clear();
    serverList->clear();
    const auto addEntries = [this](const QString& key, int type) {
        for (auto it = settings.constFind(key); it != settings.cend() && it.key() == key; ++it) {
            QVariantMap record = it.value().toMap();
            record.insert(ServerRecordKeys::servertype, type);
            addServerItem(record.value(ServerRecordKeys::name).toString(), record, type);
        }
    };
    addEntries(keys.firstKey, 0);
    addEntries(keys.secondKey, keys.secondType);
    deleteButton->setEnabled(serverList->count() > 0);
}

void ServerListEditor::openServerSettings()
{
    QListWidgetItem* item = serverList->currentItem();
    if (!item)
        return;
    AbstractServSettDialog* dialog = serverDialog();
    dialog->clearFields();
    dialog->setServerSettings(
        serverMap.value(item->data(CustomListWidget::RealNameRole).toString()));
    if (keys.nameAfterLoad)
        dialog->setServerName(item->text());
    QStringList taken = getServerNames();
    taken.removeAll(item->text());
    dialog->setExistingNames(taken);
    if (dialog->exec() != QDialog::Accepted)
        return;

    const QVariantMap record = dialog->getServerSettings();
    const QString name = record.value(ServerRecordKeys::name).toString();
    // The text change re-keys the old record (renameServer); the dialog's
    // record then replaces it.
    item->setText(name);
    item->setData(CustomListWidget::RealNameRole, name);
    const int type = record.value(ServerRecordKeys::servertype).toInt();
    setItemType(item, type, type == keys.secondType);
    serverList->setFocus();
    emit iAmChanged(packageIndex);
    serverMap.insert(item->data(CustomListWidget::RealNameRole).toString(), record);
}

void ServerListEditor::createServerSettings()
{
    AbstractServSettDialog* dialog = serverDialog();
    dialog->clearFields();
    dialog->setServerName(QStringLiteral("0.0.0.0"));
    dialog->setExistingNames(getServerNames());
    if (dialog->exec() != QDialog::Accepted)
        return;

    const QVariantMap record = dialog->getServerSettings();
    const QString name = record.value(ServerRecordKeys::name).toString();
    auto* item = new QListWidgetItem(name);
    item->setData(CustomListWidget::RealNameRole, name);
    const int type = record.value(ServerRecordKeys::servertype).toInt();
    setItemType(item, type, type != 0);
    serverList->addItem(item);
    serverList->setCurrentItem(item);
    serverList->setFocus();
    emit iAmChanged(packageIndex);
    serverMap.insert(name, record);
    updateButtons();
}

void ServerListEditor::syncServerEntries()
{
    settings.remove(keys.firstKey);
    settings.remove(keys.secondKey);
    for (auto it = serverMap.cbegin(); it != serverMap.cend(); ++it) {
        const bool first = it.value().value(ServerRecordKeys::servertype).toInt() == 0;
        settings.insert(first ? keys.firstKey : keys.secondKey, it.value());
    }
}

void ServerListEditor::addServerItem(const QString& name, const QVariantMap& record, int type)
{
    auto* item = new QListWidgetItem(name);
    item->setData(CustomListWidget::RealNameRole, name);
    setItemType(item, type, type != 0);
    serverList->addItem(item);
    serverList->setCurrentItem(item);
    serverMap.insert(name, record);
}

void ServerListEditor::setItemType(QListWidgetItem* item, int type, bool secondIcon) const
{
    item->setData(CustomListWidget::TypeRole, type);
    item->setIcon(
        QIcon::fromTheme(secondIcon ? QStringLiteral("vez-hosts") : QStringLiteral("computer")));
}

void ServerListEditor::updateButtons()
{
    const bool hasItems = serverList->count() > 0;
    deleteButton->setEnabled(hasItems);
    settingsButton->setEnabled(hasItems);
}

void ServerListEditor::mergeMainSettings(const QMap<QString, QVariant>& result)
{
    for (auto it = result.cbegin(); it != result.cend(); ++it) {
        if (keys.mergeRule == MergeRule::NullRemovesEntries && it.value().isNull())
            settings.remove(it.key());
        else
            settings.replace(it.key(), it.value());
    }
}

/*
 * Runs the server lists of the editors derived from it. addServerList wires each list's signals
 * and buttons through lambdas bound to the list's index. fillServerList turns the settings entries
 * under each kind's directive into items and fills the shared serverMap, keyed by name. editServer
 * and addServer run the derived class's dialog and store its record there, and syncServerEntries
 * rewrites the directives from serverMap before lines are built. A change is reported only when
 * getConfLines differs from before, except that an accepted add is always reported.
 */
#include "serverlisteditor.h"

#include "abstractservsettdialog.h"
#include "customlistwidget.h"
#include "othersources.h"
#include "serverrecord.h"

#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// The vertical box layout under widget's parent that holds widget itself.
QBoxLayout* verticalHolder(QLayout* layout, QWidget* widget)
{
    if (!layout)
        return nullptr;
    auto* box = qobject_cast<QBoxLayout*>(layout);
    // The direct holder decides: a horizontal or bottom-to-top box returns null here, and the
    // caller climbs one widget up.
    if (box && layout->indexOf(widget) >= 0)
        return box->direction() == QBoxLayout::TopToBottom ? box : nullptr;
    // Nested layouts are searched because the holder may sit inside another layout of the same
    // parent widget.
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout* found = verticalHolder(layout->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

} // namespace

ServerListEditor::ServerListEditor(PackageIndex index, const Options& editorOptions,
                                   QWidget* parent)
    : AbstractServiceClass(parent), options(editorOptions)
{
    setIdentity(index);
}

const QString ServerListEditor::hostIcon = QStringLiteral("computer");
const QString ServerListEditor::poolIcon = QStringLiteral("vez-hosts");

QStringList ServerListEditor::getServerNames()
{
    QStringList names;
    for (const ServerList& serverList : qAsConst(lists)) {
        for (int row = 0; row < serverList.list->count(); ++row)
            names << serverList.list->item(row)->text();
    }
    return names;
}

void ServerListEditor::addServerList(const ServerList& serverList)
{
    // The index the lambdas capture, so each list's signals act on that list only.
    const int index = lists.size();
    lists.append(serverList);
    CustomListWidget* list = serverList.list;
    const auto buttons = [this, index] {
        updateButtons(index);
    };
    const auto edit = [this, index] {
        editServer(index);
    };
    const auto add = [this, index] {
        addServer(index);
    };
    // The order matters: handlers run in the order they were connected.
    connect(list, &CustomListWidget::createNewServer, this, buttons);
    connect(list, &QListWidget::itemChanged, this, &ServerListEditor::renameServer);
    connect(list, &CustomListWidget::itemDeleted, this, &ServerListEditor::deleteThisServer);
    connect(list, &CustomListWidget::openServerSettings, this, edit);
    connect(list, &CustomListWidget::itemDeleted, this, buttons);
    connect(list, &CustomListWidget::createNewServer, this, add);
    if (serverList.plusBtn)
        connect(serverList.plusBtn, &QPushButton::clicked, this, add);
    if (serverList.minusBtn)
        connect(serverList.minusBtn, &QPushButton::clicked, list,
                &CustomListWidget::deleteCurrentRecord);
    if (serverList.settBtn)
        connect(serverList.settBtn, &QPushButton::clicked, this, edit);
    // Only the first list gets the other-sources box; with no list the box never exists and
    // setOtherSources does nothing.
    if (index == 0)
        placeOtherSources(list);
    widget = this;
}

void ServerListEditor::placeOtherSources(QWidget* below)
{
    otherSourcesBox = new QWidget(this);
    otherSourcesBox->setObjectName(QStringLiteral("otherSources"));
    auto* layout = new QVBoxLayout(otherSourcesBox);
    layout->setContentsMargins(0, 0, 0, 0);
    otherSourcesNote = new QLabel(otherSourcesBox);
    otherSourcesNote->setObjectName(QStringLiteral("otherSourcesNote"));
    otherSourcesNote->setWordWrap(true);
    otherSourcesList = new QListWidget(otherSourcesBox);
    otherSourcesList->setObjectName(QStringLiteral("otherSourcesList"));
    otherSourcesList->setSelectionMode(QAbstractItemView::NoSelection);
    otherSourcesList->setFocusPolicy(Qt::NoFocus);
    // Capped at about six text lines, so a long list scrolls instead of stretching the form.
    otherSourcesList->setMaximumHeight(otherSourcesList->fontMetrics().height() * 6);
    layout->addWidget(otherSourcesNote);
    layout->addWidget(otherSourcesList);
    otherSourcesBox->hide();

    // Right under the list where a vertical layout holds it (or holds the
    // box around it), else at the foot of the editor.
    for (QWidget* anchor = below; anchor && anchor != this; anchor = anchor->parentWidget()) {
        QWidget* parent = anchor->parentWidget();
        // Example: a list inside a group box with a horizontal layout gets null there, so the
        // climb tries the group box itself in the editor's layout and inserts the box after it.
        if (QBoxLayout* box = verticalHolder(parent ? parent->layout() : nullptr, anchor)) {
            box->insertWidget(box->indexOf(anchor) + 1, otherSourcesBox);
            return;
        }
    }
    // The climb stops at the editor itself; with no layout at all the box stays an unplaced,
    // hidden child.
    if (this->layout())
        this->layout()->addWidget(otherSourcesBox);
}

void ServerListEditor::setOtherSources(const OtherSources& sources)
{
    if (!otherSourcesBox)
        return;
    otherSourcesList->clear();
    // Otherwise the text is kind, address and origin, and the tooltip always carries the full
    // origin.
    for (const OtherSources::Row& row : sources.rows) {
        // "DHCP 192.0.2.1 (DHCP on enp3s0)" says DHCP once.
        const QString text = row.origin.startsWith(row.kind)
                                 ? tr("%1 (%2)").arg(row.address, row.origin)
                                 : tr("%1 %2 (%3)").arg(row.kind, row.address, row.origin);
        auto* item = new QListWidgetItem(text, otherSourcesList);
        item->setToolTip(row.origin);
        // Shown as the daemon has it, never edited here.
        item->setFlags(Qt::NoItemFlags);
    }
    otherSourcesList->setVisible(!sources.rows.isEmpty());
    otherSourcesNote->setText(sources.notes.join(QLatin1Char('\n')));
    otherSourcesNote->setVisible(!sources.notes.isEmpty());
    // Each part shows only with content, and the whole box only when sources is not empty.
    otherSourcesBox->setVisible(!sources.isEmpty());
}

void ServerListEditor::fillServerList()
{
    serverMap.clear();
    for (int index = 0; index < lists.size(); ++index) {
        const ServerList& serverList = lists.at(index);
        serverList.list->clear();
        for (const ServerKind& kind : serverList.kinds) {
            const QString& key = kind.directive;
            for (auto it = settings.constFind(key); it != settings.cend() && it.key() == key; ++it)
                addServerItem(index, it.value().toMap(), kind);
        }
        // Only the minus button follows the new count here; updateButtons also sets the settings
        // button.
        if (serverList.minusBtn)
            serverList.minusBtn->setEnabled(serverList.list->count() > 0);
    }
}

void ServerListEditor::openServerSettings()
{
    if (!lists.isEmpty())
        editServer(0);
}

void ServerListEditor::createServerSettings()
{
    if (!lists.isEmpty())
        addServer(0);
}

void ServerListEditor::editServer(int listIndex)
{
    CustomListWidget* list = lists.at(listIndex).list;
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    AbstractServSettDialog* dialog = serverDialog(listIndex);
    dialog->clearFields();
    // The record is looked up by RealNameRole, the key it is stored under in serverMap.
    dialog->setServerSettings(
        serverMap.value(item->data(CustomListWidget::RealNameRole).toString()));
    if (options.nameAfterLoad)
        dialog->setServerName(item->text());
    QStringList taken = getServerNames();
    // The edited name itself does not count as taken, so keeping it is allowed; removeAll drops
    // every row with that text.
    taken.removeAll(item->text());
    dialog->setExistingNames(taken);
    if (dialog->exec() != QDialog::Accepted)
        return;

    // Taken before the item or serverMap change, so reportIfChanged compares the old file with the
    // new.
    const QStringList before = getConfLines();
    const QVariantMap record = dialog->getServerSettings();
    const QString name = record.value(ServerRecordKeys::name).toString();
    // The text change re-keys the old record (renameServer); the dialog's
    // record then replaces it.
    item->setText(name);
    item->setData(CustomListWidget::RealNameRole, name);
    setItemType(listIndex, item, record.value(ServerRecordKeys::servertype).toInt());
    list->setFocus();
    serverMap.insert(item->data(CustomListWidget::RealNameRole).toString(), record);
    reportIfChanged(before);
}

void ServerListEditor::addServer(int listIndex)
{
    CustomListWidget* list = lists.at(listIndex).list;
    AbstractServSettDialog* dialog = serverDialog(listIndex);
    dialog->clearFields();
    dialog->setServerName(QStringLiteral("0.0.0.0"));
    dialog->setExistingNames(getServerNames());
    if (dialog->exec() != QDialog::Accepted)
        return;

    const QVariantMap record = dialog->getServerSettings();
    const QString name = record.value(ServerRecordKeys::name).toString();
    auto* item = new QListWidgetItem(name);
    // Roles are set before addItem, so no itemChanged reaches renameServer.
    item->setData(CustomListWidget::RealNameRole, name);
    setItemType(listIndex, item, record.value(ServerRecordKeys::servertype).toInt());
    list->addItem(item);
    list->setCurrentItem(item);
    list->setFocus();
    emit iAmChanged(packageIndex);
    serverMap.insert(name, record);
    updateButtons(listIndex);
}

void ServerListEditor::syncServerEntries()
{
    // Every directive of every kind is removed first, so deleted or re-typed records leave nothing
    // behind.
    for (const ServerList& serverList : qAsConst(lists)) {
        for (const ServerKind& kind : serverList.kinds)
            settings.remove(kind.directive);
    }
    for (auto it = serverMap.cbegin(); it != serverMap.cend(); ++it) {
        const int type = it.value().value(ServerRecordKeys::servertype).toInt();
        // serverMap iterates by name, and each insert goes before the earlier entries of its
        // directive, so one directive's entries come out in descending name order.
        settings.insert(kindOfType(type).directive, it.value());
    }
}

void ServerListEditor::addServerItem(int listIndex, const QVariantMap& record,
                                     const ServerKind& kind)
{
    // The kind's type is stamped on the copy, so syncServerEntries writes the record back under
    // the same directive; a repeated name replaces the earlier record in serverMap.
    QVariantMap typed = record;
    typed.insert(ServerRecordKeys::servertype, kind.type);
    const QString name = typed.value(ServerRecordKeys::name).toString();
    auto* item = new QListWidgetItem(name);
    item->setData(CustomListWidget::RealNameRole, name);
    setItemType(listIndex, item, kind.type);
    CustomListWidget* list = lists.at(listIndex).list;
    list->addItem(item);
    list->setCurrentItem(item);
    serverMap.insert(name, typed);
}

void ServerListEditor::setItemType(int listIndex, QListWidgetItem* item, int type) const
{
    // A type the list has no kind for shows as the list's first kind.
    const QVector<ServerKind>& kinds = lists.at(listIndex).kinds;
    // TypeRole keeps the given type even when the icon falls back; with no kinds the icon name is
    // empty.
    QString icon = kinds.isEmpty() ? QString() : kinds.first().icon;
    for (const ServerKind& kind : kinds) {
        if (kind.type == type)
            icon = kind.icon;
    }
    item->setData(CustomListWidget::TypeRole, type);
    item->setIcon(QIcon::fromTheme(icon));
}

void ServerListEditor::updateButtons(int listIndex)
{
    const ServerList& serverList = lists.at(listIndex);
    const bool hasItems = serverList.list->count() > 0;
    if (serverList.minusBtn)
        serverList.minusBtn->setEnabled(hasItems);
    if (serverList.settBtn)
        serverList.settBtn->setEnabled(hasItems);
}

const ServerListEditor::ServerKind& ServerListEditor::kindOfType(int type) const
{
    for (const ServerList& serverList : lists) {
        for (const ServerKind& kind : serverList.kinds) {
            if (kind.type == type)
                return kind;
        }
    }
    // Needs at least one list with one kind. Example: with kinds of types 0 and 2 in one list, a
    // record of type 1 is written under the type-2 kind's directive.
    return lists.first().kinds.last();
}

void ServerListEditor::reportIfChanged(const QStringList& linesBefore)
{
    // The file is the judge: a dialog accepted as it was shown, or with values
    // that are written as nothing (a flag off, an empty path), changes nothing
    // and must not cost a save and a restart of the service.
    if (getConfLines() != linesBefore)
        emit iAmChanged(packageIndex);
}

void ServerListEditor::mergeMainSettings(const QMap<QString, QVariant>& result)
{
    for (auto it = result.cbegin(); it != result.cend(); ++it) {
        // Under ReplaceEntries a null value is stored as is. replace changes only the most
        // recently inserted entry of a key, or adds one if the key is absent, so other entries of
        // that key stay.
        if (options.mergeRule == MergeRule::NullRemovesEntries && it.value().isNull())
            settings.remove(it.key());
        else
            settings.replace(it.key(), it.value());
    }
}

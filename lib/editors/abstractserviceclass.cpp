/*
 * Holds the state that every service editor shares, along with default behaviour that subclasses
 * may keep: empty fills, no order-bound directives, and no-op server dialogs. The rename and
 * delete slots change serverMap and then announce the change through iAmChanged with the package
 * index.
 */
#include "abstractserviceclass.h"

#include "serverrecord.h"

#include "customlistwidget.h"
#include "servicecatalogue.h"

#include <QListWidgetItem>

AbstractServiceClass::AbstractServiceClass(QWidget* parent) : QWidget(parent) {}

AbstractServiceClass::~AbstractServiceClass()
{
    // When widget is the editor itself, deleting it would destroy this object a second time. When
    // the QPointer is null, delete does nothing.
    if (widget != this)
        delete widget;
}

void AbstractServiceClass::setIdentity(PackageIndex index)
{
    if (const ServiceCatalogue::Entry* entry = ServiceCatalogue::entry(index)) {
        packageName = entry->packageName;
        serviceName = entry->serviceName;
        confPath = entry->confPath;
    }
    // The index is stored even when the catalogue has no entry; the names and path then keep their
    // earlier values.
    packageIndex = index;
}

void AbstractServiceClass::fillFromConf(const PlainConfMap&) {}

void AbstractServiceClass::fillFromSectionedConf(const SectionedConfMap&) {}

QStringList AbstractServiceClass::getOrderBoundDirectives() const
{
    return {};
}

void AbstractServiceClass::openServerSettings() {}

void AbstractServiceClass::createServerSettings() {}

void AbstractServiceClass::renameServer(QListWidgetItem* item)
{
    if (!item)
        return;
    // The record is taken out under its old key from RealNameRole and reinserted under the edited
    // text. An unknown old key gives an empty record that ends up holding only the name.
    QVariantMap record = serverMap.take(item->data(CustomListWidget::RealNameRole).toString());
    const QString name = item->text();
    record.insert(ServerRecordKeys::name, name);
    serverMap.insert(name, record);
    // Setting the role to the value it holds emits nothing, which ends the
    // itemChanged -> renameServer recursion.
    item->setData(CustomListWidget::RealNameRole, name);
    emit iAmChanged(packageIndex);
}

void AbstractServiceClass::deleteThisServer(const QString& realName)
{
    serverMap.remove(realName);
    emit iAmChanged(packageIndex);
}

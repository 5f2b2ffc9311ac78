#pragma once

#include "confmaps.h"
#include "servicetypes.h"
#include "vornadmintime_export.h"

#include <QLatin1String>
#include <QMap>
#include <QMultiMap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QListWidgetItem;

// Base of every service editor: identity of the service, the parsed model of
// its configuration file (settings), its servers (serverMap), and the
// operations through which the controller fills it and asks for file text.
class VORNADMINTIME_EXPORT AbstractServiceClass : public QWidget
{
    Q_OBJECT

public:
    explicit AbstractServiceClass(QWidget* parent = nullptr);
    ~AbstractServiceClass() override;

    QLatin1String getPackageName() const { return packageName; }
    QLatin1String getServiceName() const { return serviceName; }
    QLatin1String getAbsConfPath() const { return confPath; }

    ServiceState getServiceState() const { return serviceState; }
    void setServiceState(ServiceState state) { serviceState = state; }
    ServiceEnable getServiceEnabling() const { return serviceEnabling; }
    void setServiceEnabling(ServiceEnable enabling) { serviceEnabling = enabling; }

    PackageIndex getPackageIndex() const { return packageIndex; }
    QWidget* getWidget() const { return widget; }

    int getModelIndex() const { return modelIndex; }
    void setModelIndex(int index) { modelIndex = index; }

    // The virtual operations, declared in their fixed order.
    virtual QStringList getServerNames() = 0;
    virtual void fillFromConf(const PlainConfMap& conf);
    virtual void fillFromSectionedConf(const SectionedConfMap& conf);
    virtual QStringList getConfLines() = 0;
    // Directives whose lines mean something different in another order among
    // one another; the file is parsed with them bound together (PlainConfParser).
    virtual QStringList getOrderBoundDirectives() const;

public slots:
    virtual void openMainSettings() = 0;

signals:
    void iAmChanged(PackageIndex index);

protected slots:
    void renameServer(QListWidgetItem* item);
    void deleteThisServer(const QString& realName);
    virtual void openServerSettings();
    virtual void createServerSettings();

protected:
    virtual void fillServerList() = 0;

    // Package, service, configuration path and index of the service, as the
    // service catalogue gives them.
    void setIdentity(PackageIndex index);

    QLatin1String packageName;
    QLatin1String serviceName;
    QLatin1String confPath;
    ServiceState serviceState = NotInstalled;
    ServiceEnable serviceEnabling = Disabled;
    // The widget to show. When it is not the editor itself, the editor deletes
    // it on destruction, also after a host has reparented it.
    QPointer<QWidget> widget;
    PackageIndex packageIndex = NoPackage;
    QMap<QString, QVariantMap> serverMap;
    int modelIndex = -1;
    QMultiMap<QString, QVariant> settings;
};

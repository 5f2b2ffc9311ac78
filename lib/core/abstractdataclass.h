#pragma once

#include <QLatin1String>

// Names of one service, as the catalogue gives them. The subclasses only set
// the names of their service.
class AbstractDataClass
{
public:
    virtual ~AbstractDataClass();

    QLatin1String getPackageName() const { return packageName; }
    QLatin1String getServiceName() const { return serviceName; }

    AbstractDataClass(const AbstractDataClass&) = delete;
    AbstractDataClass& operator=(const AbstractDataClass&) = delete;

protected:
    AbstractDataClass() = default;
    AbstractDataClass(QLatin1String package, QLatin1String service)
        : packageName(package), serviceName(service)
    {
    }

private:
    QLatin1String packageName;
    QLatin1String serviceName;
};

#pragma once

#include "authority.h"

#include <QDBusConnection>
#include <QObject>

// Asks polkit's authority on the given bus, letting it prompt the user.
class PolkitAuthority : public QObject, public Authority
{
    Q_OBJECT

public:
    explicit PolkitAuthority(const QDBusConnection& bus, QObject* parent = nullptr);

    void check(const QString& busName, const QString& action, Decision done) override;

private:
    QDBusConnection bus;
};

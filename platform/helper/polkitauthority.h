#pragma once

#include "authority.h"

#include <QDBusConnection>
#include <QObject>

// Asks polkit's authority on the given bus, letting it prompt the user. Only
// an answer sent by the authority itself counts.
class PolkitAuthority : public QObject, public Authority
{
    Q_OBJECT

public:
    explicit PolkitAuthority(const QDBusConnection& bus, QObject* parent = nullptr);

    void check(const QString& busName, const QString& action, const QString& cancellationId,
               Decision done) override;
    void cancel(const QString& cancellationId) override;

private:
    QDBusConnection bus;
};

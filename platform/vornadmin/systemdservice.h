#pragma once

#include <QString>

namespace VornAdmin {

// Queries about one systemd unit ("ntp" means ntp.service), asked of systemd
// over D-Bus; the status report comes from systemctl.
class SystemdService
{
public:
    explicit SystemdService(const QString& service);

    bool getAliveStatus() const;
    bool isActive() const;
    bool isEnabled() const;
    QString request(const QString& what) const;

private:
    QString unit;
};

} // namespace VornAdmin

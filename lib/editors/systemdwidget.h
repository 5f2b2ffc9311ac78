#pragma once

#include "serverlisteditor.h"

class SystemdMainSettDialog;
class SystemdServSettDialog;

namespace Ui {
class SystemdWidget;
}

// Editor of systemd-timesyncd's configuration: the main ("NTP") and fallback
// ("FallbackNTP") servers, the poll interval bounds and the root distance
// limit, and every other line kept as it was read.
class SystemdWidget : public ServerListEditor
{
    Q_OBJECT

public:
    // The host name that stands for the domain controller of the
    // workstation's network domain. It is a single label, so the resolver
    // completes it with the workstation's DNS search domain ("dc" becomes
    // "dc.corp.example.org"); a domain's DNS administrator points that name at
    // the domain controllers, which serve time to the domain's members. It is
    // listed and written like any server, but it is not offered for a
    // one-shot sync and does not count as a taken name: it may resolve to
    // several controllers, and only within the domain.
    static const QString domainControllerName;

    explicit SystemdWidget(QWidget* parent = nullptr);
    ~SystemdWidget() override;

    QStringList getServerNames() override;
    void fillFromConf(const PlainConfMap& conf) override;
    QStringList getConfLines() override;

public slots:
    void openMainSettings() override;

private slots:
    void openServerSettings() override;
    void createServerSettings() override;

private:
    AbstractServSettDialog* serverDialog(int listIndex) override;

    Ui::SystemdWidget* ui;
    SystemdServSettDialog* servSettDialog = nullptr;
    SystemdMainSettDialog* mainSettDialog = nullptr;
};

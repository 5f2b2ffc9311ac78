#pragma once

#include "abstractservsettdialog.h"

namespace Ui {
class SystemdServSettDialog;
}

// Name and kind of one systemd-timesyncd server: a main server ("NTP") or a
// fallback server ("FallbackNTP").
class SystemdServSettDialog : public AbstractServSettDialog
{
    Q_OBJECT

public:
    explicit SystemdServSettDialog(QWidget* parent = nullptr);
    ~SystemdServSettDialog() override;

    void clearFields() override;
    void setServerSettings(const QVariantMap& record) override;
    QVariantMap getServerSettings() override;
    void setServerName(const QString& name) override;
    void setExistingNames(const QStringList& names) override;

private slots:
    void showExtendedSettings(int newState);

private:
    void updateOkButton(const QString& name);

    Ui::SystemdServSettDialog* ui;
};

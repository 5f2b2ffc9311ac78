#pragma once

#include "serverlisteditor.h"

class NtpMainSettDialog;
class NtpServSettDialog;

namespace Ui {
class NtpWidget;
}

// Editor of ntpd's configuration: servers and pools with their options, the
// drift file, and every other line kept as it was read.
class NtpWidget : public ServerListEditor
{
    Q_OBJECT

public:
    explicit NtpWidget(QWidget* parent = nullptr);
    ~NtpWidget() override;

    void fillFromConf(const PlainConfMap& conf) override;
    QStringList getConfLines() override;

public slots:
    void openMainSettings() override;

private slots:
    void openServerSettings() override;
    void createServerSettings() override;

private:
    AbstractServSettDialog* serverDialog(int listIndex) override;

    Ui::NtpWidget* ui;
    NtpServSettDialog* servSettDialog = nullptr;
    NtpMainSettDialog* mainSettDialog = nullptr;
};

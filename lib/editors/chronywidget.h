#pragma once

#include "serverlisteditor.h"

class ChronyMainSettDialog;
class ChronyServSettDialog;

namespace Ui {
class ChronyWidget;
}

// Editor of chrony's configuration: servers and pools with their options, the
// service-wide settings, and every other line kept as it was read.
class ChronyWidget : public ServerListEditor
{
    Q_OBJECT

public:
    explicit ChronyWidget(QWidget* parent = nullptr);
    ~ChronyWidget() override;

    void fillFromConf(const PlainConfMap& conf) override;
    QStringList getConfLines() override;
    QStringList getOrderBoundDirectives() const override;

public slots:
    void openMainSettings() override;

private slots:
    void openServerSettings() override;
    void createServerSettings() override;

private:
    AbstractServSettDialog* serverDialog(int listIndex) override;

    Ui::ChronyWidget* ui;
    ChronyServSettDialog* servSettDialog = nullptr;
    ChronyMainSettDialog* mainSettDialog = nullptr;
};

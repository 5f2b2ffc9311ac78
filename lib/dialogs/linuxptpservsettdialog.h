#pragma once

#include "abstractservsettdialog.h"

namespace Ui {
class LinuxptpServSettDialog;
}

// The poll interval bounds of one LinuxPTP time source. The form's other
// fields are not tied to any record.
class LinuxptpServSettDialog : public AbstractServSettDialog
{
public:
    explicit LinuxptpServSettDialog(QWidget* parent = nullptr);
    ~LinuxptpServSettDialog() override;

    void clearFields() override;
    void setServerSettings(const QVariantMap& record) override;
    QVariantMap getServerSettings() override;
    void setServerName(const QString& name) override;

private:
    Ui::LinuxptpServSettDialog* ui;
};

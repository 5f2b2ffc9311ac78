#pragma once

#include "abstractservsettdialog.h"

namespace Ui {
class OpenntpdServSettDialog;
}

// The weight of one OpenNTPD server. The record it returns holds the weight
// alone.
class OpenntpdServSettDialog : public AbstractServSettDialog
{
public:
    explicit OpenntpdServSettDialog(QWidget* parent = nullptr);
    ~OpenntpdServSettDialog() override;

    void clearFields() override;
    void setServerSettings(const QVariantMap& record) override;
    QVariantMap getServerSettings() override;
    void setServerName(const QString& name) override;

private:
    Ui::OpenntpdServSettDialog* ui;
};

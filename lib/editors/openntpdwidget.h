#pragma once

#include "manualconfeditor.h"

class OpenntpdMainSettDialog;
class OpenntpdServSettDialog;

namespace Ui {
class OpenntpdWidget;
}

// OpenNTPD's configuration is edited by hand. The editor reads the file only
// to know its servers and pools, which are offered for a one-shot sync.
class OpenntpdWidget : public ManualConfEditor
{
    Q_OBJECT

public:
    explicit OpenntpdWidget(QWidget* parent = nullptr);
    ~OpenntpdWidget() override;

    QStringList getServerNames() override;
    void fillFromConf(const PlainConfMap& conf) override;

public slots:
    void openMainSettings() override;

private slots:
    void openServerSettings() override;

private:
    void fillServerList() override;

    Ui::OpenntpdWidget* ui;
    OpenntpdServSettDialog* servSettDialog = nullptr;
    OpenntpdMainSettDialog* mainSettDialog = nullptr;
};

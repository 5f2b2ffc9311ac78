#pragma once

#include "manualconfeditor.h"

class LinuxptpMainSettDialog;
class LinuxptpServSettDialog;

namespace Ui {
class LinuxptpWidget;
}

// The timemaster service's configuration is edited by hand: the editor names
// the file and reads nothing from it.
class LinuxptpWidget : public ManualConfEditor
{
    Q_OBJECT

public:
    explicit LinuxptpWidget(QWidget* parent = nullptr);
    ~LinuxptpWidget() override;

    QStringList getServerNames() override;

public slots:
    void openMainSettings() override;

private slots:
    void openServerSettings() override;

private:
    void fillServerList() override;

    Ui::LinuxptpWidget* ui;
    LinuxptpServSettDialog* servSettDialog = nullptr;
    LinuxptpMainSettDialog* mainSettDialog = nullptr;
};

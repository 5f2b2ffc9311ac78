#pragma once

#include <QDialog>

namespace Ui {
class LinuxptpMainSettDialog;
}

// LinuxPTP's service-wide settings form. Its fields are not tied to the
// configuration file: the service's file is edited by hand.
class LinuxptpMainSettDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LinuxptpMainSettDialog(QWidget* parent = nullptr);
    ~LinuxptpMainSettDialog() override;

private:
    Ui::LinuxptpMainSettDialog* ui;
};

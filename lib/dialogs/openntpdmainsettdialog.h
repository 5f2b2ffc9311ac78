#pragma once

#include <QDialog>

namespace Ui {
class OpenntpdMainSettDialog;
}

// OpenNTPD's service-wide settings form. Its fields are not tied to the
// configuration file: the service's file is edited by hand.
class OpenntpdMainSettDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OpenntpdMainSettDialog(QWidget* parent = nullptr);
    ~OpenntpdMainSettDialog() override;

private:
    Ui::OpenntpdMainSettDialog* ui;
};

#pragma once

#include <QWidget>

namespace Ui {
class NotImplWidget;
}

// Stands in for an editor whose configuration file is edited by hand; names
// the file.
class NotImplWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NotImplWidget(const QString& path, QWidget* parent = nullptr);
    ~NotImplWidget() override;

private:
    Ui::NotImplWidget* ui;
};

#pragma once

#include <QWidget>

namespace Ui {
class BlankWidget;
}

// Shown to an embedding host when no time service runs; offers to start the
// administration program.
class BlankWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BlankWidget(QWidget* parent = nullptr);
    ~BlankWidget() override;

private:
    friend class TestBlankWidget;

    void startUtility();

    Ui::BlankWidget* ui;
    // Fixed here; only the widget's own test points it elsewhere.
    QString programPath = QStringLiteral("/usr/bin/vorn-admin-time");
};

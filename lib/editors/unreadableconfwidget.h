#pragma once

#include <QWidget>

namespace Ui {
class UnreadableConfWidget;
}

// Shown in place of a service's editor when its configuration file could not
// be read: names the file and the reason, and offers nothing to edit, so that
// a file the program did not understand is never rewritten.
class UnreadableConfWidget : public QWidget
{
    Q_OBJECT

public:
    UnreadableConfWidget(const QString& path, const QString& reason, QWidget* parent = nullptr);
    ~UnreadableConfWidget() override;

private:
    Ui::UnreadableConfWidget* ui;
};

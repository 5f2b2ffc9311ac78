#pragma once

#include <QDialog>
#include <QMap>
#include <QVariant>

class QSpinBox;

namespace Ui {
class SystemdMainSettDialog;
}

// systemd-timesyncd's service-wide settings: the poll interval bounds and the
// maximum root distance, in seconds. A spin box at its minimum shows "Not set"
// and stands for a setting absent from the file.
//
// A value of the file that a spin box cannot show (a time span with a part of
// a second, "infinity", a number out of the box's range) is shown as read in
// place of "Not set" and comes back as read until the user changes that box;
// a value it can show ("5min" as 300) also comes back as read while the box
// still holds it.
class SystemdMainSettDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SystemdMainSettDialog(QWidget* parent = nullptr);
    ~SystemdMainSettDialog() override;

    void setSettings(const QMap<QString, QVariant>& settings);
    // Each key holds a null value when its setting is to be removed, the
    // value as read when it is left as it was, and an int otherwise.
    QMap<QString, QVariant> getSettings() const;

private:
    struct Field
    {
        QString key;
        QSpinBox* box;
        QVariant read;       // the file's value; invalid when the file has none
        int shown = 0;       // the box's value after loading
        bool hidden = false; // read is not shown: the box is at its minimum
    };

    void minPollChanged(int value);
    void maxPollChanged(int value);
    QVariant fieldResult(const Field& field) const;

    Ui::SystemdMainSettDialog* ui;
    Field fields[3];
    bool loading = false;
};

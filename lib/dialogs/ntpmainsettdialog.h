/*
 * Declares ntpd's service-wide settings dialog: setSettings() fills the drift file field,
 * getSettings() reads it back, and a slot fills it from a file chooser.
 */
#pragma once

#include <QDialog>
#include <QMap>
#include <QVariant>

namespace Ui {
class NtpMainSettDialog;
}

// ntpd's service-wide settings: the drift file path.
class NtpMainSettDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NtpMainSettDialog(QWidget* parent = nullptr);
    ~NtpMainSettDialog() override;

    void setSettings(const QMap<QString, QVariant>& settings);
    QMap<QString, QVariant> getSettings() const;

private slots:
    void selectDriftFile();

private:
    Ui::NtpMainSettDialog* ui;
};

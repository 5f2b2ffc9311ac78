#pragma once

#include "abstractservsettdialog.h"

namespace Ui {
class NtpServSettDialog;
}

// Settings of one ntpd server or pool. Options of the record that the dialog
// has no field for, and values its fields cannot show, are carried through an
// edit unchanged.
class NtpServSettDialog : public AbstractServSettDialog
{
    Q_OBJECT

public:
    explicit NtpServSettDialog(QWidget* parent = nullptr);
    ~NtpServSettDialog() override;

    void clearFields() override;
    void setServerSettings(const QVariantMap& record) override;
    QVariantMap getServerSettings() override;
    void setServerName(const QString& name) override;
    void setExistingNames(const QStringList& names) override;

private slots:
    void showExtendedSettings(int newState);

private:
    void autoKeyToggled(bool checked);
    void keyToggled(bool checked);
    void minPollChanged(int value);
    void maxPollChanged(int value);
    void updateOkButton(const QString& name);
    QVariantMap fields() const;

    Ui::NtpServSettDialog* ui;
};

#pragma once

#include "abstractservsettdialog.h"

namespace Ui {
class ChronyServSettDialog;
}

// Settings of one chrony server or pool: name, type, marks, burst flags,
// minimum stratum, key and polling. Options without a field, and values a
// field cannot show, are carried through an edit unchanged.
class ChronyServSettDialog : public AbstractServSettDialog
{
    Q_OBJECT

public:
    explicit ChronyServSettDialog(QWidget* parent = nullptr);
    ~ChronyServSettDialog() override;

    void clearFields() override;
    void setServerSettings(const QVariantMap& record) override;
    QVariantMap getServerSettings() override;
    void setServerName(const QString& name) override;
    void setExistingNames(const QStringList& names) override;

private slots:
    void showExtendedSettings(int newState);

private:
    void minPollChanged(int value);
    void maxPollChanged(int value);
    void updateOkButton(const QString& name);
    QVariantMap fields() const;

    Ui::ChronyServSettDialog* ui;
};

#pragma once

#include <QDialog>
#include <QMap>
#include <QVariant>

namespace Ui {
class ChronyMainSettDialog;
}

// chrony's service-wide settings: drift file, key file, log directory and
// log options, maximum update skew, the step rule and rtcsync. The result
// holds a null value for a setting to remove; a field the user did not change
// gives back the value it was loaded with, also where it cannot show it.
class ChronyMainSettDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ChronyMainSettDialog(QWidget* parent = nullptr);
    ~ChronyMainSettDialog() override;

    void setSettings(const QMap<QString, QVariant>& settings);
    QMap<QString, QVariant> getSettings() const;

private slots:
    void selectDriftFile();
    void selectKeyFile();
    void selectLogDir();

private:
    QVariantMap fields() const;
    QVariantMap logFields() const;

    Ui::ChronyMainSettDialog* ui;
    QVariantMap loaded;
    QVariantMap shownAtLoad;
    QVariantMap loadedLog;
    QVariantMap logShownAtLoad;
};

#pragma once

#include <QDialog>
#include <QMap>
#include <QStringList>

namespace Ui {
class ChoosePackDialog;
}

// Picks the service to install. When installing it removes services that are
// installed now, names them and keeps OK disabled until "I agree" is ticked.
class ChoosePackDialog : public QDialog
{
    Q_OBJECT

public:
    // conflicts: for each installable service, the installed services that
    // installing it removes.
    explicit ChoosePackDialog(const QMap<QString, QStringList>& conflicts,
                              QWidget* parent = nullptr);
    ~ChoosePackDialog() override;

    void setConflicts(const QMap<QString, QStringList>& map);
    QString selectedService() const;

private:
    void showConflictsFor(const QString& name);
    static QString joinNames(const QStringList& list);

    Ui::ChoosePackDialog* ui;
    QMap<QString, QStringList> conflicts;
};

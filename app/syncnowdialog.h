#pragma once

#include <QDialog>
#include <QStringList>

namespace Ui {
class SyncNowDialog;
}

// Asks for the server to set the clock from once: the candidates the
// controller proposes, or any address typed in.
class SyncNowDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SyncNowDialog(QWidget* parent = nullptr);
    ~SyncNowDialog() override;

    void setServers(const QStringList& servers);
    QString selectedServer() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Ui::SyncNowDialog* ui;
};

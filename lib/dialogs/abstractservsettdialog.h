#pragma once

#include <QDialog>
#include <QStringList>
#include <QVariantMap>

// The operations through which an editor drives its per-server dialog, and
// the names the edited server must not take.
class AbstractServSettDialog : public QDialog
{
public:
    explicit AbstractServSettDialog(QWidget* parent = nullptr);

    virtual void clearFields() = 0;
    virtual void setServerSettings(const QVariantMap& record) = 0;
    virtual QVariantMap getServerSettings() = 0;
    virtual void setServerName(const QString& name) = 0;
    virtual void setExistingNames(const QStringList& names);

protected:
    // A name the edited server may take: one word of a configuration line,
    // and not the name of another server.
    bool isNameAllowed(const QString& name) const;

    QStringList existingNames;
};

#pragma once

#include "abstractserviceclass.h"

#include <QDialog>

class AbstractServSettDialog;
class CustomListWidget;
class QListWidgetItem;
class QPushButton;

// The shared shape of the editors that keep a list of servers: wiring of the
// list and its buttons, building the list from settings, the server dialog
// runs, writing the list back into settings and the main settings merge.
// An editor supplies its keys, its dialogs and its file grammar.
class ServerListEditor : public AbstractServiceClass
{
public:
    QStringList getServerNames() override;

protected:
    // How a main settings dialog's result goes into settings.
    enum class MergeRule {
        ReplaceEntries,    // every value replaces its entry
        NullRemovesEntries // a null value removes the key, others replace
    };

    struct ServerKeys
    {
        QString firstKey;  // type 0
        QString secondKey; // secondType
        int secondType;
        MergeRule mergeRule;
        // The item's text is shown again after the record has been loaded.
        bool nameAfterLoad;
    };

    ServerListEditor(const ServerKeys& serverKeys, QWidget* parent);

    // Called once the form exists; makes the skeleton's connections.
    void setupServerList(CustomListWidget* list, QPushButton* plusBtn, QPushButton* minusBtn,
                         QPushButton* settBtn);

    void fillServerList() override;
    void openServerSettings() override;
    void createServerSettings() override;

    // Rewrites the server entries of settings from serverMap.
    void syncServerEntries();

    // The editor's server dialog, created on first use.
    virtual AbstractServSettDialog* serverDialog() = 0;

    // Dialog has setSettings(const QMap<QString, QVariant>&) and getSettings().
    template <class Dialog> void runMainSettings(Dialog*& dialog)
    {
        if (!dialog)
            dialog = new Dialog(this);
        dialog->setSettings(settings);
        if (dialog->exec() != QDialog::Accepted)
            return;
        emit iAmChanged(packageIndex);
        mergeMainSettings(dialog->getSettings());
    }

private:
    void addServerItem(const QString& name, const QVariantMap& record, int type);
    void setItemType(QListWidgetItem* item, int type, bool secondIcon) const;
    void updateButtons();
    void mergeMainSettings(const QMap<QString, QVariant>& result);

    ServerKeys keys;
    CustomListWidget* serverList = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* settingsButton = nullptr;
};

#pragma once

#include "abstractserviceclass.h"

#include <QCoreApplication>
#include <QDialog>
#include <QVector>

class AbstractServSettDialog;
class CustomListWidget;
class OtherSources;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The shared shape of the editors that keep lists of servers: wiring of each
// list and its buttons, building the lists from settings, the server dialog
// runs, writing the lists back into settings and the main settings merge.
//
// Use: construct the base with the package index (names and path come from
// ServiceCatalogue) and the options; in the editor's constructor, once the
// form exists, call addServerList() for every list of the form, in order.
// Every list has a table of the kinds of entry it shows: the settings key
// (the file's directive), the record's "servertype" and the item's theme icon.
// The types of one editor are distinct; a record whose type no kind has goes
// under the last kind of the first list. Buttons may be absent (null).
// The editor supplies serverDialog() and its file grammar; server lines are
// read and written with a ServerLineGrammar.
class ServerListEditor : public AbstractServiceClass
{
    // Its own texts, in its own translation context.
    Q_DECLARE_TR_FUNCTIONS(ServerListEditor)

public:
    QStringList getServerNames() override;

    // Shows under the first list, read-only and greyed, the servers and pools
    // the daemon takes from elsewhere than the edited file, and the notes on
    // them; nothing shows when there are none.
    void setOtherSources(const OtherSources& sources);

protected:
    // How a main settings dialog's result goes into settings.
    enum class MergeRule {
        ReplaceEntries,    // every value replaces its entry
        NullRemovesEntries // a null value removes the key, others replace
    };

    struct Options
    {
        MergeRule mergeRule;
        // The item's text is shown again after the record has been loaded.
        bool nameAfterLoad = false;
    };

    // Theme icons of list items: one host, and a name that stands for many.
    static const QString hostIcon;
    static const QString poolIcon;

    struct ServerKind
    {
        QString directive;
        int type;
        QString icon;
    };

    struct ServerList
    {
        CustomListWidget* list;
        QPushButton* plusBtn;
        QPushButton* minusBtn;
        QPushButton* settBtn;
        QVector<ServerKind> kinds;
    };

    ServerListEditor(PackageIndex index, const Options& options, QWidget* parent);

    // Makes the skeleton's connections for one list; the first call also
    // makes the editor its own widget.
    void addServerList(const ServerList& serverList);

    void fillServerList() override;
    // Act on the first list.
    void openServerSettings() override;
    void createServerSettings() override;

    // Rewrites the server entries of settings from serverMap.
    void syncServerEntries();

    // The server dialog of the list at listIndex (in addServerList order),
    // created on first use.
    virtual AbstractServSettDialog* serverDialog(int listIndex) = 0;

    // Dialog has setSettings(const QMap<QString, QVariant>&) and getSettings().
    template <class Dialog> void runMainSettings(Dialog*& dialog)
    {
        if (!dialog)
            dialog = new Dialog(this);
        dialog->setSettings(settings);
        if (dialog->exec() != QDialog::Accepted)
            return;
        const QStringList before = getConfLines();
        mergeMainSettings(dialog->getSettings());
        reportIfChanged(before);
    }

private:
    void editServer(int listIndex);
    void addServer(int listIndex);
    void addServerItem(int listIndex, const QVariantMap& record, const ServerKind& kind);
    void setItemType(int listIndex, QListWidgetItem* item, int type) const;
    void updateButtons(int listIndex);
    const ServerKind& kindOfType(int type) const;
    void mergeMainSettings(const QMap<QString, QVariant>& result);
    // Emits iAmChanged when the file's lines differ from linesBefore.
    void reportIfChanged(const QStringList& linesBefore);

    void placeOtherSources(QWidget* below);

    Options options;
    QVector<ServerList> lists;
    QWidget* otherSourcesBox = nullptr;
    QListWidget* otherSourcesList = nullptr;
    QLabel* otherSourcesNote = nullptr;
};

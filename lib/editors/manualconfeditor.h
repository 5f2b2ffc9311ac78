#pragma once

#include "abstractserviceclass.h"

#include <QDialog>

class AbstractServSettDialog;
class QListWidgetItem;

// The shape shared by the editors of services whose configuration file is
// edited by hand: the service's identity, a placeholder naming the file in
// place of the editor's own form, no file text ever, and dialogs that run
// without changing the service.
class ManualConfEditor : public AbstractServiceClass
{
public:
    // The file is never written.
    QStringList getConfLines() override;

protected:
    ManualConfEditor(PackageIndex index, QWidget* parent);

    // Creates the placeholder naming the configuration file and shows it
    // instead of the editor.
    void showPlaceholder();

    // Runs dialog for item's record; an accepted result replaces the record
    // in serverMap. Neither the item nor settings change and no change is
    // reported: the file is not written.
    void runServerDialog(const QListWidgetItem* item, AbstractServSettDialog* dialog);

    // A main settings form with nothing to load or take over.
    template <class Dialog> void runMainDialog(Dialog*& dialog)
    {
        if (!dialog)
            dialog = new Dialog(this);
        dialog->exec();
    }
};

#pragma once

#include <QDialog>
#include <QStringList>
#include <QVariantMap>

// The operations through which an editor drives its per-server dialog, and
// the names the edited server must not take.
//
// A dialog shows only some of a record's options, and a field may not be able
// to show the value it was loaded with (a poll interval below its range, a key
// identifier 0). Accepting must not change what the user did not change, so a
// dialog builds its result through keepUntouched(): clearFields() calls
// forgetLoaded(), setServerSettings() ends with rememberLoaded(record,
// fields()), and getServerSettings() returns keepUntouched(fields()), where
// fields() is the dialog's own reading of its fields as a record. The result
// is then the loaded record with the value of every field whose reading
// changed; options without a field come back unchanged.
class AbstractServSettDialog : public QDialog
{
public:
    explicit AbstractServSettDialog(QWidget* parent = nullptr);

    virtual void clearFields() = 0;
    virtual void setServerSettings(const QVariantMap& record) = 0;
    virtual QVariantMap getServerSettings() = 0;
    virtual void setServerName(const QString& name) = 0;
    virtual void setExistingNames(const QStringList& names);

    // The rule behind keepUntouched(), for any dialog: loaded with every key
    // whose reading changed from shownAtLoad to shown taking shown's value
    // (removed when shown lacks it); a key loaded lacks takes shown's value.
    static QVariantMap keepUntouched(const QVariantMap& loaded, const QVariantMap& shownAtLoad,
                                     const QVariantMap& shown);

protected:
    // A name the edited server may take: one word of a configuration line,
    // and not the name of another server.
    bool isNameAllowed(const QString& name) const;

    void forgetLoaded();
    void rememberLoaded(const QVariantMap& record, const QVariantMap& shown);
    QVariantMap keepUntouched(const QVariantMap& shown) const;

    QStringList existingNames;

private:
    QVariantMap loadedRecord;
    QVariantMap shownAtLoad;
};

/*
 * Reads OpenNTPD's file only to list its hosts: server lines fill one list and servers lines
 * another, both parsed with a grammar whose value options are minpoll, maxpoll and version. The
 * two lists share one serverMap keyed by host name, which the server dialog reads and replaces.
 * Settings keep what was read, and the file is not written. getServerNames hands out the hosts of
 * both lists.
 */
#include "openntpdwidget.h"

#include "customlistwidget.h"
#include "openntpdmainsettdialog.h"
#include "openntpdservsettdialog.h"
#include "serverlinegrammar.h"
#include "serveroptionkeywords.h"
#include "serverrecord.h"
#include "ui_openntpdwidget.h"

namespace {

const QString serverKey = QStringLiteral("server");
const QString serversKey = QStringLiteral("servers");
const QString otherKey = QStringLiteral("other");

// A server line's options that take a value; every other word is a flag.
const ServerLineGrammar& grammar()
{
    static const ServerLineGrammar openntpd(
        {QStringLiteral("minpoll"), QStringLiteral("maxpoll"), ServerOptionKeywords::version});
    return openntpd;
}

void addItems(CustomListWidget* list, const QMultiMap<QString, QVariant>& settings,
              const QString& key, QMap<QString, QVariantMap>& serverMap)
{
    for (auto it = settings.constFind(key); it != settings.cend() && it.key() == key; ++it) {
        const QVariantMap record = it.value().toMap();
        const QString name = record.value(ServerRecordKeys::name).toString();
        // The roles are set before the item joins the list, so that no change
        // is reported for it.
        auto* item = new QListWidgetItem(name);
        item->setData(CustomListWidget::RealNameRole, name);
        list->addItem(item);
        list->setCurrentItem(item);
        // serverMap is keyed by name, so a name listed twice keeps the record of the entry walked
        // last.
        serverMap.insert(name, record);
    }
}

QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

} // namespace

OpenntpdWidget::OpenntpdWidget(QWidget* parent)
    : ManualConfEditor(Openntpd, parent), ui(new Ui::OpenntpdWidget)
{
    ui->setupUi(this);
    // A double-click opens the server dialog; renames and deletions in the server list go to the
    // inherited renameServer and deleteThisServer.
    connect(ui->serverListWidget, &QListWidget::itemDoubleClicked, this,
            &OpenntpdWidget::openServerSettings);
    connect(ui->serverListWidget, &QListWidget::itemChanged, this, &OpenntpdWidget::renameServer);
    connect(ui->serverListWidget, &CustomListWidget::itemDeleted, this,
            &OpenntpdWidget::deleteThisServer);
    showPlaceholder();
}

OpenntpdWidget::~OpenntpdWidget()
{
    delete ui;
}

QStringList OpenntpdWidget::getServerNames()
{
    // Server list hosts first, then pools, each in row order.
    return itemTexts(ui->serverListWidget) + itemTexts(ui->poolListWidget);
}

void OpenntpdWidget::fillFromConf(const PlainConfMap& conf)
{
    settings.clear();
    const QStringList directives = conf.uniqueKeys();
    for (const QString& directive : directives) {
        if (directive == serverKey || directive == serversKey) {
            // Lines come last line first; multi-insertion turns them back
            // into file order.
            for (auto it = conf.constFind(directive); it != conf.cend() && it.key() == directive;
                 ++it) {
                // A server line with no words adds no entry.
                if (!it.value().isEmpty())
                    settings.insert(directive, grammar().read(it.value()));
            }
        } else {
            // Only the last line of any other directive is kept.
            settings.insert(otherKey, QStringList{directive} + conf.value(directive));
        }
    }
    fillServerList();
}

void OpenntpdWidget::fillServerList()
{
    // Both lists and serverMap are cleared first, so a second read leaves no stale items.
    serverMap.clear();
    ui->serverListWidget->clear();
    ui->poolListWidget->clear();
    addItems(ui->serverListWidget, settings, serverKey, serverMap);
    // Pools are added second, so a name in both lists keeps its pool record in serverMap.
    addItems(ui->poolListWidget, settings, serversKey, serverMap);
}

void OpenntpdWidget::openMainSettings()
{
    runMainDialog(mainSettDialog);
}

void OpenntpdWidget::openServerSettings()
{
    // Only the server list's current item is edited; with none selected nothing opens.
    const QListWidgetItem* item = ui->serverListWidget->currentItem();
    if (!item)
        return;
    if (!servSettDialog)
        servSettDialog = new OpenntpdServSettDialog(this);
    runServerDialog(item, servSettDialog);
}

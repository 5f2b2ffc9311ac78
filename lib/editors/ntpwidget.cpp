/*
 * Edits ntpd's file through the settings multi-map: fillFromConf sorts the parsed lines into
 * server and pool records, one drift file path and raw other lines, and the ServerListEditor base
 * turns the records into list items. Dialog edits live in serverMap until getConfLines calls
 * syncServerEntries. Each settings entry then becomes a line. Settings are walked in key order, so
 * the file comes out grouped: drift file, other lines, pools, servers.
 */
#include "ntpwidget.h"

#include "ntpmainsettdialog.h"
#include "ntpservsettdialog.h"
#include "serverlinegrammar.h"
#include "ui_ntpwidget.h"

namespace {

const QString serverKey = QStringLiteral("server");
const QString poolKey = QStringLiteral("pool");
const QString driftKey = QStringLiteral("driftfile");
const QString otherKey = QStringLiteral("other");

} // namespace

NtpWidget::NtpWidget(QWidget* parent)
    : ServerListEditor(Ntp, {MergeRule::ReplaceEntries}, parent), ui(new Ui::NtpWidget)
{
    ui->setupUi(this);
    // A record whose servertype neither kind has is written as a pool, the first list's last kind.
    addServerList({ui->serverListWidget,
                   ui->plusBtn,
                   ui->minusBtn,
                   ui->settBtn,
                   {{serverKey, 0, hostIcon}, {poolKey, 1, poolIcon}}});
}

NtpWidget::~NtpWidget()
{
    delete ui;
}

void NtpWidget::fillFromConf(const PlainConfMap& conf)
{
    settings.clear();
    // Lines of one directive come last line first; multi-insertion turns
    // them back into file order.
    bool driftSeen = false;
    for (auto it = conf.cbegin(); it != conf.cend(); ++it) {
        const QString& directive = it.key();
        const QStringList& args = it.value();
        if (directive == serverKey || directive == poolKey) {
            const ServerRecord record = ServerLineGrammar::ntp().read(args);
            // A line for which the grammar gives an empty record is dropped.
            if (!record.isEmpty())
                settings.insert(directive, record);
        } else if (directive == driftKey) {
            // Only the file's last drift file line counts.
            if (!driftSeen && !args.isEmpty())
                settings.insert(driftKey, args.first());
            // A drift line without a path still counts as the last one, so earlier lines are
            // dropped too: "driftfile /a" followed by "driftfile" leaves no drift entry.
            driftSeen = true;
        } else {
            settings.insert(otherKey, QStringList{directive} + args);
        }
    }
    fillServerList();
}

QStringList NtpWidget::getConfLines()
{
    // Brings serverMap's dialog edits into settings; without it the lines would show the servers
    // as last read.
    syncServerEntries();
    QStringList lines;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        const QString& key = it.key();
        if (key == driftKey) {
            // ntpd refuses a drift file line without a path.
            const QString path = it.value().toString();
            if (!path.isEmpty())
                lines << driftKey + QLatin1Char(' ') + path + QLatin1Char(' ');
        } else if (key == otherKey) {
            QString line;
            const QStringList words = it.value().toStringList();
            for (const QString& word : words)
                line += word + QLatin1Char(' ');
            // Every word gets a trailing space, so {"a", "b"} becomes "a b ".
            lines << line;
        } else if (key == serverKey || key == poolKey) {
            lines << ServerLineGrammar::ntp().write(key, it.value().toMap());
        }
    }
    return lines;
}

void NtpWidget::openMainSettings()
{
    runMainSettings(mainSettDialog);
}

void NtpWidget::openServerSettings()
{
    ServerListEditor::openServerSettings();
}

void NtpWidget::createServerSettings()
{
    ServerListEditor::createServerSettings();
}

AbstractServSettDialog* NtpWidget::serverDialog(int)
{
    if (!servSettDialog)
        servSettDialog = new NtpServSettDialog(this);
    return servSettDialog;
}

#include "systemdwidget.h"

#include "serverrecord.h"
#include "systemdmainsettdialog.h"
#include "systemdservsettdialog.h"
#include "ui_systemdwidget.h"

namespace {

const QString ntpKey = QStringLiteral("NTP");
const QString fallbackKey = QStringLiteral("FallbackNTP");
const QString otherKey = QStringLiteral("other");
const QStringList& valueKeys()
{
    static const QStringList keys{QStringLiteral("PollIntervalMaxSec"),
                                  QStringLiteral("PollIntervalMinSec"),
                                  QStringLiteral("RootDistanceMaxSec")};
    return keys;
}
// timesyncd reads its settings only under this header.
const QString timeHeader = QStringLiteral("[Time] ");

bool isSectionHeader(const QString& word)
{
    return word.startsWith(QLatin1Char('[')) && word.endsWith(QLatin1Char(']'));
}

// A line the editor keeps without knowing it. timesyncd ignores a setting
// without its "=", so the reader's split at "=" is undone for settings;
// comments and headers are written word by word.
QString otherLine(const QStringList& words)
{
    QString line;
    for (int i = 0; i < words.size(); ++i) {
        line += words.at(i);
        const bool setting =
            i == 0 && words.first() != QLatin1String("#") && !isSectionHeader(words.first());
        line += setting ? QLatin1Char('=') : QLatin1Char(' ');
    }
    return line;
}

} // namespace

const QString SystemdWidget::domainControllerName = QStringLiteral("dc");

SystemdWidget::SystemdWidget(QWidget* parent)
    : ServerListEditor(Systemd, {MergeRule::NullRemovesEntries, true}, parent),
      ui(new Ui::SystemdWidget)
{
    ui->setupUi(this);
    addServerList(
        {ui->serverListWidget,
         ui->plusBtn,
         ui->minusBtn,
         ui->settBtn,
         {{ntpKey, 0, QStringLiteral("computer")}, {fallbackKey, 2, QStringLiteral("vez-hosts")}}});
}

SystemdWidget::~SystemdWidget()
{
    delete ui;
}

QStringList SystemdWidget::getServerNames()
{
    QStringList names = ServerListEditor::getServerNames();
    names.removeAll(domainControllerName);
    return names;
}

void SystemdWidget::fillFromConf(const PlainConfMap& conf)
{
    settings.clear();
    // Lines of one key come last line first; multi-insertion turns them back
    // into file order.
    QStringList valuesSeen;
    QStringList listsFlushed;
    for (auto it = conf.cbegin(); it != conf.cend(); ++it) {
        const QString& key = it.key();
        const QStringList& args = it.value();
        if (key == ntpKey || key == fallbackKey) {
            // An empty "NTP=" empties timesyncd's list: the names of the
            // lines above it are not used, and would be by the line written.
            if (args.isEmpty())
                listsFlushed << key;
            if (listsFlushed.contains(key))
                continue;
            for (const QString& name : args)
                settings.insert(key, QVariantMap{{ServerRecordKeys::name, name}});
        } else if (valueKeys().contains(key)) {
            // Only the file's last line counts. A time span may have several
            // words ("1h 30s"); it is kept whole.
            if (!valuesSeen.contains(key) && !args.isEmpty())
                settings.insert(key, args.join(QLatin1Char(' ')));
            valuesSeen << key;
        } else {
            settings.insert(otherKey, QStringList{key} + args);
        }
    }
    fillServerList();
}

QStringList SystemdWidget::getConfLines()
{
    syncServerEntries();
    QStringList lines;
    QString ntpLine;
    QString fallbackLine;
    bool hasHeader = false;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        const QString& key = it.key();
        if (key == ntpKey || key == fallbackKey) {
            QString& line = key == ntpKey ? ntpLine : fallbackLine;
            if (line.isEmpty())
                line = key + QLatin1Char('=');
            line += it.value().toMap().value(ServerRecordKeys::name).toString() + QLatin1Char(' ');
        } else if (valueKeys().contains(key)) {
            lines << key + QLatin1Char('=') + it.value().toString();
        } else if (key == otherKey) {
            const QStringList words = it.value().toStringList();
            hasHeader = hasHeader || (!words.isEmpty() && isSectionHeader(words.first()));
            lines << otherLine(words);
        }
    }
    if (!ntpLine.isEmpty())
        lines << ntpLine;
    if (!fallbackLine.isEmpty())
        lines << fallbackLine;

    // The header goes first. A file without any header gets one, or timesyncd
    // would ignore every setting; a header spelled otherwise stays where it is.
    if (lines.removeOne(timeHeader) || !hasHeader)
        lines.prepend(timeHeader);
    return lines;
}

void SystemdWidget::openMainSettings()
{
    runMainSettings(mainSettDialog);
}

void SystemdWidget::openServerSettings()
{
    ServerListEditor::openServerSettings();
}

void SystemdWidget::createServerSettings()
{
    ServerListEditor::createServerSettings();
}

AbstractServSettDialog* SystemdWidget::serverDialog(int)
{
    if (!servSettDialog)
        servSettDialog = new SystemdServSettDialog(this);
    return servSettDialog;
}

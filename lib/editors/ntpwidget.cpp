#include "ntpwidget.h"

#include "ntpmainsettdialog.h"
#include "ntpservsettdialog.h"
#include "serveroptionkeywords.h"
#include "serverrecord.h"
#include "ui_ntpwidget.h"

namespace {

const QString serverKey = QStringLiteral("server");
const QString poolKey = QStringLiteral("pool");
const QString driftKey = QStringLiteral("driftfile");
const QString otherKey = QStringLiteral("other");

// Options of server and pool lines (remote servers and reference clocks) that
// take an argument. The key identifier ("key", also read as "keyid") is kept
// under "keyid" apart from these.
const QStringList& valueOptions()
{
    static const QStringList options{
        QStringLiteral("minpoll"), QStringLiteral("maxpoll"), ServerOptionKeywords::version,
        QStringLiteral("mode"),    QStringLiteral("ttl"),     QStringLiteral("bias"),
        QStringLiteral("unit"),    QStringLiteral("subtype"), QStringLiteral("path"),
        QStringLiteral("ppspath"), QStringLiteral("baud"),    QStringLiteral("refid"),
        QStringLiteral("stratum"), QStringLiteral("time1"),   QStringLiteral("time2"),
        QStringLiteral("flag1"),   QStringLiteral("flag2"),   QStringLiteral("flag3"),
        QStringLiteral("flag4"),   QStringLiteral("ca"),      QStringLiteral("aead")};
    return options;
}

QVariantMap readServerRecord(const QStringList& args)
{
    QVariantMap record;
    for (int i = 1; i < args.size(); ++i) {
        const QString& word = args.at(i);
        const bool isKey = word == ServerRecordKeys::key || word == ServerRecordKeys::keyid;
        if (isKey || valueOptions().contains(word)) {
            // An option without its argument ends the line.
            if (i + 1 == args.size())
                break;
            const QString value = args.at(++i);
            if (isKey) {
                record.insert(ServerRecordKeys::keyid, value);
                record.insert(ServerRecordKeys::key, true);
            } else {
                record.insert(word, value);
            }
        } else if (word != ServerRecordKeys::name && word != ServerRecordKeys::servertype) {
            record.insert(word, true);
        }
    }
    record.insert(ServerRecordKeys::name, args.first());
    return record;
}

QString serverLine(const QString& directive, const QVariantMap& record)
{
    QString line = directive + QLatin1Char(' ') + record.value(ServerRecordKeys::name).toString() +
                   QLatin1Char(' ');
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        const QString& option = it.key();
        if (option == ServerRecordKeys::name || option == ServerRecordKeys::servertype ||
            option == ServerRecordKeys::key)
            continue;
        if (option == ServerRecordKeys::keyid) {
            if (record.value(ServerRecordKeys::key).toBool())
                line += ServerRecordKeys::key + QLatin1Char(' ') + it.value().toString() +
                        QLatin1Char(' ');
        } else if (valueOptions().contains(option)) {
            line += option + QLatin1Char(' ') + it.value().toString() + QLatin1Char(' ');
        } else if (it.value().toBool()) {
            line += option + QLatin1Char(' ');
        }
    }
    return line;
}

} // namespace

NtpWidget::NtpWidget(QWidget* parent)
    : ServerListEditor({serverKey, poolKey, 1, MergeRule::ReplaceEntries, false}, parent),
      ui(new Ui::NtpWidget)
{
    ui->setupUi(this);
    packageName = QLatin1String("ntp");
    serviceName = QLatin1String("ntp");
    confPath = QLatin1String("/etc/ntp.conf");
    packageIndex = Ntp;
    setupServerList(ui->serverListWidget, ui->plusBtn, ui->minusBtn, ui->settBtn);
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
            if (!args.isEmpty())
                settings.insert(directive, readServerRecord(args));
        } else if (directive == driftKey) {
            // Only the file's last drift file line counts.
            if (!driftSeen && !args.isEmpty())
                settings.insert(driftKey, args.first());
            driftSeen = true;
        } else {
            settings.insert(otherKey, QStringList{directive} + args);
        }
    }
    fillServerList();
}

QStringList NtpWidget::getConfLines()
{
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
            lines << line;
        } else if (key == serverKey || key == poolKey) {
            lines << serverLine(key, it.value().toMap());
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

AbstractServSettDialog* NtpWidget::serverDialog()
{
    if (!servSettDialog)
        servSettDialog = new NtpServSettDialog(this);
    return servSettDialog;
}

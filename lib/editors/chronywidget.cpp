/*
 * Translates chrony's parsed configuration into the settings multimap and back into file lines.
 * fillFromConf sorts each directive into one of several groups: server and pool records, log
 * options, single-valued paths and numbers, the makestep pair, rtcsync, or an "other" bucket of
 * raw word lists. fillServerList then shows the servers. getConfLines writes the keys in the map's
 * key order, and "other" entries come back word for word. The server dialog is created on first
 * use.
 */
#include "chronywidget.h"

#include "chronymainsettdialog.h"
#include "chronyservsettdialog.h"
#include "serverlinegrammar.h"
#include "ui_chronywidget.h"

#include <QLocale>

namespace {

const QString serverKey = QStringLiteral("server");
const QString poolKey = QStringLiteral("pool");
const QString logKey = QStringLiteral("log");
const QString driftKey = QStringLiteral("driftfile");
const QString keyFileKey = QStringLiteral("keyfile");
const QString logDirKey = QStringLiteral("logdir");
const QString skewKey = QStringLiteral("maxupdateskew");
const QString makestepKey = QStringLiteral("makestep");
// These two keys are never chrony directives: getConfLines has no branch for them and only writes
// them as makestep's arguments.
const QString thresholdKey = QStringLiteral("makesteptresh");
const QString limitKey = QStringLiteral("makesteplim");
const QString rtcsyncKey = QStringLiteral("rtcsync");
const QString otherKey = QStringLiteral("other");

// Access rules: a later rule overrides an earlier one for the addresses both
// name, so their lines keep their order among one another.
const QStringList& accessDirectives()
{
    static const QStringList directives{QStringLiteral("allow"), QStringLiteral("deny"),
                                        QStringLiteral("cmdallow"), QStringLiteral("cmddeny")};
    return directives;
}

const QLatin1Char space(' ');

// A number with as many decimals as it needs and at least one: "1" gives
// "1.0", "0.05" stays "0.05". What is not a number counts as 0.
QString decimalText(const QVariant& value)
{
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    // FloatingPointShortest gives the fewest digits that read back as the same double. Example:
    // 1.0 prints as "1" and then gets ".0", while 1e-07 keeps its exponent and gets no suffix.
    QString text = QString::number(ok ? number : 0.0, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString integerText(const QVariant& value)
{
    // Text that is not an integer, such as "1.5" or empty text, yields 0.
    return QString::number(value.toString().toInt());
}

} // namespace

ChronyWidget::ChronyWidget(QWidget* parent)
    : ServerListEditor(Chrony, {MergeRule::NullRemovesEntries}, parent), ui(new Ui::ChronyWidget)
{
    ui->setupUi(this);
    // Server and pool lines share one list; each directive is paired with its type number, 0 or 1.
    addServerList(
        {ui->serverListWidget,
         ui->plusBtn,
         ui->minusBtn,
         ui->settBtn,
         {{serverKey, 0, QStringLiteral("computer")}, {poolKey, 1, QStringLiteral("vez-hosts")}}});
}

ChronyWidget::~ChronyWidget()
{
    delete ui;
}

void ChronyWidget::fillFromConf(const PlainConfMap& conf)
{
    settings.clear();
    // Lines of one directive come last line first; multi-insertion turns
    // them back into file order. Of a single-valued directive only the
    // file's last line counts.
    QString lastDirective;
    for (auto it = conf.cbegin(); it != conf.cend(); ++it) {
        const QString& directive = it.key();
        const QStringList& args = it.value();
        // Because a directive's lines arrive newest first, the first one met is the file's last
        // line. Example: with two driftfile lines, only the second line's path is kept.
        const bool lastLine = directive != lastDirective;
        lastDirective = directive;
        if (directive == serverKey || directive == poolKey) {
            const ServerRecord record = ServerLineGrammar::chrony().read(args);
            // A line the chrony grammar cannot read gives an empty record and is dropped.
            if (!record.isEmpty())
                settings.insert(directive, record);
        } else if (directive == logKey) {
            QVariantMap options;
            for (const QString& option : args)
                options.insert(option, true);
            if (!options.isEmpty())
                settings.insert(logKey, options);
        } else if (directive == driftKey || directive == keyFileKey || directive == logDirKey ||
                   directive == skewKey) {
            if (lastLine && !args.isEmpty())
                settings.insert(directive, args.first());
        } else if (directive == makestepKey) {
            // makestep needs exactly two arguments, threshold then limit; with any other count the
            // line is dropped.
            if (lastLine && args.size() == 2) {
                settings.insert(makestepKey, true);
                settings.insert(thresholdKey, args.at(0));
                settings.insert(limitKey, args.at(1));
            }
        } else if (directive == rtcsyncKey) {
            if (lastLine)
                settings.insert(rtcsyncKey, true);
        } else if (directive == accessDirectives().first() && !args.isEmpty() &&
                   accessDirectives().contains(args.first())) {
            // The access rules, bound together and each led by its directive.
            settings.insert(otherKey, args);
        } else {
            // The directive's name is kept in front of its arguments, so getConfLines can rebuild
            // the line unchanged.
            settings.insert(otherKey, QStringList{directive} + args);
        }
    }
    fillServerList();
}

QStringList ChronyWidget::getConfLines()
{
    // Called before settings is read, so that whatever it changes there is written out below.
    syncServerEntries();
    QStringList lines;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        const QString& key = it.key();
        const QVariant& value = it.value();
        if (key == otherKey) {
            QString line;
            const QStringList words = value.toStringList();
            for (const QString& word : words)
                line += word + space;
            lines << line;
        } else if (key == driftKey || key == keyFileKey || key == logDirKey) {
            // chronyd refuses the directive without its path.
            if (!value.toString().isEmpty())
                lines << key + space + value.toString() + space;
        } else if (key == rtcsyncKey) {
            if (value.toBool())
                lines << key + space;
        } else if (key == skewKey) {
            // maxupdateskew is always written as a decimal. Example: "100" becomes "maxupdateskew
            // 100.0", and a non-number becomes 0.0.
            lines << key + space + decimalText(value);
        } else if (key == makestepKey) {
            // Example: threshold "1" and limit "3" give "makestep 1.0 3 ".
            if (value.toBool())
                lines << key + space + decimalText(settings.value(thresholdKey)) + space +
                             integerText(settings.value(limitKey)) + space;
        } else if (key == serverKey || key == poolKey) {
            lines << ServerLineGrammar::chrony().write(key, value.toMap());
        } else if (key == logKey) {
            QString line;
            const QVariantMap options = value.toMap();
            // Only options mapped to true are written; when none are, the log line is omitted.
            for (auto option = options.cbegin(); option != options.cend(); ++option) {
                if (option.value().toBool())
                    line += option.key() + space;
            }
            if (!line.isEmpty())
                lines << key + space + line;
        }
    }
    return lines;
}

QStringList ChronyWidget::getOrderBoundDirectives() const
{
    // Keeps the access rules bound together when the file is parsed, so fillFromConf receives them
    // as one group.
    return accessDirectives();
}

void ChronyWidget::openMainSettings()
{
    runMainSettings(mainSettDialog);
}

void ChronyWidget::openServerSettings()
{
    ServerListEditor::openServerSettings();
}

void ChronyWidget::createServerSettings()
{
    ServerListEditor::createServerSettings();
}

AbstractServSettDialog* ChronyWidget::serverDialog(int)
{
    if (!servSettDialog)
        servSettDialog = new ChronyServSettDialog(this);
    return servSettDialog;
}

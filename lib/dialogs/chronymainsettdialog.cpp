/*
 * Loads chrony's service-wide settings into a form and returns them with only the user's changes
 * applied. setSettings() fills the fields, keeps the main keys present in the input and the log
 * options map, and takes a reading of both through fields() and logFields(). getSettings() merges
 * each current reading into its loaded map through AbstractServSettDialog::keepUntouched(). Keys
 * of the input outside the main keys and the log map do not reach the result.
 */
#include "chronymainsettdialog.h"

#include "abstractservsettdialog.h"
#include "ui_chronymainsettdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString driftKey = QStringLiteral("driftfile");
const QString keyFileKey = QStringLiteral("keyfile");
const QString logDirKey = QStringLiteral("logdir");
const QString rtcsyncKey = QStringLiteral("rtcsync");
const QString makestepKey = QStringLiteral("makestep");
const QString thresholdKey = QStringLiteral("makesteptresh");
const QString limitKey = QStringLiteral("makesteplim");
const QString skewKey = QStringLiteral("maxupdateskew");
const QString logKey = QStringLiteral("log");

// The keys merged through fields(); logKey is left out because the log options are merged as a
// separate map.
const QStringList& mainKeys()
{
    static const QStringList keys{driftKey,    keyFileKey,   logDirKey, rtcsyncKey,
                                  makestepKey, thresholdKey, limitKey,  skewKey};
    return keys;
}

} // namespace

ChronyMainSettDialog::ChronyMainSettDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::ChronyMainSettDialog)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->driftPBtn, &QPushButton::clicked, this, &ChronyMainSettDialog::selectDriftFile);
    connect(ui->keyPBtn, &QPushButton::clicked, this, &ChronyMainSettDialog::selectKeyFile);
    connect(ui->logPBtn, &QPushButton::clicked, this, &ChronyMainSettDialog::selectLogDir);
    // With the step rule off its threshold and limit are disabled, and fields() reports both as
    // null.
    connect(ui->makeStepChB, &QCheckBox::stateChanged, this, [this](int state) {
        ui->makeStepDSB->setEnabled(state != Qt::Unchecked);
        ui->makeStepSB->setEnabled(state != Qt::Unchecked);
    });
}

ChronyMainSettDialog::~ChronyMainSettDialog()
{
    delete ui;
}

void ChronyMainSettDialog::setSettings(const QMap<QString, QVariant>& settings)
{
    // Every field shows the settings as they are now, nothing of an earlier
    // opening: a box left checked would otherwise be written into the file.
    ui->driftLE->setText(settings.value(driftKey).toString());
    ui->keyLE->setText(settings.value(keyFileKey).toString());
    ui->logLE->setText(settings.value(logDirKey).toString());
    ui->rtcsyncChB->setChecked(settings.value(rtcsyncKey).toBool());
    ui->makeStepChB->setChecked(settings.value(makestepKey).toBool());
    ui->makeStepDSB->setValue(settings.value(thresholdKey).toDouble());
    ui->makeStepSB->setValue(settings.value(limitKey).toInt());
    ui->maxUpdateSkewDSB->setValue(settings.value(skewKey).toDouble());
    loadedLog = settings.value(logKey).toMap();
    // Each log option's box is matched by its text, which is the option's key in the log map; an
    // option missing from the map shows unchecked.
    for (QCheckBox* box : ui->groupBox_3->findChildren<QCheckBox*>())
        box->setChecked(loadedLog.value(box->text()).toBool());

    // Only main keys the input holds enter loaded. Example: an input without rtcsync gives a
    // result with rtcsync false, taken from the unchecked box.
    loaded.clear();
    for (const QString& key : mainKeys()) {
        if (settings.contains(key))
            loaded.insert(key, settings.value(key));
    }
    // Taken after every field is set, so the load reading matches what the user first sees.
    shownAtLoad = fields();
    logShownAtLoad = logFields();
}

QMap<QString, QVariant> ChronyMainSettDialog::getSettings() const
{
    QVariantMap result = AbstractServSettDialog::keepUntouched(loaded, shownAtLoad, fields());
    // The log map is merged on its own and always put under logKey, even when the input had none.
    result.insert(logKey,
                  AbstractServSettDialog::keepUntouched(loadedLog, logShownAtLoad, logFields()));
    return result;
}

QVariantMap ChronyMainSettDialog::fields() const
{
    // Example: unchecking the step rule turns a threshold of 1.0 and a limit of 3 into null
    // readings; these differ from the load readings, so the result holds null for both.
    const bool step = ui->makeStepChB->isChecked();
    const QDoubleSpinBox* skew = ui->maxUpdateSkewDSB;
    // A skew at its spin box's minimum reads as null, meaning not set.
    return {{driftKey, ui->driftLE->text()},
            {keyFileKey, ui->keyLE->text()},
            {logDirKey, ui->logLE->text()},
            {rtcsyncKey, ui->rtcsyncChB->isChecked()},
            {makestepKey, step},
            {thresholdKey, step ? QVariant(ui->makeStepDSB->value()) : QVariant()},
            {limitKey, step ? QVariant(ui->makeStepSB->value()) : QVariant()},
            {skewKey, skew->value() > skew->minimum() ? QVariant(skew->value()) : QVariant()}};
}

QVariantMap ChronyMainSettDialog::logFields() const
{
    QVariantMap options;
    // Keyed by each box's text, the same key setSettings() used to read loadedLog.
    for (const QCheckBox* box : ui->groupBox_3->findChildren<QCheckBox*>())
        options.insert(box->text(), box->isChecked());
    return options;
}

void ChronyMainSettDialog::selectDriftFile()
{
    const QString name = QFileDialog::getOpenFileName(this, tr("Choose file"), QStringLiteral("/"),
                                                      tr("Chrony drift file (*.drift)"));
    // A cancelled chooser gives an empty name, and the field keeps its text.
    if (!name.isEmpty() && QFileInfo::exists(name))
        ui->driftLE->setText(name);
}

void ChronyMainSettDialog::selectKeyFile()
{
    const QString name = QFileDialog::getOpenFileName(this, tr("Choose file"), QStringLiteral("/"),
                                                      tr("Chrony key file (*.keys)"));
    if (!name.isEmpty() && QFileInfo::exists(name))
        ui->keyLE->setText(name);
}

void ChronyMainSettDialog::selectLogDir()
{
    const QString name = QFileDialog::getExistingDirectory(
        this, tr("Choose directory for chrony log"), QDir::homePath(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled chooser gives an empty name, and the field keeps its text.
    if (!name.isEmpty() && QFileInfo(name).isDir())
        ui->logLE->setText(name);
}

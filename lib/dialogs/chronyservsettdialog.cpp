/*
 * Edits one chrony server record and gives it back with only the user's changes applied:
 * setServerSettings() fills the fields and keeps the load reading through rememberLoaded(), and
 * getServerSettings() merges the current reading from fields() through keepUntouched(). The
 * minimum and maximum poll spin boxes are interlocked through minPollChanged() and
 * maxPollChanged(). The maximum's lower bound sits one below the minimum and stands for not set,
 * and the minimum is capped by a set maximum or else by pollCeiling. OK is enabled only while the
 * name passes isNameAllowed().
 */
#include "chronyservsettdialog.h"

#include "serverrecord.h"
#include "ui_chronyservsettdialog.h"

#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QString minPollKey = QStringLiteral("minpoll");
const QString maxPollKey = QStringLiteral("maxpoll");
const QString pollTargetKey = QStringLiteral("polltarget");
const QString minStratumKey = QStringLiteral("minstratum");
const QString noselectKey = QStringLiteral("noselect");
const QString preferKey = QStringLiteral("prefer");
const QString trustKey = QStringLiteral("trust");
const QString requireKey = QStringLiteral("require");
const QString burstKey = QStringLiteral("burst");
const QString iburstKey = QStringLiteral("iburst");

// The highest poll interval chronyd takes.
constexpr int pollCeiling = 24;

} // namespace

ChronyServSettDialog::ChronyServSettDialog(QWidget* parent)
    : AbstractServSettDialog(parent), ui(new Ui::ChronyServSettDialog)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->minPollSB, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ChronyServSettDialog::minPollChanged);
    connect(ui->maxPollSB, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ChronyServSettDialog::maxPollChanged);
    ui->extWidget->hide();
    connect(ui->extCheckBox, &QCheckBox::stateChanged, this,
            &ChronyServSettDialog::showExtendedSettings);
    connect(ui->nameLE, &QLineEdit::textEdited, this, &ChronyServSettDialog::updateOkButton);
    // The key id is editable only while the key box is checked.
    connect(ui->keyChB, &QCheckBox::toggled, ui->keySB, &QWidget::setEnabled);
}

ChronyServSettDialog::~ChronyServSettDialog()
{
    delete ui;
}

void ChronyServSettDialog::clearFields()
{
    // The minimum is reset first, so the interlock moves the maximum's bounds before the maximum
    // is reset to its not-set value.
    ui->minPollSB->setValue(ui->minPollSB->minimum());
    ui->maxPollSB->setValue(ui->maxPollSB->minimum());
    ui->pollTargetSB->setValue(ui->pollTargetSB->minimum());
    ui->minStratumSB->setValue(ui->minStratumSB->minimum());
    ui->keyChB->setChecked(false);
    ui->keySB->setValue(ui->keySB->minimum());
    // Set directly because setChecked(false) emits no toggled signal when the box is already
    // unchecked.
    ui->keySB->setEnabled(false);
    for (QCheckBox* flag : {ui->noselectChB, ui->preferChB, ui->trustChB, ui->requireChB,
                            ui->burstChB, ui->iburstChB})
        flag->setChecked(false);
    ui->typeCB->setCurrentIndex(0);
    ui->nameLE->clear();
    ui->extCheckBox->setChecked(false);
    // With the load reading dropped, keepUntouched() returns the field reading itself, as for a
    // new server.
    forgetLoaded();
}

void ChronyServSettDialog::setServerSettings(const QVariantMap& record)
{
    // A missing option reads as 0, which the spin box clamps to its range; the record's own value
    // is kept through keepUntouched() while the field is left unchanged.
    ui->minPollSB->setValue(record.value(minPollKey).toInt());
    // The interlock has put the maximum's lower bound one below the minimum,
    // so a maximum equal to the minimum shows as a value.
    ui->maxPollSB->setValue(record.value(maxPollKey).toInt());
    ui->pollTargetSB->setValue(record.value(pollTargetKey).toInt());
    ui->keyChB->setChecked(record.value(ServerRecordKeys::key).toBool());
    // Needed besides the toggled connection, which does not fire when the box's state stays the
    // same.
    ui->keySB->setEnabled(ui->keyChB->isChecked());
    ui->keySB->setValue(record.value(ServerRecordKeys::keyid).toInt());
    ui->noselectChB->setChecked(record.value(noselectKey).toBool());
    ui->preferChB->setChecked(record.value(preferKey).toBool());
    ui->trustChB->setChecked(record.value(trustKey).toBool());
    ui->requireChB->setChecked(record.value(requireKey).toBool());
    ui->burstChB->setChecked(record.value(burstKey).toBool());
    ui->iburstChB->setChecked(record.value(iburstKey).toBool());
    ui->typeCB->setCurrentIndex(record.value(ServerRecordKeys::servertype).toInt());
    ui->minStratumSB->setValue(record.value(minStratumKey).toInt());
    // setServerName() also refreshes OK, since setText() does not emit textEdited.
    setServerName(record.value(ServerRecordKeys::name).toString());
    // The reading is taken last, after every field and the poll interlock have settled.
    rememberLoaded(record, fields());
}

QVariantMap ChronyServSettDialog::getServerSettings()
{
    return keepUntouched(fields());
}

QVariantMap ChronyServSettDialog::fields() const
{
    QVariantMap record;
    for (const auto& [box, key] : {std::pair<QSpinBox*, QString>{ui->minPollSB, minPollKey},
                                   {ui->maxPollSB, maxPollKey},
                                   {ui->pollTargetSB, pollTargetKey},
                                   {ui->minStratumSB, minStratumKey}}) {
        // A spin box at its minimum shows not set and leaves its key out; for the maximum that
        // minimum is one below the minimum poll.
        if (box->value() != box->minimum())
            record.insert(key, box->value());
    }
    // The key flag and key id are read whatever the key box's state, so a changed id counts as a
    // change even with the key off.
    record.insert(ServerRecordKeys::key, ui->keyChB->isChecked());
    record.insert(ServerRecordKeys::keyid, ui->keySB->value());
    record.insert(noselectKey, ui->noselectChB->isChecked());
    record.insert(preferKey, ui->preferChB->isChecked());
    record.insert(trustKey, ui->trustChB->isChecked());
    record.insert(requireKey, ui->requireChB->isChecked());
    record.insert(burstKey, ui->burstChB->isChecked());
    record.insert(iburstKey, ui->iburstChB->isChecked());
    record.insert(ServerRecordKeys::servertype, ui->typeCB->currentIndex());
    record.insert(ServerRecordKeys::name, ui->nameLE->text());
    return record;
}

void ChronyServSettDialog::setServerName(const QString& name)
{
    ui->nameLE->setText(name);
    ui->nameLE->setFocus();
    // Called directly because setText() does not emit textEdited.
    updateOkButton(name);
}

void ChronyServSettDialog::setExistingNames(const QStringList& names)
{
    AbstractServSettDialog::setExistingNames(names);
    // The name shown may be a new server's default that another server has.
    updateOkButton(ui->nameLE->text());
}

void ChronyServSettDialog::showExtendedSettings(int newState)
{
    ui->extWidget->setVisible(newState == Qt::Checked);
}

void ChronyServSettDialog::minPollChanged(int value)
{
    QSpinBox* maxPoll = ui->maxPollSB;
    // Returning the minimum to not set puts the maximum's lower bound back at the minimum's own
    // lowest value and recomputes the minimum's cap.
    if (value == ui->minPollSB->minimum()) {
        const bool maxUnset = maxPoll->value() == maxPoll->minimum();
        maxPoll->setMinimum(ui->minPollSB->minimum());
        // An unset maximum stays unset at its new lower bound.
        if (maxUnset)
            maxPoll->setValue(maxPoll->minimum());
        maxPollChanged(maxPoll->value());
        return;
    }
    // The maximum's "Not set" sits one below the minimum, so its first real
    // value equals the minimum.
    if (maxPoll->value() == maxPoll->minimum()) {
        // Example: raising the minimum to 6 with the maximum not set gives the maximum a bound and
        // value of 5, still not set, so its first real value is 6; blocked signals leave the
        // minimum's cap as it was.
        const QSignalBlocker blocker(maxPoll);
        maxPoll->setMinimum(value - 1);
        maxPoll->setValue(value - 1);
        return;
    }
    // A set maximum below value - 1 is raised to the new bound and so becomes not set;
    // maxPollChanged() then lifts the minimum's cap to pollCeiling.
    maxPoll->setMinimum(value - 1);
    maxPollChanged(maxPoll->value());
}

void ChronyServSettDialog::maxPollChanged(int value)
{
    // Example: a maximum of 10 caps the minimum at 10; a maximum at its lower bound is not set and
    // the cap is pollCeiling.
    ui->minPollSB->setMaximum(value == ui->maxPollSB->minimum() ? pollCeiling : value);
}

void ChronyServSettDialog::updateOkButton(const QString& name)
{
    // Called on each user edit of the name and after the name or the list of taken names is set.
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(isNameAllowed(name));
}

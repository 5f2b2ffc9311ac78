/*
 * Edits one ntpd server record and gives it back with only the user's changes applied, through the
 * load reading kept by rememberLoaded() and merged by keepUntouched(). The minimum and maximum
 * poll spin boxes are interlocked: the maximum's lower bound equals the minimum and stands for not
 * set, and a set maximum caps the minimum, otherwise the cap is 17. The autokey and key boxes
 * exclude each other, and the key id is editable only with the key box checked. OK is enabled only
 * for a name isNameAllowed() accepts.
 */
#include "ntpservsettdialog.h"

#include "serverrecord.h"
#include "ui_ntpservsettdialog.h"

#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QString minPollKey = QStringLiteral("minpoll");
const QString maxPollKey = QStringLiteral("maxpoll");
const QString autoKeyKey = QStringLiteral("autokey");
const QString noselectKey = QStringLiteral("noselect");
const QString preferKey = QStringLiteral("prefer");
const QString preemptKey = QStringLiteral("preempt");
const QString burstKey = QStringLiteral("burst");
const QString iburstKey = QStringLiteral("iburst");

} // namespace

NtpServSettDialog::NtpServSettDialog(QWidget* parent)
    : AbstractServSettDialog(parent), ui(new Ui::NtpServSettDialog)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Checking either autokey or key unchecks the other.
    connect(ui->autoKeyChB, &QCheckBox::toggled, this, &NtpServSettDialog::autoKeyToggled);
    connect(ui->keyChB, &QCheckBox::toggled, this, &NtpServSettDialog::keyToggled);
    connect(ui->minPollSB, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NtpServSettDialog::minPollChanged);
    connect(ui->maxPollSB, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &NtpServSettDialog::maxPollChanged);
    connect(ui->nameLE, &QLineEdit::textEdited, this, &NtpServSettDialog::updateOkButton);
    // Called once before the connection, so the advanced widgets start hidden while the box is
    // unchecked.
    showExtendedSettings(0);
    connect(ui->extCheckBox, &QCheckBox::stateChanged, this,
            &NtpServSettDialog::showExtendedSettings);
}

NtpServSettDialog::~NtpServSettDialog()
{
    delete ui;
}

void NtpServSettDialog::clearFields()
{
    // The minimum is reset first; the interlock then lowers the maximum's bound, and the maximum
    // is reset to its not-set value.
    ui->minPollSB->setValue(ui->minPollSB->minimum());
    ui->maxPollSB->setValue(ui->maxPollSB->minimum());
    ui->autoKeyChB->setChecked(false);
    ui->keyChB->setChecked(false);
    ui->keySB->setValue(ui->keySB->minimum());
    // Set directly because setChecked(false) emits no toggled signal when the box is already
    // unchecked.
    ui->keySB->setEnabled(false);
    ui->noselectChB->setChecked(false);
    ui->preferChB->setChecked(false);
    ui->preemptChB->setChecked(false);
    ui->burstChB->setChecked(false);
    ui->iburstChB->setChecked(false);
    ui->typeCB->setCurrentIndex(0);
    ui->nameLE->clear();
    ui->extCheckBox->setChecked(false);
    forgetLoaded();
}

void NtpServSettDialog::setServerSettings(const QVariantMap& record)
{
    ui->minPollSB->setValue(record.value(minPollKey).toInt());
    // Set after the minimum, so its range already follows the loaded minimum.
    ui->maxPollSB->setValue(record.value(maxPollKey).toInt());
    // The clamped value: a minimum above the spin box's range must not push
    // the maximum's bounds out of range.
    if (ui->minPollSB->value() > ui->maxPollSB->minimum())
        ui->maxPollSB->setMinimum(ui->minPollSB->value());
    ui->autoKeyChB->setChecked(record.value(autoKeyKey).toBool());
    ui->keyChB->setChecked(record.value(ServerRecordKeys::key).toBool());
    // The toggled connection covers a change of state; this line covers a box that was already
    // checked before the load.
    if (ui->keyChB->isChecked())
        ui->keySB->setEnabled(true);
    ui->keySB->setValue(record.value(ServerRecordKeys::keyid).toInt());
    ui->noselectChB->setChecked(record.value(noselectKey).toBool());
    ui->preferChB->setChecked(record.value(preferKey).toBool());
    ui->preemptChB->setChecked(record.value(preemptKey).toBool());
    ui->burstChB->setChecked(record.value(burstKey).toBool());
    ui->iburstChB->setChecked(record.value(iburstKey).toBool());
    ui->typeCB->setCurrentIndex(record.value(ServerRecordKeys::servertype).toInt());
    setServerName(record.value(ServerRecordKeys::name).toString());

    // The reading is taken last, after every field and the poll interlock have settled.
    rememberLoaded(record, fields());
}

QVariantMap NtpServSettDialog::getServerSettings()
{
    return keepUntouched(fields());
}

QVariantMap NtpServSettDialog::fields() const
{
    QVariantMap record;
    // A spin box at its minimum is not set and leaves its key out; for the maximum that minimum
    // equals the minimum poll.
    if (ui->minPollSB->value() != ui->minPollSB->minimum())
        record.insert(minPollKey, ui->minPollSB->value());
    if (ui->maxPollSB->value() != ui->maxPollSB->minimum())
        record.insert(maxPollKey, ui->maxPollSB->value());
    record.insert(autoKeyKey, ui->autoKeyChB->isChecked());
    record.insert(ServerRecordKeys::key, ui->keyChB->isChecked());
    record.insert(noselectKey, ui->noselectChB->isChecked());
    record.insert(preferKey, ui->preferChB->isChecked());
    record.insert(preemptKey, ui->preemptChB->isChecked());
    record.insert(burstKey, ui->burstChB->isChecked());
    record.insert(iburstKey, ui->iburstChB->isChecked());
    // The key id is read whatever the key box's state, so a changed id counts as a change even
    // with the key off.
    record.insert(ServerRecordKeys::keyid, ui->keySB->value());
    record.insert(ServerRecordKeys::servertype, ui->typeCB->currentIndex());
    record.insert(ServerRecordKeys::name, ui->nameLE->text());
    return record;
}

void NtpServSettDialog::setServerName(const QString& name)
{
    ui->nameLE->setText(name);
    ui->nameLE->setFocus();
    // Called directly because setText() does not emit textEdited.
    updateOkButton(name);
}

void NtpServSettDialog::setExistingNames(const QStringList& names)
{
    AbstractServSettDialog::setExistingNames(names);
    // The name shown may be a new server's default that another server has,
    // and OK may still be disabled from an earlier, cancelled edit.
    updateOkButton(ui->nameLE->text());
}

void NtpServSettDialog::showExtendedSettings(int newState)
{
    const bool shown = newState == Qt::Checked;
    // The widgets hidden while the extended box is unchecked; the name field stays visible.
    const QList<QWidget*> advanced{ui->label,  ui->typeCB,  ui->keyGB,
                                   ui->pollGB, ui->burstGB, ui->marksGB};
    for (QWidget* widget : advanced)
        widget->setVisible(shown);
}

void NtpServSettDialog::autoKeyToggled(bool checked)
{
    if (!checked)
        return;
    // Unchecking the key box emits toggled, so keyToggled(false) runs as well; the direct call
    // covers a box that was already unchecked.
    ui->keyChB->setChecked(false);
    ui->keySB->setEnabled(false);
}

void NtpServSettDialog::keyToggled(bool checked)
{
    if (checked)
        ui->autoKeyChB->setChecked(false);
    ui->keySB->setEnabled(checked);
}

void NtpServSettDialog::minPollChanged(int value)
{
    QSpinBox* maxPoll = ui->maxPollSB;
    const bool maxUnset = maxPoll->value() == maxPoll->minimum();
    // Example: raising the minimum to 6 with the maximum not set gives the maximum a bound and
    // value of 6, still not set. Blocked signals keep maxPollChanged() from running, so the
    // minimum's cap stays as it was.
    if (value != ui->minPollSB->minimum() && maxUnset) {
        // The maximum keeps showing "Not set" at its new lower bound.
        const QSignalBlocker blocker(maxPoll);
        maxPoll->setMinimum(value);
        maxPoll->setValue(value);
        return;
    }
    // Example: with a maximum of 8, raising the minimum to 8 makes 8 the maximum's bound, so the
    // maximum reads as not set and maxPollChanged() lifts the cap to 17.
    maxPoll->setMinimum(value);
    // Clearing the minimum must not turn an unset maximum into a value.
    if (maxUnset)
        maxPoll->setValue(value);
    // A set maximum that the minimum reached is unset now, without a change of
    // its value; it must not cap the minimum any longer.
    maxPollChanged(maxPoll->value());
}

void NtpServSettDialog::maxPollChanged(int value)
{
    // Example: a maximum of 10 caps the minimum at 10; a maximum at its lower bound is not set,
    // and the cap is 17.
    ui->minPollSB->setMaximum(value == ui->maxPollSB->minimum() ? 17 : value);
}

void NtpServSettDialog::updateOkButton(const QString& name)
{
    // Called on each user edit of the name and after the name or the list of taken names is set.
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(isNameAllowed(name));
}

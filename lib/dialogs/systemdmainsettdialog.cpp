#include "systemdmainsettdialog.h"

#include "timespan.h"
#include "ui_systemdmainsettdialog.h"

#include <QSignalBlocker>

namespace {

const QString minPollKey = QStringLiteral("PollIntervalMinSec");
const QString maxPollKey = QStringLiteral("PollIntervalMaxSec");
const QString rootDistKey = QStringLiteral("RootDistanceMaxSec");

// Bounds of the form; the maximum poll interval's lower bound moves with
// the minimum while the dialog runs.
constexpr int minPollFloor = 15;
constexpr int maxPollFloor = 16;
constexpr int rootDistFloor = 0;
constexpr int ceiling = 9999;

enum { MinPoll, MaxPoll, RootDist };

// The seconds a box is to take for a file's value: 0, which every box clamps
// to "Not set", when the box cannot hold it.
int fieldSeconds(const QVariant& value, int floor)
{
    qint64 seconds = 0;
    if (!value.isValid() || !TimeSpan::wholeSeconds(value.toString(), &seconds))
        return 0;
    return seconds > floor && seconds <= ceiling ? int(seconds) : 0;
}

} // namespace

SystemdMainSettDialog::SystemdMainSettDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::SystemdMainSettDialog)
{
    ui->setupUi(this);
    fields[MinPoll] = {minPollKey, ui->minPollSB, {}};
    fields[MaxPoll] = {maxPollKey, ui->maxPollSB, {}};
    fields[RootDist] = {rootDistKey, ui->rootDistSB, {}};

    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->minPollDefaultBtn, &QPushButton::clicked, this,
            [this] { ui->minPollSB->setValue(32); });
    connect(ui->maxPollDefaultBtn, &QPushButton::clicked, this,
            [this] { ui->maxPollSB->setValue(2048); });
    connect(ui->rootDistDefaultBtn, &QPushButton::clicked, this,
            [this] { ui->rootDistSB->setValue(5); });
    connect(ui->minPollSB, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SystemdMainSettDialog::minPollChanged);
    connect(ui->maxPollSB, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SystemdMainSettDialog::maxPollChanged);
    // A box the user changes shows and gives its own value from then on.
    for (Field& field : fields) {
        connect(field.box, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, &field] {
            if (loading || !field.hidden)
                return;
            field.hidden = false;
            field.box->setSpecialValueText(tr("Not set"));
        });
    }
}

SystemdMainSettDialog::~SystemdMainSettDialog()
{
    delete ui;
}

void SystemdMainSettDialog::setSettings(const QMap<QString, QVariant>& settings)
{
    loading = true;
    {
        // Every opening starts from the form's bounds, so that a bound moved
        // in an earlier run cannot clamp a value of the file.
        const QSignalBlocker min(ui->minPollSB), max(ui->maxPollSB), root(ui->rootDistSB);
        ui->minPollSB->setRange(minPollFloor, ceiling);
        ui->maxPollSB->setRange(maxPollFloor, ceiling);
        ui->rootDistSB->setRange(rootDistFloor, ceiling);
        for (Field& field : fields) {
            field.box->setValue(field.box->minimum());
            field.box->setSpecialValueText(tr("Not set"));
            field.read = settings.value(field.key);
            field.hidden = false;
        }
    }
    const int minPoll = fieldSeconds(fields[MinPoll].read, minPollFloor);
    ui->minPollSB->setValue(minPoll);
    ui->maxPollSB->setValue(fieldSeconds(fields[MaxPoll].read, maxPollFloor));
    if (ui->maxPollSB->minimum() < minPoll)
        ui->maxPollSB->setMinimum(minPoll);
    ui->rootDistSB->setValue(fieldSeconds(fields[RootDist].read, rootDistFloor));

    for (Field& field : fields) {
        field.shown = field.box->value();
        // The box is at "Not set" (a value out of reach clamps to it): say
        // what the file has instead.
        if (field.read.isValid() && field.shown == field.box->minimum()) {
            field.hidden = true;
            field.box->setSpecialValueText(field.read.toString());
        }
    }
    loading = false;
}

QMap<QString, QVariant> SystemdMainSettDialog::getSettings() const
{
    QMap<QString, QVariant> result;
    for (const Field& field : fields)
        result.insert(field.key, fieldResult(field));
    return result;
}

QVariant SystemdMainSettDialog::fieldResult(const Field& field) const
{
    const int value = field.box->value();
    if (value == field.box->minimum())
        return field.hidden ? field.read : QVariant();
    if (field.read.isValid() && value == field.shown)
        return field.read;
    return value;
}

void SystemdMainSettDialog::minPollChanged(int value)
{
    QSpinBox* maxPoll = ui->maxPollSB;
    if (value != ui->minPollSB->minimum() && maxPoll->value() == maxPoll->minimum()) {
        // The maximum keeps showing "Not set" at its new lower bound.
        const QSignalBlocker blocker(maxPoll);
        maxPoll->setMinimum(value);
        maxPoll->setValue(value);
        return;
    }
    if (value > maxPollFloor)
        maxPoll->setMinimum(value);
}

void SystemdMainSettDialog::maxPollChanged(int value)
{
    ui->minPollSB->setMaximum(value == ui->maxPollSB->minimum() ? ceiling : value - 1);
}

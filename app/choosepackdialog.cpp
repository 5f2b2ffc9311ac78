/*
 * Lets the user pick a service to install and, when installing it removes services installed now,
 * shows their names and keeps OK disabled until the agreement box is ticked. The conflict group is
 * shown or hidden per chosen service, and the dialog's height grows or shrinks with it.
 */
#include "choosepackdialog.h"

#include "ui_choosepackdialog.h"

#include <QIcon>
#include <QPushButton>

ChoosePackDialog::ChoosePackDialog(const QMap<QString, QStringList>& conflicts, QWidget* parent)
    : QDialog(parent), ui(new Ui::ChoosePackDialog), conflicts(conflicts)
{
    ui->setupUi(this);
    ui->comboBox->addItems(this->conflicts.keys());
    // The items are added before this connection exists, so no signal reports the first item; the
    // call at the end of the constructor does that.
    connect(ui->comboBox, &QComboBox::currentTextChanged, this,
            &ChoosePackDialog::showConflictsFor);

    ui->conflictGB->hide();
    ui->iconLabel->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-warning")).pixmap(32, 32));

    // Without the conflict group the dialog needs only half its height.
    setMinimumHeight(height() / 2);
    // The dialog starts with the conflict group hidden, at half its designed height.
    resize(width(), height() / 2);

    if (!this->conflicts.isEmpty())
        showConflictsFor(this->conflicts.firstKey());
}

ChoosePackDialog::~ChoosePackDialog()
{
    delete ui;
}

void ChoosePackDialog::setConflicts(const QMap<QString, QStringList>& map)
{
    conflicts = map;
    ui->comboBox->clear();
    // Clearing and refilling changes the combo box's current text, so the connected
    // showConflictsFor runs for the new first service.
    ui->comboBox->addItems(conflicts.keys());
}

QString ChoosePackDialog::selectedService() const
{
    return ui->comboBox->currentText();
}

QString ChoosePackDialog::joinNames(const QStringList& list)
{
    return list.join(QLatin1String(", "));
}

void ChoosePackDialog::showConflictsFor(const QString& name)
{
    const QString text = joinNames(conflicts.value(name));
    QPushButton* okButton = ui->buttonBox->button(QDialogButtonBox::Ok);

    if (!text.isEmpty()) {
        // Each switch to a service with conflicts unticks the box, so agreement is given for the
        // service now chosen.
        ui->agreeChB->setChecked(false);
        ui->conflictLabel->setText(text);
        if (ui->conflictGB->isHidden()) {
            // The box was just unticked, so this disables OK; the lambda below enables it again
            // once the box is in any state but Unchecked.
            okButton->setEnabled(ui->agreeChB->isChecked());
            ui->conflictGB->show();
            // Doubling undoes the halving, e.g. a 200-pixel-high dialog grows to 400.
            resize(width(), 2 * height());
            setMinimumHeight(height());
            connect(ui->agreeChB, &QCheckBox::stateChanged, this,
                    [okButton](int state) { okButton->setEnabled(state != Qt::Unchecked); });
        }
        return;
    }

    if (!ui->conflictGB->isHidden()) {
        ui->conflictGB->hide();
        okButton->setEnabled(true);
        // Removing the lambda here means the next time the group is shown, only one connection
        // enables OK.
        disconnect(ui->agreeChB, nullptr, nullptr, nullptr);
        setMinimumHeight(height() / 2);
        resize(width(), height() / 2);
    }
}

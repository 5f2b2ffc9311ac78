#include "blankwidget.h"

#include "ui_blankwidget.h"

#include <QProcess>

BlankWidget::BlankWidget(QWidget* parent) : QWidget(parent), ui(new Ui::BlankWidget)
{
    ui->setupUi(this);
    connect(ui->startButton, &QPushButton::clicked, this, &BlankWidget::startUtility);
}

BlankWidget::~BlankWidget()
{
    delete ui;
}

void BlankWidget::startUtility()
{
    // The program itself keeps to one instance, so the outcome is not shown.
    QProcess::startDetached(programPath, {});
}

/*
 * Builds the placeholder's form and appends the given configuration file path to the label's
 * existing text.
 */
#include "notimplwidget.h"

#include "ui_notimplwidget.h"

NotImplWidget::NotImplWidget(const QString& path, QWidget* parent)
    : QWidget(parent), ui(new Ui::NotImplWidget)
{
    ui->setupUi(this);
    ui->label->setText(ui->label->text() + path);
}

NotImplWidget::~NotImplWidget()
{
    delete ui;
}

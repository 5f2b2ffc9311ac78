/*
 * Fills the form's reason label by putting path and reason into its %1 and %2 placeholders; the
 * destructor frees the generated form.
 */
#include "unreadableconfwidget.h"

#include "ui_unreadableconfwidget.h"

UnreadableConfWidget::UnreadableConfWidget(const QString& path, const QString& reason,
                                           QWidget* parent)
    : QWidget(parent), ui(new Ui::UnreadableConfWidget)
{
    ui->setupUi(this);
    ui->reasonLabel->setText(ui->reasonLabel->text().arg(path, reason));
}

UnreadableConfWidget::~UnreadableConfWidget()
{
    delete ui;
}

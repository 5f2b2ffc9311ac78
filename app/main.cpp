/*
 * Starts the single-instance time administration program. A second launch asks the running
 * instance to raise its window and exits. Network functions are allowed only when the MAC check
 * passes.
 */
#include "mainwindow.h"
#include "qtsingleapplication.h"

#include <macdetect.h>
#include <vornintegration.h>

#include <QIcon>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QtSingleApplication app(argc, argv, true);
    vornInit("1.2.11", "Vorn admin time");

    if (app.isRunning()) {
        // The running instance receives "raise" and is given 5000 ms to take the message.
        app.sendMessage(QStringLiteral("raise"), 5000);
        return -1;
    }

    // The MAC check's result, true or false, is the window's networkAllowed for the whole run.
    const bool networkAllowed = MACDetect::isCurrentProcessHasEmptyMAC();
    if (!networkAllowed) {
        QMessageBox::warning(nullptr, QObject::tr("Warning!"),
                             QObject::tr("The operating system is running in the mode \nof "
                                         "mandatory access control,\nso network functions are "
                                         "not available."),
                             QMessageBox::Ok);
    }

    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vorn-admin-time")));

    MainWindow window(networkAllowed);
    window.show();
    // Registering the window lets a message from a later launch bring this one forward.
    app.setActivationWindow(&window, true);

    return app.exec();
}

/*
 * Sets WM_TRANSIENT_FOR on a dialog's X11 window to its parent's top-level window. It returns
 * doing nothing when the dialog lacks a parent, the platform is not X11, or there is no connection
 * or native window id.
 */
#include "windowstacking.h"

#include <QGuiApplication>
#include <QWidget>
#include <QX11Info>

#include <xcb/xcb.h>

void keepAboveParentWindow(QWidget* dialog)
{
    if (!dialog || !dialog->isWindow() || !dialog->parentWidget())
        return;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !QX11Info::isPlatformX11())
        return;
    const QWidget* owner = dialog->parentWidget()->window();
    xcb_connection_t* connection = QX11Info::connection();
    if (!connection || !owner->internalWinId() || !dialog->internalWinId())
        return;
    const auto window = static_cast<xcb_window_t>(dialog->internalWinId());
    const auto ownerWindow = static_cast<xcb_window_t>(owner->internalWinId());
    // ICCCM 4.1.2.6; window managers follow a change made after mapping.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &ownerWindow);
    // Flushing sends the request now rather than leaving it queued.
    xcb_flush(connection);
}

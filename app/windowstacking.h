#pragma once

class QWidget;

// Tells the window manager that a dialog belongs to the window of its parent
// widget, so that it stays above that window. Qt says so itself only for
// dialog-type windows; a dialog shown as a plain window with a bare title bar
// would otherwise fall behind its parent at the first click on the parent,
// which then, blocked by the dialog, seems to ignore every click. Call once
// the dialog is shown; does nothing for a widget without a parent and on
// platforms other than X11.
void keepAboveParentWindow(QWidget* dialog);

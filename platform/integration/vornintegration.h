#pragma once

#include <QString>

// Gives the program its organisation and application names, version and
// display name, so that its default settings store has a home of its own.
// Call once, right after the application object exists.
void vornInit(const char* version, const char* name);

// Opens the program's help page in the desktop's browser; a non-empty topic
// names the section to show. False when there is no page or no program to
// open it with.
bool vornHelpShow(const QString& topic);

// The help page vornHelpShow opens: the installed one, else the one in the
// source tree when the program runs from its build directory, else empty.
QString vornHelpPage();

#pragma once

#include <QString>

// Adds the library's own images for the standard freedesktop icon names to
// the places Qt looks last, so that a desktop without any icon theme still
// shows them; any installed theme is asked first. Registered to run when the
// application object starts.
class IconFallback
{
public:
    IconFallback() = delete;

    static void install();

    // Without a GUI application there are no icons, and nothing is added.
    static void installFrom(const QString& directory);
};

#pragma once

#include <QString>

// Installs the library's translations into the application; registered to run
// when the application object starts.
class LibraryTranslator
{
public:
    LibraryTranslator() = delete;

    static void install();

    // On a thread other than the application object's, defers itself to that
    // thread with a zero-delay timer. A translation that does not load is dropped.
    static void installFrom(const QString& directory);
};

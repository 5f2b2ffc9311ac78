#pragma once

#include <QString>

// Asks the kernel's mandatory-access-control module for the label of the
// current process. Without that module loaded there is no label to restrict
// anything, and the answer is true.
class MACDetect
{
public:
    MACDetect() = delete;

    static bool isCurrentProcessHasEmptyMAC();

    // The same answer, reading the kernel's files under root instead of "/".
    static bool isCurrentProcessHasEmptyMAC(const QString& root);
};

#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal widget from a zero-delay timer, so that a test can
// drive a dialog that the code under test runs with exec(). The action gets
// the active modal widget (null when none appeared).
class ModalDriver
{
public:
    // Runs action on the active modal widget once it is shown; polls the
    // event loop until one appears or timeoutMs passes.
    static void onNextModal(std::function<void(QWidget*)> action, int timeoutMs = 5000);

    // Common actions.
    static void acceptNext();
    static void rejectNext();
};

/*
 * Polls the event loop through zero-delay timer shots until a visible modal widget is active or
 * the timeout passes, then hands that widget, or null, to the caller's action once. The accept and
 * reject helpers build on this poll.
 */
#include "modaldriver.h"

#include <QElapsedTimer>
#include <memory>

void ModalDriver::onNextModal(std::function<void(QWidget*)> action, int timeoutMs)
{
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    // The lambda holds a shared pointer to itself, so each rescheduled shot keeps it and its
    // captures alive. Clearing it after the action breaks that cycle.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, timeoutMs, elapsed, poll]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            action(modal);
            *poll = nullptr; // break the self-reference
            return;
        }
        if (elapsed->elapsed() > timeoutMs) {
            action(nullptr);
            *poll = nullptr;
            return;
        }
        QTimer::singleShot(0, *poll);
    };
    QTimer::singleShot(0, *poll);
}

void ModalDriver::acceptNext()
{
    onNextModal([](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->accept();
    });
}

void ModalDriver::rejectNext()
{
    onNextModal([](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    });
}

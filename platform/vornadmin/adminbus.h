#pragma once

#include <QDBusConnection>

namespace VornAdmin {

// The bus on which systemd and the privileged helper are asked: the system
// bus, or the session bus when VORNADMIN_BUS=session (tests and the sandbox).
QDBusConnection adminBus();

} // namespace VornAdmin

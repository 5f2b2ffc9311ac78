/*
 * Only the exact value "session" selects the session bus; anything else, or no variable, gives the
 * system bus.
 */
#include "adminbus.h"

namespace VornAdmin {

QDBusConnection adminBus()
{
    if (qgetenv("VORNADMIN_BUS") == "session")
        return QDBusConnection::sessionBus();
    return QDBusConnection::systemBus();
}

} // namespace VornAdmin

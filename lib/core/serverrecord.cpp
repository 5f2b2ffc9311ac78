/*
 * Defines the shared record key strings, each spelled the same as its own name.
 */
#include "serverrecord.h"

namespace ServerRecordKeys {

const QString name = QStringLiteral("name");
const QString servertype = QStringLiteral("servertype");
const QString key = QStringLiteral("key");
const QString keyid = QStringLiteral("keyid");

} // namespace ServerRecordKeys

/*
 * Defines each per-server option word once as a namespace-scope string, so every user compares
 * against the same spelling. all() builds its list from those strings on its first call and then
 * returns that same list by reference every time. The list's order is the order of the
 * declarations in the header.
 */
#include "serveroptionkeywords.h"

namespace ServerOptionKeywords {

const QString version = QStringLiteral("version");
const QString port = QStringLiteral("port");
const QString minsamples = QStringLiteral("minsamples");
const QString maxsamples = QStringLiteral("maxsamples");
const QString offset = QStringLiteral("offset");
const QString asymmetry = QStringLiteral("asymmetry");
const QString mindelay = QStringLiteral("mindelay");
const QString maxdelay = QStringLiteral("maxdelay");
const QString maxdelayratio = QStringLiteral("maxdelayratio");
const QString maxdelaydevratio = QStringLiteral("maxdelaydevratio");
const QString filter = QStringLiteral("filter");
const QString offline = QStringLiteral("offline");
const QString auto_offline = QStringLiteral("auto_offline");
const QString xleave = QStringLiteral("xleave");
const QString status = QStringLiteral("status");

const QStringList& all()
{
    static const QStringList words{
        version,   port,     minsamples,   maxsamples,    offset,
        asymmetry, mindelay, maxdelay,     maxdelayratio, maxdelaydevratio,
        filter,    offline,  auto_offline, xleave,        status};
    return words;
}

} // namespace ServerOptionKeywords

#pragma once

#include <QString>
#include <QStringList>

// Per-server option words shared by the editors and dialogs, defined once for
// the whole library. "status" is also the request word of a unit's report.
namespace ServerOptionKeywords {

extern const QString version;
extern const QString port;
extern const QString minsamples;
extern const QString maxsamples;
extern const QString offset;
extern const QString asymmetry;
extern const QString mindelay;
extern const QString maxdelay;
extern const QString maxdelayratio;
extern const QString maxdelaydevratio;
extern const QString filter;
extern const QString offline;
extern const QString auto_offline;
extern const QString xleave;
extern const QString status;

// All fifteen, in the order above.
const QStringList& all();

} // namespace ServerOptionKeywords

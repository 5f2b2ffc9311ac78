#include "logiccontroller.h"

#include "chronysources.h"
#include "ntpdsources.h"
#include "serverlisteditor.h"
#include "timesyncdsources.h"
#include "toolprobe.h"

#include <QThread>

#include <memory>

namespace {
// timedatectl answers at once unless timesyncd hangs; the list is not worth
// waiting longer for.
constexpr int timesyncTimeoutMs = 5000;
} // namespace

void LogicController::showOtherSources(PackageIndex index) const
{
    auto* editor = dynamic_cast<ServerListEditor*>(serviceWidgets.value(index));
    if (!editor)
        return;
    const QString path = editor->getAbsConfPath();
    switch (index) {
    case Ntp:
        editor->setOtherSources(NtpdSources::resolve(path));
        break;
    case Chrony:
        editor->setOtherSources(ChronySources::resolve(path));
        break;
    case Systemd:
        editor->setOtherSources(TimesyncdSources::resolve(path, timesyncReport));
        break;
    default:
        break;
    }
}

void LogicController::queryTimesyncLinks()
{
    const AbstractServiceClass* editor = serviceWidgets.value(Systemd);
    // Without leave to ask the system's tools, the files alone are shown; a
    // stopped timesyncd is not asked, so that asking never starts it.
    if (!networkAllowed || timesyncQuery || !editor || editor->getServiceState() < Running)
        return;
    auto report = std::make_shared<QString>();
    timesyncQuery = QThread::create([report] {
        *report = ToolProbe(QStringLiteral("timedatectl"), {QStringLiteral("show-timesync")},
                            timesyncTimeoutMs)
                      .run()
                      .value_or(QString());
    });
    connect(timesyncQuery, &QThread::finished, this, [this, report] {
        timesyncQuery->deleteLater();
        timesyncQuery = nullptr;
        if (*report == timesyncReport)
            return;
        timesyncReport = *report;
        showOtherSources(Systemd);
    });
    timesyncQuery->start();
}

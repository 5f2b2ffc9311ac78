#include "logiccontroller.h"

#include "abstractserviceclass.h"
#include "plainconfparser.h"
#include "systemroot.h"
#include "tempconffile.h"

#include <QFile>
#include <QTextStream>

namespace {

// Opens path for reading as text. Sets readable to false when the file exists
// but cannot be opened; a missing file is readable and simply has no lines.
bool openConf(QFile& file, bool* readable)
{
    const bool opened = file.open(QIODevice::ReadOnly | QIODevice::Text);
    if (readable)
        *readable = opened || !file.exists();
    return opened;
}

// A read error part way through must not pass for a shorter file.
bool finishedCleanly(const QFile& file, bool* readable)
{
    const bool clean = file.error() == QFileDevice::NoError;
    if (readable)
        *readable = clean;
    return clean;
}
} // namespace

PlainConfMap LogicController::readPlainConfFile(const QString& path, bool* readable)
{
    QFile file(path);
    if (!openConf(file, readable))
        return PlainConfMap();
    QTextStream stream(&file);
    const QString text = stream.readAll();
    if (!finishedCleanly(file, readable))
        return PlainConfMap();
    return PlainConfParser::parse(text);
}

SectionedConfMap LogicController::readSectionedConfFile(const QString& path, bool* readable)
{
    // The sectioned file's editor edits nothing; it is opened only to learn
    // whether it can be read.
    QFile file(path);
    openConf(file, readable);
    return SectionedConfMap();
}

void LogicController::readConfAndFillWidgets()
{
    for (auto it = serviceWidgets.cbegin(); it != serviceWidgets.cend(); ++it) {
        const AbstractServiceClass* editor = it.value();
        if (!editor || editor->getServiceState() <= NotInstalled)
            continue;
        const QString path = SystemRoot::filePath(editor->getAbsConfPath());
        bool readable = true;
        if (editor->getPackageIndex() == Linuxptp)
            sectionedConf = readSectionedConfFile(path, &readable);
        else
            plainConf = readPlainConfFile(path, &readable);
        if (!readable)
            unreadableConfs.insert(editor->getPackageIndex());
        parseConfAndFillWidget(editor->getPackageIndex());
        showOtherSources(editor->getPackageIndex());
    }
    queryTimesyncLinks();
}

void LogicController::parseConfAndFillWidget(PackageIndex index) const
{
    AbstractServiceClass* editor = serviceWidgets.value(index);
    if (!editor)
        return;
    if (index == Linuxptp)
        editor->fillFromSectionedConf(sectionedConf);
    else
        editor->fillFromConf(plainConf);
}

void LogicController::serviceChanged(PackageIndex index)
{
    changedServices.insert(index, true);
    emit oneServiceChanged();
}

QString LogicController::createConf(PackageIndex index) const
{
    AbstractServiceClass* editor = serviceWidgets.value(index);
    // Never replace a file that could not be read, nor any file with nothing.
    if (!editor || unreadableConfs.contains(index))
        return QString();
    const QStringList lines = editor->getConfLines();
    if (lines.isEmpty())
        return QString();
    return TempConfFile::write(editor->getAbsConfPath(), lines, tempConfDir);
}

bool LogicController::writeConf(PackageIndex index)
{
    const QString path = createConf(index);
    if (path.isEmpty())
        return false;
    const AbstractServiceClass* editor = serviceWidgets.value(index);
    dbusService.moveAndRestart(path, editor->getAbsConfPath(), editor->getServiceName());
    return true;
}

void LogicController::applyConfig()
{
    bool ok = true;
    for (auto it = changedServices.cbegin(); ok && it != changedServices.cend(); ++it) {
        if (it.value())
            ok = writeConf(it.key());
    }
    if (!ok)
        emit confWriteError();
}

QString LogicController::saveCurrentConfig() const
{
    return createConf(activeService);
}

QString LogicController::getCurrentConfTarget() const
{
    const AbstractServiceClass* editor = serviceWidgets.value(activeService);
    return editor ? QString(editor->getAbsConfPath()) : QString();
}

void LogicController::moveAndRestartActive(const QString& source, const QString& target)
{
    if (!source.isEmpty() && !target.isEmpty())
        dbusService.moveAndRestart(source, target, getActiveServiceName());
}

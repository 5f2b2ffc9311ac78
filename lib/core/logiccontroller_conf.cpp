/*
 * Reads each installed service's configuration file into its editor and sends edits back through
 * the helper, one pending save per target file. A reading bumps readEpoch and records the digest
 * and the text with the editor's lines; an unreadable file gets a page instead. A save builds the
 * lines (layout kept where possible), writes a temporary file and sends it with the last known
 * digest. confWriteFinished adopts what was sent only if no reading came between, then sends any
 * save queued meanwhile.
 */
#include "logiccontroller.h"

#include "abstractserviceclass.h"
#include "conffileread.h"
#include "layoutkeeper.h"
#include "plainconfparser.h"
#include "systemroot.h"
#include "tempconffile.h"
#include "unreadableconfwidget.h"

#include <helperinterface.h>

#include <QFile>

namespace {

// The content of the file at path and its digest as the helper will write
// it; an empty digest when it cannot be read.
struct FileContent
{
    QByteArray bytes;
    QString digest;
};

// An unopenable path gives empty bytes and an empty digest.
FileContent contentOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return {bytes, VornAdmin::Helper::contentDigest(bytes)};
}
} // namespace

PlainConfMap LogicController::readPlainConfFile(const QString& path, bool* readable,
                                                const QStringList& orderBound)
{
    // An unreadable file parses as an empty map; readable only reports which case it was.
    const ConfFileRead read = ConfFileRead::read(path);
    if (readable)
        *readable = read.isReadable();
    return read.isReadable() ? PlainConfParser::parse(read.text, orderBound) : PlainConfMap();
}

SectionedConfMap LogicController::readSectionedConfFile(const QString& path, bool* readable)
{
    // The sectioned file's editor edits nothing; it is read only to learn
    // whether it can be read.
    if (readable)
        *readable = ConfFileRead::read(path).isReadable();
    return SectionedConfMap();
}

void LogicController::readConfAndFillWidgets()
{
    // Each reading starts a new epoch, so answers to saves sent before it no longer overwrite the
    // digests and layouts recorded below.
    ++readEpoch;
    for (auto it = serviceWidgets.cbegin(); it != serviceWidgets.cend(); ++it) {
        const AbstractServiceClass* editor = it.value();
        // Skips editors a host deleted and services at or below NotInstalled.
        if (!editor || editor->getServiceState() <= NotInstalled)
            continue;
        const PackageIndex index = editor->getPackageIndex();
        const ConfFileRead read =
            ConfFileRead::read(SystemRoot::filePath(editor->getAbsConfPath()));
        readDigests.insert(index, read.digest);
        // pageOf then shows this page in place of the editor, and writeConf refuses to write the
        // service.
        if (!read.isReadable()) {
            unreadableConfs.insert(index, read.error);
            unreadablePages.insert(index,
                                   new UnreadableConfWidget(editor->getAbsConfPath(), read.error));
        }
        // Linuxptp's editor is filled from an empty sectioned map; the others get the plain file
        // parsed with their order-bound directives.
        if (index == Linuxptp)
            sectionedConf = SectionedConfMap();
        else
            plainConf = read.isReadable()
                            ? PlainConfParser::parse(read.text, editor->getOrderBoundDirectives())
                            : PlainConfMap();
        parseConfAndFillWidget(index);
        // Recorded only after filling, so the lines are what the editor made of this text; without
        // a record, fileLines writes the editor's own layout.
        if (read.isReadable() && index != Linuxptp)
            readLayouts.insert(index, {read.text, serviceWidgets.value(index)->getConfLines()});
        else
            readLayouts.remove(index);
        showOtherSources(index);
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

// Each change bumps the generation, so a later answer to a save clears the flag only if no change
// came after that save was sent.
void LogicController::serviceChanged(PackageIndex index)
{
    changedServices.insert(index, true);
    changeGenerations[index] += 1;
    emit oneServiceChanged();
}

bool LogicController::hasUnsavedChanges() const
{
    for (const bool changed : changedServices) {
        if (changed)
            return true;
    }
    return false;
}

bool LogicController::isSavePending() const
{
    return !pendingSaves.isEmpty();
}

// An unreadable file's page comes before the editor; a page the host deleted reads as null through
// QPointer, so the editor's widget is used.
QWidget* LogicController::pageOf(PackageIndex index) const
{
    QWidget* unreadable = unreadablePages.value(index);
    if (unreadable)
        return unreadable;
    const AbstractServiceClass* editor = serviceWidgets.value(index);
    return editor ? editor->getWidget() : nullptr;
}

QString LogicController::createConf(PackageIndex index) const
{
    AbstractServiceClass* editor = serviceWidgets.value(index);
    // Never replace a file that could not be read, nor any file with nothing.
    if (!editor || unreadableConfs.contains(index))
        return QString();
    const QStringList lines = fileLines(index);
    if (lines.isEmpty())
        return QString();
    return TempConfFile::write(editor->getAbsConfPath(), lines, tempConfDir);
}

// With layout keeping off, no recorded reading or an empty edit, the editor's lines go out as they
// are. Otherwise the edit is carried onto the recorded text, falling back to the editor's lines
// when LayoutKeeper finds no unambiguous mapping.
QStringList LogicController::fileLines(PackageIndex index) const
{
    AbstractServiceClass* editor = serviceWidgets.value(index);
    if (!editor)
        return {};
    const QStringList lines = editor->getConfLines();
    // Nothing to write stays nothing, whatever the file held.
    if (!keepLayout || lines.isEmpty() || !readLayouts.contains(index))
        return lines;
    const ReadLayout& read = readLayouts[index];
    const std::optional<QStringList> kept =
        LayoutKeeper::apply(read.text, read.lines, lines, editor->getOrderBoundDirectives());
    return kept ? *kept : lines;
}

QString LogicController::writeConf(PackageIndex index)
{
    const AbstractServiceClass* editor = serviceWidgets.value(index);
    if (!editor)
        return tr("The service has no editor.");
    const QString target = editor->getAbsConfPath();
    if (unreadableConfs.contains(index))
        return tr("%1 could not be read, so it is not written: %2")
            .arg(target, unreadableConfs.value(index));
    const QString path = createConf(index);
    if (path.isEmpty())
        return tr("The new text of %1 could not be written to a temporary file.").arg(target);
    requestInstall(index, path);
    return QString();
}

// Expects index to have an editor, which writeConf and moveAndRestartActive make sure of. The
// entry for target replaces any earlier one, and the helper is given the digest of the file as
// last read or saved.
void LogicController::requestInstall(PackageIndex index, const QString& source)
{
    AbstractServiceClass* editor = serviceWidgets.value(index);
    const QString target = editor->getAbsConfPath();
    // Once written, what was sent is what the next save starts from.
    const FileContent sent = contentOfFile(source);
    pendingSaves.insert(target, {index,
                                 changeGenerations.value(index),
                                 sent.digest,
                                 readEpoch,
                                 {QString::fromUtf8(sent.bytes), editor->getConfLines()}});
    dbusService.moveAndRestart(source, target, editor->getServiceName(), readDigests.value(index));
}

// Stops at the first failing service and leaves the later ones unsaved; a service whose file
// already has a save pending is queued in saveAgain instead.
void LogicController::applyConfig()
{
    QString error;
    for (auto it = changedServices.cbegin(); error.isEmpty() && it != changedServices.cend();
         ++it) {
        if (!it.value())
            continue;
        const AbstractServiceClass* editor = serviceWidgets.value(it.key());
        // One save of a file at a time: this one follows the answer to the last.
        if (editor && pendingSaves.contains(editor->getAbsConfPath()))
            saveAgain.insert(it.key());
        else
            error = writeConf(it.key());
    }
    if (!error.isEmpty())
        emit confWriteError(error, false);
}

// Example: a save sent at generation 3 is answered Written after edits reached generation 5.
// Digest and layout now follow the file, the change flag stays set, and a queued save writes the
// newer edits at once. A stale or failed answer drops the queued save.
void LogicController::confWriteFinished(const QString& target,
                                        VornAdmin::DbusService::WriteOutcome outcome,
                                        const QString& message)
{
    using Outcome = VornAdmin::DbusService::WriteOutcome;
    QString followUpError;
    if (pendingSaves.contains(target)) {
        const PendingSave save = pendingSaves.take(target);
        const bool again = saveAgain.remove(save.index);
        if (save.readEpoch == readEpoch && outcome == Outcome::Written) {
            // The file now holds what was sent; edits made meanwhile stay unsaved.
            readDigests.insert(save.index, save.digest);
            readLayouts.insert(save.index, save.sent);
            if (changeGenerations.value(save.index) == save.generation)
                changedServices.insert(save.index, false);
            if (again && changedServices.value(save.index))
                followUpError = writeConf(save.index);
        }
    }
    // One confWrited or confWriteError per answer; a failed follow-up save adds a second error.
    if (outcome == Outcome::Written)
        emit confWrited();
    else
        emit confWriteError(message, outcome == Outcome::ChangedElsewhere);
    if (!followUpError.isEmpty())
        emit confWriteError(followUpError, false);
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

// A target other than the active file is sent without a pending save, so its answer updates
// nothing recorded here.
void LogicController::moveAndRestartActive(const QString& source, const QString& target)
{
    if (source.isEmpty() || target.isEmpty())
        return;
    if (target == getCurrentConfTarget())
        requestInstall(activeService, source);
    else
        dbusService.moveAndRestart(source, target, getActiveServiceName(), QString());
}

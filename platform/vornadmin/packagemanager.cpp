#include "packagemanager.h"

#include "toolrunner.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <iterator>

namespace VornAdmin {

namespace {
constexpr int queryTimeoutMs = 30000;
constexpr int maxQueryOutput = 64 * 1024;
const QString selectionsPrefix = QStringLiteral("package-selections-");

// Debian policy: lower case letters, digits, '+', '-', '.'; at least two
// characters, starting with a letter or digit. This also keeps anything that
// looks like an option away from the command line.
bool isValidPackageName(const QString& package)
{
    static const QRegularExpression valid(QStringLiteral("^[a-z0-9][a-z0-9+.-]+$"));
    return valid.match(package).hasMatch();
}

// One "<name>", "<abbrev>", "<field>" triple per instance of each package
// (one per architecture on a multi-arch system), all from one dpkg-query run.
// Names that are not valid package names are left out of the question.
struct Row
{
    QString package;
    QString abbrev;
    QString field;
};

QList<Row> query(const QStringList& packages, const QString& field)
{
    QList<Row> rows;
    QStringList valid;
    std::copy_if(packages.cbegin(), packages.cend(), std::back_inserter(valid), isValidPackageName);
    if (valid.isEmpty())
        return rows;
    const ToolRunner::Result result = ToolRunner::run(
        QStringLiteral("dpkg-query"),
        QStringList{
            QStringLiteral("-W"),
            QStringLiteral("--showformat=${Package}\\t${db:Status-Abbrev}\\t${%1}\\n").arg(field),
            QStringLiteral("--")} +
            valid,
        queryTimeoutMs, maxQueryOutput);
    // dpkg-query exits 1 when one of the packages is unknown to it, and
    // still reports the others.
    if (!result.finished || (result.exitCode != 0 && result.exitCode != 1))
        return rows;
    const QStringList lines = QString::fromUtf8(result.output).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() == 3 && valid.contains(parts.at(0)))
            rows.append({parts.at(0), parts.at(1).trimmed(), parts.at(2)});
    }
    return rows;
}

bool isInstalledAbbrev(const QString& abbrev)
{
    return abbrev.size() >= 2 && abbrev.at(1) == QLatin1Char('i');
}

// Selections handed to an earlier start are left for that package manager to
// read; they are cleared here once they are surely stale.
void removeStaleSelections(const QDir& dir)
{
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const QFileInfoList files =
        dir.entryInfoList({selectionsPrefix + QLatin1Char('*')}, QDir::Files);
    for (const QFileInfo& file : files) {
        if (file.lastModified().toUTC() < limit)
            QFile::remove(file.absoluteFilePath());
    }
}
} // namespace

bool PackageManager::isPackageInstalled(const QString& package, const QString& pattern)
{
    return installedPackages({package}, pattern).contains(package);
}

QStringList PackageManager::installedPackages(const QStringList& packages, const QString& pattern)
{
    QStringList installed;
    const auto rows = query(packages, QStringLiteral("Package"));
    for (const Row& row : rows) {
        const QRegularExpression matcher(
            QRegularExpression::anchoredPattern(QString(pattern).replace(
                QLatin1String("%1"), QRegularExpression::escape(row.package))));
        if (matcher.isValid() &&
            matcher.match(row.abbrev + QLatin1Char(' ') + row.field).hasMatch() &&
            !installed.contains(row.package))
            installed << row.package;
    }
    return installed;
}

QStringList PackageManager::getInstalledPackagesVersions(const QString& package)
{
    QStringList versions;
    const auto rows = query({package}, QStringLiteral("Version"));
    for (const Row& row : rows) {
        if (isInstalledAbbrev(row.abbrev) && !row.field.isEmpty())
            versions << row.field;
    }
    return versions;
}

bool PackageManager::runSynapticWithPackageSelected(const QString& package, bool remove)
{
    if (!isValidPackageName(package))
        return false;
    const QString runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QDir dir(runtimeDir + QStringLiteral("/vorn-admin-time"));
    if (runtimeDir.isEmpty() || !QDir().mkpath(dir.path()) ||
        !QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    removeStaleSelections(dir);

    // QTemporaryFile creates the file with mode 0600 under a unique name.
    QTemporaryFile selections(dir.filePath(selectionsPrefix + QStringLiteral("XXXXXX")));
    if (!selections.open())
        return false;
    const QString line =
        package + (remove ? QStringLiteral("\tdeinstall\n") : QStringLiteral("\tinstall\n"));
    if (selections.write(line.toUtf8()) < 0 || !selections.flush())
        return false;

    QString program = QStandardPaths::findExecutable(QStringLiteral("synaptic-pkexec"));
    QStringList args{QStringLiteral("--set-selections-file"), selections.fileName()};
    if (program.isEmpty()) {
        program = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
        args.prepend(QStringLiteral("synaptic"));
    }
    if (program.isEmpty() || !QProcess::startDetached(program, args))
        return false;
    // The package manager reads the file after the password prompt, long
    // after this returns.
    selections.setAutoRemove(false);
    return true;
}

} // namespace VornAdmin

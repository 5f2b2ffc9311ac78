#pragma once

#include <QString>
#include <QStringList>

namespace VornAdmin {

// Package queries through dpkg-query and the start of the package manager.
class PackageManager
{
public:
    PackageManager() = delete;

    // pattern is a regular expression with %1 standing for the package name,
    // matched against "<status-abbrev> <package>" lines (e.g. "ii\s%1").
    static bool isPackageInstalled(const QString& package, const QString& pattern);
    // The installed ones among packages, asked in a single dpkg-query run.
    static QStringList installedPackages(const QStringList& packages, const QString& pattern);
    static QStringList getInstalledPackagesVersions(const QString& package);
    static bool runSynapticWithPackageSelected(const QString& package, bool remove);
};

} // namespace VornAdmin

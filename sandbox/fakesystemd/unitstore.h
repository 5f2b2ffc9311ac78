#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// The units of the fake system, kept as files under <state>/units/<unit>/ so
// that tests can set and inspect them directly. Nothing is cached: every
// question reads the files again.
class UnitStore
{
public:
    explicit UnitStore(const QString& stateDir);

    static bool isValidName(const QString& unit);
    // The object path systemd gives a unit: every byte that is not a letter,
    // or a digit after the first position, becomes _xx.
    static QString objectPath(const QString& unit);

    bool exists(const QString& unit) const;
    QStringList units() const;

    QString activeState(const QString& unit) const;
    void setActiveState(const QString& unit, const QString& state) const;
    QString fileState(const QString& unit) const;
    void setFileState(const QString& unit, const QString& state) const;
    // True when the next start is meant to fail; counts the failure off.
    bool takeFailure(const QString& unit) const;
    // The same for a start whose job succeeds but whose daemon dies at once.
    bool takeDeath(const QString& unit) const;
    // The same for a job of which systemd never reports the end.
    bool takeHang(const QString& unit) const;

    void logCall(const QString& method, const QString& unit = QString()) const;

private:
    QString read(const QString& unit, const QString& name, const QString& fallback) const;
    void write(const QString& unit, const QString& name, const QString& value) const;
    bool countDown(const QString& unit, const QString& name) const;

    QDir state;
};

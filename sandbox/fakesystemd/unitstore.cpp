/*
 * Keeps each unit as a directory units/<unit> under the state directory, with one small file per
 * property. Reads fall back to a default when the file is missing or blank, and writes replace the
 * whole file. The fail, die and hang counters go down by one on each take. calls.log in the state
 * directory gets one appended line per logged call.
 */
#include "unitstore.h"

#include <QFile>
#include <QRegularExpression>

UnitStore::UnitStore(const QString& stateDir) : state(stateDir) {}

bool UnitStore::isValidName(const QString& unit)
{
    // In the C++ literal "\\\\" is a regex-escaped backslash, so a literal backslash is allowed
    // along with letters, digits, ':', '_', '.', '@' and '-'. The name must end in one of the four
    // suffixes.
    static const QRegularExpression valid(
        QStringLiteral("^[A-Za-z0-9:_.\\\\@-]+\\.(service|socket|timer|target)$"));
    return unit.size() <= 255 && valid.match(unit).hasMatch();
}

QString UnitStore::objectPath(const QString& unit)
{
    QString path = QStringLiteral("/org/freedesktop/systemd1/unit/");
    const QByteArray bytes = unit.toUtf8();
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // A digit is kept only after the first byte: "ntp.service" becomes
        // ".../unit/ntp_2eservice", and "1x.service" becomes "_31x_2eservice". A non-ASCII byte is
        // cast to unsigned char first, so it also gives two hex digits.
        if (alpha || (digit && i > 0))
            path += QLatin1Char(c);
        else
            path +=
                QStringLiteral("_%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
    }
    // An empty name still ends the path with "_", so the path never ends in a slash.
    if (bytes.isEmpty())
        path += QLatin1Char('_');
    return path;
}

bool UnitStore::exists(const QString& unit) const
{
    // The name check runs before the filesystem is asked, and a slash is not an allowed character,
    // so the lookup stays one component under units/.
    return isValidName(unit) && state.exists(QStringLiteral("units/") + unit);
}

QStringList UnitStore::units() const
{
    // Only directories count as units; entries that fail the name check are dropped here as well.
    const QStringList names =
        QDir(state.filePath(QStringLiteral("units"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList valid;
    for (const QString& name : names) {
        if (isValidName(name))
            valid << name;
    }
    return valid;
}

QString UnitStore::activeState(const QString& unit) const
{
    // A unit without an "active" file is "inactive"; fileState below falls back to "disabled" in
    // the same way.
    return read(unit, QStringLiteral("active"), QStringLiteral("inactive"));
}

void UnitStore::setActiveState(const QString& unit, const QString& value) const
{
    write(unit, QStringLiteral("active"), value);
}

QString UnitStore::fileState(const QString& unit) const
{
    return read(unit, QStringLiteral("enabled"), QStringLiteral("disabled"));
}

void UnitStore::setFileState(const QString& unit, const QString& value) const
{
    write(unit, QStringLiteral("enabled"), value);
}

bool UnitStore::takeFailure(const QString& unit) const
{
    return countDown(unit, QStringLiteral("failnext"));
}

bool UnitStore::takeDeath(const QString& unit) const
{
    return countDown(unit, QStringLiteral("dienext"));
}

bool UnitStore::takeHang(const QString& unit) const
{
    return countDown(unit, QStringLiteral("hangnext"));
}

bool UnitStore::countDown(const QString& unit, const QString& name) const
{
    // Content that is not a number reads as 0, so it takes nothing. A file holding "2" answers
    // true twice, writing "1" and then "0", and answers false from then on without writing.
    const int left = read(unit, name, QStringLiteral("0")).toInt();
    if (left <= 0)
        return false;
    write(unit, name, QString::number(left - 1));
    return true;
}

void UnitStore::logCall(const QString& method, const QString& unit) const
{
    QFile log(state.filePath(QStringLiteral("calls.log")));
    // If the log cannot be opened the call is not recorded, and no error is reported.
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return;
    const QString line = unit.isEmpty() ? method : method + QLatin1Char(' ') + unit;
    log.write((line + QLatin1Char('\n')).toUtf8());
}

QString UnitStore::read(const QString& unit, const QString& name, const QString& fallback) const
{
    QFile file(state.filePath(QStringLiteral("units/%1/%2").arg(unit, name)));
    if (!file.open(QIODevice::ReadOnly))
        return fallback;
    // trimmed() drops the newline that write() appends, so a value round-trips unchanged.
    const QString value = QString::fromUtf8(file.readAll()).trimmed();
    return value.isEmpty() ? fallback : value;
}

void UnitStore::write(const QString& unit, const QString& name, const QString& value) const
{
    QFile file(state.filePath(QStringLiteral("units/%1/%2").arg(unit, name)));
    // QFile does not create directories, so writing for a unit without a directory does nothing.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((value + QLatin1Char('\n')).toUtf8());
}

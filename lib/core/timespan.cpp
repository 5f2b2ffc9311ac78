/*
 * Parses a systemd time span into whole seconds by summing its number-and-unit parts in
 * microseconds. Each part is ASCII digits with an optional fraction, optional spaces, then a run
 * of unit characters looked up in unitUsec; no unit means seconds. Example: "1h 30s" sums
 * 3600000000 and 30000000 microseconds, giving 3630.
 */
#include "timespan.h"

#include <QHash>

namespace {

constexpr qint64 usecPerSec = 1000000;
// Far beyond any setting; keeps the sums clear of overflow.
constexpr qint64 maxUsec = qint64(1) << 60;

qint64 unitUsec(const QString& unit)
{
    // Built once, on the first call. An unknown unit gives -1, which wholeSeconds rejects.
    static const QHash<QString, qint64> units = [] {
        QHash<QString, qint64> table;
        const auto add = [&table](std::initializer_list<const char*> names, qint64 usec) {
            for (const char* name : names)
                table.insert(QString::fromUtf8(name), usec);
        };
        add({"usec", "us", "\xc2\xb5s", "\xce\xbcs"}, 1);
        add({"msec", "ms"}, 1000);
        add({"seconds", "second", "sec", "s", ""}, usecPerSec);
        add({"minutes", "minute", "min", "m"}, 60 * usecPerSec);
        add({"hours", "hour", "hr", "h"}, 3600 * usecPerSec);
        add({"days", "day", "d"}, 86400 * usecPerSec);
        add({"weeks", "week", "w"}, 7 * 86400 * usecPerSec);
        // systemd's month and year: 30.44 and 365.25 days.
        add({"months", "month", "M"}, 2629800 * usecPerSec);
        add({"years", "year", "y"}, 31557600 * usecPerSec);
        return table;
    }();
    return units.value(unit, -1);
}

bool isUnitChar(QChar c)
{
    return c.isLetter() || c == QChar(0xb5) || c == QChar(0x3bc);
}

} // namespace

bool TimeSpan::wholeSeconds(const QString& text, qint64* seconds)
{
    const QString span = text.trimmed();
    if (span.isEmpty())
        return false;
    const int size = span.size();
    int pos = 0;
    qint64 total = 0;
    while (pos < size) {
        const int start = pos;
        qint64 whole = 0;
        while (pos < size && span[pos].isDigit() && span[pos].unicode() < 128) {
            // This is checked before each digit is added, so an endless digit run fails instead of
            // overflowing.
            if (whole > maxUsec / 10)
                return false;
            whole = whole * 10 + span[pos].digitValue();
            ++pos;
        }
        QString fraction;
        if (pos < size && span[pos] == QLatin1Char('.')) {
            ++pos;
            while (pos < size && span[pos].isDigit() && span[pos].unicode() < 128)
                fraction += span[pos++];
        }
        // A part needs a digit. "infinity" fails here because it starts with a letter, and a lone
        // "." fails too, while "5." and ".5s" pass.
        if (pos == start || (pos == start + 1 && fraction.isEmpty() && span[start] == '.'))
            return false;
        while (pos < size && span[pos].isSpace())
            ++pos;
        const int unitStart = pos;
        while (pos < size && isUnitChar(span[pos]))
            ++pos;
        const qint64 unit = unitUsec(span.mid(unitStart, pos - unitStart));
        if (unit < 0 || whole > maxUsec / unit)
            return false;
        total += whole * unit;
        // The fraction's digits, as far as they reach below a microsecond.
        qint64 scale = unit;
        // Example: "1.5h" gives whole 1 and unit 3600000000. The scale drops to 360000000, which
        // adds 5 × 360000000, for a total of 5400000000 microseconds, or 5400 seconds.
        for (const QChar digit : qAsConst(fraction)) {
            scale /= 10;
            total += digit.digitValue() * scale;
        }
        if (total > maxUsec)
            return false;
        while (pos < size && span[pos].isSpace())
            ++pos;
    }
    // Example: "500ms" is 500000 microseconds, which is not a whole second, so it fails.
    if (total % usecPerSec != 0)
        return false;
    *seconds = total / usecPerSec;
    return true;
}

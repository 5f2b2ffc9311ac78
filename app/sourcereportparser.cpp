/*
 * Turns the text that chronyc, ntpq and ntpctl print, and the properties systemd-timesyncd
 * reports, into SourcesReport rows and a one-line summary. Each parser splits its input into
 * non-empty lines and checks every line against the field count and number formats of its tool. It
 * fills a TimeSource only when all checks pass; any other line is dropped, and the first such line
 * is quoted in the report's problem. Fields a tool does not give keep TimeSource's unknown values.
 * The chrony tracking summary is added afterwards to a report that chrony() already built.
 */
#include "sourcereportparser.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>

namespace {

QStringList lines(const QByteArray& output)
{
    // Empty lines are dropped here, so every parser below sees only lines with at least one
    // character, and empty output yields no lines at all.
    return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Notes a line the tool's format does not allow; the first one is quoted.
void reject(SourcesReport& report, const QString& tool, const QString& line)
{
    // Only the first rejected line is kept, trimmed and cut to 80 characters, so a tool that
    // prints many odd lines still gives one short problem.
    if (report.problem.isEmpty())
        report.problem = SourceReportParser::tr("%1 printed a line that is not understood: \"%2\"")
                             .arg(tool, line.trimmed().left(80));
}

bool toInt(const QString& text, int& value, int base = 10)
{
    bool ok = false;
    value = text.toInt(&ok, base);
    return ok;
}

bool toDouble(const QString& text, double& value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    // Infinity and NaN would parse as numbers but are refused here, so NaN stays reserved for a
    // value the tool did not give.
    return ok && std::isfinite(value);
}

// chrony's single-letter source states.
bool chronyState(const QString& code, TimeSource::State& state)
{
    // Any other code, including an empty or two-character one, makes this return false, and the
    // caller rejects the line.
    static const QMap<QString, TimeSource::State> states{
        {QStringLiteral("*"), TimeSource::State::Selected},
        {QStringLiteral("+"), TimeSource::State::Candidate},
        {QStringLiteral("-"), TimeSource::State::Outlier},
        {QStringLiteral("x"), TimeSource::State::Falseticker},
        {QStringLiteral("?"), TimeSource::State::Unreachable},
        {QStringLiteral("~"), TimeSource::State::Unusable},
    };
    const auto found = states.find(code);
    if (found == states.end())
        return false;
    state = found.value();
    return true;
}

// ntpq's tally codes in front of the remote's address.
TimeSource::State ntpqState(QChar tally, int reach)
{
    switch (tally.toLatin1()) {
    case '*':
    case 'o':
        return TimeSource::State::Selected;
    case '+':
    case '#':
        return TimeSource::State::Candidate;
    case '-':
    case '.':
        return TimeSource::State::Outlier;
    case 'x':
        return TimeSource::State::Falseticker;
    default:
        // With no known tally character the state depends on reach: a source that answered none of
        // its last eight polls (reach 0) is Unreachable, and one that answered but carries no
        // tally is Unusable.
        return reach == 0 ? TimeSource::State::Unreachable : TimeSource::State::Unusable;
    }
}

// "-0.123ms" as seconds.
bool millisecondsSuffixed(const QString& text, double& seconds)
{
    if (!text.endsWith(QLatin1String("ms")))
        return false;
    // chopped(2) strips the "ms": "-0.123ms" parses as -0.123, which the division below turns into
    // -0.000123 seconds.
    if (!toDouble(text.chopped(2), seconds))
        return false;
    seconds /= 1000;
    return true;
}

// "32s" as seconds.
bool secondsSuffixed(const QString& text, int& seconds)
{
    // The "s" must be the last character and the rest a whole number, so "32s" gives 32 while
    // "1.5s" or "32" fail.
    return text.endsWith(QLatin1Char('s')) && toInt(text.chopped(1), seconds);
}

} // namespace

SourcesReport SourceReportParser::chrony(const QByteArray& sources, const QByteArray& sourcestats)
{
    SourcesReport report;
    const QString tool = QStringLiteral("chronyc");
    QMap<QString, double> deviations;
    // First pass over the sourcestats table: eight comma-separated fields per line. The last field
    // becomes the jitter, keyed by the first field so the sources pass can look it up by address.
    for (const QString& line : lines(sourcestats)) {
        const QStringList fields = line.split(QLatin1Char(','));
        double deviation = 0;
        if (fields.size() != 8 || !toDouble(fields.at(7), deviation)) {
            reject(report, tool, line);
            continue;
        }
        deviations.insert(fields.at(0), deviation);
    }
    for (const QString& line : lines(sources)) {
        const QStringList fields = line.split(QLatin1Char(','));
        TimeSource source;
        int poll = 0;
        // A sources line needs ten fields: a one-character mode of "^", "=" or "#", a known state
        // code, a non-empty address, and numeric stratum, poll exponent, octal reach ("377" gives
        // 255) and offset. The size check on the mode is needed because contains() also accepts an
        // empty or two-character substring such as "^=".
        if (fields.size() != 10 || !QStringLiteral("^=#").contains(fields.at(0)) ||
            fields.at(0).size() != 1 || !chronyState(fields.at(1), source.state) ||
            fields.at(2).isEmpty() || !toInt(fields.at(3), source.stratum) ||
            !toInt(fields.at(4), poll) || !toInt(fields.at(5), source.reach, 8) ||
            !toDouble(fields.at(7), source.offsetSeconds)) {
            reject(report, tool, line);
            continue;
        }
        source.refclock = fields.at(0) == QLatin1String("#");
        source.address = fields.at(2);
        // The poll field is a power-of-two exponent: 6 gives 1 << 6 = 64 seconds. A negative
        // exponent, or one of 31 or more that would not fit the shift, becomes 0.
        source.pollSeconds = poll >= 0 && poll < 31 ? 1 << poll : 0;
        // A source that has never answered shows a zero offset, not a measured one.
        if (source.reach == 0)
            source.offsetSeconds = NAN;
        // A source missing from sourcestats gets NaN jitter rather than zero.
        source.jitterSeconds = deviations.value(source.address, NAN);
        report.sources.append(source);
    }
    return report;
}

void SourceReportParser::addChronyTracking(SourcesReport& report, const QByteArray& tracking)
{
    const QStringList all = lines(tracking);
    // Only the first line counts. Empty output gives no fields and is rejected with an empty
    // quote.
    const QStringList fields = all.isEmpty() ? QStringList() : all.first().split(QLatin1Char(','));
    double systemTime = 0;
    if (fields.size() != 14 || !toDouble(fields.at(4), systemTime)) {
        reject(report, QStringLiteral("chronyc"), all.value(0));
        return;
    }
    // The second field is preferred as the reference name; the first is used when the second is
    // empty.
    const QString reference = fields.at(1).isEmpty() ? fields.at(0) : fields.at(1);
    // Stratum and leap status, fields 2 and 13, are shown as printed. The system time in field 4
    // is in seconds and is shown in microseconds with one decimal, so 0.0000123 becomes 12.3.
    report.summary = tr("chrony follows %1 at stratum %2; leap status %3; the system clock is "
                        "%4 µs from it.")
                         .arg(reference, fields.at(2), fields.at(13))
                         .arg(systemTime * 1e6, 0, 'f', 1);
}

SourcesReport SourceReportParser::ntpqPeers(const QByteArray& peers)
{
    SourcesReport report;
    const QString tool = QStringLiteral("ntpq");
    const QStringList all = lines(peers);
    for (int i = 0; i < all.size(); ++i) {
        const QString& line = all.at(i);
        const QString trimmed = line.trimmed();
        // The heading, and what ntpq says instead of an empty table.
        if (trimmed.startsWith(QLatin1String("remote")) || trimmed.startsWith(QLatin1Char('=')) ||
            trimmed == QLatin1String("No association ID's returned"))
            continue;
        // The first character is the tally code, read later from line.at(0). The rest splits on
        // runs of spaces. When only the address is on the line, the next line's fields are
        // appended and i is advanced, so that line is not parsed again on its own; any rejection
        // still quotes the first line.
        QStringList fields = line.mid(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A long address gets a line of its own; the numbers follow on the next.
        if (fields.size() == 1 && i + 1 < all.size())
            fields += all.at(++i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        TimeSource source;
        double delayMs = 0;
        double offsetMs = 0;
        double jitterMs = 0;
        // Ten columns are required. Index 2 is the stratum, 3 the type, 5 the poll, 6 the octal
        // reach, and 7 to 9 the delay, offset and jitter in milliseconds.
        if (fields.size() != 10 || !toInt(fields.at(2), source.stratum) ||
            !toInt(fields.at(5), source.pollSeconds) || !toInt(fields.at(6), source.reach, 8) ||
            !toDouble(fields.at(7), delayMs) || !toDouble(fields.at(8), offsetMs) ||
            !toDouble(fields.at(9), jitterMs)) {
            reject(report, tool, line);
            continue;
        }
        source.address = fields.at(0);
        source.refclock = fields.at(3) == QLatin1String("l");
        source.state = ntpqState(line.at(0), source.reach);
        // Pool and manycast entries only spawn sources and have no measurements.
        const bool spawner =
            fields.at(3) == QLatin1String("p") || fields.at(3) == QLatin1String("a");
        // A pool ("p") or manycast ("a") row moves its address into the name, leaves the address
        // empty and gets the Unknown state.
        if (spawner) {
            source.name = source.address;
            source.address.clear();
            source.state = TimeSource::State::Unknown;
        }
        // The milliseconds are converted only for a source that has answered and is not a spawner;
        // any other row keeps NaN rather than the printed numbers.
        if (source.reach != 0 && !spawner) {
            source.delaySeconds = delayMs / 1000;
            source.offsetSeconds = offsetMs / 1000;
            source.jitterSeconds = jitterMs / 1000;
        }
        report.sources.append(source);
    }
    return report;
}

SourcesReport SourceReportParser::ntpctl(const QByteArray& peers, const QByteArray& status)
{
    SourcesReport report;
    const QString tool = QStringLiteral("ntpctl");
    // The first line of the status output, trimmed, becomes the summary, even when it is empty.
    report.summary = lines(status).value(0).trimmed();
    static const QRegularExpression fromPool(QStringLiteral("^(\\S+) from pool (.+)$"));
    // The peers output is read line by line as a small state machine. A "peer" or "sensor" heading
    // sets whether the entries that follow are reference clocks, and a "wt " column heading is
    // skipped. An unindented line describes one source and sets described, and the next indented
    // line supplies its numbers.
    bool sensors = false;
    TimeSource pending;
    bool described = false;
    for (const QString& line : lines(peers)) {
        const QString trimmed = line.trimmed();
        if (trimmed == QLatin1String("peer") || trimmed == QLatin1String("sensor")) {
            sensors = trimmed == QLatin1String("sensor");
            continue;
        }
        if (trimmed.startsWith(QLatin1String("wt ")))
            continue;
        if (!line.at(0).isSpace()) {
            // The description line: address and where it came from.
            pending = TimeSource();
            pending.refclock = sensors;
            // A description of the form "address from pool name" splits into address and pool
            // name. Otherwise the first word is the address and the remaining words form the name.
            const QRegularExpressionMatch match = fromPool.match(trimmed);
            if (match.hasMatch()) {
                pending.address = match.captured(1);
                pending.name = match.captured(2);
            } else {
                const QStringList parts = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                pending.address = parts.first();
                pending.name = parts.mid(1).join(QLatin1Char(' '));
            }
            described = true;
            continue;
        }
        QStringList fields = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A leading "*" marks the source the daemon is synced to. It is removed, so the numbers
        // start at index 0 in both cases.
        const bool synced = fields.value(0) == QLatin1String("*");
        if (synced)
            fields.removeFirst();
        TimeSource source = pending;
        int weight = 0;
        int trust = 0;
        // Index 0 is the weight, 1 the trust, 2 the stratum ("-" is accepted and leaves it at -1)
        // and 4 the poll with an "s"; index 3 is not read. These six fields are needed even on a
        // "not valid" line, which needs no timing numbers because numbers then starts true.
        const bool valid = fields.size() >= 6 && !trimmed.contains(QLatin1String("not valid"));
        const bool measured =
            fields.size() >= 6 && toInt(fields.at(0), weight) && toInt(fields.at(1), trust) &&
            (fields.at(2) == QLatin1String("-") || toInt(fields.at(2), source.stratum)) &&
            secondsSuffixed(fields.at(4), source.pollSeconds);
        bool numbers = !valid;
        // A valid peer line has eight fields, with offset, delay and jitter in milliseconds. A
        // sensor line has seven and gives only an offset, leaving delay and jitter NaN. A valid
        // line of any other size keeps numbers false and is rejected.
        if (valid && fields.size() == (sensors ? 7 : 8)) {
            numbers = millisecondsSuffixed(fields.at(5), source.offsetSeconds);
            if (!sensors)
                numbers = numbers && millisecondsSuffixed(fields.at(6), source.delaySeconds) &&
                          millisecondsSuffixed(fields.at(7), source.jitterSeconds);
        }
        if (!described || !measured || !numbers) {
            reject(report, tool, line);
            // described is cleared on rejection too, so one description never pairs with two
            // number lines.
            described = false;
            continue;
        }
        described = false;
        // A starred line is Selected, any other valid line is Candidate, and a "not valid" line is
        // Unreachable.
        source.state = synced  ? TimeSource::State::Selected
                       : valid ? TimeSource::State::Candidate
                               : TimeSource::State::Unreachable;
        report.sources.append(source);
    }
    return report;
}

SourcesReport SourceReportParser::timesyncd(const TimesyncdState& state)
{
    SourcesReport report;
    // With neither a server name nor an address, no row is added and only the summary says so.
    if (state.serverName.isEmpty() && state.serverAddress.isEmpty()) {
        report.summary = tr("systemd-timesyncd is not using any server at the moment.");
        return report;
    }
    TimeSource source;
    source.name = state.serverName;
    // Four bytes are read as a big-endian IPv4 address and sixteen as IPv6. Any other size leaves
    // the address empty.
    if (state.serverAddress.size() == 4 || state.serverAddress.size() == 16) {
        QHostAddress address;
        if (state.serverAddress.size() == 4)
            address.setAddress(qFromBigEndian<quint32>(state.serverAddress.constData()));
        else
            address.setAddress(reinterpret_cast<const quint8*>(state.serverAddress.constData()));
        source.address = address.toString();
    }
    // The interval arrives in microseconds and is truncated to whole seconds: 64500000 gives 64.
    source.pollSeconds = static_cast<int>(state.pollIntervalUsec / 1000000);
    // Without a received message the row has only name, address and poll, with the Unknown state.
    // The summary names the server, whose name may be empty.
    if (!state.hasMessage || state.transmitUsec == 0) {
        source.state = TimeSource::State::Unknown;
        report.summary = tr("No answer from %1 yet.").arg(source.name);
        report.sources.append(source);
        return report;
    }
    source.stratum = static_cast<int>(state.stratum);
    // The unsigned microsecond difference is reinterpreted as signed, so a later b gives a small
    // negative number instead of a huge positive one. The result is then scaled to seconds.
    const auto diff = [](quint64 a, quint64 b) {
        return static_cast<double>(qint64(a - b)) / 1e6;
    };
    // Offset is ((T2-T1)+(T3-T4))/2 and delay is (T4-T1)-(T3-T2), where T1 is origin, T2 receive,
    // T3 transmit and T4 destination. For T1 1.0 s, T2 1.5 s, T3 1.6 s and T4 1.2 s: offset is
    // (0.5+0.4)/2 = 0.45 s, and delay is 0.2-0.1 = 0.1 s.
    source.offsetSeconds = (diff(state.receiveUsec, state.originUsec) +
                            diff(state.transmitUsec, state.destinationUsec)) /
                           2;
    source.delaySeconds =
        diff(state.destinationUsec, state.originUsec) - diff(state.transmitUsec, state.receiveUsec);
    source.jitterSeconds = static_cast<double>(state.jitterUsec) / 1e6;
    // Leap 3, or a stratum outside 1 to 15, makes the one server Unusable; otherwise it is shown
    // as Selected.
    const bool usable = state.leap != 3 && state.stratum >= 1 && state.stratum <= 15;
    source.state = usable ? TimeSource::State::Selected : TimeSource::State::Unusable;
    // A reference id of any size other than four bytes becomes 0.
    const quint32 reference =
        state.referenceId.size() == 4 ? qFromBigEndian<quint32>(state.referenceId.constData()) : 0;
    report.summary = tr("Last answer: stratum %1, reference %2, leap status %3.")
                         .arg(state.stratum)
                         .arg(referenceText(reference, static_cast<int>(state.stratum)),
                              leapText(static_cast<int>(state.leap)));
    report.sources.append(source);
    return report;
}

QString SourceReportParser::leapText(int leap)
{
    // Leap 3, and any value outside 0 to 2, reads as not synchronised.
    switch (leap) {
    case 0:
        return tr("normal");
    case 1:
        return tr("second to be inserted");
    case 2:
        return tr("second to be deleted");
    default:
        return tr("not synchronised");
    }
}

QString SourceReportParser::referenceText(quint32 id, int stratum)
{
    // Above stratum 1 the id is shown as an IPv4 address.
    if (stratum > 1)
        return QHostAddress(id).toString();
    QString code;
    // At stratum 1 or below, the four bytes are read from the highest down, stopping at the first
    // zero byte and replacing non-printable ones with "?". An id whose third byte is zero gives a
    // two-character code, and a zero id gives an empty one.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((id >> shift) & 0xff);
        if (c == 0)
            break;
        code += QChar::isPrint(static_cast<uint>(static_cast<uchar>(c))) ? QLatin1Char(c)
                                                                         : QLatin1Char('?');
    }
    return code;
}

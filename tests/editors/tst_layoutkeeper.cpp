/*
 * Tests LayoutKeeper::apply, which takes a service's original file text, the editor's lines before
 * and after an edit and the editor's order-bound directives. It returns the file's lines with the
 * edit carried over and the rest of the layout kept, or no value when it cannot map the edit.
 * Helpers build an editor the way the controller does: parseConf reads the text with the editor's
 * order-bound directives, fillFromConf loads the result, getConfLines gives the editor's own lines
 * and confText joins lines back into text. keepsLayout checks the kept text against an expected
 * file and then checks that reading it again yields the same editor lines; chrony rows are also
 * run through chronyd when one is configured. Other tests cover the packaged files, edits with no
 * single mapping, and how meaning normalises a line.
 */
#include "chronywidget.h"
#include "editortesthelpers.h"
#include "layoutkeeper.h"
#include "ntpwidget.h"
#include "systemdwidget.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Hand-kept files: comments where they explain, blank lines, inline
// comments, spacing of the administrator's own.
const QByteArray ntpFile = "# Clocks of the office\n"
                           "driftfile /var/lib/ntp/ntp.drift\n"
                           "\n"
                           "server 192.0.2.1   iburst # office clock\n"
                           "server 192.0.2.2\n"
                           "\n"
                           "# who may ask us\n"
                           "restrict default kod nomodify\n";

// Besides the servers, it holds two driftfile lines and an allow followed by a deny for a subnet
// inside the allowed one, the pair that the access-rule row extends.
const QByteArray chronyFile = "# Clocks of the office\n"
                              "server 192.0.2.1  iburst\n"
                              "server 192.0.2.2\n"
                              "\n"
                              "driftfile /var/lib/chrony/old.drift\n"
                              "driftfile /var/lib/chrony/chrony.drift\n"
                              "makestep 1 3\n"
                              "allow 10/8\n"
                              "deny 10.1/16\n";

// Around the NTP line sit a comment, the [Time] header, a commented-out FallbackNTP key and
// PollIntervalMinSec, all of which the timesyncd rows expect unchanged except where a row edits
// them.
const QByteArray timesyncdFile = "#  Local settings\n"
                                 "[Time]\n"
                                 "NTP=192.0.2.1 192.0.2.2\n"
                                 "\n"
                                 "#FallbackNTP=\n"
                                 "PollIntervalMinSec=32\n";

// An editor filled from text as the controller fills it.
std::unique_ptr<AbstractServiceClass> editorFor(const QString& service, const QByteArray& text)
{
    // Any service name other than ntp or chrony, such as "timesyncd", gets the systemd editor.
    std::unique_ptr<AbstractServiceClass> editor;
    if (service == QLatin1String("ntp"))
        editor = std::make_unique<NtpWidget>();
    else if (service == QLatin1String("chrony"))
        editor = std::make_unique<ChronyWidget>();
    else
        editor = std::make_unique<SystemdWidget>();
    // parseConf receives the same order-bound directives that apply later receives in keepsLayout.
    editor->fillFromConf(parseConf(text, editor->getOrderBoundDirectives()));
    return editor;
}

QStringList linesOf(const QString& service, const QByteArray& text)
{
    // The editor lives only for this call; only its lines are returned.
    return editorFor(service, text)->getConfLines();
}

QByteArray textOf(const QStringList& lines)
{
    return confText(lines);
}

// chronyd's complaint about a file: empty when it accepts it or when no
// chronyd is at hand.
QString chronydComplaint(const QByteArray& text)
{
    // The chronyd path is fixed when the test is built; an empty path skips the check by returning
    // no complaint.
    const QString chronyd = QStringLiteral(VORN_TEST_CHRONYD);
    QTemporaryDir dir;
    if (chronyd.isEmpty() || !dir.isValid())
        return {};
    QFile file(dir.filePath(QStringLiteral("chrony.conf")));
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the file");
    file.write(text);
    file.close();
    QProcess process;
    // chronyd reads the temporary file given after -f; a zero exit counts as accepted and anything
    // else returns its standard error.
    process.start(chronyd, {QStringLiteral("-p"), QStringLiteral("-f"), file.fileName()});
    // After 30000 ms without finishing, the result is a non-empty complaint, so a hung chronyd
    // fails the row.
    if (!process.waitForFinished(30000))
        return QStringLiteral("chronyd did not finish");
    return process.exitCode() == 0 ? QString() : QString::fromUtf8(process.readAllStandardError());
}
} // namespace

class TestLayoutKeeper : public QObject
{
    Q_OBJECT

private slots:
    void keepsLayout_data();
    void keepsLayout();
    void packagedFilesKeepEveryUntouchedLine_data();
    void packagedFilesKeepEveryUntouchedLine();
    void ambiguousEditsAreNotMapped_data();
    void ambiguousEditsAreNotMapped();
    void meaningIgnoresSpacingAndInlineComments();
};

// Each edit is shown as the editor's state after it: an editor filled from
// the edited text gives the same lines as the edited editor.
void TestLayoutKeeper::keepsLayout_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("edited");
    QTest::addColumn<QByteArray>("expected");

    // Both server lines of ntpFile, kept whole so a row can insert after them or remove them with
    // one replace.
    const QByteArray ntpServers = "server 192.0.2.1   iburst # office clock\n"
                                  "server 192.0.2.2\n";
    QTest::newRow("ntp unchanged") << QStringLiteral("ntp") << ntpFile << ntpFile << ntpFile;
    QTest::newRow("ntp add") << QStringLiteral("ntp") << ntpFile << ntpFile + "server 192.0.2.3\n"
                             << QByteArray(ntpFile).replace(ntpServers,
                                                            ntpServers + "server 192.0.2.3\n");
    QTest::newRow("ntp delete") << QStringLiteral("ntp") << ntpFile
                                << QByteArray(ntpFile).replace("server 192.0.2.2\n", "")
                                << QByteArray(ntpFile).replace("server 192.0.2.2\n", "");
    QTest::newRow("ntp rename") << QStringLiteral("ntp") << ntpFile
                                << QByteArray(ntpFile).replace("192.0.2.2", "192.0.2.9")
                                << QByteArray(ntpFile).replace("192.0.2.2", "192.0.2.9");
    // An option change replaces the whole server line, inline comment and extra spacing included,
    // with the editor's spelling.
    QTest::newRow("ntp change an option")
        << QStringLiteral("ntp") << ntpFile
        << QByteArray(ntpFile).replace("server 192.0.2.1   iburst # office clock",
                                       "server 192.0.2.1 iburst prefer")
        << QByteArray(ntpFile).replace("server 192.0.2.1   iburst # office clock",
                                       "server 192.0.2.1 iburst prefer");
    QTest::newRow("ntp service-wide setting")
        << QStringLiteral("ntp") << ntpFile
        << QByteArray(ntpFile).replace("ntp.drift", "other.drift")
        << QByteArray(ntpFile).replace("ntp.drift", "other.drift");
    // Removing every server leaves the comments, blank lines and other directives in place.
    QTest::newRow("ntp delete all servers")
        << QStringLiteral("ntp") << ntpFile << QByteArray(ntpFile).replace(ntpServers, "")
        << QByteArray(ntpFile).replace(ntpServers, "");

    const QByteArray chronyAllow = "allow 10/8\n";
    QTest::newRow("chrony unchanged")
        << QStringLiteral("chrony") << chronyFile << chronyFile << chronyFile;
    QTest::newRow("chrony add") << QStringLiteral("chrony") << chronyFile
                                << QByteArray(chronyFile)
                                       .replace("server 192.0.2.2\n",
                                                "server 192.0.2.2\nserver 192.0.2.3 nts\n")
                                << QByteArray(chronyFile)
                                       .replace("server 192.0.2.2\n",
                                                "server 192.0.2.2\nserver 192.0.2.3 nts\n");
    QTest::newRow("chrony delete")
        << QStringLiteral("chrony") << chronyFile
        << QByteArray(chronyFile).replace("server 192.0.2.1  iburst\n", "")
        << QByteArray(chronyFile).replace("server 192.0.2.1  iburst\n", "");
    QTest::newRow("chrony rename") << QStringLiteral("chrony") << chronyFile
                                   << QByteArray(chronyFile).replace("192.0.2.2", "192.0.2.9")
                                   << QByteArray(chronyFile).replace("192.0.2.2", "192.0.2.9");
    QTest::newRow("chrony change an option")
        << QStringLiteral("chrony") << chronyFile
        << QByteArray(chronyFile).replace("server 192.0.2.2", "server 192.0.2.2 minpoll 4")
        << QByteArray(chronyFile).replace("server 192.0.2.2", "server 192.0.2.2 minpoll 4");
    QTest::newRow("chrony service-wide setting")
        << QStringLiteral("chrony") << chronyFile
        << QByteArray(chronyFile).replace("makestep 1 3", "makestep 0.5 -1")
        << QByteArray(chronyFile).replace("makestep 1 3", "makestep 0.5 -1");
    QTest::newRow("chrony delete all servers") << QStringLiteral("chrony") << chronyFile
                                               << QByteArray(chronyFile)
                                                      .replace("server 192.0.2.1  iburst\n"
                                                               "server 192.0.2.2\n",
                                                               "")
                                               << QByteArray(chronyFile)
                                                      .replace("server 192.0.2.1  iburst\n"
                                                               "server 192.0.2.2\n",
                                                               "");
    // Both texts are equal because deny 10.1/16 is the file's last line; the new allow stays after
    // both existing access rules.
    QTest::newRow("chrony add an access rule")
        << QStringLiteral("chrony") << chronyFile << chronyFile + "allow 192.168/16\n"
        << QByteArray(chronyFile).replace("deny 10.1/16\n", "deny 10.1/16\nallow 192.168/16\n");

    QTest::newRow("timesyncd unchanged")
        << QStringLiteral("timesyncd") << timesyncdFile << timesyncdFile << timesyncdFile;
    QTest::newRow("timesyncd add")
        << QStringLiteral("timesyncd") << timesyncdFile
        << QByteArray(timesyncdFile).replace("192.0.2.2", "192.0.2.2 192.0.2.3")
        << QByteArray(timesyncdFile)
               .replace("192.0.2.1 192.0.2.2", "192.0.2.3 192.0.2.2 192.0.2.1");
    QTest::newRow("timesyncd delete") << QStringLiteral("timesyncd") << timesyncdFile
                                      << QByteArray(timesyncdFile).replace(" 192.0.2.2", "")
                                      << QByteArray(timesyncdFile).replace(" 192.0.2.2", "");
    QTest::newRow("timesyncd service-wide setting")
        << QStringLiteral("timesyncd") << timesyncdFile
        << QByteArray(timesyncdFile).replace("MinSec=32", "MinSec=64")
        << QByteArray(timesyncdFile).replace("MinSec=32", "MinSec=64");
    // A directive the file lacks is added at the end, after PollIntervalMinSec=32.
    QTest::newRow("timesyncd new setting")
        << QStringLiteral("timesyncd") << timesyncdFile << timesyncdFile + "RootDistanceMaxSec=5\n"
        << timesyncdFile + "RootDistanceMaxSec=5\n";
    QTest::newRow("timesyncd delete all servers")
        << QStringLiteral("timesyncd") << timesyncdFile
        << QByteArray(timesyncdFile).replace("NTP=192.0.2.1 192.0.2.2\n", "")
        << QByteArray(timesyncdFile).replace("NTP=192.0.2.1 192.0.2.2\n", "");
    // The editor writes timesyncd's servers in an order of its own; the
    // changed line is its line. It adds the header a file without one lacks; it goes first.
    const QByteArray headless = "# no header yet\nNTP=192.0.2.1\n";
    QTest::newRow("timesyncd header stays first")
        << QStringLiteral("timesyncd") << headless
        << QByteArray("# no header yet\nNTP=192.0.2.1 192.0.2.2\n")
        << QByteArray("# no header yet\n[Time]\nNTP=192.0.2.2 192.0.2.1\n");
}

void TestLayoutKeeper::keepsLayout()
{
    QFETCH(QString, service);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, edited);
    QFETCH(QByteArray, expected);

    // This editor, filled from the original file, gives before and also supplies the order-bound
    // directives.
    const auto editor = editorFor(service, file);
    const QStringList before = editor->getConfLines();
    // after comes from a separate editor filled from the edited text.
    const QStringList after = linesOf(service, edited);
    const std::optional<QStringList> kept = LayoutKeeper::apply(
        QString::fromUtf8(file), before, after, editor->getOrderBoundDirectives());
    // No value means apply judged the edit unmappable, which fails the row before the text is
    // compared.
    QVERIFY(kept);
    QCOMPARE(textOf(*kept), expected);

    // The kept layout means what the editor's own layout means.
    QCOMPARE(linesOf(service, textOf(*kept)), after);
    // Only chrony rows reach chronyd; a complaint string makes the comparison with an empty string
    // fail.
    if (service == QLatin1String("chrony"))
        QCOMPARE(chronydComplaint(textOf(*kept)), QString());
}

// The files the packages install, with an added server: every line of the
// file stays, and the only new line is the server's.
void TestLayoutKeeper::packagedFilesKeepEveryUntouchedLine_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("added");

    QTest::newRow("ntp") << QStringLiteral("ntp") << QStringLiteral("ntp/debian.conf")
                         << QByteArray("server 192.0.2.9 iburst");
    QTest::newRow("chrony") << QStringLiteral("chrony") << QStringLiteral("chrony/debian.conf")
                            << QByteArray("server 192.0.2.9 iburst");
    QTest::newRow("timesyncd") << QStringLiteral("timesyncd")
                               << QStringLiteral("systemd/debian.conf")
                               << QByteArray("NTP=192.0.2.9");
}

void TestLayoutKeeper::packagedFilesKeepEveryUntouchedLine()
{
    QFETCH(QString, service);
    QFETCH(QString, fixture);
    QFETCH(QByteArray, added);

    // VORN_FIXTURES_DIR is a compile-time string, joined with the row's relative path such as
    // "chrony/debian.conf".
    QFile file(QStringLiteral(VORN_FIXTURES_DIR "/") + fixture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const auto editor = editorFor(service, text);
    // The added line is appended with its newline, and after is read from the extended text.
    const QStringList after = linesOf(service, text + added + '\n');
    const std::optional<QStringList> kept = LayoutKeeper::apply(
        QString::fromUtf8(text), editor->getConfLines(), after, editor->getOrderBoundDirectives());
    QVERIFY(kept);
    QStringList untouched = *kept;
    // removeAll returns how many entries it removed; exactly one means the new line appears once
    // and in the editor's spelling.
    QCOMPARE(untouched.removeAll(QString::fromUtf8(added)), 1);
    // With that line removed, the rest joins back to the fixture byte for byte, so no line moved,
    // changed or vanished.
    QCOMPARE(textOf(untouched), text);
    QCOMPARE(linesOf(service, textOf(*kept)), after);
}

void TestLayoutKeeper::ambiguousEditsAreNotMapped_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    // A null file and a file holding only whitespace both make apply return no value, even for a
    // plain addition.
    QTest::newRow("missing file") << QString() << QStringList() << QStringList{"server a"};
    QTest::newRow("blank file") << QStringLiteral("\n  \n") << QStringList()
                                << QStringList{"server a"};
    // Which of the two equal lines the editor stands for is unknown.
    QTest::newRow("duplicate line removed") << "server a\nserver a\n"
                                            << QStringList{"server a"} << QStringList();
    // The editor spells a line otherwise than the file, and either of two
    // file lines could be it.
    QTest::newRow("line spelled otherwise")
        << QStringLiteral("driftfile /a\ndriftfile /b\n") << QStringList{"driftfile /c"}
        << QStringList{"driftfile /d"};
    // Rules whose order matters were reordered.
    QTest::newRow("reordered") << QStringLiteral("allow 10/8\ndeny 10.1/16\n")
                               << QStringList{"allow 10/8", "deny 10.1/16"}
                               << QStringList{"deny 10.1/16", "allow 10/8"};
    // A rule put between others cannot be added after the last of them.
    QTest::newRow("rule inserted among others")
        << QStringLiteral("allow 10/8\ndeny 10.1/16\n") << QStringList{"allow 10/8", "deny 10.1/16"}
        << QStringList{"allow 10/8", "allow 192.168/16", "deny 10.1/16"};
}

void TestLayoutKeeper::ambiguousEditsAreNotMapped()
{
    QFETCH(QString, file);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    // Every row passes allow and deny as the order-bound directives.
    QVERIFY(!LayoutKeeper::apply(file, before, after, {"allow", "deny"}));
}

void TestLayoutKeeper::meaningIgnoresSpacingAndInlineComments()
{
    QCOMPARE(LayoutKeeper::meaning("  server\t192.0.2.1   iburst # office "),
             QStringLiteral("server 192.0.2.1 iburst"));
    // An = is read as a separator, so NTP=a b gives NTP a b.
    QCOMPARE(LayoutKeeper::meaning("NTP=a b "), QStringLiteral("NTP a b"));
    // A whole-line comment keeps its #, with the spaces after it removed and the text otherwise
    // trimmed.
    QCOMPARE(LayoutKeeper::meaning("#  a remark "), QStringLiteral("#a remark"));
    // A line of spaces means nothing and gives an empty string.
    QCOMPARE(LayoutKeeper::meaning("   "), QString());
}

QTEST_MAIN(TestLayoutKeeper)
#include "tst_layoutkeeper.moc"

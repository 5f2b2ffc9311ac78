/*
 * Tests LogicController's static readers of plain and sectioned configuration files against small
 * files written into a temporary directory. Each data row's bytes are read, and the map is
 * compared in flattened form, one string per entry in iteration order. Other tests cover keys
 * bound to keep their order, a missing file, and files the reader must report as unreadable
 * through its out flag.
 */
#include "logiccontroller.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
// One entry per string, in iteration order: the key, then "|" and each value
// in brackets, so that an empty value and no value differ.
QStringList flatten(const PlainConfMap& conf)
{
    QStringList flat;
    for (auto it = conf.cbegin(); it != conf.cend(); ++it) {
        // A key with no values flattens to "key|", while one empty value gives "key|[]", as the
        // bare-hash row expects.
        QString entry = it.key() + QLatin1Char('|');
        for (const QString& value : it.value())
            entry += QLatin1Char('[') + value + QLatin1Char(']');
        flat.append(entry);
    }
    return flat;
}
} // namespace

class TestConfReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    // Every call writes the same file name and truncates it, so each test reads only its own
    // bytes. A failed open returns an empty path.
    QString writeFile(const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("conf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(content);
        return path;
    }

private slots:
    void readsLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");

        // Keeps each row on one line; the brace lists become the expected QStringList.
        const auto row = [](const char* name, const QByteArray& content,
                            const QStringList& expected) {
            QTest::newRow(name) << content << expected;
        };
        // The expectations fix the splitting: blanks, tabs and "=" separate a key from its values,
        // and a word starting with "#" ends the line. An inner "#" such as "a#b" stays. A line
        // starting with "#" becomes the key "#" holding the rest trimmed, with its inner spacing
        // kept.
        row("trailing comment not cut", "server alpha iburst # main\n", {"server|[alpha][iburst]"});
        row("equals not a separator", "NTP=alpha beta\n", {"NTP|[alpha][beta]"});
        row("blanks around equals kept", "key = value\n", {"key|[value]"});
        row("section header lost", "[Time]\n", {"[Time]|"});
        row("keyword alone lost", "driftfile\n", {"driftfile|"});
        row("comment text lost", "# comment text\n", {"#|[comment text]"});
        row("commented directive split", "#server alpha\n", {"#|[server alpha]"});
        row("bare hash lost", "#\n", {"#|[]"});
        row("dash argument dropped", "restrict -4 default kod notrap\n",
            {"restrict|[-4][default][kod][notrap]"});
        row("repeated equals", "a=b=c\n", {"a|[b][c]"});
        row("comment word kept", "name #x\n", {"name|"});
        row("inner hash cut", "path a#b\n", {"path|[a#b]"});
        row("leading separator makes empty key", "= value\n", {"value|"});
        // Equal keys come back newest first: "server b" is listed before "server a".
        row("equal keys not newest first", "server a\nserver b\n", {"server|[b]", "server|[a]"});
        row("blanks and tabs around line", " \t server a \t\n", {"server|[a]"});
        row("blank-only line added", "   \t \n\nx\n", {"x|"});
        row("separators only added", "= =\n", {});
        // Keys keep their case, so "Server" and "server" stay separate entries, and the uppercase
        // one is listed first.
        row("case folded", "Server a\nserver b\n", {"Server|[a]", "server|[b]"});
        row("comment inner spacing changed", "#   two  words  \n", {"#|[two  words]"});
        row("tabs not separating", "server\ta\t\tb\n", {"server|[a][b]"});
        // The values hold no carriage return: each "\r\n" line gives [b] or [a] alone.
        row("crlf line ends kept", "server a\r\nserver b\r\n", {"server|[b]", "server|[a]"});
        row("last line without line feed lost", "a 1\nb 2", {"a|[1]", "b|[2]"});
        // Iteration is in key order, so alpha comes before zeta whatever the file order.
        row("keys not in key order", "zeta 1\nalpha 2\n", {"alpha|[2]", "zeta|[1]"});
        row("empty file not empty", "", {});
    }

    void readsLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        // Starts false so the check proves the reader set it to true.
        bool readable = false;
        const PlainConfMap conf = LogicController::readPlainConfFile(writeFile(content), &readable);
        QCOMPARE(flatten(conf), expected);
        QVERIFY(readable);
    }

    // The expectation shows every line with a bound keyword stored under "allow", with its own
    // keyword as the first value, newest first. The unbound "zone" line is stored as usual.
    void orderBoundLinesKeepTheirOrder()
    {
        const QStringList bound{"allow", "deny"};
        const PlainConfMap conf = LogicController::readPlainConfFile(
            writeFile("deny a\nzone 1\nallow b\ndeny c\n"), nullptr, bound);
        QCOMPARE(flatten(conf), (QStringList{"allow|[deny][c]", "allow|[allow][b]",
                                             "allow|[deny][a]", "zone|[1]"}));
    }

    // A path that does not exist gives an empty map and leaves readable true for both readers.
    // readable is reset in between, so each reader must set it itself.
    void missingFileIsEmptyAndReadable()
    {
        bool readable = false;
        const QString path = dir.filePath(QStringLiteral("absent"));
        QVERIFY(LogicController::readPlainConfFile(path, &readable).isEmpty());
        QVERIFY(readable);
        readable = false;
        QVERIFY(LogicController::readSectionedConfFile(path, &readable).isEmpty());
        QVERIFY(readable);
    }

    void unreadableFileIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("directory in place of the file") << "directory";
        QTest::newRow("file without read permission") << "permission";
        QTest::newRow("Latin-1 text read with replacement characters") << "latin1";
        QTest::newRow("NUL byte read as text") << "nul";
    }

    // readable starts true each time, so the checks prove the reader cleared it. For the sectioned
    // reader only the flag is checked.
    void unreadableFileIsReported()
    {
        QFETCH(QString, kind);
        QString path;
        if (kind == QLatin1String("directory")) {
            path = dir.filePath(QStringLiteral("isdir"));
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("latin1")) {
            path = writeFile("server caf\xe9.example\n");
        } else if (kind == QLatin1String("nul")) {
            // The explicit length of 11 keeps the NUL and the bytes after it, which a C string
            // would cut off.
            path = writeFile(QByteArray("server a\0b\n", 11));
        } else {
            // Root can read a file without read permission, so this case is skipped when running
            // as root.
            if (geteuid() == 0)
                QSKIP("root reads files without read permission");
            path = writeFile("server a\n");
            // Only the owner's write bit remains, so opening for reading fails for a normal user.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        bool readable = true;
        QVERIFY(LogicController::readPlainConfFile(path, &readable).isEmpty());
        QVERIFY(!readable);
        readable = true;
        // The result is ignored; only the flag is checked.
        LogicController::readSectionedConfFile(path, &readable);
        QVERIFY(!readable);
    }
};

QTEST_GUILESS_MAIN(TestConfReader)
#include "tst_confreader.moc"

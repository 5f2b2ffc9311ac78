#include "requestvalidator.h"

#include <QtTest>

#include <algorithm>

class TestRequestValidator : public QObject
{
    Q_OBJECT

private slots:
    void units_data();
    void units();
    void install_data();
    void install();
    void digests_data();
    void digests();
    void hosts_data();
    void hosts();
};

void TestRequestValidator::units_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("unitFile");

    QTest::newRow("ntp refused") << "ntp"
                                 << "ntp.service";
    QTest::newRow("timemaster refused") << "timemaster"
                                        << "timemaster.service";
    QTest::newRow("openntpd refused") << "openntpd"
                                      << "openntpd.service";
    QTest::newRow("chrony refused") << "chrony"
                                    << "chrony.service";
    QTest::newRow("timesyncd refused") << "systemd-timesyncd"
                                       << "systemd-timesyncd.service";
    QTest::newRow("any unit accepted") << "sshd" << QString();
    QTest::newRow("unit file name accepted") << "chrony.service" << QString();
    QTest::newRow("prefix accepted") << "chron" << QString();
    QTest::newRow("case folded") << "Chrony" << QString();
    QTest::newRow("path accepted") << "../chrony" << QString();
    QTest::newRow("empty accepted") << "" << QString();
}

void TestRequestValidator::units()
{
    QFETCH(QString, unit);
    QFETCH(QString, unitFile);
    QCOMPARE(RequestValidator::unitFile(unit), unitFile);
    QCOMPARE(RequestValidator::checkUnit(unit).isEmpty(), !unitFile.isEmpty());
}

void TestRequestValidator::install_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("error");

    const QString text = QStringLiteral("server a iburst\n# \u00e9t\u00e9 \U0001F552\n");
    QTest::newRow("own file refused") << "chrony"
                                      << "/etc/chrony/chrony.conf" << text << "";
    QTest::newRow("timemaster's file refused") << "timemaster"
                                               << "/etc/linuxptp/timemaster.conf" << text << "";
    QTest::newRow("empty file refused") << "ntp"
                                        << "/etc/ntp.conf"
                                        << ""
                                        << "";
    QTest::newRow("exactly 1 MiB refused")
        << "ntp"
        << "/etc/ntp.conf" << QString(RequestValidator::MaxContentBytes, 'x') << "";
    QTest::newRow("other unit's file accepted")
        << "chrony"
        << "/etc/ntp.conf" << text << "/etc/ntp.conf is not the configuration file of chrony";
    QTest::newRow("traversal accepted")
        << "ntp"
        << "/etc/../etc/ntp.conf" << text
        << "/etc/../etc/ntp.conf is not the configuration file of ntp";
    QTest::newRow("unknown unit accepted")
        << "sshd"
        << "/etc/ssh/sshd_config" << text << "\"sshd\" is not a time service managed here";
    QTest::newRow("oversized content accepted")
        << "ntp"
        << "/etc/ntp.conf" << QString(RequestValidator::MaxContentBytes + 1, 'x')
        << "the configuration is larger than 1 MiB";
    QTest::newRow("multibyte size not counted in bytes")
        << "ntp"
        << "/etc/ntp.conf" << QString(RequestValidator::MaxContentBytes / 2 + 1, QChar(0xe9))
        << "the configuration is larger than 1 MiB";
    QTest::newRow("NUL accepted") << "ntp"
                                  << "/etc/ntp.conf" << QString::fromLatin1("server a\0b", 10)
                                  << "the configuration contains a NUL character";
    QTest::newRow("lone surrogate accepted")
        << "ntp"
        << "/etc/ntp.conf" << QString("a") + QChar(0xd800) + "b"
        << "the configuration is not valid UTF-8 text";
    QTest::newRow("reversed surrogates accepted")
        << "ntp"
        << "/etc/ntp.conf" << QString(QChar(0xdc00)) + QChar(0xd800)
        << "the configuration is not valid UTF-8 text";
    QTest::newRow("control characters echoed")
        << "ntp\n"
        << "/etc/ntp.conf" << text << "\"ntp?\" is not a time service managed here";
}

void TestRequestValidator::install()
{
    QFETCH(QString, unit);
    QFETCH(QString, target);
    QFETCH(QString, content);
    QFETCH(QString, error);
    QCOMPARE(RequestValidator::checkInstall(unit, target, content, "absent"), error);
}

void TestRequestValidator::digests_data()
{
    QTest::addColumn<QString>("digest");
    QTest::addColumn<bool>("valid");

    const QString hex = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    QTest::newRow("sha256 refused") << "sha256:" + hex << true;
    QTest::newRow("absent refused") << "absent" << true;
    QTest::newRow("empty digest skips the check") << "" << false;
    QTest::newRow("bare hex accepted") << hex << false;
    QTest::newRow("upper-case hex accepted") << "sha256:" + hex.toUpper() << false;
    QTest::newRow("short digest accepted") << "sha256:" + hex.left(63) << false;
    QTest::newRow("long digest accepted") << "sha256:" + hex + "0" << false;
    QTest::newRow("other algorithm accepted") << "md5:" + hex.left(32) << false;
    QTest::newRow("trailing newline accepted") << "sha256:" + hex + "\n" << false;
    QTest::newRow("Absent accepted") << "Absent" << false;
}

void TestRequestValidator::digests()
{
    QFETCH(QString, digest);
    QFETCH(bool, valid);
    const QString error =
        RequestValidator::checkInstall("ntp", "/etc/ntp.conf", "server a\n", digest);
    QCOMPARE(error.isEmpty(), valid);
    if (!valid)
        QVERIFY2(error.contains("digest"), qPrintable(error));
}

void TestRequestValidator::hosts_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("valid");

    QTest::newRow("host name refused") << "pool.ntp.example" << true;
    QTest::newRow("fully qualified name refused") << "ntp1.example.org." << true;
    QTest::newRow("single label refused") << "timeserver" << true;
    QTest::newRow("inner hyphen refused") << "time-a.example" << true;
    QTest::newRow("IPv4 refused") << "192.0.2.10" << true;
    QTest::newRow("IPv6 refused") << "2001:db8::1" << true;
    QTest::newRow("IPv6 loopback refused") << "::1" << true;
    QTest::newRow("253 characters refused") << (QString(63, 'a') + '.' + QString(63, 'b') + '.' +
                                                QString(63, 'c') + '.' + QString(61, 'd'))
                                            << true;
    QTest::newRow("empty accepted") << "" << false;
    QTest::newRow("option accepted") << "-o" << false;
    QTest::newRow("leading hyphen label accepted") << "-x.example" << false;
    QTest::newRow("space accepted") << "a b" << false;
    QTest::newRow("shell metacharacter accepted") << "x;rm" << false;
    QTest::newRow("newline accepted") << "a\nb" << false;
    QTest::newRow("300 characters accepted") << QString(300, 'a') << false;
    QTest::newRow("254 characters accepted") << (QString(63, 'a') + '.' + QString(63, 'b') + '.' +
                                                 QString(63, 'c') + '.' + QString(62, 'd'))
                                             << false;
    QTest::newRow("64-character label accepted") << QString(64, 'a') + ".example" << false;
    QTest::newRow("empty label accepted") << "a..example" << false;
    QTest::newRow("trailing hyphen accepted") << "a-.example" << false;
    QTest::newRow("underscore accepted") << "a_b.example" << false;
    QTest::newRow("IPv4 octet overflow accepted") << "192.0.2.256" << false;
    QTest::newRow("bad IPv6 accepted") << "2001:db8:::1" << false;
    QTest::newRow("scoped IPv6 accepted") << "fe80::1%eth0" << false;
    QTest::newRow("bracketed IPv6 accepted") << "[::1]" << false;
    QTest::newRow("URL accepted") << "ntp://a.example" << false;
    QTest::newRow("name ending in a line feed accepted") << "ntp.example\n" << false;
    QTest::newRow("IPv4 ending in a line feed accepted") << "127.0.0.1\n" << false;
    QTest::newRow("IPv6 ending in a line feed accepted") << "::1\n" << false;
    QTest::newRow("name ending in a dot and line feed accepted") << "ntp.example.\n" << false;
    QTest::newRow("tab accepted") << "ntp\t.example" << false;
    QTest::newRow("IPv4 wildcard accepted") << "0.0.0.0" << false;
    QTest::newRow("IPv6 wildcard accepted") << "::" << false;
    QTest::newRow("broadcast accepted") << "255.255.255.255" << false;
    QTest::newRow("IPv4 multicast accepted") << "224.0.0.1" << false;
    QTest::newRow("IPv6 multicast accepted") << "ff02::1" << false;
    QTest::newRow("mapped IPv4 multicast accepted") << "::ffff:224.0.0.1" << false;
    QTest::newRow("last unicast IPv4 refused") << "223.255.255.254" << true;
}

void TestRequestValidator::hosts()
{
    QFETCH(QString, host);
    QFETCH(bool, valid);
    const QString error = RequestValidator::checkHost(host);
    QCOMPARE(error.isEmpty(), valid);
    QVERIFY2(std::none_of(error.cbegin(), error.cend(),
                          [](QChar c) { return c.category() == QChar::Other_Control; }),
             qPrintable(error.toUtf8().toPercentEncoding(" \"")));
}

QTEST_GUILESS_MAIN(TestRequestValidator)
#include "tst_requestvalidator.moc"
